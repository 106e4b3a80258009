/*
 * Builds a distribution in memory and unpacks it through UnpackArchive with a WinInstallTarget,
 * then checks what landed on disk under a folder in the user's temp folder. Each unpacking writes
 * the distribution out as a setup program, opens it, locates the appended archive and passes on
 * the program's file times, a name decoder and two recording callbacks. The first callback
 * collects (from, to) pairs handed over for scheduling and reports success. The second collects
 * the paths passed to it. SetUp and TearDown wipe the whole root, so each test starts from
 * nothing. The fixture's members keep the open program file and the recordings across a test's
 * unpackings.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/utf.h"
#include "install/archive_format.h"
#include "install/archive_locator.h"
#include "install/install_target_win.h"
#include "install/lzhuf.h"
#include "platform/win/files_win.h"
#include "platform/win/handles_win.h"
#include "platform/win/paths_win.h"
#include "test_folders_win.h"

namespace vx {
namespace {

// GetTempPathW returns a path ending in a backslash, so "vx-unpack" names a folder directly inside
// the temp folder. Every test of the fixture shares this folder and wipes it.
std::string TempRoot() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return Narrow(temp) + "vx-unpack";
}

// A distribution file: an image, the start marker, the entries, the start offset, the end marker.
std::string Distribution(const std::vector<std::pair<std::string, std::string>>& entries) {
    // The 2000 bytes before the archive follow the pattern i*7, wrapping at 256. The first test
    // expects the unpacked VX.exe to be exactly these 2000 bytes, apart from the patched ones.
    std::vector<uint8_t> bytes(2000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    AppendLittleEndian32(bytes, kNoArchiveMarker);
    // Start is the offset of the first entry header. Here it is 2000 image bytes plus the
    // four-byte marker, so 2004. It is stored after the last entry, just before the end marker.
    const auto start = static_cast<uint32_t>(bytes.size());
    for (const auto& [name, data] : entries) {
        // Each entry is packed with LzhufEncode. Its header carries the name, the packed size and
        // the unpacked size, in that order.
        const auto packed =
            LzhufEncode(std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
        const auto header =
            FormatEntryHeader({name, static_cast<int32_t>(packed.size()), static_cast<int32_t>(data.size())});
        bytes.insert(bytes.end(), header.begin(), header.end());
        bytes.insert(bytes.end(), packed.begin(), packed.end());
    }
    AppendLittleEndian32(bytes, start);
    AppendLittleEndian32(bytes, kArchivePresentMarker);
    return std::string(bytes.begin(), bytes.end());
}

class InstallTargetWin : public ::testing::Test {
protected:
    void SetUp() override {
        tests::RemoveTree(Widen(root_));
        CreateDirectoryW(Widen(root_).c_str(), nullptr);
    }
    void TearDown() override { tests::RemoveTree(Widen(root_)); }

    UnpackResult Unpack(const std::string& distribution) {
        const std::string setup = root_ + "\\VX-setup.exe";
        program_.reset();  // a second unpacking writes the file again
        EXPECT_TRUE(WriteWholeFile(Widen(setup), distribution));
        program_ = OpenProgramFile(setup);
        EXPECT_TRUE(program_);
        UnpackRequest request;
        // Only a located archive is copied into the request.
        if (const auto found = LocateAppendedArchive(program_->size, program_->read))
            request.archive = *found;
        request.folder = folder_;
        request.tempFolder = root_ + "\\temp";
        // The setup file's own times go into the request. The first test compares every written
        // file's times against them.
        request.times = program_->times;
        request.decodeName = AnsiNameToUtf8;
        // The scheduling callback returns true, so every scheduled move counts as accepted. It
        // only records the pair and moves nothing.
        WinInstallTarget target(
            [this](const std::string& from, const std::string& to) {
                scheduled_.emplace_back(from, to);
                return true;
            },
            [this](const std::string& path) { cancelled_.push_back(path); });
        return UnpackArchive(request, program_->read, target, nullptr);
    }

    const std::string root_ = TempRoot();
    const std::string folder_ = root_ + "\\Program\\VX";
    std::optional<ProgramFile> program_;
    std::vector<std::pair<std::string, std::string>> scheduled_;
    std::vector<std::string> cancelled_;
};

TEST_F(InstallTargetWin, WritesTheFilesWithTheProgramsTimes) {
    // The files include a large help file, a path whose subfolders do not exist yet, and an empty
    // file. Each of these takes a different path through the writer.
    const std::string help(70000, 'h');
    const auto result = Unpack(Distribution({{"Vantorix.chm", help},
                                             {"tutorial\\images\\vx.css", "body {}"},
                                             {"empty.txt", ""},
                                             {"offsets%.dat", "8=1234\r\n"}}));
    ASSERT_TRUE(result.ok) << result.problem;
    EXPECT_FALSE(result.needReboot);
    EXPECT_EQ(ReadWholeFile(Widen(folder_ + "\\Vantorix.chm")), help);
    EXPECT_EQ(ReadWholeFile(Widen(folder_ + "\\tutorial\\images\\vx.css")), "body {}");
    EXPECT_EQ(ReadWholeFile(Widen(folder_ + "\\empty.txt")), "");
    const auto program = ReadWholeFile(Widen(folder_ + "\\VX.exe"));
    ASSERT_TRUE(program);
    // VX.exe is made from the 2000 bytes that precede the start marker.
    ASSERT_EQ(program->size(), 2000u);
    // The bytes D2 04 00 00 are 1234 as a little-endian 32-bit value, the value the offsets%.dat
    // line gives for offset 8. The first 8 bytes must stay those of the setup file.
    EXPECT_EQ(program->substr(8, 4), std::string("\xD2\x04\0\0", 4));
    EXPECT_EQ(program->substr(0, 8), ReadWholeFile(Widen(root_ + "\\VX-setup.exe"))->substr(0, 8));

    for (const char* name : {"\\Vantorix.chm", "\\empty.txt", "\\VX.exe"}) {
        UniqueFile file(CreateFileW(Widen(folder_ + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(file) << name;
        FILETIME creation{}, access{}, write{};
        ASSERT_TRUE(GetFileTime(file.get(), &creation, &access, &write));
        // A FILETIME is compared as one 64-bit value: the high part shifted left by 32, OR the low
        // part.
        const auto value = [](const FILETIME& t) {
            return (uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
        };
        EXPECT_EQ(value(write), program_->times.lastWrite) << name;
        EXPECT_EQ(value(creation), program_->times.creation) << name;
    }
    // The second callback is expected exactly four times during this unpacking.
    EXPECT_EQ(cancelled_.size(), 4u);
}

TEST_F(InstallTargetWin, EvilNameWritesNothingAnywhere) {
    const auto result =
        Unpack(Distribution({{"good.txt", "fine"}, {"..\\..\\evil.dll", "evil"}, {"offsets%.dat", ""}}));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(GetFileAttributesW(Widen(root_ + "\\evil.dll").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(Widen(root_ + "\\Program\\evil.dll").c_str()), INVALID_FILE_ATTRIBUTES);
    // Even folder_ must not exist, which shows that good.txt was not written either.
    EXPECT_EQ(GetFileAttributesW(Widen(folder_).c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(InstallTargetWin, FileInUseGoesToTheTemporaryFolderAndWaitsForTheRestart) {
    ASSERT_TRUE(CreateFolderPath(Widen(folder_)));
    const std::string help = folder_ + "\\Vantorix.chm";
    ASSERT_TRUE(WriteWholeFile(Widen(help), "old"));
    // Held open without sharing, as a viewer may hold it.
    UniqueFile held(CreateFileW(Widen(help).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    const auto result = Unpack(Distribution({{"Vantorix.chm", "new help"}, {"offsets%.dat", ""}}));
    ASSERT_TRUE(result.ok) << result.problem;
    // The new content is written under root_\temp. Exactly one move from there onto the held file
    // is handed to the scheduling callback. Until that move happens, the held file keeps its old
    // content.
    EXPECT_TRUE(result.needReboot);
    const std::string temp = root_ + "\\temp\\Vantorix.chm";
    EXPECT_EQ(ReadWholeFile(Widen(temp)), "new help");
    ASSERT_EQ(scheduled_.size(), 1u);
    EXPECT_EQ(scheduled_[0], std::make_pair(temp, help));
    held.reset();
    EXPECT_EQ(ReadWholeFile(Widen(help)), "old");
}

// A library that is loaded cannot be replaced: the same one (product version and size) is left
// alone; another one is put in place after the loaded one has been renamed aside for removal at
// the next restart.
TEST_F(InstallTargetWin, LoadedLibraryIsKeptOrRenamedAside) {
    const auto program = ReadWholeFile(ExeDirectory() + L"\\VX.exe");  // carries a product version
    ASSERT_TRUE(program);
    ASSERT_TRUE(CreateFolderPath(Widen(folder_)));
    const std::string library = folder_ + "\\tool.dll";
    ASSERT_TRUE(WriteWholeFile(Widen(library), *program));
    // The probe has no callbacks. It is used here only for VersionOf and SizeOf.
    WinInstallTarget probe(nullptr, nullptr);
    const auto version = probe.VersionOf(library);
    ASSERT_TRUE(version);
    // The test program's product version is expected to start with 1.
    EXPECT_EQ((*version)[0], 1);
    // A folder has no version, so VersionOf returns nothing.
    EXPECT_FALSE(probe.VersionOf(folder_));
    EXPECT_EQ(probe.SizeOf(library), program->size());

    // DONT_RESOLVE_DLL_REFERENCES maps the file as a module without calling its entry point. The
    // file stays loaded, and so locked, until FreeLibrary at the end.
    const HMODULE loaded = LoadLibraryExW(Widen(library).c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(loaded, nullptr);
    // These are the same bytes, so the version and size match. Nothing is scheduled, no copy goes
    // to the temporary folder, and no restart is needed.
    const auto same = Unpack(Distribution({{"tool.dll", *program}, {"offsets%.dat", ""}}));
    ASSERT_TRUE(same.ok) << same.problem;
    EXPECT_FALSE(same.needReboot);
    EXPECT_TRUE(scheduled_.empty());
    EXPECT_EQ(GetFileAttributesW(Widen(root_ + "\\temp\\tool.dll").c_str()), INVALID_FILE_ATTRIBUTES);

    // Appending "newer" changes the size while the version stays the same, so the library counts
    // as another one.
    const std::string other = *program + "newer";
    const auto renamed = Unpack(Distribution({{"tool.dll", other}, {"offsets%.dat", ""}}));
    ASSERT_TRUE(renamed.ok) << renamed.problem;
    EXPECT_TRUE(renamed.needReboot);
    ASSERT_EQ(scheduled_.size(), 1u);
    // The loaded file is renamed to the library path plus a dot and a suffix. That renamed path is
    // scheduled with an empty target, and it still holds the old bytes, while the new library
    // takes the original name.
    EXPECT_EQ(scheduled_[0].first.rfind(library + ".", 0), 0u);
    EXPECT_EQ(scheduled_[0].second, "");
    EXPECT_EQ(ReadWholeFile(Widen(scheduled_[0].first)), *program);
    EXPECT_EQ(ReadWholeFile(Widen(library)), other);
    FreeLibrary(loaded);
}

}  // namespace
}  // namespace vx
