// The scan engine's parts: MD5, masks, the path map, ZIP images, the report format, and the folder
// walk and the collectors of the scan kinds on trees scripted in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "scan/changes_collector.h"
#include "scan/duplicates_collector.h"
#include "scan/folder_walker.h"
#include "scan/masks.h"
#include "scan/md5.h"
#include "scan/path_map.h"
#include "scan/report.h"
#include "scan/zip_archive.h"

namespace vx {
namespace {

// Each sample text is hashed in one call and its digest is printed as lowercase hex, which must
// equal the expected string exactly. The streamed quote names the text whose digest failed.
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

// Hashing in pieces must give the same digest as hashing in one call. Pieces of 63, 64 and 65
// bytes end just before, on and just after a 64-byte block boundary. Pieces of 1 and 3 bytes keep
// a partial block buffered across many calls. 100000 is 1562 blocks plus 32 bytes, so Final always
// pads a partial last block.
TEST(ScanMd5, PiecesOfAnySizeGiveTheDigestOfTheWhole) {
    std::string data;
    // The cast to char wraps, so the data covers every byte value instead of repeating a short
    // pattern.
    for (int i = 0; i < 100000; ++i) data += static_cast<char>(i * 7 + i / 13);
    const Md5Digest whole = Md5Of(data);
    // Each piece size gets a fresh Md5, so no state carries over from the previous size.
    for (size_t piece : {1u, 3u, 63u, 64u, 65u, 4096u}) {
        Md5 md5;
        // std::min trims the last piece to what is left. With pieces of 3, 100000 = 3 × 33333 + 1,
        // so the last Update gets 1 byte.
        for (size_t at = 0; at < data.size(); at += piece) md5.Update(data.data() + at, std::min(piece, data.size() - at));
        EXPECT_EQ(md5.Final(), whole) << piece;
    }
}

// Cross-checks against the md5sum tool. This needs md5sum on the PATH and popen, so the test runs
// only where a POSIX shell is present.
TEST(ScanMd5, AgreesWithMd5sum) {
    const std::string path = testing::TempDir() + "vx_md5_sample.bin";
    std::string data;
    // The bytes are the top byte of a wrapping 32-bit unsigned product. They vary far more than a
    // counter would.
    for (int i = 0; i < 300000; ++i) data += static_cast<char>((i * 2654435761u) >> 24);
    std::ofstream(path, std::ios::binary) << data;
    // The path is single-quoted because it is spliced into a shell command line.
    FILE* pipe = popen(("md5sum '" + path + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[128] = {};
    ASSERT_NE(fgets(line, sizeof(line), pipe), nullptr);
    pclose(pipe);
    // md5sum prints 32 hex digits and then the file name, so only the first 32 characters are
    // compared.
    EXPECT_EQ(std::string(line, 32), Md5Hex(Md5Of(data)));
    // The file is removed only at the end; a failed ASSERT above returns early and leaves it in
    // the temp folder.
    std::remove(path.c_str());
}

// Commas and spaces both separate masks. A bare word such as "bak" becomes "*.bak", while a name
// with a dot ("thumbs.db") or a mask that is already written out stays as given. Quotes keep a
// space inside one mask. The 14-mask line checks that a leading space and commas followed by
// spaces produce no empty or extra masks.
TEST(ScanMasks, ParsedFromTheSetting) {
    EXPECT_EQ(ParseTempMasks("bak, tmp thumbs.db"), (std::vector<std::string>{"*.bak", "*.tmp", "thumbs.db"}));
    EXPECT_EQ(ParseTempMasks(" *.bak, *.tmp, *.temp, *.$$$, *.@@@, *.~*, *.*~, *.---, *.chk, *.dmp, ~$*.*, *.___, "
                             "*.ncb, thumbs.db")
                  .size(),
              14u);
    EXPECT_EQ(ParseTempMasks("\"my file.old\",x"), (std::vector<std::string>{"my file.old", "*.x"}));
    EXPECT_TRUE(ParseTempMasks("").empty());
}

// MaskMatches compares the whole name and ignores letter case, including Cyrillic ("*.ДОК" matches
// "отчёт.док"). "?" takes exactly one character, "[..]" takes a set or range, and "[!..]" takes
// its complement. A "[" with no closing bracket is a literal character, so "*.[tmp" matches only
// the text "[tmp". "*" may match nothing, as in ".tmp" and the empty name.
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
    // Every case runs three ways: the single-mask matcher, a MaskSet of that one mask, and a
    // MaskSet in which the mask sits among masks that must not match. All three must give the same
    // answer.
    for (const auto& c : cases) {
        EXPECT_EQ(MaskMatches(c.mask, c.name), c.matches) << c.mask << " ~ " << c.name;
        // A set of masks decides many by their literal head and tail alone: the same answers.
        EXPECT_EQ(MaskSet({c.mask}).AnyMatches(c.name), c.matches) << "set: " << c.mask << " ~ " << c.name;
        EXPECT_EQ(MaskSet({"*.none", c.mask, "x?*.none"}).AnyMatches(c.name), c.matches) << "among others: " << c.mask;
    }
    // Heads and tails that overlap in a short name, and names shorter than both.
    const std::vector<std::string> overlapping = {"ab*ba"};
    EXPECT_FALSE(MaskSet(overlapping).AnyMatches("aba"));
    EXPECT_TRUE(MaskSet(overlapping).AnyMatches("abba"));
    // A bracket set in the middle cannot be decided from the head and tail alone. "X" matches
    // "[x]" because case is ignored, and "ayz" fails for want of any x.
    EXPECT_TRUE(MaskSet({"a*[x]*z"}).AnyMatches("aXyz"));
    EXPECT_FALSE(MaskSet({"a*[x]*z"}).AnyMatches("ayz"));
    // The non-ASCII letter falls inside the "*". Only the literal tail ".TMP" is compared, and it
    // is compared ignoring case.
    EXPECT_TRUE(MaskSet({"*.TMP"}).AnyMatches("Ä.tmp"));
}

// Each line is a path, a tab and a size. The map keeps lines ordered with letter case ignored,
// stores each folder once and spells it as first added. So "windows\system\x.dll" comes back under
// "Windows". "a.TXT\t2" equals "A.txt\t2" ignoring case and adds nothing, and so does the empty
// line.
TEST(ScanPathMap, LinesInOrderWithFoldersStoredOnce) {
    PathMap map;
    for (const char* line : {"Windows\\win.ini\t403", "b.txt\t1", "A.txt\t2", "windows\\system\\x.dll\t5",
                             "Windows\\a.ini\t7", "a.TXT\t2", ""})
        map.Add(line);
    ASSERT_EQ(map.Count(), 5u) << "a line already there with other letter case and an empty line add nothing";
    const std::vector<std::string> expected = {"A.txt\t2", "b.txt\t1", "Windows\\a.ini\t7", "Windows\\system\\x.dll\t5",
                                               "Windows\\win.ini\t403"};
    // Get takes a position in sorted order; positions past the end return an empty string, as
    // Get(5) shows.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(map.Get(i), expected[i]) << i;
    EXPECT_EQ(map.Get(5), "");
    // SaveText ends every line, the last one included, with CRLF.
    EXPECT_EQ(map.SaveText(), "A.txt\t2\r\nb.txt\t1\r\nWindows\\a.ini\t7\r\nWindows\\system\\x.dll\t5\r\nWindows\\win.ini\t403\r\n");

    // IndexOf matches the whole line, size included, ignoring case even in the file name.
    // IndexOfName drops the size and ignores case only in the folders.
    EXPECT_EQ(map.IndexOf("windows\\WIN.INI\t403"), 4);
    EXPECT_EQ(map.IndexOf("windows\\WIN.INI\t404"), -1);
    EXPECT_EQ(map.IndexOfName("WINDOWS\\win.ini"), 4) << "folders with case ignored";
    EXPECT_EQ(map.IndexOfName("Windows\\WIN.INI"), -1) << "the file name with case significant";
    EXPECT_EQ(map.IndexOfName("Windows\\system\\x.dll"), 3);
    EXPECT_EQ(map.IndexOfName("Windows\\system"), -1) << "a folder is no file";

    // Removing x.dll leaves "system" empty, so that level goes too and win.ini moves up to
    // position 3.
    map.Delete(3);
    EXPECT_EQ(map.Count(), 4u);
    EXPECT_EQ(map.IndexOfName("Windows\\system\\x.dll"), -1);
    EXPECT_EQ(map.Get(3), "Windows\\win.ini\t403") << "the emptied level went with its folder";
    // TakeFirst pops the lowest line. RemoveName and RemoveLine return the line as it was stored;
    // RemoveLine matches it ignoring case. After these three removals only "Windows\a.ini" is
    // left.
    EXPECT_EQ(map.TakeFirst(), std::optional<std::string>("A.txt\t2"));
    EXPECT_EQ(map.RemoveName("Windows\\win.ini"), std::optional<std::string>("Windows\\win.ini\t403"));
    EXPECT_EQ(map.RemoveLine("B.TXT\t1"), std::optional<std::string>("b.txt\t1"));
    EXPECT_EQ(map.Count(), 1u);
    map.Clear();
    EXPECT_TRUE(map.Empty());
}

TEST(ScanPathMap, NamesThatDifferOnlyInCaseAndSizeLiveSideBySide) {
    // The constructor argument sets the separator; the other PathMap tests use the default
    // backslash.
    PathMap map('/');
    map.Add("dir/Report.doc\t100");
    map.Add("dir/report.doc\t200");
    map.Add("dir/report.doc2\t300");
    EXPECT_EQ(map.Count(), 3u);
    // Both spellings live side by side because their sizes differ, so neither is a case-only
    // duplicate line. IndexOfName then tells them apart by the exact case of the file name.
    EXPECT_EQ(map.Get(map.IndexOfName("dir/report.doc")), "dir/report.doc\t200");
    EXPECT_EQ(map.Get(map.IndexOfName("dir/Report.doc")), "dir/Report.doc\t100");
    EXPECT_EQ(map.IndexOfName("dir/REPORT.doc"), -1);
}

// A leading separator makes an empty first folder name. The line must come back unchanged and
// IndexOf must still find it at position 0.
TEST(ScanPathMap, AnEmptyFolderNameKeepsItsSeparator) {
    // Found by fuzzing: a hand-edited image line that starts with the separator.
    PathMap map;
    map.Add("\\a.txt\t1");
    ASSERT_EQ(map.Count(), 1u);
    EXPECT_EQ(map.Get(0), "\\a.txt\t1");
    EXPECT_EQ(map.IndexOf(map.Get(0)), 0);
}

// An image is a ZIP with one member. UnzipMember finds the member only by its exact name. The
// unzip tool must both test the archive and print the member byte for byte, so the test needs
// unzip installed.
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
    // fread is called until it returns 0, so output larger than the buffer is gathered in full.
    for (size_t got; (got = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) printed.append(buffer, got);
    pclose(pipe);
    EXPECT_EQ(printed, content);
    std::remove(path.c_str());
}

// Damage must make UnzipMember fail rather than return wrong text. The 5000 repeated bytes
// compress well, so the packed data is short.
TEST(ScanZip, DamagedOrForeignArchivesAreNoImage) {
    const std::string content(5000, 'x');
    const auto zip = ZipOneMember("F-00000000.tmp", content);
    ASSERT_TRUE(zip.has_value());
    std::string flipped = *zip;
    // 30 is the fixed size of a ZIP local header and 14 the length of "F-00000000.tmp". The byte 2
    // past both lies in the compressed data.
    flipped[30 + 14 + 2] ^= 0x55;  // inside the packed data, after the local header and the name
    EXPECT_FALSE(UnzipMember(flipped, "F-00000000.tmp").has_value());
    // Cutting 5 bytes off the end damages the archive's closing record.
    EXPECT_FALSE(UnzipMember(zip->substr(0, zip->size() - 5), "F-00000000.tmp").has_value());
    // A text that begins with the bytes of an archive's closing record is still no image, and
    // neither is empty input.
    EXPECT_EQ(UnzipMember("PK\x05\x06 not an archive at all, just text", "F-00000000.tmp"), std::nullopt);
    EXPECT_EQ(UnzipMember("", "x"), std::nullopt);
}

// The report starts with a UTF-8 byte order mark and a header line ending in the creation time.
// Each section title is followed by its lines and then an empty line. Each file line holds the
// path, the size as low then high 32-bit word (2^32 + 10 gives "10\t1"), and then access, write
// and creation times, each as a low and high word pair.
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
    // The predicate asks whether a path still exists. Lines whose path fails it are dropped as the
    // text is read.
    const auto lists = ReadReportText(text, ScanKind::FreeSpace, [](const std::string& path) { return path != "C:\\gone.txt"; });
    ASSERT_EQ(lists.first.size(), 1u) << "a file that is gone is left out";
    // The two 32-bit halves are joined back into the 64-bit size and access time.
    EXPECT_EQ(lists.first[0].size, 4294967306ull);
    EXPECT_EQ(lists.first[0].lastAccess, std::optional<uint64_t>(133000000000000000ull));
    EXPECT_EQ(lists.second.size(), 1u);
    EXPECT_TRUE(lists.third.empty());

    // Cancelled: each list ends after its first entry.
    const std::string cut = WriteReportText(content, [] { return true; });
    EXPECT_EQ(cut.find("gone.txt"), std::string::npos);
    EXPECT_NE(cut.find("Temporary files:\r\n\r\n"), std::string::npos);
}

// Duplicate lines carry a tenth field, 1 for the a-files and 2 for the b-files here. An empty line
// separates one group from the next, and one more follows the last group. With no creation time
// set, the header has two spaces before the counts.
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
    // Groups read back keep their numbers, and shading alternates by group: the first group is
    // plain and the second shaded.
    const auto lists = ReadReportText(text, ScanKind::Duplicates, nullptr);
    ASSERT_EQ(lists.first.size(), 5u);
    EXPECT_EQ(lists.first[1].group, 1);
    EXPECT_EQ(lists.first[4].group, 2);
    EXPECT_FALSE(lists.first[0].shaded);
    EXPECT_TRUE(lists.first[2].shaded) << "the second group is shaded";

    // A changes report keeps a negative size change through writing and reading. The same empty
    // list serves as both the second and the third list.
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
    // Zero time halves are read as "no date", not as the zero FILETIME.
    EXPECT_FALSE(read.first[0].lastAccess.has_value()) << "a zero FILETIME reads as no date";
}

// The reader accepts nothing unless the text starts with its own header, so an edited first line
// drops the whole section. Within a section, a line needs enough tab fields and a line break.
// "C:\a\t1\t0\t0" is too short and the unterminated "C:\c" line is dropped.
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
    // "x" as the low size word is read as 0 and the high word 1 gives 2^32 = 4294967296, so a bad
    // number does not reject the line.
    EXPECT_EQ(lists.first[0].size, 4294967296ull);
}

// A tree of Windows paths held in memory. Folders list their entries in the order given; a folder
// may be a second way into another one (a junction). Like the Win32 listing, entries carry no
// identity: it comes from opening the file.
struct ScriptedFiles : FileSystem {
    // A listed folder; its id becomes the identity that Identity returns.
    struct Folder {
        uint64_t id = 0;
        std::vector<DirEntry> entries;
    };
    struct Content {
        uint64_t id = 0;
        std::string bytes;
    };
    std::map<std::string, Folder> folders;
    std::map<std::string, Content> contents;
    std::map<std::string, FileTimes> times;
    // The whole-file store. The Remove and Rename overrides act only on this map.
    std::map<std::string, std::string> whole;  // reports and images

    static DirEntry Entry(const std::string& name, uint64_t size, bool system = false) {
        DirEntry entry;
        entry.name = name;
        entry.size = size;
        entry.system = system;
        return entry;
    }
    static DirEntry Sub(const std::string& name, bool system = false) {
        DirEntry entry = Entry(name, 0, system);
        entry.directory = true;
        return entry;
    }
    // A new path gets the id equal to the map's size before insertion plus 1, so folders are
    // numbered 1, 2, 3 in the order they are defined.
    void Folder(const std::string& path, std::vector<DirEntry> entries) {
        folders[path] = {folders.size() + 1, std::move(entries)};
    }
    // A junction copies the target's Folder, id included, so both paths report the same identity.
    // at() throws unless the target was defined first.
    void Junction(const std::string& path, const std::string& target) { folders[path] = folders.at(target); }

    char Separator() const override { return '\\'; }
    bool List(const std::string& folder, const std::function<bool(const DirEntry&)>& entry) override {
        const auto it = folders.find(folder);
        if (it == folders.end()) return false;
        for (const auto& listed : it->second.entries) {
            if (!entry(listed)) break;
        }
        return true;
    }
    // Folders get first field 1 and file contents get 2 in ReadHead, so a folder's identity never
    // equals a file's. Paths with no folder get nullopt.
    std::optional<FileIdentity> Identity(const std::string& path) override {
        const auto it = folders.find(path);
        if (it == folders.end()) return std::nullopt;
        return FileIdentity{1, it->second.id};
    }
    std::optional<Head> ReadHead(const std::string& path, size_t count) override {
        const auto it = contents.find(path);
        if (it == contents.end()) return std::nullopt;
        // Head carries the full size, at most `count` leading bytes and the file's identity. Two
        // contents entries with the same id are two names of one file.
        return Head{it->second.bytes.size(), it->second.bytes.substr(0, count),
                    FileIdentity{2, it->second.id}};
    }
    bool ReadAll(const std::string& path, const std::function<bool(const char*, size_t)>& piece) override {
        const auto it = contents.find(path);
        if (it == contents.end()) return false;
        // The whole content goes to the callback in one piece, and the callback's result is
        // returned.
        return piece(it->second.bytes.data(), it->second.bytes.size());
    }
    std::optional<FileTimes> TimesOf(const std::string& path) override {
        const auto it = times.find(path);
        if (it == times.end()) return std::nullopt;
        return it->second;
    }
    std::optional<std::string> ReadWhole(const std::string& path) override {
        const auto it = whole.find(path);
        if (it == whole.end()) return std::nullopt;
        return it->second;
    }
    bool WriteWhole(const std::string& path, std::string_view bytes) override {
        whole[path] = std::string(bytes);
        return true;
    }
    bool Remove(const std::string& path) override { return whole.erase(path) > 0; }
    bool Rename(const std::string& from, const std::string& to) override {
        const auto it = whole.find(from);
        if (it == whole.end()) return false;
        whole[to] = it->second;
        whole.erase(it);
        return true;
    }
};

// Records every event in order so that runs can be compared call for call.
struct EventLog : ScanEvents {
    std::vector<int> percents;
    std::vector<std::pair<uint32_t, int>> statuses;
    int pathOn = 0, pathOff = 0;
    void Percent(int percent) override { percents.push_back(percent); }
    void Status(uint32_t value, int code) override { statuses.emplace_back(value, code); }
    void PathOn() override { ++pathOn; }
    void PathOff() override { ++pathOff; }
    // Keeps only the file-count statuses, in the order they came.
    std::vector<uint32_t> FileCounts() const {
        std::vector<uint32_t> counts;
        for (const auto& [value, code] : statuses) {
            if (code == kStatusFileCount) counts.push_back(value);
        }
        return counts;
    }
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const auto& status : statuses) codes.push_back(status.second);
        return codes;
    }
};

// The paths the walk hands over, in its order; may cancel the walk at a given file.
struct PathCollector {
    std::vector<std::string> paths;
    std::string cancelAt;
    std::atomic<bool>* cancel = nullptr;
    // The full path is joined with a backslash. Reaching cancelAt sets the walk's cancel flag, so
    // the walk must notice it after this file.
    void File(const std::string& folder, const DirEntry& entry) {
        paths.push_back(JoinPath(folder, entry.name, '\\'));
        if (cancel && paths.back() == cancelAt) *cancel = true;
    }
};

// Collects the paths of the found entries, in list order.
std::vector<std::string> PathsOf(const FoundList& list) {
    std::vector<std::string> paths;
    for (const auto& found : list) paths.push_back(found.Path);
    return paths;
}

// A drive with a page file and a system folder, a folder reached a second time through a
// junction, a dot folder and the Windows folder.
ScriptedFiles DriveC() {
    using F = ScriptedFiles;
    // C:\Link shares C:\Data's identity, so the walk must enter only one of them. Neither C:\.git
    // nor its config file appears in any expected list below.
    ScriptedFiles files;
    files.Folder(
        "C:", {F::Entry("pagefile.sys", 100, true), F::Sub("System Volume Information", true), F::Sub("Data"),
               F::Sub("Link"), F::Sub(".git"), F::Sub("Windows"), F::Entry("boot.ini", 1)});
    files.Folder("C:\\System Volume Information", {F::Entry("tracking.log", 5)});
    files.Folder("C:\\Data", {F::Entry("a.txt", 2), F::Sub("Sub"), F::Entry("c.txt", 3)});
    files.Folder("C:\\Data\\Sub", {F::Entry("b.txt", 4)});
    files.Junction("C:\\Link", "C:\\Data");
    files.Folder("C:\\.git", {F::Entry("config", 6)});
    files.Folder("C:\\Windows", {F::Entry("win.ini", 7)});
    return files;
}

// Case one: "C:\WINDOWS" skips C:\Windows despite the letter case, and system entries are left
// out, the page file and the system folder with its log. Case three shows the order: entries as
// listed, each subfolder walked where it is met, and Link never entered after Data.
TEST(ScanWalker, SystemEntriesTheSkippedFolderAndSecondWaysIn) {
    struct Case {
        bool excludeSystem;
        const char* skipped;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {true, "C:\\WINDOWS", {"C:\\Data\\a.txt", "C:\\Data\\Sub\\b.txt", "C:\\Data\\c.txt", "C:\\boot.ini"}},
        {true,
         "",
         {"C:\\Data\\a.txt", "C:\\Data\\Sub\\b.txt", "C:\\Data\\c.txt", "C:\\Windows\\win.ini",
          "C:\\boot.ini"}},
        {false,
         "",
         {"C:\\pagefile.sys", "C:\\System Volume Information\\tracking.log", "C:\\Data\\a.txt",
          "C:\\Data\\Sub\\b.txt", "C:\\Data\\c.txt", "C:\\Windows\\win.ini", "C:\\boot.ini"}},
    };
    for (const auto& c : cases) {
        ScriptedFiles files = DriveC();
        EventLog events;
        std::atomic<bool> cancel{false};
        FolderWalker walker(files, events, cancel, WalkRules{c.excludeSystem, c.skipped});
        PathCollector seen;
        walker.Walk("C:", seen);
        EXPECT_EQ(seen.paths, c.paths) << c.excludeSystem << " " << c.skipped;
        // A system file is counted though it is not collected.
        EXPECT_EQ(walker.FileCount(), seen.paths.size() + (c.excludeSystem ? 1 : 0)) << c.excludeSystem;
        // A single Walk sends exactly one PathOn and one PathOff.
        EXPECT_EQ(events.pathOn, 1);
        EXPECT_EQ(events.pathOff, 1);
    }
}

TEST(ScanWalker, ACancelInsideASubfolderEndsTheWholeWalk) {
    ScriptedFiles files = DriveC();
    EventLog events;
    std::atomic<bool> cancel{false};
    FolderWalker walker(files, events, cancel, WalkRules{});
    PathCollector seen;
    seen.cancel = &cancel;
    seen.cancelAt = "C:\\Data\\Sub\\b.txt";
    walker.Walk("C:", seen);
    EXPECT_EQ(seen.paths, (std::vector<std::string>{"C:\\Data\\a.txt", "C:\\Data\\Sub\\b.txt"}));
    EXPECT_EQ(walker.FileCount(), 3u) << "the page file and the two files seen";
    EXPECT_EQ(events.pathOff, 1);
}

// With no expected byte total there is no percentage. Walking a folder again yields nothing. For
// D:, 2000 bytes are expected and each 40-byte file adds 2%: 2, 4, 6, 8, 10.
TEST(ScanWalker, PercentOfTheExpectedBytesStartsAgainForEachRoot) {
    ScriptedFiles files;
    std::vector<DirEntry> many;
    for (int i = 0; i < 25; ++i) many.push_back(ScriptedFiles::Entry("f" + std::to_string(i), 40, i == 3));
    files.Folder("C:", many);
    files.Folder("D:", std::vector<DirEntry>(many.begin(), many.begin() + 5));
    EventLog events;
    std::atomic<bool> cancel{false};
    FolderWalker walker(files, events, cancel, WalkRules{});
    PathCollector seen;
    walker.Walk("C:", seen);
    EXPECT_TRUE(events.percents.empty()) << "no percentage without an expectation";
    walker.ExpectBytes(1000);
    walker.Walk("C:", seen);
    EXPECT_TRUE(events.percents.empty()) << "the folder was walked before";
    walker.ExpectBytes(2000);
    walker.Walk("D:", seen);
    // The system file's bytes count too.
    EXPECT_EQ(events.percents, (std::vector<int>{2, 4, 6, 8, 10}));
    // File-count statuses come every 10 files and keep counting across walks: 25 files on C: give
    // 10 and 20, and 5 more on D: give 30. Paths: 24 + 4 = 28, since one system file in each root
    // is left out.
    EXPECT_EQ(events.FileCounts(), (std::vector<uint32_t>{10, 20, 30})) << "the count goes on over the roots";
    EXPECT_EQ(seen.paths.size(), 28u);
}

// The scripted drive, its listings counted by folder; listings of the folders in `gated` wait until
// the walk is cancelled. Safe to list from several threads at once.
struct CountedFiles : ScriptedFiles {
    // Takes a copy of an already scripted drive and adds counting and gating to its listings.
    explicit CountedFiles(ScriptedFiles drive) : ScriptedFiles(std::move(drive)) {}
    std::mutex lock;
    std::map<std::string, int> lists;
    int listsAfterCancel = 0;
    std::set<std::string> gated;
    const std::atomic<bool>* cancel = nullptr;
    // Listings of the folders below this one wait like a cold disk's.
    std::string slowBelow;

    // The count is taken under the lock because listing threads may call List at the same time. A
    // gated folder spins until cancel is set, so `cancel` must point at the walk's flag whenever
    // `gated` is not empty.
    bool List(const std::string& folder, const std::function<bool(const DirEntry&)>& entry) override {
        {
            std::lock_guard<std::mutex> guard(lock);
            ++lists[folder];
            if (cancel && *cancel) ++listsAfterCancel;
        }
        if (gated.count(folder)) {
            while (!*cancel) std::this_thread::yield();
        }
        // The prefix test matches slowBelow itself and every path that starts with it.
        if (!slowBelow.empty() && folder.rfind(slowBelow, 0) == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        return ScriptedFiles::List(folder, entry);
    }
};

// Everything a walk tells its collector and its events, in order, with the folder shown as current
// at each file.
struct WalkRecord : PathCollector {
    const FolderWalker* walker = nullptr;
    std::vector<std::string> calls;
    // Each line records folder, name, size and hidden or system flags, plus the walker's
    // CurrentFolder at that moment. Threaded runs must therefore also report the same current
    // folder.
    void File(const std::string& folder, const DirEntry& entry) {
        PathCollector::File(folder, entry);
        calls.push_back(folder + " | " + entry.name + " " + std::to_string(entry.size) +
                        (entry.system ? " s" : "") + (entry.hidden ? " h" : "") + " @ " +
                        walker->CurrentFolder());
    }
};

// Drive C: with more: empty folders, hidden folders, nesting, a folder that cannot be listed, a
// junction back to the root, and a folder too large to be held as one listing, with a subtree
// inside it.
ScriptedFiles WideDrive() {
    using F = ScriptedFiles;
    // C:\Gone appears in the root's listing but was never defined, so listing it fails.
    ScriptedFiles files;
    files.Folder(
        "C:", {F::Entry("pagefile.sys", 100, true), F::Sub("System Volume Information", true), F::Sub("Data"),
               F::Sub("Empty"), F::Sub("Link"), F::Sub(".git"), F::Sub("Hidden"), F::Sub("Gone"),
               F::Sub("Windows"), F::Sub("Big"), F::Sub("Deep"), F::Entry("boot.ini", 1)});
    files.Folder("C:\\System Volume Information", {F::Entry("tracking.log", 5)});
    files.Folder("C:\\Data", {F::Entry("a.txt", 2), F::Sub("Sub"), F::Sub("Empty2"), F::Entry("c.txt", 3)});
    files.Folder("C:\\Data\\Sub", {F::Entry("b.txt", 4)});
    files.Folder("C:\\Data\\Empty2", {});
    files.Folder("C:\\Empty", {});
    files.Junction("C:\\Link", "C:\\Data");
    files.Folder("C:\\.git", {F::Entry("config", 6)});
    files.Folder("C:\\Hidden", {F::Entry("secret.txt", 8), F::Sub("Inner")});
    files.Folder("C:\\Hidden\\Inner", {F::Entry("inner.txt", 9)});
    files.Folder("C:\\Windows", {F::Entry("win.ini", 7)});
    std::vector<DirEntry> big;
    // The big folder holds kMaxListing + 10 files, with subfolders placed before file 5 and before
    // file kMaxListing + 5. The second subfolder therefore lies past the listing limit.
    for (size_t i = 0; i < ListingPool::kMaxListing + 10; ++i) {
        if (i == 5 || i == ListingPool::kMaxListing + 5) big.push_back(F::Sub("sub" + std::to_string(i)));
        big.push_back(F::Entry("big" + std::to_string(i), i % 7));
    }
    files.Folder("C:\\Big", big);
    for (const char* sub : {"C:\\Big\\sub5", "C:\\Big\\sub2053"}) {
        files.Folder(sub, {F::Entry("x", 10), F::Sub("y")});
        files.Folder(std::string(sub) + "\\y", {F::Entry("z", 11), F::Sub("Back")});
        // Each Back junction leads to C: again, so the walk must not enter the root a second time.
        files.Junction(std::string(sub) + "\\y\\Back", "C:");
    }
    std::string deep = "C:\\Deep";
    // Forty nested levels, each with a one-file folder "a", an empty folder "b" and the next level
    // "c". The last level holds only "bottom".
    for (int level = 0; level < 40; ++level) {
        files.Folder(deep,
                     {F::Entry("f" + std::to_string(level), 12), F::Sub("a"), F::Sub("b"), F::Sub("c")});
        files.Folder(deep + "\\a", {F::Entry("leaf", 13)});
        files.Folder(deep + "\\b", {});
        deep += "\\c";
    }
    files.Folder(deep, {F::Entry("bottom", 14)});
    // Every entry named "Hidden" or "secret.txt" is flagged hidden, in whatever folder it appears.
    for (auto& [path, folder] : files.folders) {
        for (auto& entry : folder.entries)
            entry.hidden = entry.name == "Hidden" || entry.name == "secret.txt";
    }
    return files;
}

TEST(ScanWalker, ListingThreadsChangeNothingTheWalkReports) {
    // The second subfolder's name is fixed as sub2053 when the drive is built, so this holds only
    // while kMaxListing is 2048.
    static_assert(ListingPool::kMaxListing + 5 == 2053, "the big folder's second subfolder");
    struct Mode {
        unsigned threads;
        bool always;
        bool slow;  // the deep folders list slowly: the threads start and stop during the walk
    };
    // The zero-thread mode comes first in each pass and records the reference output. Every
    // threaded mode must then match it exactly: calls, statuses and percentages.
    const Mode modes[] = {{0, false, false}, {1, true, false}, {3, true, false}, {2, false, false}, {2, false, true}};
    std::vector<std::string> expected;
    std::vector<std::pair<uint32_t, int>> expectedStatuses;
    std::vector<int> expectedPercents;
    for (const auto& [excludeSystem, skipped] : {std::pair{true, "C:\\windows"}, std::pair{false, ""}}) {
        for (const Mode& mode : modes) {
            CountedFiles files(WideDrive());
            if (mode.slow) files.slowBelow = "C:\\Deep";
            EventLog events;
            std::atomic<bool> cancel{false};
            WalkRules rules{excludeSystem, skipped};
            rules.listThreads = mode.threads;
            rules.listAheadAlways = mode.always;
            FolderWalker walker(files, events, cancel, rules);
            walker.ExpectBytes(20000);
            WalkRecord seen;
            seen.walker = &walker;
            walker.Walk("C:", seen);
            // A second Walk of a folder already walked adds no calls, but it does send its own
            // PathOn and PathOff, hence 2 of each below.
            walker.Walk("C:\\Data", seen);  // walked before: nothing more
            if (mode.threads == 0) {
                expected = seen.calls;
                expectedStatuses = events.statuses;
                expectedPercents = events.percents;
                // The reference must walk beyond the listing limit, enter the subtree inside the
                // big folder, and enter hidden folders, each exactly once.
                ASSERT_GT(expected.size(), ListingPool::kMaxListing);
                EXPECT_EQ(std::count(expected.begin(), expected.end(),
                                     "C:\\Big\\sub2053\\y | z 11 @ C:\\Big\\sub2053\\y"),
                          1);
                EXPECT_EQ(std::count(expected.begin(), expected.end(),
                                     "C:\\Hidden\\Inner | inner.txt 9 @ C:\\Hidden\\Inner"),
                          1);
                continue;
            }
            const std::string label =
                std::to_string(mode.threads) + (mode.always ? " always " : " ") + skipped;
            EXPECT_EQ(seen.calls, expected) << label;
            EXPECT_EQ(events.statuses, expectedStatuses) << label;
            EXPECT_EQ(events.percents, expectedPercents) << label;
            EXPECT_EQ(events.pathOn, 2);
            EXPECT_EQ(events.pathOff, 2);
            // Each folder listed once: only the folder too large to hold as a listing ahead is listed
            // again as it is walked (without listing ahead it is walked as it is listed).
            for (const auto& [folder, count] : files.lists)
                EXPECT_EQ(count, folder == "C:\\Big" && mode.always ? 2 : 1) << folder << " " << label;
            EXPECT_EQ(files.lists.count("C:\\Gone"), 1u) << "a folder that cannot be listed is tried once";
        }
    }
}

TEST(ScanWalker, ACancelWithTheListingThreadsBusyEndsTheWalkAtTheNextEntry) {
    // The gated folders hold every listing thread until the cancel. The walk itself must still
    // stop right after b.txt and must not wait for them.
    for (unsigned threads : {1u, 4u}) {
        CountedFiles files(WideDrive());
        EventLog events;
        std::atomic<bool> cancel{false};
        files.cancel = &cancel;
        // Every folder after C:\Data keeps its thread until the cancel.
        files.gated = {"C:\\Empty", "C:\\Hidden", "C:\\Gone", "C:\\Big", "C:\\Deep", "C:\\Windows"};
        WalkRules rules;
        rules.listThreads = threads;
        rules.listAheadAlways = true;
        FolderWalker walker(files, events, cancel, rules);
        PathCollector seen;
        seen.cancel = &cancel;
        seen.cancelAt = "C:\\Data\\Sub\\b.txt";
        walker.Walk("C:", seen);
        EXPECT_EQ(seen.paths, (std::vector<std::string>{"C:\\Data\\a.txt", "C:\\Data\\Sub\\b.txt"}))
            << threads;
        EXPECT_EQ(walker.FileCount(), 3u);
        EXPECT_EQ(events.pathOff, 1);
        // A thread may have taken a folder just before the cancel; none takes one after it.
        EXPECT_LE(files.listsAfterCancel, static_cast<int>(threads)) << threads;
    }
}

// The files handed to the changes collector as a walk of drive C: gives them, then the comparison.
void ScanDriveC(ChangesCollector& changes, const std::vector<std::pair<std::string, uint64_t>>& files) {
    // The path is split at its last backslash: "C:\a.txt" gives folder "C:" and name "a.txt".
    // BeginRoot must come first and CompareWithImage after the last file.
    changes.BeginRoot("C:");
    for (const auto& [path, size] : files) {
        const size_t cut = path.rfind('\\');
        changes.File(path.substr(0, cut), ScriptedFiles::Entry(path.substr(cut + 1), size));
    }
    changes.CompareWithImage("C:");
}

// The first scan finds no ".dat" image. It loads and saves a ".tmp" candidate, and reports no
// changes.
TEST(ScanChangesCollector, ADriveRootComparedWithItsImage) {
    ScriptedFiles files;
    files.times["C:\\a.txt"] = FileTimes{10, 20, 30};
    files.times["C:\\Sub\\c.txt"] = FileTimes{11, 21, 31};
    const ImageServices images{[](const std::string&) { return std::string("C-1A2B3C4D"); },
                               [](uint64_t time) { return time + 1000; }, "D:\\Vantorix"};
    std::atomic<bool> cancel{false};
    EventLog first;
    ChangesCollector before(files, first, cancel, images);
    ScanDriveC(before, {{"C:\\a.txt", 1}, {"C:\\Sub\\b.txt", 2}, {"C:\\Sub\\d.txt", 9}});
    EXPECT_EQ(first.Codes(), (std::vector<int>{kStatusLoadingImage, kStatusSavingImage})) << "no image yet";
    EXPECT_FALSE(before.ChangesFound());
    // The candidate lists paths relative to the drive root in sorted order, one line per file with
    // its size.
    const std::string candidate = files.whole["D:\\Vantorix\\C-1A2B3C4D.tmp"];
    EXPECT_EQ(UnzipMember(candidate, "C-1A2B3C4D.tmp"),
              std::optional<std::string>("a.txt\t1\r\nSub\\b.txt\t2\r\nSub\\d.txt\t9\r\n"))
        << "paths relative to the drive's root";
    // Copying the candidate to ".dat" makes it the image the second scan compares with.
    files.whole["D:\\Vantorix\\C-1A2B3C4D.dat"] = candidate;

    EventLog second;
    ChangesCollector after(files, second, cancel, images);
    ScanDriveC(after, {{"C:\\a.txt", 5}, {"C:\\Sub\\c.txt", 7}, {"C:\\Sub\\d.txt", 9}});
    EXPECT_TRUE(after.ChangesFound());
    const auto& results = after.Results();
    // a.txt grew from 1 to 5, so its delta is 4. c.txt is new, b.txt is gone, and d.txt is
    // unchanged and not listed.
    ASSERT_EQ(PathsOf(results.resized), (std::vector<std::string>{"C:\\a.txt"}));
    EXPECT_EQ(results.resized[0].SizeDelta, 4);
    // FileTimes{10, 20, 30} gives a LastWriteTime of 30 + 1000 = 1030 and c.txt's {11, 21, 31}
    // gives a CreationTime of 11 + 1000 = 1011. So the first field is the creation time and the
    // third the last write time, shifted by the conversion.
    EXPECT_EQ(results.resized[0].LastWriteTime, 1030u) << "times in local time";
    ASSERT_EQ(PathsOf(results.added), (std::vector<std::string>{"C:\\Sub\\c.txt"}));
    EXPECT_EQ(results.added[0].CreationTime, 1011u);
    ASSERT_EQ(PathsOf(results.removed), (std::vector<std::string>{"C:\\Sub\\b.txt"}));
    EXPECT_EQ(results.removed[0].Size, 2u) << "its size from the image";
    EXPECT_EQ(second.Codes(), (std::vector<int>{kStatusLoadingImage, kStatusSavingImage, kStatusComparing}));
}

TEST(ScanChangesCollector, RenamesInLetterCaseOfAnyScriptAreNoChange) {
    ScriptedFiles files;
    const ImageServices images{[](const std::string&) { return std::string("C-1"); },
                               [](uint64_t time) { return time; }, "D:\\Vantorix"};
    std::atomic<bool> cancel{false};
    // Before and after: a file of Latin Extended-B, one of Greek, a Greek folder with two files and
    // a Turkish dotted capital I, which is no capital of "i".
    const std::vector<std::pair<std::string, uint64_t>> before = {
        {"C:\\\xC8\x98" "b.txt", 1},
        {"C:\\\xCE\x86" "b.txt", 2},
        {"C:\\\xCE\xA6\xCE\x91\xCE\xA3\\a.txt", 3},
        {"C:\\\xCE\xA6\xCE\x91\xCE\xA3\\b.txt", 4},
        {"C:\\\xC4\xB0zmir.txt", 5}};
    const std::vector<std::pair<std::string, uint64_t>> after = {
        {"C:\\\xC8\x99" "b.txt", 1},
        {"C:\\\xCE\xAC" "b.txt", 2},
        {"C:\\\xCF\x86\xCE\xB1\xCF\x82\\a.txt", 3},
        {"C:\\\xCF\x86\xCE\xB1\xCF\x82\\b.txt", 4},
        {"C:\\izmir.txt", 5}};
    EventLog first;
    ChangesCollector scan1(files, first, cancel, images);
    ScanDriveC(scan1, before);
    // The candidate from the first scan becomes the image for the second scan.
    files.whole["D:\\Vantorix\\C-1.dat"] = files.whole["D:\\Vantorix\\C-1.tmp"];
    EventLog second;
    ChangesCollector scan2(files, second, cancel, images);
    ScanDriveC(scan2, after);
    const auto& results = scan2.Results();
    EXPECT_TRUE(results.resized.empty());
    EXPECT_EQ(PathsOf(results.added), (std::vector<std::string>{"C:\\izmir.txt"}));
    EXPECT_EQ(PathsOf(results.removed), (std::vector<std::string>{"C:\\\xC4\xB0zmir.txt"}));
}

// link.bin shares a.bin's identity, so the two are one file and not a duplicate pair. copy.bin is
// a true copy. other.bin has the same size and head, so only hashing tells it apart. empty.bin is
// empty, and gone.bin has no contents to open.
TEST(ScanDuplicatesCollector, IdentitiesFromOpeningAndDigestsWithoutTheLibrary) {
    ScriptedFiles files;
    const std::string body = std::string(1500, 'd');
    files.contents["C:\\a.bin"] = {1, body};
    files.contents["C:\\Old\\link.bin"] = {1, body};  // a second name of a.bin
    files.contents["C:\\Old\\copy.bin"] = {2, body};
    files.contents["C:\\Old\\other.bin"] = {3, body.substr(0, 1499) + "x"};  // same head and size
    files.contents["C:\\empty.bin"] = {4, ""};
    std::vector<std::string> logged;
    DigestServices digests;
    // The library knows only some files; the others are hashed by reading them.
    digests.calcFile = [&](const std::string& path) -> std::optional<Md5Digest> {
        if (path == "C:\\a.bin") return Md5Of(body);
        return std::nullopt;
    };
    digests.log = [&](const std::string& line) { logged.push_back(line); };
    EventLog events;
    std::atomic<bool> cancel{false};
    DuplicatesCollector duplicates(files, events, cancel, digests);
    duplicates.File("C:", ScriptedFiles::Entry("a.bin", body.size()));
    duplicates.File("C:\\Old", ScriptedFiles::Entry("link.bin", body.size()));
    duplicates.File("C:\\Old", ScriptedFiles::Entry("copy.bin", body.size()));
    duplicates.File("C:\\Old", ScriptedFiles::Entry("other.bin", body.size()));
    duplicates.File("C:", ScriptedFiles::Entry("empty.bin", 0));
    duplicates.File("C:", ScriptedFiles::Entry("gone.bin", 10));
    duplicates.FindGroups();
    const auto& results = duplicates.Results();
    auto paths = PathsOf(results.groups);
    // Sorted before comparing, so the group's order does not matter. a.bin, the first name seen,
    // stands for its file.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"C:\\Old\\copy.bin", "C:\\a.bin"}));
    EXPECT_EQ(results.hashCount, 3u) << "a.bin, copy.bin and the look-alike";
    EXPECT_EQ(results.doubleCount, 2u);
    // Three hashes (a.bin, copy.bin and other.bin) go with three log lines. The status codes must
    // start with hashing and end with the final groups.
    EXPECT_EQ(logged.size(), 3u);
    EXPECT_EQ(events.Codes().front(), kStatusHashing);
    EXPECT_EQ(events.Codes().back(), kStatusGroupsFinal);
}

}  // namespace
}  // namespace vx
