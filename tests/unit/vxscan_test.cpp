// vxscan's command line: what it takes, what it refuses, and its exit codes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/posix/file_system_posix.h"
#include "scan/scan_engine.h"
#include "vxscan.h"
#include "vxscan_time_posix.h"

// glibc's newlocale keeps the folder list it splits from LOCPATH (set only by ReportTimeTest below).
extern "C" const char* __lsan_default_suppressions() {
    // Each line of the returned text is one suppression, and the "leak:" prefix matches any leaked
    // block whose allocation stack contains the named function.
    return "leak:__argz_add_sep\n";
}

namespace vx {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder holding two files of equal content in tree and tree/sub, plus an
// empty out folder. The platform hooks use the real file system, but give fixed answers for drive
// measuring, the clock and local time.
class VxScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that share TempDir from clearing each other's
        // folders. remove_all first drops anything left by an earlier run with the same id.
        root = fs::path(testing::TempDir()) / ("vxscan_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "tree/sub");
        fs::create_directories(root / "out");
        // Both files hold "same", which is why the duplicates report below counts "Doubles: 2".
        std::ofstream(root / "tree/a.txt") << "same";
        std::ofstream(root / "tree/sub/b.txt") << "same";
        platform.files = &files;
        platform.absolute = [](const std::string& path) { return fs::absolute(path).lexically_normal().string(); };
        platform.isFolder = [](const std::string& path) { return fs::is_directory(path); };
        // measure returns an empty DriveRecord, now returns fixed text, and toLocalTime returns
        // its input, so these hooks give nothing that depends on the machine, the clock or the
        // time zone.
        platform.measure = [](const std::string&) { return DriveRecord{}; };
        platform.imageName = [](const std::string& folder) { return FolderImageName(folder); };
        platform.now = [] { return std::string("now"); };
        platform.toLocalTime = [](uint64_t time) { return time; };
        // Every message RunVxScan writes to its error stream is collected here. Tests clear it
        // before a run whose messages they search.
        platform.writeError = [this](const std::string& text) { errors += text; };
    }
    void TearDown() override { fs::remove_all(root); }
    // The list carries no program name: its first element is the kind of scan.
    int Run(std::vector<std::string> arguments) { return RunVxScan(arguments, platform); }
    std::string Tree() const { return (root / "tree").string(); }
    std::string Out() const { return (root / "out").string(); }

    fs::path root;
    PosixFileSystem files;
    VxScanPlatform platform;
    std::string errors;
};

// Each case must give exit code 2 and print the usage: no arguments, an unknown kind, no folder,
// --results of 9, 501 or "1x" (10 is accepted below), an option with its value missing, an unknown
// option, --list-threads of -1 or 65, or a folder or output folder that does not exist.
TEST_F(VxScanTest, BadArgumentsAreRefusedWithTheUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"everything", Tree()},
        {"space"},
        {"space", Tree(), "--results", "9"},
        {"space", Tree(), "--results", "501"},
        {"space", Tree(), "--results", "1x"},
        {"space", Tree(), "--results"},
        {"space", Tree(), "--out"},
        {"space", Tree(), "--unknown"},
        {"space", Tree(), "--list-threads", "-1"},
        {"space", Tree(), "--list-threads", "65"},
        {"space", Tree(), "--list-threads"},
        {"space", (root / "missing").string()},
        {"space", Tree(), "--out", (root / "missing").string()},
    };
    for (const auto& arguments : cases) {
        errors.clear();
        // PrintToString names the failing argument list, since all cases share one assertion.
        EXPECT_EQ(Run(arguments), 2) << testing::PrintToString(arguments);
        EXPECT_NE(errors.find("usage: vxscan"), std::string::npos);
    }
}

TEST_F(VxScanTest, EachKindWritesItsReportIntoTheOutputFolder) {
    EXPECT_EQ(Run({"space", Tree(), "--out", Out(), "--results", "10"}), 0) << errors;
    EXPECT_TRUE(fs::file_size(root / "out/Search.txt") > 0);
    EXPECT_EQ(Run({"duplicates", Tree(), "--out", Out()}), 0) << errors;
    std::ifstream duplicates(root / "out/Duplicates.txt");
    const std::string text(std::istreambuf_iterator<char>(duplicates), {});
    EXPECT_NE(text.find("Doubles: 2"), std::string::npos) << text;
    // The first changes scan keeps its image only when asked to.
    EXPECT_EQ(Run({"changes", Tree(), "--out", Out()}), 0);
    // The image is stored in the output folder as FolderImageName of the scanned folder plus
    // ".dat".
    EXPECT_FALSE(fs::exists(root / "out" / (FolderImageName(Tree()) + ".dat")));
    EXPECT_EQ(Run({"changes", Tree(), "--out", Out(), "--keep-image"}), 0);
    EXPECT_TRUE(fs::exists(root / "out" / (FolderImageName(Tree()) + ".dat")));
    // The kept image now lacks c.txt (3 bytes, "new"), so the next changes scan reports it as new.
    std::ofstream(root / "tree/c.txt") << "new";
    EXPECT_EQ(Run({"changes", Tree(), "--out", Out(), "--keep-image"}), 0);
    std::ifstream changes(root / "out/Changes.txt");
    const std::string report(std::istreambuf_iterator<char>(changes), {});
    // Report lines end in CR LF, and the fields are tab separated: path, size 3, then 0.
    EXPECT_NE(report.find("New files:\r\n" + Tree() + "/c.txt\t3\t0"), std::string::npos) << report;
}

// absolute mimics the system completing a bare "X:" to that drive's current folder. vxscan must
// still take "c:" and "C:" as the whole drive C, so measure sees "C:" for both folders of the one
// run.
TEST_F(VxScanTest, ALetterAndAColonIsTheWholeDriveNotItsCurrentFolder) {
    // As the system completes a bare "C:": the drive's current folder.
    platform.driveLetters = true;
    platform.absolute = [this](const std::string& path) {
        return path.size() == 2 && path[1] == ':' ? path.substr(0, 2) + "\\Users\\me" : path;
    };
    platform.isFolder = [](const std::string& path) {
        return path == "C:\\" || path == "C:\\Users\\me" || fs::is_directory(path);
    };
    std::vector<std::string> measured;
    platform.measure = [&](const std::string& drive) {
        measured.push_back(drive);
        return DriveRecord{};
    };
    EXPECT_EQ(Run({"changes", "c:", "C:", "--out", Out()}), 0) << errors;
    EXPECT_EQ(measured, (std::vector<std::string>{"C:", "C:"}));
    errors.clear();
    // "D:" passes neither isFolder hook test, so the run is refused with code 2, and the error
    // names the drive.
    EXPECT_EQ(Run({"space", "D:", "--out", Out()}), 2) << "no such drive";
    EXPECT_NE(errors.find("D:"), std::string::npos) << errors;
}

TEST_F(VxScanTest, SystemFilesAndTheWindowsFolderAreLeftOutUnlessIncluded) {
    // The real folder is tree/sub. b.txt lies in it, so it counts as inside the Windows folder
    // only if letter case is ignored.
    platform.windowsFolder = [this] { return Tree() + "/SUB"; };  // letter case ignored
    const auto biggest = [&](std::vector<std::string> extra) {
        std::vector<std::string> arguments = {"space", Tree(), "--out", Out(), "--results", "10"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        EXPECT_EQ(Run(arguments), 0) << errors;
        std::ifstream report(root / "out/Search.txt");
        const std::string text(std::istreambuf_iterator<char>(report), {});
        // Only the section before "Oldest files:" is kept, so a name in a later section does not
        // count.
        return text.substr(0, text.find("Oldest files:"));
    };
    const std::string left = biggest({});
    EXPECT_NE(left.find("a.txt"), std::string::npos) << left;
    EXPECT_EQ(left.find("b.txt"), std::string::npos) << left;
    EXPECT_NE(biggest({"--include-system"}).find("b.txt"), std::string::npos);
}

TEST_F(VxScanTest, AReportThatCannotBeWrittenExitsWithOne) {
    // Writing fails here with exit code 1, apart from the 2 for bad arguments, and the error says
    // "cannot write".
    fs::create_directories(root / "out/Search.txt");  // a folder where the report would go
    EXPECT_EQ(Run({"space", Tree(), "--out", Out()}), 1);
    EXPECT_NE(errors.find("cannot write"), std::string::npos);
}

// The native header in the formats of the environment's locale: a locale with formats of its own
// ("%d.%m.%Y", "%H.%M.%S") is built into a temporary folder, so the test needs no installed one.
class ReportTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(testing::TempDir()) / ("vxscan_locale_" + std::to_string(getpid()));
        fs::create_directories(folder);
        std::ofstream(folder / "vx.def") << "LC_TIME\n"
                                            "abday \"Su\";\"Mo\";\"Tu\";\"We\";\"Th\";\"Fr\";\"Sa\"\n"
                                            "day \"Su\";\"Mo\";\"Tu\";\"We\";\"Th\";\"Fr\";\"Sa\"\n"
                                            "abmon \"1\";\"2\";\"3\";\"4\";\"5\";\"6\";\"7\";\"8\";\"9\";\"10\";\"11\";\"12\"\n"
                                            "mon \"1\";\"2\";\"3\";\"4\";\"5\";\"6\";\"7\";\"8\";\"9\";\"10\";\"11\";\"12\"\n"
                                            "d_t_fmt \"%d.%m.%Y %H.%M.%S\"\n"
                                            "d_fmt \"%d.%m.%Y\"\n"
                                            "t_fmt \"%H.%M.%S\"\n"
                                            "am_pm \"\";\"\"\n"
                                            "t_fmt_ampm \"\"\n"
                                            "END LC_TIME\n";
        // -c makes localedef write the locale despite its warnings, and all its output is
        // discarded. Whether it worked is judged by the LC_TIME file the test looks for.
        const std::string command = "localedef -c -i '" + (folder / "vx.def").string() + "' -f ANSI_X3.4-1968 '" +
                                    (folder / "xx_VX").string() + "' >/dev/null 2>&1";
        (void)std::system(command.c_str());  // warns of the categories left out, and says so in its exit code
        // A variable that was unset is saved as nullopt, so TearDown unsets it rather than setting
        // it empty.
        for (const char* name : {"LOCPATH", "LC_ALL", "TZ"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("LOCPATH", folder.c_str(), 1);
        setenv("TZ", "UTC0", 1);
        // tzset makes the C library read TZ again now, rather than keeping the zone it read
        // before.
        tzset();
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        tzset();
        fs::remove_all(folder);
    }
    // At builds 2026-12-12 at the given time as a UTC point. With TZ=UTC0 the local fields are the
    // same.
    static std::chrono::system_clock::time_point At(int hour, int minute, int second, int millisecond) {
        using namespace std::chrono;
        return sys_days{year{2026} / 12 / 12} + hours(hour) + minutes(minute) + seconds(second) +
               milliseconds(millisecond);
    }

    fs::path folder;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// The time is dropped only when hours, minutes, seconds and milliseconds are all zero:
// 00:00:00.001 still shows "00.00.00". Milliseconds never show, and 23:59:59.999 stays on the 12th
// instead of rounding up.
TEST_F(ReportTimeTest, TheLocalesFormatsAndNoTimeOnlyAtExactlyMidnight) {
    if (!fs::exists(folder / "xx_VX/LC_TIME")) GTEST_SKIP() << "localedef cannot build a locale here";
    setenv("LC_ALL", "xx_VX", 1);
    const struct {
        int hour, minute, second, millisecond;
        const char* text;
    } cases[] = {
        {0, 0, 0, 0, "12.12.2026"},           {0, 0, 0, 1, "12.12.2026 00.00.00"},
        {0, 0, 0, 999, "12.12.2026 00.00.00"}, {0, 0, 1, 0, "12.12.2026 00.00.01"},
        {13, 5, 9, 0, "12.12.2026 13.05.09"}, {23, 59, 59, 999, "12.12.2026 23.59.59"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PosixReportDateTime(At(c.hour, c.minute, c.second, c.millisecond)), c.text) << c.text;
    setenv("LC_ALL", "C", 1);
    // The C locale's date and time formats give a two-digit year, slashes and colons.
    EXPECT_EQ(PosixReportDateTime(At(13, 5, 9, 0)), "12/12/26 13:05:09");
}

}  // namespace
}  // namespace vx
