// Letter case ignored in file names for every script: the folding table and the comparison the path
// map and the masks of temporary files rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/case_fold.h"
#include "scan/masks.h"
#include "scan/path_map.h"

namespace vx {
namespace {

// Names before and after a rename; `same` when only the letter case changed.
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
     true},  // Übersicht (Latin-1)
    {"\xC8\x98"
     "b.txt",
     "\xC8\x99"
     "b.txt",
     true},  // Șb, șb (Latin Extended-B)
    {"\xCE\x86"
     "b.txt",
     "\xCE\xAC"
     "b.txt",
     true},                                                          // Άb, άb (Greek with tonos)
    {"\xCE\xA6\xCE\x91\xCE\xA3", "\xCF\x86\xCE\xB1\xCF\x82", true},  // ΦΑΣ, φας (final sigma)
    {"\xD0\x81\xD0\x96", "\xD1\x91\xD0\xB6", true},                  // ЁЖ, ёж (Cyrillic)
    {"\xD4\xB1\xD5\xBA", "\xD5\xA1\xD5\xBA", true},                  // Ապ, ապ (Armenian)
    {"\xE1\xBA\xA0nh", "\xE1\xBA\xA1nh", true},                      // Ạnh, ạnh (Vietnamese)
    {"\xE1\x82\xA0", "\xE2\xB4\x80", true},                          // Ⴀ, ⴀ (Georgian)
    {"\xE2\xB0\x80", "\xE2\xB0\xB0", true},                          // Ⰰ, ⰰ (Glagolitic)
    {"\xEF\xBC\xA1\xEF\xBC\xA2", "\xEF\xBD\x81\xEF\xBD\x82", true},  // ＡＢ, ａｂ (full width)
    {"\xE1\x8E\xA0", "\xEA\xAD\xB0", true},                          // Ꭰ, ꭰ (Cherokee)
    {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", true},                  // 𐐀, 𐐨 (Deseret, beyond 16 bits)
    {"\xE1\xBA\x9E", "\xC3\x9F", true},                              // ẞ, ß
    {"\xC3\x9F", "ss", false},                                       // ß is no "ss" in a simple folding
    {"\xC4\xB0stanbul", "istanbul", false},                          // İ, i
    {"\xC4\xB0stanbul", "\xC4\xB1stanbul", false},                   // İ, ı
    {"\xC4\xB1", "I", false},                                        // ı, I
    {"\xC3\xA9t\xC3\xA9", "ete", false},                             // accents count
    {"a.txt", "b.txt", false},
    {"ab", "abc", false},
};

TEST(CaseFold, RenamesThatOnlyChangeLetterCaseKeepTheNameInEveryScript) {
    for (const auto& r : kRenames) {
        const int forward = CompareIgnoreCase(r.before, r.after);
        EXPECT_EQ(forward == 0, r.same) << r.before << " / " << r.after;
        EXPECT_EQ(CompareIgnoreCase(r.after, r.before), -forward) << r.before << " / " << r.after;
        EXPECT_EQ(FoldCase(r.before) == FoldCase(r.after), r.same) << r.before << " / " << r.after;
        EXPECT_EQ(MaskMatches(r.before, r.after), r.same) << r.before << " / " << r.after;
    }
}

TEST(CaseFold, SimpleFoldingOfSingleCodePoints) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {'A', 'a'},         {'a', 'a'},         {'[', '['},           {0xC0, 0xE0},     {0xD7, 0xD7},
        {0x178, 0xFF},      {0x218, 0x219},     {0x130, 0x130},       {0x131, 0x131},   {0x17F, 's'},
        {0x386, 0x3AC},     {0x3A3, 0x3C3},     {0x3C2, 0x3C3},       {0x345, 0x3B9},   {0x1E9E, 0xDF},
        {0xDF, 0xDF},       {0x212A, 'k'},      {0x13A0, 0x13A0},     {0xAB70, 0x13A0}, {0xFF21, 0xFF41},
        {0x10400, 0x10428}, {0x1E900, 0x1E922}, {0x10FFFF, 0x10FFFF},
    };
    for (const auto& [code, folded] : cases) EXPECT_EQ(FoldCodePoint(code), folded) << std::hex << code;
}

TEST(CaseFold, TheOrderIsTotalSoThatSortedLevelsStaySearchable) {
    std::vector<std::string> names;
    for (const auto& r : kRenames) {
        names.push_back(r.before);
        names.push_back(r.after);
    }
    names.push_back("_");
    names.push_back("\xFF\xFE");  // not UTF-8
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return CompareIgnoreCase(a, b) < 0; });
    for (size_t i = 0; i < names.size(); ++i) {
        for (size_t j = i + 1; j < names.size(); ++j)
            EXPECT_LE(CompareIgnoreCase(names[i], names[j]), 0) << names[i] << " / " << names[j];
    }
}

TEST(CaseFold, AFolderRenamedInLetterCaseStillHoldsItsFiles) {
    PathMap image;
    const char* lines[] = {"\xCE\xA6\xCE\x91\xCE\xA3\\a.txt\t1", "\xCE\xA6\xCE\x91\xCE\xA3\\b.txt\t2",
                           "\xC8\x98"
                           "b\\c.txt\t3",
                           "\xD0\x81\\d.txt\t4"};
    for (const char* line : lines) image.Add(line);
    // The same files after the folders were renamed to small letters.
    const char* renamed[] = {"\xCF\x86\xCE\xB1\xCF\x82\\a.txt\t1", "\xCF\x86\xCE\xB1\xCF\x82\\b.txt\t2",
                             "\xC8\x99"
                             "b\\c.txt\t3",
                             "\xD1\x91\\d.txt\t4"};
    for (const char* line : renamed) {
        EXPECT_GE(image.IndexOf(line), 0) << line;
        const std::string path(line, std::string_view(line).find('\t'));
        EXPECT_GE(image.IndexOfName(path), 0) << path;
    }
}

}  // namespace
}  // namespace vx
