/*
 * Tests the installer's unpacking of an archive appended to the program image. Distribution builds
 * such a file: image bytes, a marker, packed entries each behind a formatted header, a patch table
 * entry, then the start offset and a closing marker. Unpack locates the archive with a bounded
 * reader, fills an UnpackRequest and runs UnpackArchive against MemoryInstallTarget, whose sets
 * let a test force files in use, failed creation, lack of space or failed scheduling. The tests
 * check what is written, where and in what order, and that a refused or damaged archive leaves no
 * file behind.
 */
#include <gtest/gtest.h>

#include "install/archive_format.h"
#include "install/lzhuf.h"
#include "install/unpacker.h"
#include "memory_install_target.h"

namespace vx {
namespace {

// Given without a trailing backslash here; ExtraFilesComeFirst passes one and expects the same
// paths.
const std::string kFolder = "C:\\Tools\\VX";
const std::string kTemp = "C:\\Temp";
// Every written file must carry the creation and last-write values of these times.
constexpr FileTimes kTimes{111, 222, 333};

// A distribution file put together entry by entry, so that a test can also write what the
// packer never would: unsafe names, wrong sizes, patches anywhere.
struct Distribution {
    std::vector<uint8_t> bytes;
    // Offset of the first entry header, just behind the marker that ends the image; Finish writes
    // it at the end so the reader can find the archive.
    uint64_t start = 0;

    // The image repeats the pattern i*13 modulo 256, so a copy that is cut, shifted or patched in
    // the wrong place differs from Image(d). It ends with kNoArchiveMarker, the same ending a file
    // without any archive has.
    explicit Distribution(size_t imageSize = 1000) {
        for (size_t i = 0; i < imageSize; ++i) bytes.push_back(static_cast<uint8_t>(i * 13));
        AppendLittleEndian32(bytes, kNoArchiveMarker);
        start = bytes.size();
    }
    // Packs the data, and the header carries the true packed and unpacked sizes.
    Distribution& Entry(const std::string& name, std::string_view data) {
        const auto packed =
            LzhufEncode(std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
        return Raw(name, packed, static_cast<int32_t>(packed.size()), static_cast<int32_t>(data.size()));
    }
    // Takes the sizes apart from the bytes, so a test can announce sizes the data does not have.
    Distribution& Raw(const std::string& name, const std::vector<uint8_t>& packed, int32_t packedSize,
                      int32_t unpackedSize) {
        const auto header = FormatEntryHeader({name, packedSize, unpackedSize});
        bytes.insert(bytes.end(), header.begin(), header.end());
        bytes.insert(bytes.end(), packed.begin(), packed.end());
        return *this;
    }
    // The patch table travels as an ordinary entry under kPatchTableName.
    Distribution& Patches(std::string_view table) { return Entry(std::string(kPatchTableName), table); }
    // Appends the start offset and kArchivePresentMarker as little-endian 32-bit words to a copy,
    // so one Distribution can be finished more than once or changed afterwards.
    std::vector<uint8_t> Finish() const {
        auto file = bytes;
        AppendLittleEndian32(file, static_cast<uint32_t>(start));
        AppendLittleEndian32(file, kArchivePresentMarker);
        return file;
    }
};

// Turns each notification into a string so a test can compare the sequence; Preparing and Done
// have names and any other text is recorded as nothing, while the bar is ignored.
struct RecordingProgress : UnpackProgress {
    std::vector<std::string> events;
    void ShowText(UnpackText text) override {
        events.push_back(text == UnpackText::Preparing ? "preparing"
                         : text == UnpackText::Done    ? "done"
                                                       : "nothing");
    }
    void ShowFolder(const std::string& folder) override { events.push_back("folder " + folder); }
    void ShowFile(const std::string& path) override { events.push_back("file " + path); }
    void SetBar(uint64_t, uint64_t) override {}
};

// When LocateAppendedArchive finds nothing, request.archive keeps its default and UnpackArchive
// has to fail by itself. The locating reader refuses a range past the end, tested as length > size
// - offset so the sum cannot overflow; the unpacking reader returns a shorter vector at the end,
// so truncation must be found by the unpacker.
UnpackResult Unpack(const std::vector<uint8_t>& file, MemoryInstallTarget& target,
                    const std::string& filter = "", RecordingProgress* progress = nullptr) {
    UnpackRequest request;
    const auto found = LocateAppendedArchive(
        file.size(), [&file](uint64_t offset, size_t length) -> std::optional<std::vector<uint8_t>> {
            if (offset > file.size() || length > file.size() - offset) return std::nullopt;
            return std::vector<uint8_t>(file.begin() + offset, file.begin() + offset + length);
        });
    if (found) request.archive = *found;
    request.folder = kFolder;
    request.tempFolder = kTemp;
    request.filter = filter;
    request.times = kTimes;
    return UnpackArchive(
        request,
        [&file](uint64_t offset, size_t length) -> std::optional<std::vector<uint8_t>> {
            if (offset > file.size()) return std::nullopt;
            const size_t n = std::min<uint64_t>(length, file.size() - offset);
            return std::vector<uint8_t>(file.begin() + offset, file.begin() + offset + n);
        },
        target, progress);
}

// The image and its 4-byte marker end at start, so dropping the last 4 bytes before start leaves
// the image alone: for the default Distribution start is 1004 and the image is bytes 0 to 999.
std::vector<uint8_t> Image(const Distribution& d) {
    return std::vector<uint8_t>(d.bytes.begin(), d.bytes.begin() + static_cast<std::ptrdiff_t>(d.start - 4));
}

// A large file, names in both cases, a nested path and an empty file, then a table of three
// offset=value patches for the program copy.
Distribution Typical() {
    Distribution d;
    d.Entry("Vantorix.chm", std::string(5000, 'h'))
        .Entry("vxc.dll", "library")
        .Entry("vx_en.int", "[English]")
        .Entry("VX_PT.INT", "[Portugues]")
        .Entry("tutorial\\images\\1.png", "picture")
        .Entry("tutorial\\template\\empty.htm", "")
        .Patches("344=5054924\r\n408=5012992\r\n412=8376\r\n");
    return d;
}

// Each entry lands under the folder with its own casing, the nested folder is created, and the
// patch table is not written as a file. written lists the files in archive order with the program
// copy last; installed puts the folder with a trailing backslash in front of them.
TEST(Unpacker, WritesEveryEntryAndThePatchedProgram) {
    const Distribution d = Typical();
    MemoryInstallTarget target;
    RecordingProgress progress;
    const auto result = Unpack(d.Finish(), target, "", &progress);
    ASSERT_TRUE(result.ok) << result.problem;
    EXPECT_FALSE(result.needReboot);

    EXPECT_EQ(target.Text(kFolder + "\\Vantorix.chm"), std::string(5000, 'h'));
    EXPECT_EQ(target.Text(kFolder + "\\VX_PT.INT"), "[Portugues]");
    EXPECT_EQ(target.Text(kFolder + "\\tutorial\\images\\1.png"), "picture");
    EXPECT_EQ(target.Text(kFolder + "\\tutorial\\template\\empty.htm"), "");
    EXPECT_TRUE(target.folders.count(kFolder + "\\tutorial\\images"));
    EXPECT_FALSE(target.Exists(kFolder + "\\offsets%.dat"));

    // The program copy: the image alone, with the three values written in place.
    auto image = Image(d);
    // Each value goes in as four little-endian bytes: for 344=5054924 the low byte of 5054924
    // lands at 344 and its high byte at 347.
    for (const auto& [offset, value] : {std::pair{344, 5054924}, {408, 5012992}, {412, 8376}}) {
        for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    EXPECT_EQ(target.files[kFolder + "\\VX.exe"].bytes, image);

    for (const auto& [path, file] : target.files) {
        EXPECT_EQ(file.times.lastWrite, kTimes.lastWrite) << path;
        EXPECT_EQ(file.times.creation, kTimes.creation) << path;
    }
    const std::vector<std::string> files = {kFolder + "\\Vantorix.chm",
                                            kFolder + "\\vxc.dll",
                                            kFolder + "\\vx_en.int",
                                            kFolder + "\\VX_PT.INT",
                                            kFolder + "\\tutorial\\images\\1.png",
                                            kFolder + "\\tutorial\\template\\empty.htm",
                                            kFolder + "\\VX.exe"};
    EXPECT_EQ(result.written, files);
    std::vector<std::string> installed = {kFolder + "\\"};
    installed.insert(installed.end(), files.begin(), files.end());
    EXPECT_EQ(result.installed, installed);
    // A removal scheduled by an earlier uninstall must not take the new files away.
    EXPECT_EQ(target.cancelled, files);
    // The first event is preparing, then the folder with a trailing backslash, and the last is
    // done.
    EXPECT_EQ(progress.events.front(), "preparing");
    EXPECT_EQ(progress.events[1], "folder " + kFolder + "\\");
    EXPECT_EQ(progress.events.back(), "done");
}

// The filter is matched against each entry's extension without case, so INT and int select both
// language files. The program copy counts as an .exe, and a filter matching nothing still succeeds
// with nothing written; the file count shows no other file appears.
TEST(Unpacker, FilterTakesOnlyItsExtension) {
    struct Case {
        std::string filter;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"INT", {"vx_en.int", "VX_PT.INT"}},
        {"int", {"vx_en.int", "VX_PT.INT"}},
        {"dll", {"vxc.dll"}},
        {"EXE", {"VX.exe"}},  // the program's own extension brings the program copy
        {"txt", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        MemoryInstallTarget target;
        const auto result = Unpack(Typical().Finish(), target, c.filter);
        ASSERT_TRUE(result.ok) << result.problem;
        std::vector<std::string> expected;
        for (const auto& name : c.written) expected.push_back(kFolder + "\\" + name);
        EXPECT_EQ(result.written, expected);
        EXPECT_EQ(target.files.size(), expected.size());
    }
}

// A file ending in kNoArchiveMarker has no archive: the result is not ok, nothing is written, and
// progress shows preparing and then the nothing text without any folder event.
TEST(Unpacker, NoArchiveUnpacksNothing) {
    std::vector<uint8_t> plain(500, 1);
    AppendLittleEndian32(plain, kNoArchiveMarker);
    MemoryInstallTarget target;
    RecordingProgress progress;
    const auto result = Unpack(plain, target, "", &progress);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(target.files.empty());
    EXPECT_EQ(progress.events, (std::vector<std::string>{"preparing", "nothing"}));
}

// An entry name is a path under the installation folder; a crafted archive must not reach
// anywhere else. The whole archive is refused before anything is written, also the entries
// before the bad one.
TEST(Unpacker, RefusesEntriesOutsideTheFolder) {
    // Parent steps with either slash, also followed by a space or written as three dots, paths
    // with a drive or only a drive letter, rooted and UNC paths, dot and empty components, a
    // stream suffix, a name ending in a separator, an empty name, a control character and a
    // wildcard.
    const char* const names[] = {
        "..\\..\\evil.dll",
        "..\\evil.dll",
        "a\\..\\..\\evil.dll",
        "a/../../evil.dll",
        "C:\\evil.dll",
        "C:evil.dll",
        "\\evil.dll",
        "/evil.dll",
        "\\\\server\\share\\evil.dll",
        ".. \\evil.dll",
        "...\\evil.dll",
        "a\\.\\evil.dll",
        "a\\\\evil.dll",
        "evil.dll:stream",
        "tutorial\\",
        "",
        "bad\x01name.dll",
        "a*.dll",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Distribution d;
        // A patch table is included so that the name is the only defect of the archive.
        d.Entry("good.txt", "fine").Entry(name, "evil").Patches("");
        MemoryInstallTarget target;
        const auto result = Unpack(d.Finish(), target);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(target.files.empty());
        EXPECT_TRUE(target.scheduled.empty());
    }
    // Names that only look odd are fine.
    for (const char* name : {"a..b.txt", "..a.txt", "tutorial/images/x.png", ".hidden"}) {
        SCOPED_TRACE(name);
        Distribution d;
        d.Entry(name, "ok").Patches("");
        MemoryInstallTarget target;
        EXPECT_TRUE(Unpack(d.Finish(), target).ok);
    }
}

TEST(Unpacker, RefusesPatchesOutsideTheImage) {
    struct Case {
        std::string table;
        bool ok;
    };
    // The image is the 1000 bytes in front of the start marker: its last 4 bytes start at 996.
    const Case cases[] = {
        {"996=7\r\n", true},           {"0=-1\r\n", true},          {"997=7\r\n", false},
        {"1000=7\r\n", false},         {"4294967295=7\r\n", false}, {"344=5054924\r\n99999999=1\r\n", false},
        {"344=\r\n", false},           {"-4=1\r\n", false},         {"344 5054924\r\n", false},
        {"344=4294967296\r\n", false},
    };
    // A patch needs four bytes, so 997 and 1000 fail; offsets at or beyond 4294967295, a negative
    // offset, a missing value, a space in place of = and a value of 4294967296 refuse the whole
    // table, even next to a good line. A value of -1 at 0 is accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Distribution d;
        d.Entry("a.txt", "a").Patches(c.table);
        MemoryInstallTarget target;
        const auto result = Unpack(d.Finish(), target);
        EXPECT_EQ(result.ok, c.ok) << result.problem;
        if (!c.ok) {
            EXPECT_TRUE(target.files.empty());
        }
    }
}

// Every case must give ok false, a non-empty problem text and no file at all.
TEST(Unpacker, TruncatedOrDamagedArchiveFailsAndWritesNothing) {
    const Distribution whole = Typical();
    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>()> make;
    };
    // Cuts n bytes off the end of the entries before Finish, so offset and marker stay intact and
    // only the archive body is short; cutting all but 50 bytes after start leaves part of the
    // first header.
    const auto cutBy = [&](size_t n) {
        Distribution d = whole;
        d.bytes.resize(d.bytes.size() - n);
        return d.Finish();
    };
    const Case cases[] = {
        {"last entry's data shorter", [&] { return cutBy(3); }},
        {"part of a header left", [&] { return cutBy(whole.bytes.size() - whole.start - 50); }},
        {"cut where an entry ends: no patch table",
         [] {
             Distribution d;
             d.Entry("a.txt", "a").Entry("b.txt", "b");
             return d.Finish();
         }},
        {"no entry at all", [] { return Distribution().Finish(); }},

        {"packed size past the end",
         [] {
             Distribution d;
             d.Raw("a.txt", {1, 2, 3}, 4, 10);
             return d.Finish();
         }},
        {"negative packed size",
         [] {
             Distribution d;
             d.Raw("a.txt", {}, -112, 10);
             return d.Finish();
         }},
        {"negative unpacked size",
         [] {
             Distribution d;
             d.Raw("a.txt", {}, 0, -1);
             return d.Finish();
         }},
        {"name length above 103",
         [] {
             Distribution d;
             d.Entry("a.txt", "a");
             // The first header byte holds the name length; 104 exceeds the limit of 103 that the
             // case names.
             d.bytes[d.start] = 104;
             return d.Finish();
         }},
        {"start offset without the start marker",
         [&] {
             auto file = whole.Finish();
             // Changes the last byte of the marker in front of start, so the stored offset no
             // longer follows that marker.
             file[whole.start - 1] ^= 0xFF;
             return file;
         }},
        {"start offset past the end",
         [&] {
             auto file = whole.Finish();
             // The start offset occupies the four bytes before the closing marker, and this is its
             // third byte; 0x7F there makes the offset at least 0x7F0000, 8323072, far past the
             // end of the file.
             file[file.size() - 6] = 0x7F;
             return file;
         }},
        {"patch table larger than its limit",
         [] {
             Distribution d;
             std::string table;
             while (table.size() <= kPatchTableLimit) table += "1=1\r\n";
             d.Entry("a.txt", "a").Patches(table);
             return d.Finish();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryInstallTarget target;
        const auto result = Unpack(c.make(), target);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.problem.empty());
        EXPECT_TRUE(target.files.empty());
    }
}

TEST(Unpacker, DamagedDataIsNotLeftBehind) {
    // Data that runs out before the announced size: only decoding finds out.
    Distribution d;
    // The header announces 100000 bytes while the packed stream holds only 3000, so the shortage
    // shows only during decoding.
    const auto packed = LzhufEncode(std::vector<uint8_t>(3000, 'x'));
    d.Entry("first.txt", "first").Raw("a.txt", packed, static_cast<int32_t>(packed.size()), 100000);
    MemoryInstallTarget target;
    const auto result = Unpack(d.Finish(), target);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(target.Exists(kFolder + "\\a.txt"));
    EXPECT_FALSE(target.Exists(kFolder + "\\VX.exe"));
}

TEST(Unpacker, FailedWritesFailTheUnpacking) {
    {
        MemoryInstallTarget target;
        target.diskSpace = 3000;  // the help file of 5000 bytes does not fit
        const auto result = Unpack(Typical().Finish(), target);
        EXPECT_FALSE(result.ok);
        // The program copy comes last and is not written once an earlier entry has failed.
        EXPECT_FALSE(target.Exists(kFolder + "\\VX.exe"));
    }
    {
        // Neither in place nor in the temporary folder.
        MemoryInstallTarget target;
        target.inUse.insert(kFolder + "\\vxc.dll");
        // The dll is in use, which sends it to the temporary folder, and creating it there fails
        // as well.
        target.failCreate.insert(kTemp + "\\vxc.dll");
        EXPECT_FALSE(Unpack(Typical().Finish(), target).ok);
    }
    {
        MemoryInstallTarget target;
        // The same failure for the program copy.
        target.inUse.insert(kFolder + "\\VX.exe");
        target.failCreate.insert(kTemp + "\\VX.exe");
        EXPECT_FALSE(Unpack(Typical().Finish(), target).ok);
    }
    {
        // The program image cannot be read to its end: a cut copy would be a broken program.
        auto file = Typical().Finish();
        MemoryInstallTarget target;
        UnpackRequest request;
        // The archive bounds are given directly, so the reader below is the only source of damage.
        request.archive = {Typical().start, file.size()};
        request.folder = kFolder;
        request.tempFolder = kTemp;
        const auto result = UnpackArchive(
            request,
            [&file](uint64_t offset, size_t length) -> std::optional<std::vector<uint8_t>> {
                // A read that starts below 500 and asks for fewer than 4000 bytes gets only 10;
                // entries start behind the 1000-byte image and are read in full, so only the image
                // copy comes up short.
                if (offset < 500 && length < 4000)
                    return std::vector<uint8_t>(file.begin(), file.begin() + 10);
                return std::vector<uint8_t>(file.begin() + offset, file.begin() + offset + length);
            },
            target, nullptr);
        EXPECT_FALSE(result.ok);
    }
}

TEST(Unpacker, FilesInUseGoThroughTheTemporaryFolder) {
    const std::string dll = kFolder + "\\vxc.dll";
    const std::string tempDll = kTemp + "\\vxc.dll";
    // Builds a target whose installed vxc.dll has a given version and size and is in use, while
    // versionOfNew makes the archive copy report newVersion.
    const auto inUse = [&](ProductVersion oldVersion, ProductVersion newVersion, size_t oldSize) {
        MemoryInstallTarget target;
        target.files[dll].bytes.assign(oldSize, 'o');
        target.files[dll].version = oldVersion;
        target.inUse.insert(dll);
        target.versionOfNew["vxc.dll"] = newVersion;
        return target;
    };

    {
        // The very same library is loaded: the copy is not needed.
        auto target = inUse({1, 0, 0, 5}, {1, 0, 0, 5}, 7);
        const auto result = Unpack(Typical().Finish(), target);
        ASSERT_TRUE(result.ok) << result.problem;
        EXPECT_FALSE(result.needReboot);
        EXPECT_FALSE(target.Exists(tempDll));
        EXPECT_TRUE(target.scheduled.empty());
        EXPECT_EQ(target.Text(dll), "ooooooo");
    }
    {
        // Another version: the old one is renamed aside and removed at the restart, the new one
        // is in place at once.
        auto target = inUse({1, 0, 0, 4}, {1, 0, 0, 5}, 7);
        const auto result = Unpack(Typical().Finish(), target);
        ASSERT_TRUE(result.ok) << result.problem;
        EXPECT_TRUE(result.needReboot);
        EXPECT_EQ(target.Text(dll), "library");
        // The old file, renamed with the .42 suffix, is scheduled with an empty destination, which
        // marks a delete at the restart.
        EXPECT_EQ(target.Text(dll + ".42"), "ooooooo");
        EXPECT_EQ(target.scheduled, (std::vector<std::pair<std::string, std::string>>{{dll + ".42", ""}}));
        EXPECT_FALSE(target.Exists(tempDll));
    }
    {
        // Same version, other size: not the same file either.
        auto target = inUse({1, 0, 0, 5}, {1, 0, 0, 5}, 8);
        target.unmovable.insert(dll);  // and it cannot be renamed: it replaces the old at the restart
        const auto result = Unpack(Typical().Finish(), target);
        ASSERT_TRUE(result.ok) << result.problem;
        EXPECT_TRUE(result.needReboot);
        EXPECT_EQ(target.Text(tempDll), "library");
        // Schedule pairs are source then destination: the temporary copy replaces the file in the
        // folder at the restart.
        EXPECT_EQ(target.scheduled, (std::vector<std::pair<std::string, std::string>>{{tempDll, dll}}));
    }
    {
        // A help file open in a viewer.
        MemoryInstallTarget target;
        const std::string help = kFolder + "\\Vantorix.chm";
        target.files[help].bytes = {'o', 'l', 'd'};
        target.inUse.insert(help);
        const auto result = Unpack(Typical().Finish(), target);
        ASSERT_TRUE(result.ok) << result.problem;
        EXPECT_TRUE(result.needReboot);
        EXPECT_EQ(target.Text(kTemp + "\\Vantorix.chm"), std::string(5000, 'h'));
        EXPECT_EQ(target.scheduled,
                  (std::vector<std::pair<std::string, std::string>>{{kTemp + "\\Vantorix.chm", help}}));
        // The file still counts as written under its final path, although only its temporary copy
        // exists so far.
        EXPECT_TRUE(std::count(result.written.begin(), result.written.end(), help));
    }
    {
        // The program itself is running from the folder.
        MemoryInstallTarget target;
        const std::string program = kFolder + "\\VX.exe";
        target.files[program].bytes = {'o'};
        target.inUse.insert(program);
        const auto result = Unpack(Typical().Finish(), target);
        ASSERT_TRUE(result.ok) << result.problem;
        EXPECT_TRUE(result.needReboot);
        // The temporary program copy is the image alone, start - 4 bytes, and it is scheduled over
        // the running program.
        EXPECT_EQ(target.files[kTemp + "\\VX.exe"].bytes.size(), Typical().start - 4);
        EXPECT_EQ(target.scheduled,
                  (std::vector<std::pair<std::string, std::string>>{{kTemp + "\\VX.exe", program}}));
    }
    {
        // A file that could only be scheduled is not installed when the scheduling fails.
        MemoryInstallTarget target;
        target.files[kFolder + "\\Vantorix.chm"].bytes = {'o'};
        target.inUse.insert(kFolder + "\\Vantorix.chm");
        // Scheduling fails, so the help file could never reach its place and the unpacking fails.
        target.scheduleFails = true;
        EXPECT_FALSE(Unpack(Typical().Finish(), target).ok);
    }
}

// Extra files from the request are written and recorded ahead of the archive entries and pass the
// filter: with the filter url no entry of the archive matches, so installed holds only the folder
// and the extra file. The folder is given with a trailing backslash, and the paths come out
// without a doubled one.
TEST(Unpacker, ExtraFilesComeFirst) {
    MemoryInstallTarget target;
    UnpackRequest request;
    const auto file = Typical().Finish();
    request.archive = {Typical().start, file.size()};
    request.folder = kFolder + "\\";
    request.tempFolder = kTemp;
    request.filter = "url";
    request.extraFiles = {{"WebSite.url", "[InternetShortcut]\r\n"}};
    const auto result = UnpackArchive(
        request,
        [&file](uint64_t offset, size_t length) -> std::optional<std::vector<uint8_t>> {
            return std::vector<uint8_t>(file.begin() + offset, file.begin() + offset + length);
        },
        target, nullptr);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.installed, (std::vector<std::string>{kFolder + "\\", kFolder + "\\WebSite.url"}));
    EXPECT_EQ(target.Text(kFolder + "\\WebSite.url"), "[InternetShortcut]\r\n");
}

}  // namespace
}  // namespace vx
