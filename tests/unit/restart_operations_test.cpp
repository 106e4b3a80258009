/*
 * Checks helpers for file operations that run when the system restarts, and for starting a program
 * again with higher rights. Each helper gets literal inputs and is compared with exact results.
 * Pending renames are read as a flat list of strings, paired into source and destination,
 * cancelled by path and flattened back, while wininit lines are edited as plain text and a batch
 * script deletes a program and then itself. On the elevation side, a level RID is classed, the
 * class and the run's flags decide whether to relaunch, and a run request travels as UTF-16 bytes
 * whose relay handle the elevated copy reads back from its arguments.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/text.h"
#include "install/elevation.h"
#include "install/restart_operations.h"

namespace vx {
namespace {

// A text counts as a deletion when it begins with NUL in any letter case, so NUL: counts too; NUL
// later in a path, a shorter text and the empty text do not.
TEST(RestartOperations, DeleteDestinationIsNulAsAPrefixInAnyCase) {
    for (const char* text : {"NUL", "nul", "Nul", "NUL:"}) EXPECT_TRUE(IsDeleteDestination(text)) << text;
    for (const char* text : {"", "C:\\nul", "nu", "\\\\?\\NUL"})
        EXPECT_FALSE(IsDeleteDestination(text)) << text;
}

TEST(RestartOperations, CancelDropsEveryPairThatNamesAPathInEitherPlace) {
    // As the system stores them: native "\??\" paths, a "!" in front of a replaced destination.
    std::vector<PendingRename> pairs = PairPendingRenames({
        "\\??\\C:\\VX\\vxc.dll.1234", "!\\??\\C:\\VX\\vxc.dll",  // copy replaces the library
        "\\??\\C:\\Temp\\vxc.dll", "",                           // source deleted
        "\\??\\C:\\Other\\keep.dll", "",                         // someone else's
        "\\??\\C:\\Other\\a.tmp", "!\\??\\C:\\Other\\a.dll",     // someone else's
    });
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(CancelPendingRenames(pairs, {"c:\\vx\\VXC.DLL", "C:\\TEMP\\vxc.dll"}), 2u);
    EXPECT_EQ(FlattenPendingRenames(pairs),
              (std::vector<std::string>{"\\??\\C:\\Other\\keep.dll", "", "\\??\\C:\\Other\\a.tmp",
                                        "!\\??\\C:\\Other\\a.dll"}));
    // An empty path names nothing, not every deletion.
    EXPECT_EQ(CancelPendingRenames(pairs, {""}), 0u);
    // Nothing left: the caller deletes the value.
    EXPECT_EQ(CancelPendingRenames(pairs, {"C:\\Other\\keep.dll", "C:\\Other\\a.dll"}), 2u);
    EXPECT_TRUE(pairs.empty());
}

// Of three strings, the third has no partner, so it becomes a pair with an empty destination, the
// same shape as a deletion.
TEST(RestartOperations, AnOddLastStringIsADeletion) {
    const auto pairs = PairPendingRenames({"\\??\\C:\\a", "", "\\??\\C:\\b"});
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1].source, "\\??\\C:\\b");
    EXPECT_EQ(pairs[1].destination, "");
}

// Numbers are drawn as 17, 17, 12345, 42. Both 17s give the taken vxc.dll.17, and 12345 must give
// the taken vxc.dll.2345 for the result to come out as expected, so 42 gives the first free name.
TEST(RestartOperations, ReplacementCopyNameSkipsTakenNumbers) {
    std::vector<uint32_t> numbers = {17, 17, 12345, 42};
    size_t next = 0;
    const std::set<std::string> taken = {"C:\\VX\\vxc.dll.17", "C:\\VX\\vxc.dll.2345"};
    const auto name = ReplacementCopyName(
        "C:\\VX\\vxc.dll", [&] { return numbers[next++ % numbers.size()]; },
        [&](const std::string& path) { return taken.count(path) > 0; });
    EXPECT_EQ(name, "C:\\VX\\vxc.dll.42");

    // Every number taken: no name rather than an endless search.
    EXPECT_EQ(ReplacementCopyName(
                  "x", [] { return 1u; }, [](const std::string&) { return true; }),
              "");
}

// Empty input gains a new [RENAME] section, and a file without one gets it at the end. An existing
// [rename] header in any letter case is kept as written, and the new line goes straight below it,
// ahead of older entries.
TEST(RestartOperations, WininitRenameGoesRightAfterTheRenameSection) {
    struct Case {
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {{}, {"[RENAME]", "NUL=C:\\VX\\A.DLL"}},
        {{"[boot]", "x=1"}, {"[boot]", "x=1", "[RENAME]", "NUL=C:\\VX\\A.DLL"}},
        {{"[boot]", "[rename]", "C:\\OLD=C:\\NEW", "[more]"},
         {"[boot]", "[rename]", "NUL=C:\\VX\\A.DLL", "C:\\OLD=C:\\NEW", "[more]"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddWininitRename(c.before, "NUL", "C:\\VX\\A.DLL"), c.after);
    }
}

// Only lines whose left side is NUL in any case and whose right side names a listed path, compared
// without letter case, are dropped; B.DLL's deletion and the rename whose source is A.DLL stay.
TEST(RestartOperations, WininitCancelDropsOnlyDeletionsOfTheNamedPaths) {
    const std::vector<std::string> lines = {"[RENAME]", "nul=C:\\VX\\A.DLL", "NUL=C:\\VX\\B.DLL",
                                            "C:\\VX\\A.DLL=C:\\VX\\A.NEW"};
    EXPECT_EQ(CancelWininitRenames(lines, {"c:\\vx\\a.dll"}),
              (std::vector<std::string>{"[RENAME]", "NUL=C:\\VX\\B.DLL", "C:\\VX\\A.DLL=C:\\VX\\A.NEW"}));
}

TEST(RestartOperations, SelfRemovalBatchText) {
    EXPECT_EQ(RemoveSelfBatchText("C:\\Program Files\\Vantorix\\VX.exe", "C:\\Temp\\DEL1A.BAT",
                                  RemoveFolderCommands("C:\\Program Files\\Vantorix\\")),
              "@echo off\r\n:try\r\ndel \"C:\\Program Files\\Vantorix\\VX.exe\"\r\n"
              "if exist \"C:\\Program Files\\Vantorix\\VX.exe\" goto try\r\n"
              "cd \\\r\nrd \"C:\\Program Files\\Vantorix\"\r\n"
              "del \"C:\\Temp\\DEL1A.BAT\"\r\ncls");
    // A temporary copy removes only itself.
    EXPECT_EQ(RemoveSelfBatchText("C:\\T\\VX.exe", "C:\\T\\DEL2.BAT", {}),
              "@echo off\r\n:try\r\ndel \"C:\\T\\VX.exe\"\r\nif exist \"C:\\T\\VX.exe\" goto try\r\n\r\n"
              "del \"C:\\T\\DEL2.BAT\"\r\ncls");
    // A drive root is never made "C:" (which would be the current folder of that drive).
    EXPECT_EQ(RemoveFolderCommands("C:\\")[1], "rd \"C:\\\"");
}

// A missing RID gives class 0; below 0x2000 gives 2, 0x2000 to 0x2FFF gives 3, and 0x3000 up to
// the largest 32-bit value gives 4, with each range checked at both ends.
TEST(Elevation, IntegrityClassOfTheLevelRid) {
    const std::pair<std::optional<uint32_t>, int> cases[] = {
        {std::nullopt, 0}, {0x0, 2},    {0x1000, 2}, {0x1FFF, 2}, {0x2000, 3},
        {0x2100, 3},       {0x2FFF, 3}, {0x3000, 4}, {0x4000, 4}, {0xFFFFFFFF, 4},
    };
    for (const auto& [rid, expected] : cases) {
        // The failure message prints -1 for the missing RID.
        EXPECT_EQ(IntegrityClassFromRid(rid), expected) << (rid ? *rid : -1);
    }
    // Of these classes, 2 and 3 call for elevation while 0 and 4 do not.
    EXPECT_FALSE(MustElevate(0));
    EXPECT_TRUE(MustElevate(2));
    EXPECT_TRUE(MustElevate(3));
    EXPECT_FALSE(MustElevate(4));
}

// File, parameters and folder are each followed by a carriage return, even the empty parameters,
// giving 20 characters. Each character becomes two bytes, low byte first with a zero high byte for
// these ASCII characters, and no terminating zero follows.
TEST(Elevation, RunRequestBytesAreUtf16WithCarriageReturnsAndNoZero) {
    const RunRequest request{"C:\\VX\\VX.exe", "", "C:\\VX"};
    const auto bytes = PackRunRequest(request);
    const std::string expected = "C:\\VX\\VX.exe\r\rC:\\VX\r";
    ASSERT_EQ(bytes.size(), expected.size() * 2);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(bytes[2 * i], static_cast<uint8_t>(expected[i]));
        EXPECT_EQ(bytes[2 * i + 1], 0);
    }
    const auto back = UnpackRunRequest(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->file, request.file);
    EXPECT_EQ(back->parameters, "");
    EXPECT_EQ(back->folder, "C:\\VX");
}

// The file name holds a character outside the basic plane, which UTF-16 stores as two units; the
// round trip back must keep it, along with the quotes and spaces in the parameters.
TEST(Elevation, RunRequestKeepsTextsBeyondTheBasicPlane) {
    const RunRequest request{"C:\\Ünï\\\xF0\x9F\x98\x80.exe", "/a \"b c\"", "C:\\Ünï"};
    const auto bytes = PackRunRequest(request);
    const auto back = UnpackRunRequest(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->file, request.file);
    EXPECT_EQ(back->parameters, request.parameters);
    EXPECT_EQ(back->folder, request.folder);
}

// The refused texts are the empty text, only two fields, a third field with no closing carriage
// return, a fourth field, and an empty file name, while empty parameters alone pass above. An odd
// byte count and a null pointer of length zero are refused too.
TEST(Elevation, MalformedRunRequestsAreRefused) {
    // Packs each UTF-16 unit low byte first, the same order the earlier test expects from
    // PackRunRequest.
    const auto pack = [](const std::u16string& text) {
        std::vector<uint8_t> bytes;
        for (char16_t unit : text) {
            bytes.push_back(static_cast<uint8_t>(unit));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
        return bytes;
    };
    for (const char16_t* text : {u"", u"a\rb\r", u"a\rb\rc", u"a\rb\rc\rd\r", u"\rb\rc\r"}) {
        const auto bytes = pack(text);
        EXPECT_FALSE(UnpackRunRequest(bytes.data(), bytes.size()));
    }
    const uint8_t odd[] = {'a', 0, '\r'};
    EXPECT_FALSE(UnpackRunRequest(odd, sizeof odd));
    EXPECT_FALSE(UnpackRunRequest(nullptr, 0));
}

// The switch is found in any position, must be spelled /hwnd= in lower case and be followed by
// digits only; anything else gives no value. ElevatedParameters puts the switch in front of the
// whole command line.
TEST(Elevation, RelayWindowSwitchAndElevatedParameters) {
    EXPECT_EQ(RelayWindowArgument({"/S", "/hwnd=131844"}), 131844u);
    EXPECT_FALSE(RelayWindowArgument({"/HWND=5"}));
    EXPECT_FALSE(RelayWindowArgument({"/hwnd=x5"}));
    EXPECT_FALSE(RelayWindowArgument({}));
    EXPECT_EQ(ElevatedParameters(131844, "\"C:\\Temp\\VX-setup.exe\" /S"),
              "/hwnd=131844 \"C:\\Temp\\VX-setup.exe\" /S");
}

// A path on a local fixed disk starts directly; a drive reported as not fixed needs a copy first,
// and so does a share path even when the flag says fixed.
TEST(Elevation, OnlyAProgramOnALocalFixedDiskStartsWithoutACopy) {
    EXPECT_FALSE(MustCopyBeforeElevating("C:\\Downloads\\VX-setup.exe", true));
    EXPECT_TRUE(MustCopyBeforeElevating("E:\\VX-setup.exe", false));
    EXPECT_TRUE(MustCopyBeforeElevating("\\\\server\\share\\VX-setup.exe", true));
}

// In these cases Relaunch comes from Medium or Low on Vista with neither flag set. High and
// Unknown continue, as does any class before Vista, while a silent run or an already-started copy
// without rights gets NoRights.
TEST(Elevation, WhenTheInstallerStartsAnElevatedCopy) {
    struct Case {
        bool vista;
        int integrity;
        bool silent;
        bool startedForElevation;
        ElevationStep expected;
    };
    const Case cases[] = {
        {true, kIntegrityMedium, false, false, ElevationStep::Relaunch},
        {true, kIntegrityLow, false, false, ElevationStep::Relaunch},
        {true, kIntegrityHigh, false, false, ElevationStep::Continue},
        {true, kIntegrityUnknown, false, false, ElevationStep::Continue},
        {false, kIntegrityMedium, false, false, ElevationStep::Continue},  // no integrity levels before Vista
        {true, kIntegrityMedium, true, false, ElevationStep::NoRights},    // silent: never asks
        // The copy started for elevation that still lacks rights ends instead of starting another.
        {true, kIntegrityMedium, false, true, ElevationStep::NoRights},
        {true, kIntegrityHigh, false, true, ElevationStep::Continue},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecideElevation(c.vista, c.integrity, c.silent, c.startedForElevation), c.expected)
            << c.vista << " " << c.integrity << " " << c.silent << " " << c.startedForElevation;
    }
}

// A copy lands in the temporary folder under the program's own file name. The parameters always
// hold /hwnd= and the handle followed by the command line unchanged, and /remapp leads them only
// in the second plan.
TEST(Elevation, TheElevatedStartNamesTheRelayAndPassesTheWholeCommandLineOn) {
    const std::string commandLine = "\"E:\\VX-setup.exe\" /instdir=D:\\Tools";
    // On a local fixed disk the program itself is started.
    ElevatedStart start = PlanElevatedStart("C:\\Downloads\\VX-setup.exe", true, "C:\\Temp\\", true, 70,
                                            "\"C:\\Downloads\\VX-setup.exe\" /instdir=D:\\Tools");
    EXPECT_EQ(start.program, "C:\\Downloads\\VX-setup.exe");
    EXPECT_FALSE(start.copyFirst);
    EXPECT_EQ(start.parameters, "/hwnd=70 \"C:\\Downloads\\VX-setup.exe\" /instdir=D:\\Tools");

    // From a removable disk or a share: a copy in the temporary folder, which deletes itself.
    start = PlanElevatedStart("E:\\VX-setup.exe", false, "C:\\Temp\\", true, 70, commandLine);
    EXPECT_EQ(start.program, "C:\\Temp\\VX-setup.exe");
    EXPECT_TRUE(start.copyFirst);
    EXPECT_EQ(start.parameters, "/remapp /hwnd=70 " + commandLine);
    // 4294967296 is 2^32, so the handle must be written in full, not cut to 32 bits.
    start = PlanElevatedStart("\\\\server\\share\\VX-setup.exe", true, "C:\\Temp\\", false, 4294967296u, "x");
    EXPECT_EQ(start.program, "C:\\Temp\\VX-setup.exe");
    EXPECT_TRUE(start.copyFirst);
    EXPECT_EQ(start.parameters, "/hwnd=4294967296 x") << "no \"/remapp\" unless the copy must go";
    // The relay handle the parameters carry is what the elevated copy reads back.
    const std::vector<std::string> childArguments = {"/remapp", "/hwnd=70", "E:\\VX-setup.exe",
                                                     "/instdir=D:\\Tools"};
    // The copy's argument list has /remapp before /hwnd=70, and the relay switch is still found
    // behind it.
    EXPECT_EQ(RelayWindowArgument(childArguments), 70u);
}

}  // namespace
}  // namespace vx
