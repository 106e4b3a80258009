// The results browser's lists: packed entries, file types, sorting by every column, duplicate
// groups, selection, Find, the bookkeeping after a delete, and the CSV export.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "core/lower_case.h"
#include "scan/result_csv.h"
#include "scan/result_list.h"

namespace vx {
namespace {

// A resolver that names a type after the extension it is asked about and counts the questions.
struct FakeShell {
    // Counts each name the resolver is asked about; the tests read its size to see how often the
    // shell would have been asked.
    std::map<std::string, int> asked;
    std::mutex askedLock;  // the list asks from the threads that intern, as the shell is asked
    std::shared_ptr<ResultTypes> Types() {
        return std::make_shared<ResultTypes>([this](std::string_view name) {
            std::lock_guard<std::mutex> hold(askedLock);
            ++asked[std::string(name)];
            const size_t dot = name.rfind('.');
            std::string ext = dot == std::string_view::npos ? "" : UpperCaseText(name.substr(dot + 1));
            // The type name is the upper-cased text after the last dot plus File, or plain File
            // when there is no dot; the icon is the number of names asked so far, so each new name
            // gets a new number.
            return ResultType{ext.empty() ? "File" : ext + " File", static_cast<int32_t>(asked.size())};
        });
    }
};

// One entry's fields; anything a test leaves out is zero, which for the dates means no date.
struct Row {
    const char* path;
    int64_t size = 0;
    double access = 0;
    double modified = 0;
    int64_t group = 0;
    int64_t delta = 0;
};

// Each path's type is interned before Append so the entry carries a type index; a grouped list has
// its shading worked out once, after the last row.
ResultList MakeList(const std::shared_ptr<ResultTypes>& types, const std::vector<Row>& rows,
                    bool grouped = false) {
    ResultList list(types, grouped);
    for (const Row& row : rows) {
        ResultEntry entry;
        entry.path = row.path;
        entry.size = row.size;
        entry.accessDate = row.access;
        entry.modifiedDate = row.modified;
        entry.group = row.group;
        entry.sizeDelta = row.delta;
        entry.type = types->Intern(row.path);
        list.Append(entry);
    }
    if (grouped) list.ResetParity();
    return list;
}

std::vector<std::string> Paths(const ResultList& list) {
    std::vector<std::string> paths;
    for (size_t row = 0; row < list.Size(); ++row) paths.emplace_back(list.Path(row));
    return paths;
}

std::string Parities(const ResultList& list) {
    std::string text;
    for (size_t row = 0; row < list.Size(); ++row) text += list.Parity(row) ? '1' : '0';
    return text;
}

// The sum covers all four sizes, including one above 2^32. Folder is everything up to and
// including the last backslash and FileName is what follows, so no backslash gives an empty folder
// and a trailing one gives an empty name.
TEST(ResultList, FieldsByRowAndTheRunningSum) {
    FakeShell shell;
    auto types = shell.Types();
    ResultList list = MakeList(types, {{"C:\\Docs\\Report.TXT", 100, 45000.5, 0, 0, -7},
                                       {"noslash", 5},
                                       {"D:\\dir\\", 1},
                                       {"E:\\a.b\\README", 4294967306}});
    ASSERT_EQ(list.Size(), 4u);
    EXPECT_EQ(list.Sum(), 100 + 5 + 1 + 4294967306);
    EXPECT_EQ(list.Path(0), "C:\\Docs\\Report.TXT");
    EXPECT_EQ(list.FileName(0), "Report.TXT");
    EXPECT_EQ(list.Folder(0), "C:\\Docs\\");
    EXPECT_EQ(list.SizeDelta(0), -7);
    EXPECT_EQ(list.AccessDate(0), 45000.5);
    EXPECT_EQ(list.FileName(1), "noslash");
    EXPECT_EQ(list.Folder(1), "");
    EXPECT_EQ(list.FileName(2), "");
    EXPECT_EQ(list.Folder(2), "D:\\dir\\");
    EXPECT_EQ(list.FileName(3), "README") << "a dot in the folder is no extension";
    EXPECT_EQ(list.TypeName(3), "File");
    EXPECT_EQ(list.FileSize(3), 4294967306);
    EXPECT_EQ(list.TypeName(0), "TXT File");
}

// Six paths give three types: txt in three letter cases, jpg, and one shared type for names with
// no extension, even where a folder has a dot. The resolver is asked exactly three times, once per
// type.
TEST(ResultTypes, TheShellIsAskedOncePerExtensionInAnyLetterCase) {
    FakeShell shell;
    auto types = shell.Types();
    const uint32_t a = types->Intern("C:\\x\\one.txt");
    const uint32_t b = types->Intern("C:\\y\\TWO.TXT");
    const uint32_t c = types->Intern("C:\\y\\three.Txt");
    const uint32_t d = types->Intern("C:\\y\\photo.jpg");
    const uint32_t e = types->Intern("C:\\y.d\\Makefile");
    const uint32_t f = types->Intern("C:\\z\\LICENSE");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_NE(a, d);
    EXPECT_EQ(e, f) << "names without an extension share one type";
    EXPECT_NE(a, e);
    EXPECT_EQ(types->Count(), 3u);
    EXPECT_EQ(shell.asked.size(), 3u);
    EXPECT_EQ(types->Name(d), "JPG File");
    EXPECT_EQ(types->Name(999), "") << "an unknown index is no crash";
    EXPECT_EQ(types->Icon(999), -1);
}

// Four threads each intern 200 names cycling through 20 extensions. The table must end with 20
// types, and every thread must see the same index for each of its names, in the same order.
TEST(ResultTypes, ManyThreadsInterningTheSameExtensionsAgree) {
    FakeShell shell;
    auto types = shell.Types();
    std::vector<std::thread> threads;
    std::vector<std::vector<uint32_t>> seen(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) seen[t].push_back(types->Intern("f." + std::to_string(i % 20)));
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(types->Count(), 20u);
    for (int t = 1; t < 4; ++t) EXPECT_EQ(seen[t], seen[0]);
}

// Upper-casing works letter by letter: a letter with no single-letter capital stays, bytes that
// are not valid UTF-8 pass through, and the empty text stays empty.
TEST(UpperCaseText, EveryScriptAndInvalidBytesKept) {
    const std::pair<std::string, std::string> cases[] = {
        {"abc_xyz.txt", "ABC_XYZ.TXT"},
        {"straße", "STRAßE"},                                      // ß has no one-letter capital
        {"\xC3\xA4\xC3\xB6\xC3\xBC", "\xC3\x84\xC3\x96\xC3\x9C"},  // äöü
        {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
         "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2"},
        {"\xCF\x83\xCF\x82", "\xCE\xA3\xCE\xA3"},  // σς
        {"\xC5\xBF\xC2\xB5", "S\xCE\x9C"},         // long s, micro sign
        {"k\xFFz", "K\xFFZ"},
        {"", ""},
    };
    for (const auto& [text, upper] : cases) EXPECT_EQ(UpperCaseText(text), upper) << text;
    EXPECT_EQ(SimpleUpperCase('k'), static_cast<uint32_t>('K')) << "not the Kelvin sign";
    EXPECT_EQ(SimpleUpperCase('i'), static_cast<uint32_t>('I'));
}

// Five files of distinct keys in every column.
class SortTest : public ::testing::Test {
protected:
    // Every column differs from row to row except the type, where the two ZIP files tie; that tie
    // is what shows a stable order.
    FakeShell shell;
    std::shared_ptr<ResultTypes> types = shell.Types();
    ResultList list = MakeList(types, {
                                          {"C:\\b\\zeta.doc", 300, 45003, 45010, 0, 5},
                                          {"C:\\A\\alpha.txt", 100, 45001, 45020, 0, -20},
                                          {"C:\\c\\Beta.bmp", 500, 45005, 45005, 0, 0},
                                          {"D:\\_\\a_b.zip", 200, 0, 45030, 0, 100},
                                          {"C:\\ab\\AB.ZIP", 400, 45002, 0, 0, -1},
                                      });

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (size_t row = 0; row < list.Size(); ++row) names.emplace_back(list.FileName(row));
        return names;
    }
};

// Each key is sorted ascending and then descending on the same list, so each run starts from the
// order the one before left. Descending is the exact reverse except for TypeName: before it, the
// ModifiedDate descending run puts a_b.zip ahead of AB.ZIP, and that tie order holds both ways.
TEST_F(SortTest, EveryKeyBothWays) {
    using K = ResultSortKey;
    using V = std::vector<std::string>;
    const struct {
        K key;
        V ascending;
    } cases[] = {
        // Upper-cased character codes: "AB.ZIP" < "ALPHA.TXT" < "A_B.ZIP" ('_' follows the capitals).
        {K::FileName, V{"AB.ZIP", "alpha.txt", "a_b.zip", "Beta.bmp", "zeta.doc"}},
        // "C:\AB\" sorts before "C:\A\": the capital B comes before the backslash.
        {K::Folder, V{"AB.ZIP", "alpha.txt", "zeta.doc", "Beta.bmp", "a_b.zip"}},
        {K::Size, V{"alpha.txt", "a_b.zip", "zeta.doc", "AB.ZIP", "Beta.bmp"}},
        {K::SizeDelta, V{"alpha.txt", "AB.ZIP", "Beta.bmp", "zeta.doc", "a_b.zip"}},
        {K::AccessDate, V{"a_b.zip", "alpha.txt", "AB.ZIP", "zeta.doc", "Beta.bmp"}},
        {K::ModifiedDate, V{"AB.ZIP", "Beta.bmp", "zeta.doc", "alpha.txt", "a_b.zip"}},
        // Type names by character codes: "BMP File" < "DOC File" < "TXT File" < "ZIP File".
        {K::TypeName, V{"Beta.bmp", "zeta.doc", "alpha.txt", "a_b.zip", "AB.ZIP"}},
    };
    for (const auto& c : cases) {
        // A zero date counts as smaller than any real date, so a_b.zip leads the AccessDate order
        // and AB.ZIP leads the ModifiedDate order.
        list.Sort(c.key, true);
        EXPECT_EQ(Names(), c.ascending) << "key " << static_cast<int>(c.key);
        list.Sort(c.key, false);
        V descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        if (c.key == K::TypeName) std::swap(descending[0], descending[1]);  // the two ZIPs keep their order
        EXPECT_EQ(Names(), descending) << "key " << static_cast<int>(c.key) << " descending";
    }
}

// After the FileName sort, rows 1 and 4 are alpha.txt and zeta.doc. Re-sorting by size must carry
// the selection with those entries, not the row numbers, and their sizes 100 and 300 give 400.
TEST_F(SortTest, EqualKeysKeepTheirOrderAndTheSelectionStaysWithItsEntries) {
    list.Sort(ResultSortKey::FileName, true);
    list.SetSelected(1, true);  // alpha.txt
    list.SetSelected(4, true);  // zeta.doc
    list.Sort(ResultSortKey::Size, false);
    ASSERT_EQ(list.SelectedCount(), 2u);
    std::set<std::string> selected;
    for (size_t row : list.SelectedRows()) selected.emplace(list.FileName(row));
    EXPECT_EQ(selected, (std::set<std::string>{"alpha.txt", "zeta.doc"}));
    EXPECT_EQ(list.SelectedSum(), 400);

    // Two ZIP files have the same type; whichever order they had stays, in both directions.
    list.Sort(ResultSortKey::FileName, false);  // a_b.zip before AB.ZIP
    // The order before this is zeta, Beta, a_b, alpha, AB; by type, the ZIPs come last in that
    // same relative order.
    list.Sort(ResultSortKey::TypeName, true);
    EXPECT_EQ(Names()[3], "a_b.zip");
    EXPECT_EQ(Names()[4], "AB.ZIP");
}

// Three groups of two, three and two files, listed group by group, so the shading starts 1 1, then
// 0 0 0, then 1 1.
TEST(ResultListGroups, EverySortRegroupsAndShadesGroupByGroup) {
    FakeShell shell;
    auto types = shell.Types();
    ResultList list = MakeList(types,
                               {
                                   {"C:\\1\\b.dat", 10, 0, 3, 1},
                                   {"C:\\2\\d.dat", 10, 0, 1, 1},
                                   {"C:\\1\\a.dat", 7, 0, 2, 2},
                                   {"C:\\2\\e.dat", 7, 0, 5, 2},
                                   {"C:\\3\\c.dat", 7, 0, 4, 2},
                                   {"C:\\1\\f.dat", 3, 0, 6, 3},
                                   {"C:\\2\\g.dat", 3, 0, 0, 3},
                               },
                               true);
    EXPECT_EQ(Parities(list), "1100011");

    list.Sort(ResultSortKey::FileName, true);
    // a(2) pulls e and c up behind it, then b(1) with d, then f(3) with g.
    EXPECT_EQ(Paths(list),
              (std::vector<std::string>{"C:\\1\\a.dat", "C:\\3\\c.dat", "C:\\2\\e.dat", "C:\\1\\b.dat",
                                        "C:\\2\\d.dat", "C:\\1\\f.dat", "C:\\2\\g.dat"}));
    // Group 2 now comes first, so its three rows take the first shade and group 1 takes the other.
    EXPECT_EQ(Parities(list), "1110011");

    list.Sort(ResultSortKey::ModifiedDate, false);  // f 6, e 5, c 4, b 3, a 2, d 1, g 0
    EXPECT_EQ(Paths(list),
              (std::vector<std::string>{"C:\\1\\f.dat", "C:\\2\\g.dat", "C:\\2\\e.dat", "C:\\3\\c.dat",
                                        "C:\\1\\a.dat", "C:\\1\\b.dat", "C:\\2\\d.dat"}));
    // f with 6 leads and pulls in g; e with 5 leads group 2 with c and a; b with 3 then brings d.
    // Three groups again, shaded 1, 0, 1.
    EXPECT_EQ(Parities(list), "1100011");
}

TEST(ResultListGroups, GroupNumbersFarApartRegroupAlike) {
    // An edited report may number its groups any way at all.
    FakeShell shell;
    auto types = shell.Types();
    // Group numbers are matched for equality whatever their size, so INT64_MIN, 9000000000000 and
    // INT64_MAX form three separate groups.
    ResultList list = MakeList(types,
                               {
                                   {"C:\\c", 1, 0, 0, INT64_MIN},
                                   {"C:\\a", 2, 0, 0, 9000000000000},
                                   {"C:\\d", 3, 0, 0, INT64_MAX},
                                   {"C:\\b", 4, 0, 0, INT64_MIN},
                                   {"C:\\e", 5, 0, 0, 9000000000000},
                               },
                               true);
    list.Sort(ResultSortKey::Size, false);  // e b d a c, then a joins e and c joins b
    EXPECT_EQ(Paths(list), (std::vector<std::string>{"C:\\e", "C:\\a", "C:\\b", "C:\\c", "C:\\d"}));
    EXPECT_EQ(Parities(list), "11001");
}

// Each list's keys run one past its last column, where the key must be empty, so the column count
// is the vector's length minus one. A changes report's third list has no access date column, and
// the duplicates list 0 adds a modified date column.
TEST(ResultColumns, ColumnsAndTheirSortKeysByKindAndList) {
    using K = ResultSortKey;
    const struct {
        ScanKind kind;
        int list;
        std::vector<std::optional<K>> keys;  // by position, one past the last
    } cases[] = {
        {ScanKind::FreeSpace, 0, {K::FileName, K::Folder, K::Size, K::AccessDate, K::TypeName, std::nullopt}},
        {ScanKind::FreeSpace, 1, {K::FileName, K::Folder, K::Size, K::AccessDate, K::TypeName, std::nullopt}},
        {ScanKind::FreeSpace, 2, {K::FileName, K::Folder, K::Size, K::AccessDate, K::TypeName, std::nullopt}},
        {ScanKind::Changes,
         0,
         {K::FileName, K::Folder, K::Size, K::SizeDelta, K::AccessDate, K::TypeName, std::nullopt}},
        {ScanKind::Changes, 1, {K::FileName, K::Folder, K::Size, K::AccessDate, K::TypeName, std::nullopt}},
        {ScanKind::Changes, 2, {K::FileName, K::Folder, K::Size, K::TypeName, std::nullopt}},
        {ScanKind::Duplicates,
         0,
         {K::FileName, K::Folder, K::Size, K::ModifiedDate, K::AccessDate, K::TypeName, std::nullopt}},
        {ScanKind::Duplicates,
         1,
         {K::FileName, K::Folder, K::Size, K::AccessDate, K::TypeName, std::nullopt}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResultListColumns(c.kind, c.list).size(), c.keys.size() - 1);
        for (size_t column = 0; column < c.keys.size(); ++column) {
            EXPECT_EQ(ResultColumnKey(c.kind, c.list, static_cast<int>(column)), c.keys[column])
                << "kind " << static_cast<int>(c.kind) << " list " << c.list << " column " << column;
        }
    }
    EXPECT_EQ(ResultColumnKey(ScanKind::FreeSpace, 0, -1), std::nullopt);
}

// Each section's loaded order names a key, a direction and the column that shows the sort mark.
// The duplicates list sorts by file name with no mark, and wherever a mark is given it must sit on
// a column whose key is the one sorted by.
TEST(ResultColumns, TheOrderOfEachSectionWhenLoaded) {
    const struct {
        ScanKind kind;
        int section;
        ResultSortKey key;
        bool ascending;
        std::optional<int> column;
    } cases[] = {
        {ScanKind::FreeSpace, 0, ResultSortKey::Size, false, 2},
        {ScanKind::Changes, 0, ResultSortKey::SizeDelta, false, 3},
        {ScanKind::Duplicates, 0, ResultSortKey::FileName, true, std::nullopt},
        {ScanKind::FreeSpace, 1, ResultSortKey::AccessDate, true, 3},
        {ScanKind::Changes, 1, ResultSortKey::AccessDate, true, 3},
        {ScanKind::FreeSpace, 2, ResultSortKey::Size, false, 2},
        {ScanKind::Changes, 2, ResultSortKey::Size, false, 2},
    };
    for (const auto& c : cases) {
        const ResultOrder order = ResultDefaultOrder(c.kind, c.section);
        EXPECT_EQ(order.key, c.key);
        EXPECT_EQ(order.ascending, c.ascending);
        EXPECT_EQ(order.sortColumn, c.column);
        if (c.column) {
            EXPECT_EQ(ResultColumnKey(c.kind, c.section, *c.column), c.key)
                << "the mark sits on the key's column";
        }
    }
}

// A text holding * or a dot is a mask matched against the whole path, and any other text is a
// substring. Both ignore letter case, also beyond ASCII, and the empty text matches every path.
TEST(SearchPattern, MaskOrSubstringInAnyLetterCase) {
    const struct {
        const char* text;
        const char* path;
        bool matches;
    } cases[] = {
        {"txt", "C:\\Docs\\notes.TXT", true},
        {"TXT", "C:\\docs\\Notes.txt", true},
        {"docs\\n", "C:\\DOCS\\Notes.txt", true},
        {"xyz", "C:\\Docs\\notes.txt", false},
        {"*.txt", "C:\\Docs\\notes.TXT", true},
        {"*.txt", "C:\\Docs\\notes.txt.bak", false},
        {"c:\\*\\n?tes.*", "C:\\Docs\\notes.txt", true},
        // A dot makes a mask, which must match the whole path: a bare file name finds nothing.
        {"notes.txt", "C:\\Docs\\notes.txt", false},
        {"*notes.txt", "C:\\Docs\\notes.txt", true},
        {"\xC3\xA4rger", "C:\\\xC3\x84RGER\\x", true},
        {"", "C:\\anything", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchPattern(c.text).Matches(c.path), c.matches) << c.text << " in " << c.path;
    }
}

// Sizes are powers of two, so each selected sum shows exactly which rows are selected; the
// extensions repeat as txt, tmp and doc in mixed letter case.
class SelectionTest : public ::testing::Test {
protected:
    FakeShell shell;
    std::shared_ptr<ResultTypes> types = shell.Types();
    ResultList list = MakeList(types, {
                                          {"C:\\a\\one.txt", 1},
                                          {"C:\\a\\two.tmp", 2},
                                          {"C:\\b\\three.TXT", 4},
                                          {"C:\\b\\four.doc", 8},
                                          {"C:\\c\\five.Tmp", 16},
                                          {"C:\\c\\six.txt", 32},
                                      });
};

// All six sizes sum to 63. With rows 1 and 3 selected, the repeated call counting once, inverting
// gives rows 0, 2, 4 and 5, which sum to 53.
TEST_F(SelectionTest, AllNoneInvertWithCountsAndSums) {
    list.SelectAll();
    EXPECT_EQ(list.SelectedCount(), 6u);
    EXPECT_EQ(list.SelectedSum(), 63);
    list.SelectNone();
    EXPECT_EQ(list.SelectedCount(), 0u);
    EXPECT_EQ(list.SelectedSum(), 0);
    EXPECT_EQ(list.FirstSelectedRow(), std::nullopt);
    list.SetSelected(1, true);
    list.SetSelected(1, true);  // twice counts once
    list.SetSelected(3, true);
    list.InvertSelection();
    EXPECT_EQ(list.SelectedRows(), (std::vector<size_t>{0, 2, 4, 5}));
    EXPECT_EQ(list.SelectedSum(), 1 + 4 + 16 + 32);
    EXPECT_EQ(list.FirstSelectedRow(), 0u);
}

TEST_F(SelectionTest, RangesAndRowsPastTheEnd) {
    list.SetSelectedRange(1, 3, true);
    EXPECT_EQ(list.SelectedRows(), (std::vector<size_t>{1, 2, 3}));
    list.SetSelectedRange(3, 100, true);
    list.SetSelectedRange(2, 2, false);
    EXPECT_EQ(list.SelectedRows(), (std::vector<size_t>{1, 3, 4, 5}));
    EXPECT_EQ(list.SelectedSum(), 2 + 8 + 16 + 32);

    // A list view a step behind the list asks for a row that is no more.
    list.SetSelected(6, true);
    // Row 6 is one past the end: selecting it changes nothing, and every field getter answers
    // empty, zero or -1.
    EXPECT_EQ(list.SelectedCount(), 4u);
    EXPECT_FALSE(list.Selected(6));
    EXPECT_EQ(list.Path(6), "");
    EXPECT_EQ(list.FileName(6), "");
    EXPECT_EQ(list.Folder(99), "");
    EXPECT_EQ(list.FileSize(6), 0);
    EXPECT_EQ(list.TypeName(6), "");
    EXPECT_EQ(list.Icon(6), -1);
}

TEST_F(SelectionTest, ByMaskAddsToTheSelection) {
    list.SetSelected(3, true);
    list.SelectMatching("*.tmp");
    EXPECT_EQ(list.SelectedRows(), (std::vector<size_t>{1, 3, 4}));
    EXPECT_EQ(list.SelectedSum(), 2 + 8 + 16);
    list.SelectMatching("\\B\\");
    EXPECT_EQ(list.SelectedRows(), (std::vector<size_t>{1, 2, 3, 4}));
}

TEST_F(SelectionTest, FindMovesOnFromTheSelectedRowWithoutWrapping) {
    EXPECT_EQ(list.FindNext("txt"), 0u) << "nothing selected: from the top";
    list.SetSelected(0, true);
    EXPECT_EQ(list.FindNext("txt"), 2u) << "the selected row matches itself: one after it";
    list.SelectNone();
    list.SetSelected(2, true);
    // From row 2, the mask *.txt skips four.doc and five.Tmp and finds six.txt at row 5.
    EXPECT_EQ(list.FindNext("*.txt"), 5u);
    list.SelectNone();
    list.SetSelected(1, true);
    EXPECT_EQ(list.FindNext("txt"), 2u) << "the selected row does not match: the search starts there";
    list.SelectNone();
    list.SetSelected(5, true);
    EXPECT_EQ(list.FindNext("txt"), std::nullopt) << "no wrapping to the top";
    EXPECT_EQ(list.FindNext("nowhere"), std::nullopt);
    list.SelectNone();
    list.SetSelected(3, true);
    list.SetSelected(5, true);
    EXPECT_EQ(list.FindNext("tmp"), 4u) << "from the first selected row";
}

// By size descending the rows are six, five, four, three, two, one. Of the selected rows 0, 2 and
// 3, six and four are gone and removed, while three still exists and stays. The selection is
// cleared and focus lands on row 0, where the first selected row was.
TEST_F(SelectionTest, RemovingGoneFilesKeepsTheSumAndTheOtherRows) {
    std::set<std::string> gone = {"C:\\a\\two.tmp", "C:\\b\\four.doc", "C:\\c\\six.txt"};
    list.Sort(ResultSortKey::Size, false);  // six, five, four, three, two, one
    list.SetSelected(0, true);              // six: gone
    list.SetSelected(2, true);              // four: gone
    list.SetSelected(3, true);              // three: still there (the shell failed on it)
    const auto outcome =
        list.RemoveGone([&](std::string_view path) { return !gone.count(std::string(path)); });
    EXPECT_EQ(outcome.removed, 2u);
    EXPECT_EQ(outcome.focusRow, 0u);
    EXPECT_EQ(Paths(list), (std::vector<std::string>{"C:\\c\\five.Tmp", "C:\\b\\three.TXT", "C:\\a\\two.tmp",
                                                     "C:\\a\\one.txt"}))
        << "two.tmp is gone too, but was not selected";
    // The sum drops by the removed 32 and 8, leaving 16 + 4 + 2 + 1 = 23.
    EXPECT_EQ(list.Sum(), 16 + 4 + 2 + 1);
    EXPECT_EQ(list.SelectedCount(), 0u);
    EXPECT_EQ(list.SelectedSum(), 0);
    EXPECT_EQ(list.FileName(1), "three.TXT") << "the text of the rows stays whole after packing";
    EXPECT_EQ(list.Folder(3), "C:\\a\\");
    // Sorting after the removal still reads whole names; by upper-cased name, five.Tmp comes
    // first.
    list.Sort(ResultSortKey::FileName, true);
    EXPECT_EQ(list.FileName(0), "five.Tmp");
}

// Rows 4 and 5 are selected and the check reports that neither exists, so both go. The first
// selected row, 4, lies past the new last row 3, so focus moves to row 3.
TEST_F(SelectionTest, TheFocusAfterARemovalStaysInsideTheList) {
    list.SetSelected(4, true);
    list.SetSelected(5, true);
    auto outcome = list.RemoveGone([](std::string_view) { return false; });
    EXPECT_EQ(outcome.removed, 2u);
    EXPECT_EQ(outcome.focusRow, 3u) << "the first selected row was past the new end";
    EXPECT_EQ(list.Size(), 4u);

    outcome = list.RemoveGone([](std::string_view) { return false; });
    EXPECT_EQ(outcome.removed, 0u) << "nothing selected, nothing removed";
    EXPECT_EQ(outcome.focusRow, std::nullopt);

    // Removing every row leaves an empty list, a zero sum and no focus row.
    list.SelectAll();
    outcome = list.RemoveGone([](std::string_view) { return false; });
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Sum(), 0);
    EXPECT_EQ(outcome.focusRow, std::nullopt);
}

// Group 1 has three entries, one with no modified date; group 2 has two with different dates,
// group 3 two with equal dates, and group 4 a single entry. Shading alternates by group: 1 1 1 0 0
// 1 1 0.
class GroupTest : public ::testing::Test {
protected:
    FakeShell shell;
    std::shared_ptr<ResultTypes> types = shell.Types();
    // Modified dates: group 1 has one entry without a date.
    ResultList list = MakeList(types,
                               {
                                   {"C:\\x\\a.bin", 10, 0, 45002, 1},
                                   {"C:\\long\\path\\a.bin", 10, 0, 0, 1},
                                   {"C:\\a.bin", 10, 0, 45003, 1},
                                   {"C:\\y\\b.bin", 20, 0, 45001, 2},
                                   {"C:\\yy\\b.bin", 20, 0, 45009, 2},
                                   {"C:\\z\\c.bin", 30, 0, 45004, 3},
                                   {"C:\\zz\\c.bin", 30, 0, 45004, 3},
                                   {"C:\\q\\d.bin", 40, 0, 45004, 4},
                               },
                               true);
};

// For each rule, every row of a group is selected except the one kept. Newest keeps 45003 (row 2)
// and 45009 (row 4), and ShortestPath keeps C:\a.bin and C:\y\b.bin. In group 3 the tie keeps the
// upper row 5 every time, and row 7, selected beforehand, ends unselected as a group of one, so
// the call replaces the selection.
TEST_F(GroupTest, AllButOneInEachGroup) {
    const struct {
        KeepInGroup keep;
        std::vector<size_t> selected;
    } cases[] = {
        // Oldest: 45002 in group 1 (the entry without a date is never the one kept), 45001, the
        // upper of two equal dates.
        {KeepInGroup::Oldest, {1, 2, 4, 6}},
        {KeepInGroup::Newest, {0, 1, 3, 6}},
        {KeepInGroup::ShortestPath, {0, 1, 4, 6}},
    };
    for (const auto& c : cases) {
        list.SetSelected(7, true);  // a group of one entry ends up unselected
        list.SelectAllButOne(c.keep);
        EXPECT_EQ(list.SelectedRows(), c.selected) << static_cast<int>(c.keep);
        // With one row left out of every group, no group is wholly selected.
        EXPECT_TRUE(list.GroupsWhollySelected().empty());
    }
}

// Rows 3 and 4 make up group 2 and row 7 all of group 4, while row 5 is only half of group 3, so
// groups 2 and 4 are reported.
TEST_F(GroupTest, GroupsADeleteWouldEmpty) {
    list.SetSelected(3, true);
    list.SetSelected(4, true);
    list.SetSelected(5, true);
    list.SetSelected(7, true);
    EXPECT_EQ(list.GroupsWhollySelected(), (std::vector<int64_t>{2, 4}));
    list.SelectNone();
    EXPECT_TRUE(list.GroupsWhollySelected().empty());
}

// Removing rows 0 and 2 leaves group 1 with one row, still shaded, so the rest keep their shades:
// 1 0 0 1 1 0. Removing that last row takes group 1 away, and groups 2, 3 and 4 become 1, 0, 1.
TEST_F(GroupTest, DeletingTwoOfThreeKeepsTheShadingAlternating) {
    EXPECT_EQ(Parities(list), "11100110");
    list.SetSelected(0, true);
    list.SetSelected(2, true);
    list.RemoveGone([](std::string_view) { return false; });
    EXPECT_EQ(list.Size(), 6u);
    EXPECT_EQ(list.Path(0), "C:\\long\\path\\a.bin");
    EXPECT_EQ(Parities(list), "100110");
    list.SetSelected(0, true);
    list.RemoveGone([](std::string_view) { return false; });
    EXPECT_EQ(Parities(list), "11001") << "a whole group gone: the ones below change their shade";
}

// AppendFrom empties the batch, its sum and its selection, and the target gains each field
// unchanged: sum 1 + 2 + 4 = 7, both dates, group 7, delta -3 and the jpg type.
TEST(ResultList, AppendFromMovesABatchOver) {
    FakeShell shell;
    auto types = shell.Types();
    ResultList shown = MakeList(types, {{"C:\\1.txt", 1}});
    ResultList batch = MakeList(types, {{"C:\\2.jpg", 2, 45000.25, 45001.5, 7, -3}, {"C:\\3.txt", 4}});
    batch.SetSelected(0, true);
    shown.AppendFrom(batch);
    EXPECT_TRUE(batch.Empty());
    EXPECT_EQ(batch.Sum(), 0);
    EXPECT_EQ(batch.SelectedCount(), 0u);
    ASSERT_EQ(shown.Size(), 3u);
    EXPECT_EQ(shown.Sum(), 7);
    EXPECT_EQ(shown.Path(1), "C:\\2.jpg");
    EXPECT_EQ(shown.AccessDate(1), 45000.25);
    EXPECT_EQ(shown.ModifiedDate(1), 45001.5);
    EXPECT_EQ(shown.Group(1), 7);
    EXPECT_EQ(shown.SizeDelta(1), -3);
    EXPECT_EQ(shown.TypeName(1), "JPG File");
    EXPECT_FALSE(shown.Selected(1)) << "a batch brings no selection along";
    EXPECT_EQ(shown.SelectedCount(), 0u);
}

TEST(ResultDates, FileTimesAndIsoText) {
    // 2024-03-05 14:07:09 UTC: 1709647629 s after 1970.
    const uint64_t fileTime = (1709647629ull + 11644473600ull) * 10000000ull;
    const ResultDate date = FileTimeToResultDate(fileTime);
    EXPECT_NEAR(date, 45356.588298611, 1e-6);
    // Dates count days, with 2.0 as 1900-01-01. Since 60 is 28 February and 61 is 1 March 1900, no
    // 29 February 1900 is counted, while 2000 has one. Negative values run back linearly, so -1.25
    // is 1899-12-28T18:00, and zero and values far out of range give an empty text.
    const std::pair<double, const char*> cases[] = {
        {date, "2024-03-05T14:07:09"},
        {1.5, "1899-12-31T12:00:00"},
        {2.0, "1900-01-01T00:00:00"},
        {60.0, "1900-02-28T00:00:00"},
        {61.0, "1900-03-01T00:00:00"},
        {36526.0, "2000-01-01T00:00:00"},
        {36585.0, "2000-02-29T00:00:00"},
        {36525.9999999, "2000-01-01T00:00:00"},  // rounding to the second carries into the next day
        {-1.25, "1899-12-28T18:00:00"},
        {0.0, ""},
        {1e300, ""},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(ResultDateIso(value), text) << value;
}

// Every field is quoted with inner quotes doubled, after a UTF-8 byte order mark and with CRLF
// line ends. Six columns but five titles leave the missing title as an empty field. Sizes print in
// full beyond 2^32, the delta keeps its sign, a zero date is empty, and a file name beginning with
// = gains a leading apostrophe, while the folder, which begins with C, is unchanged.
TEST(ResultsCsv, QuotedFieldsBytesAndIsoDates) {
    FakeShell shell;
    auto types = shell.Types();
    ResultList list = MakeList(types, {
                                          {"C:\\Say \"hi\"\\a,b.txt", 4294967306, 36526.5, 0, 0, -50},
                                          {"C:\\=cmd\\=HYPERLINK(x).doc", 0, 0, 0, 0, 50},
                                      });
    using C = ResultColumn;
    const std::string csv =
        ResultsCsv(list, {C::FileName, C::Folder, C::Size, C::Change, C::LastAccessed, C::Type},
                   {"File name", "Folder", "Size", "Change", "Last \"accessed\""});
    EXPECT_EQ(
        csv,
        "\xEF\xBB\xBF"
        "\"File name\",\"Folder\",\"Size\",\"Change\",\"Last \"\"accessed\"\"\",\"\"\r\n"
        "\"a,b.txt\",\"C:\\Say \"\"hi\"\"\\\",\"4294967306\",\"-50\",\"2000-01-01T12:00:00\",\"TXT File\"\r\n"
        "\"'=HYPERLINK(x).doc\",\"C:\\=cmd\\\",\"0\",\"50\",\"\",\"DOC File\"\r\n");
    // An empty list still gives the byte order mark and the title row.
    ResultList empty(types);
    EXPECT_EQ(ResultsCsv(empty, {C::Size}, {"Size"}), "\xEF\xBB\xBF\"Size\"\r\n");
}

}  // namespace
}  // namespace vx
