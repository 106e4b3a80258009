// Loading a report into the results browser's three lists: batches and section ends, duplicate
// shading, sizes and dates, progress, cancelling, and reports that are not what they should be.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "scan/report.h"
#include "scan/report_loader.h"

namespace vx {
namespace {

// What the window's side does with the loader's calls: moves each batch into its list and notes
// the call.
struct Receiver {
    // Counts calls to the type resolver below; the resolver answers every name with the same type,
    // so the count shows how often the shared ResultTypes had to ask, not what it was told.
    int shellQuestions = 0;
    std::shared_ptr<ResultTypes> types = std::make_shared<ResultTypes>([this](std::string_view) {
        ++shellQuestions;
        return ResultType{"Some File", 3};
    });
    // Three lists indexed by section number; only the first takes the grouped flag, which the
    // duplicates test sets, and the other two are always plain.
    std::vector<ResultList> lists;
    std::vector<std::tuple<int, size_t, bool>> calls;  // section, batch size, final
    std::vector<int> percents;
    std::set<std::string> gone;
    ResultLoadEvents events;

    explicit Receiver(bool grouped = false) {
        lists.emplace_back(types, grouped);
        lists.emplace_back(types);
        lists.emplace_back(types);
        // Records the batch size before AppendFrom, because AppendFrom moves the rows out and
        // leaves the batch empty; a section outside 0..2 would throw from at() and fail the test.
        events.section = [this](int section, ResultList& batch, bool final) {
            calls.emplace_back(section, batch.Size(), final);
            lists.at(static_cast<size_t>(section)).AppendFrom(batch);
        };
        events.progress = [this](int percent) { percents.push_back(percent); };
        // A path counts as existing unless a test has put it in gone, so every file is present by
        // default.
        events.exists = [this](const std::string& path) { return gone.count(path) == 0; };
    }
    // Loads through the same shared types the lists were built with, so the type indices in each
    // batch refer to the table the lists read names from.
    ResultLoadEnd Load(std::string_view bytes, ScanKind kind) {
        return LoadResults(bytes, kind, types, events);
    }
};

// Fills only the fields these tests read; both dates default to zero, which the loader turns into
// no date, as the AccessDate checks show.
TFound Found(const std::string& path, uint64_t size, uint64_t access = 0, uint64_t write = 0) {
    TFound found;
    found.Path = path;
    found.Size = size;
    found.LastAccessTime = access;
    found.LastWriteTime = write;
    return found;
}

// Writes the report through the real writer, so the loader is tested against the writer's own
// format; the FoundList pointers only need to live through this call.
std::string Report(ScanKind kind, const FoundList& first, const FoundList& second = {},
                   const FoundList& third = {}) {
    ReportContent content;
    content.kind = kind;
    content.first = &first;
    content.second = &second;
    content.third = &third;
    content.creationTime = "12/12/2026 1:05:00 PM";
    return WriteReportText(content, nullptr);
}

// 2024-03-05 14:07:09 UTC.
constexpr uint64_t kMarch2024 = (1709647629ull + 11644473600ull) * 10000000ull;

// Worked count: 250 biggest files minus the gone 7.iso leave 249, handed over as 100, 100 and a
// final 49. The two oldest files come as one final batch of 2, and the empty third section still
// gets a final call of 0.
TEST(LoadResults, BatchesOfAHundredAndAFinalCallForEverySection) {
    FoundList biggest, oldest;
    for (int i = 0; i < 250; ++i)
        biggest.push_back(Found("C:\\big\\" + std::to_string(i) + ".iso", 1000 + i));
    oldest.push_back(Found("C:\\old\\a.txt", 5, kMarch2024));
    oldest.push_back(Found("C:\\old\\b.txt", 7, 0));
    // 4294967306 is 2^32 + 10, a size that needs more than 32 bits to survive the round trip.
    biggest[3].Size = 4294967306ull;
    Receiver receiver;
    receiver.gone = {"C:\\big\\7.iso"};
    EXPECT_EQ(receiver.Load(Report(ScanKind::FreeSpace, biggest, oldest), ScanKind::FreeSpace),
              ResultLoadEnd::Complete);

    using Call = std::tuple<int, size_t, bool>;
    EXPECT_EQ(
        receiver.calls,
        (std::vector<Call>{{0, 100, false}, {0, 100, false}, {0, 49, true}, {1, 2, true}, {2, 0, true}}))
        << "the file that is gone is not counted";
    const ResultList& big = receiver.lists[0];
    ASSERT_EQ(big.Size(), 249u);
    EXPECT_EQ(big.Path(0), "C:\\big\\0.iso");
    EXPECT_EQ(big.FileSize(3), 4294967306);
    // Row 7 holds 8.iso because 7.iso was dropped and every later row moved up one.
    EXPECT_EQ(big.Path(7), "C:\\big\\8.iso");
    // The sum is 1000 through 1249, with entry 3's 1003 replaced by the large size and the gone
    // entry's 1007 left out.
    int64_t sum = 4294967306 - 1003 - 1007;
    for (int i = 0; i < 250; ++i) sum += 1000 + i;
    EXPECT_EQ(big.Sum(), sum);
    EXPECT_EQ(big.TypeName(0), "Some File");
    EXPECT_EQ(receiver.shellQuestions, 2) << "once for .iso, once for .txt";
    ASSERT_EQ(receiver.lists[1].Size(), 2u);
    // 45356 whole days plus 0.588298611 of a day; that fraction is 50829 of 86400 seconds, or
    // 14:07:09, matching kMarch2024.
    EXPECT_NEAR(receiver.lists[1].AccessDate(0), 45356.588298611, 1e-6);
    EXPECT_EQ(receiver.lists[1].AccessDate(1), 0) << "no date";
    EXPECT_EQ(receiver.lists[1].SizeDelta(0), 0);
    EXPECT_TRUE(receiver.lists[2].Empty());
}

// Seven files in three groups by QuickCrc, the a, b and c paths. With b2 gone, six rows remain,
// all handed over in one final batch for section 0.
TEST(LoadResults, DuplicateGroupsStartShadedAndFlipAtEveryEmptyLine) {
    FoundList groups;
    const char* paths[] = {"C:\\a1", "C:\\a2", "C:\\b1", "C:\\b2", "C:\\b3", "C:\\c1", "C:\\c2"};
    for (size_t i = 0; i < std::size(paths); ++i) {
        // Each write time is i days after kMarch2024, since 864000000000 units of 100 ns are 86400
        // seconds.
        groups.push_back(Found(paths[i], 10, kMarch2024, kMarch2024 + 864000000000ull * i));
        groups.back().QuickCrc = i < 2 ? 1 : i < 5 ? 2 : 3;
        // The digest is derived from the group's QuickCrc, so every file in a group shares it.
        groups.back().Digest = Md5Of(std::to_string(groups.back().QuickCrc));
    }
    Receiver receiver(true);
    receiver.gone = {"C:\\b2"};
    receiver.Load(Report(ScanKind::Duplicates, groups), ScanKind::Duplicates);
    using Call = std::tuple<int, size_t, bool>;
    EXPECT_EQ(receiver.calls, (std::vector<Call>{{0, 6, true}, {1, 0, true}, {2, 0, true}}))
        << "a duplicates report has one section; the other two lists still end";
    const ResultList& list = receiver.lists[0];
    std::string parity, group;
    for (size_t row = 0; row < list.Size(); ++row) {
        parity += list.Parity(row) ? '1' : '0';
        group += std::to_string(list.Group(row));
    }
    // Group a is shaded, group b (b1, b3) is not, and group c is shaded again: the shade flips at
    // each group boundary, starting shaded.
    EXPECT_EQ(parity, "110011");
    EXPECT_EQ(group, "112233");
    // Row 5 is c2 (i = 6) and row 0 is a1 (i = 0), so their modified dates lie six days apart.
    EXPECT_NEAR(list.ModifiedDate(5) - list.ModifiedDate(0), 6.0, 1e-9) << "the last write time, day by day";
    EXPECT_NEAR(list.AccessDate(0), 45356.588298611, 1e-6);
}

// grew.log and deleted.txt are both in gone, yet each stays in its list: in this changes report
// the exists check drops neither a changed nor a deleted entry.
TEST(LoadResults, ChangesKeepGoneFilesAndTheDeltaOfChangedFilesOnly) {
    FoundList changed{Found("C:\\grew.log", 150), Found("C:\\shrank.log", 50)};
    changed[0].SizeDelta = 50;
    changed[1].SizeDelta = -50;
    FoundList added{Found("C:\\new.txt", 1, kMarch2024, kMarch2024)};
    added[0].CreationTime = kMarch2024;  // the last field of a new file's line is no delta
    FoundList deleted{Found("C:\\deleted.txt", 9)};
    Receiver receiver;
    receiver.gone = {"C:\\grew.log", "C:\\deleted.txt"};
    receiver.Load(Report(ScanKind::Changes, changed, added, deleted), ScanKind::Changes);
    ASSERT_EQ(receiver.lists[0].Size(), 2u);
    EXPECT_EQ(receiver.lists[0].SizeDelta(0), 50);
    EXPECT_EQ(receiver.lists[0].SizeDelta(1), -50);
    ASSERT_EQ(receiver.lists[1].Size(), 1u);
    EXPECT_EQ(receiver.lists[1].SizeDelta(0), 0);
    ASSERT_EQ(receiver.lists[2].Size(), 1u);
    EXPECT_EQ(receiver.lists[2].Path(0), "C:\\deleted.txt");
    EXPECT_EQ(receiver.lists[2].AccessDate(0), 0) << "a FILETIME of zero is no date";
    EXPECT_EQ(receiver.lists[2].Sum(), 9);
}

// 500 entries make a report far over 100 bytes, so progress is reported; the checks need at least
// 50 values, each higher than the one before, starting at 0 and ending on exactly 100.
TEST(LoadResults, ProgressFromZeroToAHundredWheneverItChanges) {
    FoundList biggest;
    for (int i = 0; i < 500; ++i) biggest.push_back(Found("C:\\f" + std::to_string(i), i));
    Receiver receiver;
    receiver.Load(Report(ScanKind::FreeSpace, biggest), ScanKind::FreeSpace);
    ASSERT_GE(receiver.percents.size(), 50u);
    EXPECT_EQ(receiver.percents.front(), 0);
    EXPECT_EQ(receiver.percents.back(), 100);
    for (size_t i = 1; i < receiver.percents.size(); ++i)
        EXPECT_GT(receiver.percents[i], receiver.percents[i - 1]);

    // 199 bytes: the hundredth is one byte, so bytes passed alone would reach 199.
    std::string text = "Vantorix report v1.0. Creation time: x\r\nBiggest files:\r\n";
    while (text.size() < 199) text += "C:\\a\t1\t0\t0\t0\t\r\n";
    // Cutting at 199 bytes leaves the last entry line partial; the loader must still finish at 100
    // and never report more.
    text.resize(199);
    Receiver odd;
    odd.Load(text, ScanKind::FreeSpace);
    ASSERT_FALSE(odd.percents.empty());
    EXPECT_EQ(odd.percents.back(), 100);
    for (int percent : odd.percents) EXPECT_LE(percent, 100);

    // One entry and its header come to well under 100 bytes, so there is no progress call at all,
    // yet the entry still loads.
    Receiver tiny;
    tiny.Load("Vantorix report v1.0. Creation time: x\r\nBiggest files:\r\nC:\\a\t1\t0\t0\t0\t\r\n",
              ScanKind::FreeSpace);
    EXPECT_TRUE(tiny.percents.empty()) << "under 100 bytes, no progress";
    EXPECT_EQ(tiny.lists[0].Size(), 1u);
}

// cancelled is asked once per line read here; it turns true on the 133rd call, after 132 lines
// have passed.
TEST(LoadResults, ACancelHandsOverWhatWasReadAndEndsNoSection) {
    FoundList biggest;
    for (int i = 0; i < 150; ++i) biggest.push_back(Found("C:\\f" + std::to_string(i), 1));
    const std::string text = Report(ScanKind::FreeSpace, biggest);
    Receiver receiver;
    int lines = 0;
    receiver.events.cancelled = [&] { return ++lines > 2 + 130; };  // the header, the title, 130 entries
    EXPECT_EQ(receiver.Load(text, ScanKind::FreeSpace), ResultLoadEnd::Cancelled);
    using Call = std::tuple<int, size_t, bool>;
    // After the cancel, no final flag is ever sent and sections 1 and 2 get no call; the 130 rows
    // read arrive as 100 and then 30, both marked not final.
    EXPECT_EQ(receiver.calls, (std::vector<Call>{{0, 100, false}, {0, 30, false}}));
    EXPECT_EQ(receiver.lists[0].Size(), 130u);

    Receiver early;
    // Cancelling at the very first line hands over nothing, not even empty final batches.
    early.events.cancelled = [] { return true; };
    EXPECT_EQ(early.Load(text, ScanKind::FreeSpace), ResultLoadEnd::Cancelled);
    EXPECT_TRUE(early.calls.empty());
}

// Each text is either no report or breaks off: the empty text, a wrong first line, a header with
// no line break, and a header after a UTF-8 byte order mark followed by one entry and then
// nothing.
TEST(LoadResults, AnythingButAReportGivesThreeEmptyListsThatEnd) {
    const std::string cases[] = {
        "",
        "Some other text\r\nBiggest files:\r\nC:\\a\t1\t0\t0\t0\t\r\n",
        "Vantorix report v1.0. Creation time: x",  // no line break: not even the header counts
        "\xEF\xBB\xBFVantorix report v1.0. Creation time: x\r\nBiggest files:\r\n" + std::string(1, '\0') +
            "\t\t\t\t\t\r\n",
    };
    // text is a reference into cases, so comparing its address picks out the fourth case.
    for (const std::string& text : cases) {
        Receiver receiver;
        // Only the last has a header: a report whose end is missing.
        EXPECT_EQ(receiver.Load(text, ScanKind::FreeSpace),
                  &text == &cases[3] ? ResultLoadEnd::CutShort : ResultLoadEnd::Complete);
        // Whatever the outcome, every section ends exactly once, in the order 0, 1, 2, with its
        // final flag set.
        ASSERT_EQ(receiver.calls.size(), 3u) << text;
        for (int section = 0; section < 3; ++section) {
            EXPECT_EQ(std::get<0>(receiver.calls[section]), section);
            EXPECT_TRUE(std::get<2>(receiver.calls[section]));
        }
    }
    // The last case is a report with one odd entry: an empty path is still an entry.
    Receiver odd;
    // The entry's path is a single NUL byte and its fields are empty; the file name keeps that one
    // byte instead of being cut at it.
    odd.Load(cases[3], ScanKind::FreeSpace);
    EXPECT_EQ(odd.lists[0].Size(), 1u);
    EXPECT_EQ(odd.lists[0].FileName(0).size(), 1u);
}

// Cutting at the second section's title leaves section 0 whole, so its two entries arrive in one
// final batch; sections 1 and 2 then end empty and the load reports CutShort.
TEST(LoadResults, AReportCutAfterItsFirstSectionEndsTheOthersEmpty) {
    FoundList biggest{Found("C:\\a", 1), Found("C:\\b", 2)};
    std::string text = Report(ScanKind::FreeSpace, biggest, biggest, biggest);
    text.resize(text.find("Oldest files:"));
    Receiver receiver;
    EXPECT_EQ(receiver.Load(text, ScanKind::FreeSpace), ResultLoadEnd::CutShort);
    using Call = std::tuple<int, size_t, bool>;
    EXPECT_EQ(receiver.calls, (std::vector<Call>{{0, 2, true}, {1, 0, true}, {2, 0, true}}));
}

// The loader and ReadReportText parse the same report with the same exists check, which drops
// every path ending in 5; each list must match the reader entry for entry, in order.
TEST(LoadResults, TheSameEntriesAsTheReaderOfReports) {
    FoundList biggest, oldest, temporary;
    // Sizes grow by 1000003 per entry, so the largest, 119 times that, passes 100 million; each
    // access time is kMarch2024 plus i units of 100 ns, so no two dates are equal.
    for (int i = 0; i < 120; ++i) {
        biggest.push_back(Found("C:\\b" + std::to_string(i), i * 1000003ull, kMarch2024 + i));
        // The second section takes every third entry and the third every seventh, so entries
        // repeat across sections.
        if (i % 3 == 0) oldest.push_back(biggest.back());
        if (i % 7 == 0) temporary.push_back(biggest.back());
    }
    const std::string text = Report(ScanKind::FreeSpace, biggest, oldest, temporary);
    const auto exists = [](const std::string& path) { return path.back() != '5'; };
    const ReportLists read = ReadReportText(text, ScanKind::FreeSpace, exists);
    Receiver receiver;
    receiver.events.exists = exists;
    receiver.Load(text, ScanKind::FreeSpace);
    const std::vector<ReportEntry>* expected[] = {&read.first, &read.second, &read.third};
    for (size_t section = 0; section < 3; ++section) {
        const ResultList& list = receiver.lists[section];
        ASSERT_EQ(list.Size(), expected[section]->size());
        for (size_t row = 0; row < list.Size(); ++row) {
            const ReportEntry& entry = (*expected[section])[row];
            EXPECT_EQ(list.Path(row), entry.path);
            EXPECT_EQ(list.FileSize(row), static_cast<int64_t>(entry.size));
            // Both sides go through FileTimeToResultDate, so the dates must agree exactly.
            EXPECT_EQ(list.AccessDate(row), FileTimeToResultDate(*entry.lastAccess));
        }
    }
}

}  // namespace
}  // namespace vx
