// The scan engine's parts: MD5, masks, the path map, ZIP images and the report format.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "scan/masks.h"
#include "scan/md5.h"
#include "scan/path_map.h"
#include "scan/report.h"
#include "scan/zip_archive.h"

namespace vx {
namespace {

TEST(ScanMd5, TheVectorsOfRfc1321) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, hex] : cases) EXPECT_EQ(Md5Hex(Md5Of(text)), hex) << '"' << text << '"';
}

TEST(ScanMd5, PiecesOfAnySizeGiveTheDigestOfTheWhole) {
    std::string data;
    for (int i = 0; i < 100000; ++i) data += static_cast<char>(i * 7 + i / 13);
    const Md5Digest whole = Md5Of(data);
    for (size_t piece : {1u, 3u, 63u, 64u, 65u, 4096u}) {
        Md5 md5;
        for (size_t at = 0; at < data.size(); at += piece) md5.Update(data.data() + at, std::min(piece, data.size() - at));
        EXPECT_EQ(md5.Final(), whole) << piece;
    }
}

TEST(ScanMd5, AgreesWithMd5sum) {
    const std::string path = testing::TempDir() + "vx_md5_sample.bin";
    std::string data;
    for (int i = 0; i < 300000; ++i) data += static_cast<char>((i * 2654435761u) >> 24);
    std::ofstream(path, std::ios::binary) << data;
    FILE* pipe = popen(("md5sum '" + path + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[128] = {};
    ASSERT_NE(fgets(line, sizeof(line), pipe), nullptr);
    pclose(pipe);
    EXPECT_EQ(std::string(line, 32), Md5Hex(Md5Of(data)));
    std::remove(path.c_str());
}

TEST(ScanMasks, ParsedFromTheSetting) {
    EXPECT_EQ(ParseTempMasks("bak, tmp thumbs.db"), (std::vector<std::string>{"*.bak", "*.tmp", "thumbs.db"}));
    EXPECT_EQ(ParseTempMasks(" *.bak, *.tmp, *.temp, *.$$$, *.@@@, *.~*, *.*~, *.---, *.chk, *.dmp, ~$*.*, *.___, "
                             "*.ncb, thumbs.db")
                  .size(),
              14u);
    EXPECT_EQ(ParseTempMasks("\"my file.old\",x"), (std::vector<std::string>{"my file.old", "*.x"}));
    EXPECT_TRUE(ParseTempMasks("").empty());
}

TEST(ScanMasks, MatchingWholeNamesWithLetterCaseIgnored) {
    struct Case {
        const char* mask;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.tmp", "a.tmp", true},        {"*.tmp", "A.TMP", true},         {"*.tmp", "a.tmp.txt", false},
        {"*.tmp", ".tmp", true},         {"*.~*", "report.~doc", true},    {"*.*~", "notes.txt~", true},
        {"~$*.*", "~$draft.docx", true}, {"~$*.*", "draft.docx", false},   {"thumbs.db", "Thumbs.db", true},
        {"?.bak", "a.bak", true},        {"?.bak", "ab.bak", false},       {"*.[ch]", "x.c", true},
        {"*.[ch]", "x.h", true},         {"*.[ch]", "x.o", false},         {"*.[a-c]", "x.B", true},
        {"*.[!a-c]", "x.d", true},       {"*.[!a-c]", "x.a", false},       {"[a", "[a", true},
        {"*.[tmp", "x.[tmp", true},      {"*.[tmp", "x.t", false},         {"*", "", true},
        {"*.$$$", "setup.$$$", true},    {"*a*b*c", "xxaxxbxxc", true},    {"*a*b*c", "xxaxxcxxb", false},
        {"*.ДОК", "отчёт.док", true},
    };
    for (const auto& c : cases) EXPECT_EQ(MaskMatches(c.mask, c.name), c.matches) << c.mask << " ~ " << c.name;
}

TEST(ScanPathMap, LinesInOrderWithFoldersStoredOnce) {
    PathMap map;
    for (const char* line : {"Windows\\win.ini\t403", "b.txt\t1", "A.txt\t2", "windows\\system\\x.dll\t5",
                             "Windows\\a.ini\t7", "a.TXT\t2", ""})
        map.Add(line);
    ASSERT_EQ(map.Count(), 5u) << "a line already there with other letter case and an empty line add nothing";
    const std::vector<std::string> expected = {"A.txt\t2", "b.txt\t1", "Windows\\a.ini\t7", "Windows\\system\\x.dll\t5",
                                               "Windows\\win.ini\t403"};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(map.Get(i), expected[i]) << i;
    EXPECT_EQ(map.Get(5), "");
    EXPECT_EQ(map.SaveText(), "A.txt\t2\r\nb.txt\t1\r\nWindows\\a.ini\t7\r\nWindows\\system\\x.dll\t5\r\nWindows\\win.ini\t403\r\n");

    EXPECT_EQ(map.IndexOf("windows\\WIN.INI\t403"), 4);
    EXPECT_EQ(map.IndexOf("windows\\WIN.INI\t404"), -1);
    EXPECT_EQ(map.IndexOfName("WINDOWS\\win.ini"), 4) << "folders with case ignored";
    EXPECT_EQ(map.IndexOfName("Windows\\WIN.INI"), -1) << "the file name with case significant";
    EXPECT_EQ(map.IndexOfName("Windows\\system\\x.dll"), 3);
    EXPECT_EQ(map.IndexOfName("Windows\\system"), -1) << "a folder is no file";

    map.Delete(3);
    EXPECT_EQ(map.Count(), 4u);
    EXPECT_EQ(map.IndexOfName("Windows\\system\\x.dll"), -1);
    EXPECT_EQ(map.Get(3), "Windows\\win.ini\t403") << "the emptied level went with its folder";
    EXPECT_EQ(map.TakeFirst(), std::optional<std::string>("A.txt\t2"));
    EXPECT_EQ(map.RemoveName("Windows\\win.ini"), std::optional<std::string>("Windows\\win.ini\t403"));
    EXPECT_EQ(map.RemoveLine("B.TXT\t1"), std::optional<std::string>("b.txt\t1"));
    EXPECT_EQ(map.Count(), 1u);
    map.Clear();
    EXPECT_TRUE(map.Empty());
}

TEST(ScanPathMap, NamesThatDifferOnlyInCaseAndSizeLiveSideBySide) {
    PathMap map('/');
    map.Add("dir/Report.doc\t100");
    map.Add("dir/report.doc\t200");
    map.Add("dir/report.doc2\t300");
    EXPECT_EQ(map.Count(), 3u);
    EXPECT_EQ(map.Get(map.IndexOfName("dir/report.doc")), "dir/report.doc\t200");
    EXPECT_EQ(map.Get(map.IndexOfName("dir/Report.doc")), "dir/Report.doc\t100");
    EXPECT_EQ(map.IndexOfName("dir/REPORT.doc"), -1);
}

TEST(ScanPathMap, AnEmptyFolderNameKeepsItsSeparator) {
    // Found by fuzzing: a hand-edited image line that starts with the separator.
    PathMap map;
    map.Add("\\a.txt\t1");
    ASSERT_EQ(map.Count(), 1u);
    EXPECT_EQ(map.Get(0), "\\a.txt\t1");
    EXPECT_EQ(map.IndexOf(map.Get(0)), 0);
}

TEST(ScanZip, AnImageIsAStandardArchiveThatUnzipReads) {
    const std::string content = "Windows\\win.ini\t403\r\nboot.ini\t211\r\n";
    const auto zip = ZipOneMember("C-1A2B3C4D.tmp", content);
    ASSERT_TRUE(zip.has_value());
    EXPECT_EQ(UnzipMember(*zip, "C-1A2B3C4D.tmp"), std::optional<std::string>(content));
    EXPECT_EQ(UnzipMember(*zip, "C-1A2B3C4D.dat"), std::nullopt);

    const std::string path = testing::TempDir() + "vx_image_test.dat";
    std::ofstream(path, std::ios::binary) << *zip;
    EXPECT_EQ(std::system(("unzip -tq '" + path + "' >/dev/null").c_str()), 0);
    FILE* pipe = popen(("unzip -p '" + path + "' C-1A2B3C4D.tmp").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    char buffer[256];
    for (size_t got; (got = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) printed.append(buffer, got);
    pclose(pipe);
    EXPECT_EQ(printed, content);
    std::remove(path.c_str());
}

TEST(ScanZip, DamagedOrForeignArchivesAreNoImage) {
    const std::string content(5000, 'x');
    const auto zip = ZipOneMember("F-00000000.tmp", content);
    ASSERT_TRUE(zip.has_value());
    std::string flipped = *zip;
    flipped[30 + 14 + 2] ^= 0x55;  // inside the packed data, after the local header and the name
    EXPECT_FALSE(UnzipMember(flipped, "F-00000000.tmp").has_value());
    EXPECT_FALSE(UnzipMember(zip->substr(0, zip->size() - 5), "F-00000000.tmp").has_value());
    EXPECT_EQ(UnzipMember("PK\x05\x06 not an archive at all, just text", "F-00000000.tmp"), std::nullopt);
    EXPECT_EQ(UnzipMember("", "x"), std::nullopt);
}

TEST(ScanReport, WrittenAndReadBack) {
    FoundList biggest(2), oldest(1), temporary;
    biggest[0].Path = "C:\\big.iso";
    biggest[0].Size = 4294967306ull;  // 2^32 + 10
    biggest[0].LastAccessTime = 133000000000000000ull;
    biggest[0].LastWriteTime = 133000000000000001ull;
    biggest[0].CreationTime = 132000000000000000ull;
    biggest[1].Path = "C:\\gone.txt";
    biggest[1].Size = 5;
    oldest[0] = biggest[0];
    ReportContent content;
    content.kind = ScanKind::FreeSpace;
    content.first = &biggest;
    content.second = &oldest;
    content.third = &temporary;
    content.creationTime = "12/12/2026 1:05:00 PM";
    const std::string text = WriteReportText(content, nullptr);
    EXPECT_EQ(text,
              "\xEF\xBB\xBFVantorix report v1.0. Creation time: 12/12/2026 1:05:00 PM\r\n"
              "Biggest files:\r\n"
              "C:\\big.iso\t10\t1\t2602598400\t30966475\t2602598401\t30966475\t4133093376\t30733644\r\n"
              "C:\\gone.txt\t5\t0\t0\t0\t0\t0\t0\t0\r\n"
              "Oldest files:\r\n"
              "C:\\big.iso\t10\t1\t2602598400\t30966475\t2602598401\t30966475\t4133093376\t30733644\r\n"
              "Temporary files:\r\n"
              "\r\n");
    const auto lists = ReadReportText(text, ScanKind::FreeSpace, [](const std::string& path) { return path != "C:\\gone.txt"; });
    ASSERT_EQ(lists.first.size(), 1u) << "a file that is gone is left out";
    EXPECT_EQ(lists.first[0].size, 4294967306ull);
    EXPECT_EQ(lists.first[0].lastAccess, std::optional<uint64_t>(133000000000000000ull));
    EXPECT_EQ(lists.second.size(), 1u);
    EXPECT_TRUE(lists.third.empty());

    // Cancelled: each list ends after its first entry.
    const std::string cut = WriteReportText(content, [] { return true; });
    EXPECT_EQ(cut.find("gone.txt"), std::string::npos);
    EXPECT_NE(cut.find("Temporary files:\r\n\r\n"), std::string::npos);
}

TEST(ScanReport, DuplicateGroupsAndChangedSizes) {
    FoundList groups(5);
    const char* paths[] = {"a1", "a2", "b1", "b2", "b3"};
    for (size_t i = 0; i < groups.size(); ++i) {
        groups[i].Path = paths[i];
        groups[i].Size = 10;
        groups[i].QuickCrc = i < 2 ? 1 : 2;
        groups[i].Digest = Md5Of(i < 2 ? "a" : "b");
    }
    ReportContent content;
    content.kind = ScanKind::Duplicates;
    content.first = &groups;
    content.fileCount = 40;
    content.hashCount = 7;
    content.doubleCount = 5;
    const std::string text = WriteReportText(content, nullptr);
    EXPECT_NE(text.find("Creation time:  Total files: 40; MD5: 7; Doubles: 5\r\n"), std::string::npos);
    EXPECT_NE(text.find("a2\t10\t0\t0\t0\t0\t0\t0\t0\t1\r\n\r\nb1\t10\t0\t0\t0\t0\t0\t0\t0\t2\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 6), "\t2\r\n\r\n") << "one empty line at the end";
    const auto lists = ReadReportText(text, ScanKind::Duplicates, nullptr);
    ASSERT_EQ(lists.first.size(), 5u);
    EXPECT_EQ(lists.first[1].group, 1);
    EXPECT_EQ(lists.first[4].group, 2);
    EXPECT_FALSE(lists.first[0].shaded);
    EXPECT_TRUE(lists.first[2].shaded) << "the second group is shaded";

    FoundList changed(1), none;
    changed[0].Path = "C:\\log.txt";
    changed[0].Size = 100;
    changed[0].SizeDelta = -50;
    ReportContent changes;
    changes.kind = ScanKind::Changes;
    changes.first = &changed;
    changes.second = &none;
    changes.third = &none;
    const auto read = ReadReportText(WriteReportText(changes, nullptr), ScanKind::Changes, nullptr);
    ASSERT_EQ(read.first.size(), 1u);
    EXPECT_EQ(read.first[0].sizeDelta, -50);
    EXPECT_FALSE(read.first[0].lastAccess.has_value()) << "a zero FILETIME reads as no date";
}

TEST(ScanReport, TheReaderTakesNothingItDoesNotRecognise) {
    const auto none = [](const std::string&) { return true; };
    EXPECT_TRUE(ReadReportText("", ScanKind::FreeSpace, none).first.empty());
    EXPECT_TRUE(ReadReportText("Edited header\r\nBiggest files:\r\nC:\\a\t1\t0\t0\t0\t\r\n", ScanKind::FreeSpace, none)
                    .first.empty());
    // Short lines, a last line without a break, numbers that are not numbers.
    const auto lists = ReadReportText(
        "Vantorix report v1.0. Creation time: x\r\nBiggest files:\r\nC:\\a\t1\t0\t0\r\nC:\\b\tx\t1\t0\t0\t\r\n"
        "C:\\c\t1\t0\t0\t0\t",
        ScanKind::FreeSpace, none);
    ASSERT_EQ(lists.first.size(), 1u);
    EXPECT_EQ(lists.first[0].path, "C:\\b");
    EXPECT_EQ(lists.first[0].size, 4294967296ull);
}

}  // namespace
}  // namespace vx
