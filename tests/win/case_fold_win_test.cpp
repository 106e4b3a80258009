// Letter case ignored in file names on Windows: the system's ordinal comparison ignoring case, with
// the masks of temporary files and the path map of the changes scans following it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "core/case_fold.h"
#include "core/utf.h"
#include "scan/masks.h"
#include "scan/path_map.h"

namespace vx {
namespace {

struct Rename {
    const char* before;
    const char* after;
    bool same;
};

const Rename kRenames[] = {
    {"Report.TXT", "report.txt", true},
    {"\xC3\x9C"
     "bersicht",
     "\xC3\xBC"
     "bersicht",
     true},  // Übersicht
    {"\xC8\x98"
     "b.txt",
     "\xC8\x99"
     "b.txt",
     true},  // Șb, șb
    {"\xCE\x86"
     "b.txt",
     "\xCE\xAC"
     "b.txt",
     true},                                                          // Άb, άb
    {"\xD0\x81\xD0\x96", "\xD1\x91\xD0\xB6", true},                  // ЁЖ, ёж
    {"\xD4\xB1\xD5\xBA", "\xD5\xA1\xD5\xBA", true},                  // Ապ, ապ
    {"\xE1\xBA\xA0nh", "\xE1\xBA\xA1nh", true},                      // Ạnh, ạnh
    {"\xEF\xBC\xA1\xEF\xBC\xA2", "\xEF\xBD\x81\xEF\xBD\x82", true},  // ＡＢ, ａｂ
    {"\xC4\xB0stanbul", "istanbul", false},                          // İ, i
    {"\xC4\xB0stanbul", "\xC4\xB1stanbul", false},                   // İ, ı
    {"\xC3\xA9t\xC3\xA9", "ete", false},
    {"a.txt", "b.txt", false},
    {"ab", "abc", false},
};

TEST(CaseFoldWin, TheSystemsOrdinalComparisonDecides) {
    for (const auto& r : kRenames) {
        const std::wstring a = Widen(r.before), b = Widen(r.after);
        const int system = CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE);
        ASSERT_EQ(system == CSTR_EQUAL, r.same) << r.before << " / " << r.after;
        const int ours = CompareIgnoreCase(r.before, r.after);
        EXPECT_EQ(ours, system == CSTR_LESS_THAN ? -1
                        : system == CSTR_EQUAL   ? 0
                                                 : 1)
            << r.before << " / " << r.after;
        EXPECT_EQ(FoldCase(r.before) == FoldCase(r.after), r.same) << r.before << " / " << r.after;
        EXPECT_EQ(MaskMatches(r.before, r.after), r.same) << r.before << " / " << r.after;
    }
}

TEST(CaseFoldWin, AllAsciiAndMixedNamesSortInOneOrder) {
    // "_" lies between the capitals and the small letters: the order must not change with the
    // script of the other name.
    std::vector<std::string> names = {"_", "a", "B", "\xC3\xA9", "\xC3\x89", "a_", "A\xC3\xA9", "\xFF"};
    for (const auto& r : kRenames) names.push_back(r.before);
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return CompareIgnoreCase(a, b) < 0; });
    for (size_t i = 0; i < names.size(); ++i) {
        for (size_t j = i + 1; j < names.size(); ++j)
            EXPECT_LE(CompareIgnoreCase(names[i], names[j]), 0) << names[i] << " / " << names[j];
    }
    PathMap map;
    for (const auto& name : names) map.Add(name + "\\f.txt\t1");
    map.Add(
        "\xC8\x98"
        "b\\f.txt\t1");
    EXPECT_GE(map.IndexOf("\xC8\x99"
                          "B\\F.TXT\t1"),
              0);
    EXPECT_GE(map.IndexOfName("\xC8\x99"
                              "B\\f.txt"),
              0);
}

}  // namespace
}  // namespace vx
