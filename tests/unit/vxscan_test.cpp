// vxscan's command line: what it takes, what it refuses, and its exit codes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/posix/file_system_posix.h"
#include "scan/scan_engine.h"
#include "vxscan.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

class VxScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(testing::TempDir()) / ("vxscan_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "tree/sub");
        fs::create_directories(root / "out");
        std::ofstream(root / "tree/a.txt") << "same";
        std::ofstream(root / "tree/sub/b.txt") << "same";
        platform.files = &files;
        platform.absolute = [](const std::string& path) { return fs::absolute(path).lexically_normal().string(); };
        platform.isFolder = [](const std::string& path) { return fs::is_directory(path); };
        platform.measure = [](const std::string&) { return DriveRecord{}; };
        platform.imageName = [](const std::string& folder) { return FolderImageName(folder); };
        platform.now = [] { return std::string("now"); };
        platform.toLocalTime = [](uint64_t time) { return time; };
        platform.writeError = [this](const std::string& text) { errors += text; };
    }
    void TearDown() override { fs::remove_all(root); }
    int Run(std::vector<std::string> arguments) { return RunVxScan(arguments, platform); }
    std::string Tree() const { return (root / "tree").string(); }
    std::string Out() const { return (root / "out").string(); }

    fs::path root;
    PosixFileSystem files;
    VxScanPlatform platform;
    std::string errors;
};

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
        {"space", (root / "missing").string()},
        {"space", Tree(), "--out", (root / "missing").string()},
    };
    for (const auto& arguments : cases) {
        errors.clear();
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
    EXPECT_FALSE(fs::exists(root / "out" / (FolderImageName(Tree()) + ".dat")));
    EXPECT_EQ(Run({"changes", Tree(), "--out", Out(), "--keep-image"}), 0);
    EXPECT_TRUE(fs::exists(root / "out" / (FolderImageName(Tree()) + ".dat")));
    std::ofstream(root / "tree/c.txt") << "new";
    EXPECT_EQ(Run({"changes", Tree(), "--out", Out(), "--keep-image"}), 0);
    std::ifstream changes(root / "out/Changes.txt");
    const std::string report(std::istreambuf_iterator<char>(changes), {});
    EXPECT_NE(report.find("New files:\r\n" + Tree() + "/c.txt\t3\t0"), std::string::npos) << report;
}

TEST_F(VxScanTest, AReportThatCannotBeWrittenExitsWithOne) {
    fs::create_directories(root / "out/Search.txt");  // a folder where the report would go
    EXPECT_EQ(Run({"space", Tree(), "--out", Out()}), 1);
    EXPECT_NE(errors.find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace vx
