// The scan engine on real trees made by the tests.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "platform/posix/file_system_posix.h"
#include "scan/report.h"
#include "scan/scan_engine.h"
#include "scan/zip_archive.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Collects every event the engine sends so a test can check their order and counts afterwards.
// `onStatus` lets a test act in the middle of a scan, for example cancelling at a given file
// count, because it runs inside `Status` right after the status is stored.
struct Recorder : ScanEvents {
    std::vector<std::pair<uint32_t, int>> statuses;
    std::vector<int> percents;
    int pathOn = 0, pathOff = 0;
    std::function<void(uint32_t, int)> onStatus;
    void Percent(int percent) override { percents.push_back(percent); }
    void Status(uint32_t value, int code) override {
        statuses.emplace_back(value, code);
        if (onStatus) onStatus(value, code);
    }
    void PathOn() override { ++pathOn; }
    void PathOff() override { ++pathOff; }
    // Drops the frequent file-count statuses, whose number depends on the tree, and keeps the
    // phase codes in the order they came.
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const auto& status : statuses) {
            if (status.second != kStatusFileCount) codes.push_back(status.second);
        }
        return codes;
    }
};

// Fails to read the files it is told, as a locked file does (the tests run with every right).
struct LockingFileSystem : PosixFileSystem {
    // Full paths; `ReadHead` and `ReadAll` fail for each of them, while listing and sizes still
    // come from the real disk.
    std::set<std::string> locked;
    std::mutex openedLock;
    // A multiset, so a file whose head is read twice shows up twice. The mutex is needed because
    // heads may be read from several pool threads at once.
    std::multiset<std::string> headsRead;  // read from the pool's threads
    // Records the path before the locked check, so a locked file still counts as opened.
    std::optional<Head> ReadHead(const std::string& path, size_t count) override {
        {
            std::lock_guard<std::mutex> guard(openedLock);
            headsRead.insert(path);
        }
        if (locked.count(path)) return std::nullopt;
        return PosixFileSystem::ReadHead(path, count);
    }
    bool ReadAll(const std::string& path, const std::function<bool(const char*, size_t)>& piece) override {
        if (locked.count(path)) return false;
        return PosixFileSystem::ReadAll(path, piece);
    }

    // A disk that is full from now on, failing at one step of a write: creating the file, writing
    // (half the bytes reach the disk), flushing or closing (all of them reached it), or renaming.
    // Writing nothing still works, as emptying a file frees its space.
    enum class FullAt { Nowhere, Create, Write, Flush, Close, Rename };
    // The step at which writes start failing. `Nowhere` passes every call through to the real file
    // system.
    FullAt fullAt = FullAt::Nowhere;
    // Nothing clears this, so once a failure has set it, `LastError` returns the no-space text for
    // the rest of this object's life.
    std::string fullError;
    // Example: at `Write`, a 10-byte write leaves 5 bytes on disk and returns false. At `Flush` or
    // `Close` all 10 reach the disk and the call still fails. At `Create` nothing is written.
    // `Rename` lets writes through so that only the later rename fails.
    bool WriteWhole(const std::string& path, std::string_view bytes) override {
        if (fullAt == FullAt::Nowhere || fullAt == FullAt::Rename || bytes.empty())
            return PosixFileSystem::WriteWhole(path, bytes);
        if (fullAt == FullAt::Write) PosixFileSystem::WriteWhole(path, bytes.substr(0, bytes.size() / 2));
        if (fullAt == FullAt::Flush || fullAt == FullAt::Close) PosixFileSystem::WriteWhole(path, bytes);
        fullError = std::strerror(ENOSPC);
        return false;
    }
    // Fails only at the `Rename` step, and then without touching either file.
    bool Rename(const std::string& from, const std::string& to) override {
        if (fullAt != FullAt::Rename) return PosixFileSystem::Rename(from, to);
        fullError = std::strerror(ENOSPC);
        return false;
    }
    // Prefers the simulated reason once one was set, so the engine's fault text names the
    // disk-full error.
    std::string LastError() const override {
        return fullError.empty() ? PosixFileSystem::LastError() : fullError;
    }
};
using FullAt = LockingFileSystem::FullAt;

// Gives each test its own root under the test temp folder, named by process id and test name so
// concurrent runs don't collide. `tree` holds the files to scan; `out` receives reports and
// images.
class ScanEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(testing::TempDir()) / ("vx_scan_" + std::to_string(getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers from an earlier run with the same name before building the tree.
        fs::remove_all(root);
        fs::create_directories(root / "tree");
        fs::create_directories(root / "out");
        tree = (root / "tree").string();
        out = (root / "out").string();
    }
    void TearDown() override { fs::remove_all(root); }

    // Creates missing parent folders and writes in binary so the bytes on disk match `content`
    // exactly.
    void File(const std::string& relative, const std::string& content) {
        const fs::path path = root / "tree" / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    // Makes a sparse file of the given size without writing its data, which allows sizes in the
    // gigabytes.
    void Sized(const std::string& relative, uintmax_t size) {
        File(relative, "");
        fs::resize_file(root / "tree" / relative, size);
    }
    // An empty `roots` means the test tree alone. The masks mix comma and space separators; the
    // dot-folder test shows all three masks matching, regardless of letter case.
    ScanInputs Inputs(ScanKind kind, std::vector<std::string> roots = {}) const {
        ScanInputs in;
        in.kind = kind;
        in.roots = roots.empty() ? std::vector<std::string>{tree} : roots;
        in.reportFolder = out;
        in.tempMasks = "bak, tmp thumbs.db";
        return in;
    }
    // A fixed clock makes the report header predictable, and fixed drive figures keep reports
    // comparable. The engine reads and writes through the fixture's `LockingFileSystem`.
    ScanServices Services() {
        ScanServices services;
        services.files = &files;
        services.imageName = [](const std::string& folder) { return FolderImageName(folder); };
        services.now = [] { return std::string("now"); };
        services.measure = [](const std::string&) {
            DriveRecord record;
            record.Capacity = 10000;
            record.Free = 5000;
            return record;
        };
        return services;
    }
    // Returns an empty string when the report is missing, so tests cannot tell a missing report
    // from an empty one, and don't need to.
    std::string Report(ScanKind kind) const {
        std::ifstream file(fs::path(out) / ReportFileName(kind), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // Parses the report text of the given kind and hands the parser `fs::exists` as its check on
    // listed paths.
    ReportLists Read(ScanKind kind) const {
        return ReadReportText(Report(kind), kind, [](const std::string& path) { return fs::exists(path); });
    }
    // File names only, in the list's own order.
    static std::vector<std::string> Names(const FoundList& list) {
        std::vector<std::string> names;
        for (const auto& found : list) names.push_back(fs::path(found.Path).filename().string());
        return names;
    }

    fs::path root;
    std::string tree, out;
    // Shared by every engine a test builds, so locked paths and the full-disk step carry over
    // between scans until a test changes them.
    LockingFileSystem files;
    Recorder events;
};

// Nine files of 10 to 90 bytes under a limit of ten: nothing is dropped, and the largest list
// keeps walk order rather than size order.
TEST_F(ScanEngineTest, ResultCountTenWithNineFilesKeepsThemInTheOrderFound) {
    for (int i = 1; i <= 9; ++i) Sized("f" + std::to_string(i), static_cast<uintmax_t>(i * 10));
    auto in = Inputs(ScanKind::FreeSpace);
    in.resultCount = 10;
    ScanEngine engine(in, Services(), events);
    EXPECT_FALSE(engine.Execute()) << "a free-space scan hands no results flag";
    std::vector<std::string> walked;
    // Lists the tree through the same file system the engine walks, giving the order in which the
    // engine met the files.
    files.List(tree, [&](const DirEntry& entry) {
        walked.push_back(entry.name);
        return true;
    });
    EXPECT_EQ(Names(engine.FreeSpace().largest), walked);
    EXPECT_EQ(Read(ScanKind::FreeSpace).first.size(), 9u);
}

// Sizes 1 to 11 spread over three folders. The limit of ten drops only the 1-byte file and sorts
// the rest largest first, while every file is still counted.
TEST_F(ScanEngineTest, ResultCountTenWithElevenFilesKeepsTheTenLargest) {
    for (int i = 1; i <= 11; ++i) Sized("d" + std::to_string(i % 3) + "/f" + std::to_string(i), static_cast<uintmax_t>(i));
    auto in = Inputs(ScanKind::FreeSpace);
    in.resultCount = 10;
    ScanEngine engine(in, Services(), events);
    engine.Execute();
    std::vector<uint64_t> sizes;
    for (const auto& found : engine.FreeSpace().largest) sizes.push_back(found.Size);
    EXPECT_EQ(sizes, (std::vector<uint64_t>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    EXPECT_EQ(engine.FreeSpace().oldest.size(), 10u);
    EXPECT_EQ(engine.FileCount(), 11u);
}

// Drives the collector directly with room for two. Largest, traced: a(5), b(3) gives [a,b]; c(3)
// only equals b and stays out; d(4) beats b, giving [a,d]; e(4) equals d and stays out; f(9) gives
// [f,a].
TEST_F(ScanEngineTest, OfEqualSizesTheFileFoundFirstStays) {
    auto in = Inputs(ScanKind::FreeSpace);
    in.resultCount = 2;
    in.searchTemp = false;
    FreeSpaceCollector lists(in.resultCount, in.searchTemp, in.tempMasks, files.Separator());
    const auto offer = [&](const char* name, uint64_t size, uint64_t access) {
        TFound found;
        found.Path = name;
        found.Size = size;
        found.LastAccessTime = access;
        lists.Offer(found, name);
    };
    offer("a", 5, 50);
    offer("b", 3, 30);
    offer("c", 3, 30);  // equal to the last: stays out
    offer("d", 4, 20);
    offer("e", 4, 20);
    offer("f", 9, 40);
    EXPECT_EQ(Names(lists.Results().largest), (std::vector<std::string>{"f", "a"}));
    // e is strictly older than b and takes its place, behind d, its equal found first.
    EXPECT_EQ(Names(lists.Results().oldest), (std::vector<std::string>{"d", "e"}));
    EXPECT_TRUE(lists.Results().temporary.empty()) << "no temporary list without SearchTemp";
}

// Six files, one inside `.git`: five are counted. `b.TMP` and `Thumbs.db` match their masks
// despite case, `c.txt` doesn't match, and `e.tmp.txt` shows that `tmp` in the middle of a name is
// not a match.
TEST_F(ScanEngineTest, DotFoldersAreNeverEnteredAndTemporaryFilesFollowTheMasks) {
    File("keep/a.bak", "1");
    File("keep/b.TMP", "1");
    File("keep/Thumbs.db", "1");
    File("keep/c.txt", "1");
    File(".git/d.bak", "1");
    File("e.tmp.txt", "1");
    ScanEngine engine(Inputs(ScanKind::FreeSpace), Services(), events);
    engine.Execute();
    auto names = Names(engine.FreeSpace().temporary);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Thumbs.db", "a.bak", "b.TMP"}));
    EXPECT_EQ(engine.FileCount(), 5u) << "the dot folder's file is never seen";
    // A single root gives one path-on and one path-off event.
    EXPECT_EQ(events.pathOn, 1);
    EXPECT_EQ(events.pathOff, 1);
}

// The Windows folder is given in lower case while the tree has `WINDOWS`, so the match ignores
// case. `windowsapps` shares only a prefix and is still walked, leaving `app.exe` and `x.txt`
// counted.
TEST_F(ScanEngineTest, TheWindowsFolderIsSkippedOnlyByFreeSpaceScansThatExcludeSystemFiles) {
    File("WINDOWS/system32/kernel.dll", "12345");
    File("windowsapps/app.exe", "123");
    File("Data/x.txt", "1");
    auto in = Inputs(ScanKind::FreeSpace);
    in.windowsDir = tree + "/windows";
    ScanEngine excluding(in, Services(), events);
    excluding.Execute();
    EXPECT_EQ(excluding.FileCount(), 2u) << "a folder that only begins like it is walked";
    in.excludeSystem = false;
    ScanEngine including(in, Services(), events);
    including.Execute();
    EXPECT_EQ(including.FileCount(), 3u);
}

// Forty `.tmp` files of 1 to 40 bytes. The cancel comes from the status callback when the count
// reaches 20, and the scan still writes a report with all three titles and one entry in each list.
TEST_F(ScanEngineTest, ACancelledFreeSpaceScanStillLeavesItsShortReport) {
    for (int i = 0; i < 40; ++i) File("f" + std::to_string(i) + ".tmp", std::string(static_cast<size_t>(i + 1), 'x'));
    ScanEngine engine(Inputs(ScanKind::FreeSpace), Services(), events);
    events.onStatus = [&](uint32_t value, int code) {
        if (code == kStatusFileCount && value == 20) engine.Cancel();
    };
    engine.Execute();
    EXPECT_EQ(engine.FileCount(), 20u) << "the walk ends at the next entry";
    const auto lines = Report(ScanKind::FreeSpace);
    const auto lists = Read(ScanKind::FreeSpace);
    EXPECT_EQ(lists.first.size(), 1u);
    EXPECT_EQ(lists.second.size(), 1u);
    EXPECT_EQ(lists.third.size(), 1u);
    EXPECT_NE(lines.find("Temporary files:\r\n"), std::string::npos);
}

// An empty tree: the header line with the fixed time, the three list titles, then one blank line,
// each ended by CRLF.
TEST_F(ScanEngineTest, AnEmptyFolderGivesHeaderTitlesAndOneEmptyLine) {
    ScanEngine engine(Inputs(ScanKind::FreeSpace), Services(), events);
    engine.Execute();
    EXPECT_EQ(Report(ScanKind::FreeSpace), "\xEF\xBB\xBFVantorix report v1.0. Creation time: now\r\nBiggest files:\r\n"
                                           "Oldest files:\r\nTemporary files:\r\n\r\n");
}

// The report folder doesn't exist. Execute fails at once with no file counted, which shows the
// report is opened before the walk.
TEST_F(ScanEngineTest, AReportThatCannotBeWrittenEndsTheScanAtOnce) {
    auto in = Inputs(ScanKind::FreeSpace);
    in.reportFolder = (root / "missing" / "folder").string();
    File("a", "1");
    ScanEngine engine(in, Services(), events);
    EXPECT_FALSE(engine.Execute());
    EXPECT_TRUE(engine.ReportFailed());
    EXPECT_EQ(engine.FileCount(), 0u);
}

// Each scan kind against each failing write step. Every time, the older report is left as an empty
// file, not kept and not cut short, and the fault reads "<report path>: <reason>".
TEST_F(ScanEngineTest, AReportCutShortByAFullDiskIsLeftEmptyAndSaysWhy) {
    File("a/one.bin", "twins");
    File("b/two.bin", "twins");
    File("c/old.tmp", "temporary");
    for (const ScanKind kind : {ScanKind::FreeSpace, ScanKind::Duplicates}) {
        for (const FullAt step : {FullAt::Create, FullAt::Write, FullAt::Flush, FullAt::Close}) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << static_cast<int>(kind) << ", full at step " << static_cast<int>(step));
            // The last complete report of this kind stands until the scan begins.
            std::ofstream(fs::path(out) / ReportFileName(kind)) << "an older report";
            files.fullAt = step;
            ScanEngine engine(Inputs(kind), Services(), events);
            EXPECT_FALSE(engine.Execute()) << "no results to view";
            EXPECT_TRUE(engine.ReportFailed());
            EXPECT_EQ(Report(kind), "") << "never a report that reads as complete with fewer entries";
            EXPECT_EQ(engine.Faults(), engine.ReportPath() + ": " + std::strerror(ENOSPC));
        }
    }
    // With writes passing again, a free-space scan writes its report and lists `old.tmp` as the
    // one temporary file.
    files.fullAt = FullAt::Nowhere;
    ScanEngine engine(Inputs(ScanKind::FreeSpace), Services(), events);
    engine.Execute();
    EXPECT_FALSE(engine.ReportFailed());
    EXPECT_EQ(engine.Faults(), "");
    EXPECT_EQ(Read(ScanKind::FreeSpace).third.size(), 1u);
}

// A real device that is always full, when the system has one. The failing rename afterwards shows
// that `LastError` follows the latest failed call.
TEST(PosixFileSystem, AWriteToAFullDeviceFailsWithTheSystemsReason) {
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full here: the disk-full cases above still run";
    PosixFileSystem files;
    EXPECT_FALSE(files.WriteWhole("/dev/full", std::string(100000, 'x')));
    EXPECT_EQ(files.LastError(), std::strerror(ENOSPC));
    EXPECT_FALSE(files.Rename("/nonexistent/a", "/nonexistent/b"));
    EXPECT_EQ(files.LastError(), std::strerror(ENOENT));
}

// Five files of 1033 bytes share the same first kilobyte. Of these, one is locked and one differs
// in its tail. The three empty files share a size but form no group. Hashed: one, two, three and
// the impostor gives 4. Counted: 5 + x.txt + 3 empties gives 9.
TEST_F(ScanEngineTest, DuplicatesOfThreeWithAnImpostorAndEmptyAndLockedFiles) {
    const std::string head(1024, 'h');
    File("a/one.bin", head + "same tail");
    File("b/two.bin", head + "same tail");
    File("c/three.bin", head + "same tail");
    File("d/impostor.bin", head + "diff tail");  // size and first kilobyte alike
    File("e/locked.bin", head + "same tail");
    File("other/x.txt", "unique");
    for (int i = 0; i < 3; ++i) File("empty" + std::to_string(i), "");
    files.locked.insert(tree + "/e/locked.bin");
    ScanEngine engine(Inputs(ScanKind::Duplicates), Services(), events);
    EXPECT_TRUE(engine.Execute());
    EXPECT_EQ(engine.Duplicates().hashCount, 4u) << "the impostor is hashed";
    EXPECT_EQ(engine.Duplicates().doubleCount, 3u);
    auto names = Names(engine.Duplicates().groups);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"one.bin", "three.bin", "two.bin"}));
    // Statuses in their order: hashing, the total in two halves, each file, then the groups.
    const auto codes = events.Codes();
    ASSERT_GE(codes.size(), 4u);
    EXPECT_EQ(codes.front(), kStatusHashing);
    EXPECT_EQ(codes.back(), kStatusGroupsFinal);
    const auto lists = Read(ScanKind::Duplicates);
    ASSERT_EQ(lists.first.size(), 3u);
    // All three duplicates land in one group, numbered 1.
    for (const auto& entry : lists.first) EXPECT_EQ(entry.group, 1);
    EXPECT_NE(Report(ScanKind::Duplicates).find("Total files: 9; MD5: 4; Doubles: 3"), std::string::npos);
}

// A hard link gives one file two names, one symlink reaches `data` a second time, and another
// leads back to the root. None of these yields a pair, the walk ends, and the report file is left
// empty.
TEST_F(ScanEngineTest, TwoNamesOfOneFileAreNoPairAndALinkLoopEnds) {
    File("data/file.bin", std::string(3000, 'q'));
    fs::create_hard_link(root / "tree/data/file.bin", root / "tree/data/hardlink.bin");
    fs::create_directory_symlink(root / "tree/data", root / "tree/again");  // the same folder twice
    fs::create_directory_symlink(root / "tree", root / "tree/data/loop");   // a loop
    ScanEngine engine(Inputs(ScanKind::Duplicates), Services(), events);
    EXPECT_FALSE(engine.Execute()) << "nothing to report";
    EXPECT_TRUE(engine.Duplicates().groups.empty());
    EXPECT_EQ(Report(ScanKind::Duplicates), "") << "no report: the emptied file stays empty";
}

// 250 files of 12 equal bytes. After hashing begins, file counts are sent for 1 to 19 and then
// every tenth: 19 + 24 = 43 values, ending at 250.
TEST_F(ScanEngineTest, StatusFourteenWhileHashingIsThinnedOutFrom200Files) {
    for (int i = 0; i < 250; ++i) File("d" + std::to_string(i % 5) + "/f" + std::to_string(i), "same content");
    ScanEngine engine(Inputs(ScanKind::Duplicates), Services(), events);
    engine.Execute();
    std::vector<uint32_t> counts;
    bool hashing = false;
    for (const auto& [value, code] : events.statuses) {
        if (code == kStatusHashing) hashing = true;
        // Only the file-count statuses after the first hashing status are kept, leaving out those
        // of the walk.
        if (hashing && code == kStatusFileCount) counts.push_back(value);
    }
    ASSERT_FALSE(counts.empty());
    std::vector<uint32_t> expected;
    for (uint32_t count = 1; count <= 250; ++count) {
        if (count < 20 || count % 10 == 0) expected.push_back(count);
    }
    EXPECT_EQ(counts, expected);
    // All 250 files share one content, so all of them count as doubles.
    EXPECT_EQ(engine.Duplicates().doubleCount, 250u);
}

// A tree with many groups: sizes shared by files of other contents, equal first kilobytes with
// different tails, hard links, empty files, a second way into a folder.
TEST_F(ScanEngineTest, TheReportIsTheSameWhateverTheNumberOfThreads) {
    // A fixed seed rebuilds the same tree on every run. With only three letters, equal heads
    // between different files are common.
    std::mt19937 random(1973);
    const auto bytes = [&](size_t size) {
        std::string text(size, 0);
        for (auto& c : text) c = static_cast<char>('a' + random() % 3);  // equal heads are likely
        return text;
    };
    std::vector<std::string> originals;
    // Four variants for each size, some below, at and just above one kilobyte, so heads collide
    // with tails that differ.
    for (const size_t size : {1, 2, 700, 1024, 1025, 3000, 70000}) {
        for (int variant = 0; variant < 4; ++variant) originals.push_back(bytes(size));
    }
    originals.push_back(bytes((1 << 20) + 1));  // longer than one piece of a read
    // The same first mebibyte as the file before but a different last byte, so the two differ only
    // after the first read piece.
    originals.push_back(originals.back().substr(0, 1 << 20) + "x");
    originals.push_back(std::string(1024, 'h') + "tail one");  // head and size alike
    originals.push_back(std::string(1024, 'h') + "tail two");
    std::map<std::string, std::string> contents;  // relative path -> bytes
    // Every third file is random with a random length and is mostly alone. The others are copies
    // of the originals spread over d0–d6/s0–s2.
    for (int i = 0; i < 300; ++i) {
        const std::string path = "d" + std::to_string(i % 7) + "/s" + std::to_string(i % 3) + "/f" + std::to_string(i);
        contents[path] = i % 3 == 0 ? bytes(1 + random() % 5000) : originals[random() % originals.size()];
        File(path, contents[path]);
    }
    for (int i = 0; i < 4; ++i) File("empty/e" + std::to_string(i), "");
    // More small files than the pool gathers at a time before reading them in the order of their
    // file numbers: the windows meet in the middle of groups.
    for (int i = 0; i < 9000; ++i) {
        const std::string path = "many/m" + std::to_string(i % 17) + "/f" + std::to_string(i);
        contents[path] = bytes(1 + random() % 40);
        File(path, contents[path]);
    }
    // Both links point at files made in the loop above (i = 1 and i = 2), adding a second name
    // without a second physical file.
    fs::create_hard_link(root / "tree/d1/s1/f1", root / "tree/d6/link-of-f1");
    fs::create_hard_link(root / "tree/d2/s2/f2", root / "tree/d2/s2/link-of-f2");
    // Makes every file under `d3` reachable twice.
    fs::create_directory_symlink(root / "tree/d3", root / "tree/d0/again");
    // Access times an hour ahead: reads under "relatime" leave them alone, so the reports stay comparable.
    const timespec times[2] = {{time(nullptr) + 3600, 0}, {0, UTIME_OMIT}};
    for (const auto& item : fs::recursive_directory_iterator(root / "tree")) {
        if (item.is_regular_file()) {
            ASSERT_EQ(utimensat(AT_FDCWD, item.path().c_str(), times, 0), 0);
        }
    }

    std::string first;
    // The first run checks the groups against a model built from the contents; the runs with 2, 4
    // and 8 threads must give the same report byte for byte.
    for (const unsigned threads : {1u, 2u, 4u, 8u}) {
        auto in = Inputs(ScanKind::Duplicates);
        in.hashThreads = threads;
        // Fresh events for each engine, so statuses of the earlier run don't mix in.
        events = Recorder();
        ScanEngine engine(in, Services(), events);
        ASSERT_TRUE(engine.Execute());
        const std::string report = Report(ScanKind::Duplicates);
        if (first.empty()) {
            first = report;
            // The groups themselves: each physical file once, the files of a group alike, and as
            // many files as there are physical files whose content another one has.
            const auto inode = [](const fs::path& path) {
                struct stat info {};
                return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
            };
            // One set of inodes per content: hard links count once and empty files are left out,
            // since they never group. Example: three paths with one content, two of them hard
            // links, give 2 inodes and add 2 to the expected total.
            std::map<std::string, std::set<ino_t>> byContent;
            for (const auto& [path, text] : contents) {
                if (!text.empty()) byContent[text].insert(inode(root / "tree" / path));
            }
            size_t expected = 0;
            for (const auto& [text, inodes] : byContent) expected += inodes.size() > 1 ? inodes.size() : 0;
            const auto& groups = engine.Duplicates().groups;
            EXPECT_EQ(groups.size(), expected);
            std::set<ino_t> seen;
            for (size_t i = 0; i < groups.size(); ++i) {
                // Each physical file appears at most once across the groups, and its bytes hash to
                // the digest the group records.
                EXPECT_TRUE(seen.insert(inode(groups[i].Path)).second) << groups[i].Path << ": a file twice";
                std::ifstream file(groups[i].Path, std::ios::binary);
                const std::string text{std::istreambuf_iterator<char>(file), {}};
                EXPECT_EQ(Md5Of(text), *groups[i].Digest) << groups[i].Path;
            }
        } else {
            EXPECT_EQ(report, first) << threads << " threads";
        }
    }
    EXPECT_NE(first.find("Doubles: "), std::string::npos);
}

// Groups of many sizes, short and long files mixed in each job: the files hashed side by side give
// the groups and the report that hashing each file alone gives.
TEST_F(ScanEngineTest, FilesHashedTogetherGiveTheGroupsOfFilesHashedOneByOne) {
    // Bytes over the full range, so heads agree only where the loop below builds them to.
    std::mt19937 random(18);
    const auto bytes = [&](size_t size) {
        std::string text(size, 0);
        for (auto& c : text) c = static_cast<char>(random());
        return text;
    };
    std::map<std::string, std::string> contents;
    size_t expected = 0;
    int number = 0;
    // Around the block and padding edges, more bytes than one batch of the lanes takes, and around
    // the sizes up to which files are read whole rather than streamed (256 KB).
    for (const size_t size :
         {1025, 1079, 1080, 1087, 1088, 1089, 4096, 65535, 262144, 262145, 1 << 20}) {
        // Two groups of this size with the same first kilobyte, and a file alike in head and size
        // but alone in its content.
        const std::string head = bytes(1024);
        // Group 0 has two copies and group 1 has three, both with one head. That is 5 doubles per
        // size and 55 over the 11 sizes, spread over g0–g4.
        for (int group = 0; group < 2; ++group) {
            const std::string body = head + bytes(size - 1024);
            const int copies = 2 + group;
            for (int copy = 0; copy < copies; ++copy, ++number)
                contents["g" + std::to_string(number % 5) + "/f" + std::to_string(number)] = body;
            expected += static_cast<size_t>(copies);
        }
        // Same head and size but its own tail: it is hashed and stays out of every group. This
        // gives 6 hashed files per size, 66 in all.
        contents["single/s" + std::to_string(size)] = head + bytes(size - 1024);
    }
    // Access times an hour ahead: reads under "relatime" leave them alone, so the reports stay comparable.
    const timespec times[2] = {{time(nullptr) + 3600, 0}, {0, UTIME_OMIT}};
    for (const auto& [path, text] : contents) {
        File(path, text);
        ASSERT_EQ(utimensat(AT_FDCWD, (root / "tree" / path).c_str(), times, 0), 0);
    }

    std::string alone;
    {
        auto services = Services();
        // An external routine takes each file alone.
        services.calcFile = [](const std::string& path) -> std::optional<Md5Digest> {
            std::ifstream file(path, std::ios::binary);
            return Md5Of(std::string(std::istreambuf_iterator<char>(file), {}));
        };
        ScanEngine engine(Inputs(ScanKind::Duplicates), services, events);
        ASSERT_TRUE(engine.Execute());
        EXPECT_EQ(engine.Duplicates().doubleCount, expected);
        alone = Report(ScanKind::Duplicates);
    }
    // One and three threads of built-in hashing must agree with the baseline on counts, digests
    // and the report text.
    for (const unsigned threads : {1u, 3u}) {
        auto in = Inputs(ScanKind::Duplicates);
        in.hashThreads = threads;
        events = Recorder();
        ScanEngine engine(in, Services(), events);
        ASSERT_TRUE(engine.Execute());
        EXPECT_EQ(engine.Duplicates().doubleCount, expected) << threads << " threads";
        EXPECT_EQ(engine.Duplicates().hashCount, contents.size()) << threads << " threads";
        for (const TFound& found : engine.Duplicates().groups) {
            // The relative path is the key into `contents`, whose bytes give the digest the group
            // must carry.
            const std::string relative = fs::relative(found.Path, tree).string();
            EXPECT_EQ(*found.Digest, Md5Of(contents[relative])) << relative;
        }
        EXPECT_EQ(Report(ScanKind::Duplicates), alone) << threads << " threads";
    }
}

// The files named `grown` give `extra` bytes beyond what the walk saw: they grew meanwhile.
struct GrowingFileSystem : LockingFileSystem {
    std::string extra;
    bool ReadAll(const std::string& path, const std::function<bool(const char*, size_t)>& piece) override {
        if (!LockingFileSystem::ReadAll(path, piece)) return false;
        if (fs::path(path).filename().string().rfind("grown", 0) != 0) return true;
        for (size_t at = 0; at < extra.size(); at += 4096) {
            if (!piece(extra.data() + at, std::min<size_t>(4096, extra.size() - at))) return false;
        }
        return true;
    }
};

TEST_F(ScanEngineTest, AFileThatGrewSinceTheWalkIsHashedWholeWhateverItsLength) {
    std::mt19937 random(7);
    const auto bytes = [&](size_t size) {
        std::string text(size, 0);
        for (auto& c : text) c = static_cast<char>(random());
        return text;
    };
    // Short files read whole first (lower file numbers), then three that have grown far past
    // what is read whole since the walk saw them: their digests are those of all they now hold.
    const std::string pair = bytes(3000), grown = bytes(2000);
    File("a/pair", pair);
    File("b/pair", pair);
    File("a/grown", grown);
    File("b/grown", grown);
    File("c/grown", grown);
    GrowingFileSystem growing;
    // 2000 bytes on disk plus 600000 delivered afterwards, far past the size read whole.
    growing.extra = bytes(600000);
    auto services = Services();
    services.files = &growing;
    ScanEngine engine(Inputs(ScanKind::Duplicates), services, events);
    ASSERT_TRUE(engine.Execute());
    std::map<std::string, Md5Digest> digests;
    for (const TFound& found : engine.Duplicates().groups)
        digests[fs::relative(found.Path, tree).string()] = *found.Digest;
    const Md5Digest grownDigest = Md5Of(grown + growing.extra);
    // All five files group. The grown files carry the digest of their 602000 bytes, not of the
    // 2000 the walk measured.
    EXPECT_EQ(digests, (std::map<std::string, Md5Digest>{{"a/grown", grownDigest},
                                                         {"a/pair", Md5Of(pair)},
                                                         {"b/grown", grownDigest},
                                                         {"b/pair", Md5Of(pair)},
                                                         {"c/grown", grownDigest}}));
}

// For each kind, a run with no listing threads is the reference. Runs with 1 and 3 threads must
// match its report, the file-count statuses of its walk, and its percents. Each run writes to its
// own folder, so each changes run is a first scan.
TEST_F(ScanEngineTest, ListingFoldersAheadChangesNoReportOfAnyKind) {
    // Forty files across a0–a3/b0–b2/c0–c1. Every sixth is a `.bak`, and contents repeat every 13
    // files, giving temporary files and duplicates.
    for (int i = 0; i < 40; ++i) {
        const std::string text =
            "content " + std::to_string(i % 13) + std::string(static_cast<size_t>(i % 5) * 300, 'x');
        File("a" + std::to_string(i % 4) + "/b" + std::to_string(i % 3) + "/c" + std::to_string(i % 2) +
                 "/f" + std::to_string(i) + (i % 6 == 0 ? ".bak" : ".txt"),
             text);
    }
    fs::create_directories(root / "tree/empty/emptier");
    File(".hidden/never.txt", "content 1");
    File("a1/.cache/never.txt", "content 2");
    // More entries than one listing holds, with a subtree among them.
    for (size_t i = 0; i < ListingPool::kMaxListing + 20; ++i)
        File("big/e" + std::to_string(i), std::to_string(i % 50));
    File("big/inner/deeper/x.txt", "content 3");
    // A folder reached twice, a loop back to the root and a dangling link: the expected count
    // below shows that none adds a file.
    fs::create_directory_symlink(root / "tree/a2", root / "tree/a0/again");  // the same folder twice
    fs::create_directory_symlink(root / "tree", root / "tree/a3/loop");      // a way back to the root
    fs::create_directory_symlink(root / "tree/missing", root / "tree/dangling");
    const timespec times[2] = {{time(nullptr) + 3600, 0}, {0, UTIME_OMIT}};
    for (const auto& item : fs::recursive_directory_iterator(root / "tree")) {
        if (item.is_regular_file()) {
            ASSERT_EQ(utimensat(AT_FDCWD, item.path().c_str(), times, 0), 0);
        }
    }

    // The walk's own messages: those that follow come from the hashing threads, in their order.
    const auto walkPart = [](std::vector<std::pair<uint32_t, int>> statuses) {
        const auto end = std::find_if(statuses.begin(), statuses.end(),
                                      [](const auto& status) { return status.second != kStatusFileCount; });
        statuses.erase(end, statuses.end());
        return statuses;
    };
    for (const ScanKind kind : {ScanKind::FreeSpace, ScanKind::Changes, ScanKind::Duplicates}) {
        std::string expected;
        std::vector<std::pair<uint32_t, int>> expectedStatuses;
        std::vector<int> expectedPercents;
        for (const int threads : {0, 1, 3}) {
            const std::string folder =
                out + "/" + std::to_string(static_cast<int>(kind)) + "-" + std::to_string(threads);
            fs::create_directories(folder);
            auto in = Inputs(kind);
            in.reportFolder = folder;
            in.resultCount = 10;
            in.listThreads = threads;
            in.listAheadAlways = true;
            events = Recorder();
            ScanEngine engine(in, Services(), events);
            engine.Execute();
            std::ifstream file(fs::path(folder) / ReportFileName(kind), std::ios::binary);
            const std::string report{std::istreambuf_iterator<char>(file), {}};
            const std::string label =
                std::to_string(static_cast<int>(kind)) + ", " + std::to_string(threads) + " threads";
            if (threads == 0) {
                expected = report;
                expectedStatuses = walkPart(events.statuses);
                expectedPercents = events.percents;
                // 40 files, the big folder's entries, and the one deep file. The two files in dot
                // folders are not counted.
                EXPECT_EQ(engine.FileCount(), 40u + ListingPool::kMaxListing + 20 + 1) << label;
                // A first changes scan only stores its image, so its report may be empty.
                if (kind != ScanKind::Changes) {
                    EXPECT_FALSE(report.empty()) << label;
                }
                continue;
            }
            EXPECT_EQ(report, expected) << label;
            EXPECT_EQ(walkPart(events.statuses), expectedStatuses) << label;
            EXPECT_EQ(events.percents, expectedPercents) << label;
        }
    }
}

// Reads of the files named `slow` never end by themselves: only the scan's cancel stops them.
struct EndlessFileSystem : LockingFileSystem {
    std::atomic<int> reading{0};
    std::atomic<bool> ranOut{false};
    bool ReadAll(const std::string& path, const std::function<bool(const char*, size_t)>& piece) override {
        if (fs::path(path).filename().string().rfind("slow", 0) != 0) return LockingFileSystem::ReadAll(path, piece);
        ++reading;
        const std::string bytes(4096, 's');
        for (int i = 0; i < 20000; ++i) {  // 20 s at most: a missed cancel fails rather than hangs
            if (!piece(bytes.data(), bytes.size())) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ranOut = true;
        return true;
    }
};

TEST_F(ScanEngineTest, ACancelEndsTheScanWhileEveryHashingThreadIsInsideAFile) {
    // Enough files for a job on each of the four threads (the pool hands out jobs of up to 64 files).
    for (int i = 0; i < 4 * 64; ++i) File("slow" + std::to_string(i), std::string(2000, 's'));
    EndlessFileSystem endless;
    auto services = Services();
    services.files = &endless;
    auto in = Inputs(ScanKind::Duplicates);
    in.hashThreads = 4;
    ScanEngine engine(in, services, events);
    std::thread canceller([&] {
        // Once all four threads are reading, the cancel comes from another thread, as the wizard's does.
        for (int i = 0; i < 20000 && endless.reading < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.Cancel();
    });
    EXPECT_FALSE(engine.Execute());
    canceller.join();
    // Exactly four reads began: one per thread, and none after the cancel.
    EXPECT_EQ(endless.reading.load(), 4) << "the pool was busy, and no file was started after the cancel";
    EXPECT_FALSE(endless.ranOut.load());
    EXPECT_TRUE(engine.Duplicates().groups.empty());
    EXPECT_EQ(Report(ScanKind::Duplicates), "") << "a cancelled duplicates scan writes no report";
}

// Fifty files of sizes 1 to 50 each have a size of their own and are never opened. Only the three
// 100-byte files have their heads read. `same-size` differs in its first bytes and is not hashed,
// which leaves 2 hashed out of 53.
TEST_F(ScanEngineTest, OnlyFilesThatShareTheirSizeAreOpened) {
    for (int i = 1; i <= 50; ++i) File("unique/f" + std::to_string(i), std::string(static_cast<size_t>(i), 'u'));
    File("a/pair", std::string(100, 'p'));
    File("b/pair", std::string(100, 'p'));
    File("b/same-size", std::string(100, 'q'));
    ScanEngine engine(Inputs(ScanKind::Duplicates), Services(), events);
    EXPECT_TRUE(engine.Execute());
    EXPECT_EQ(files.headsRead, (std::multiset<std::string>{tree + "/a/pair", tree + "/b/pair", tree + "/b/same-size"}));
    EXPECT_EQ(engine.Duplicates().doubleCount, 2u);
    EXPECT_NE(Report(ScanKind::Duplicates).find("Total files: 53; MD5: 2; Doubles: 2"), std::string::npos);
}

// `Scan` builds a fresh engine and events for each call, keeps the result flag, then keeps or
// drops the image candidates in `out`.
class ChangesTest : public ScanEngineTest {
protected:
    // A changes scan of the roots; the candidates kept as images when `keep`.
    ScanEngine& Scan(const std::vector<std::string>& roots, bool keep = true) {
        events = Recorder();
        engine = std::make_unique<ScanEngine>(Inputs(ScanKind::Changes, roots), Services(), events);
        flag = engine->Execute();
        KeepOrDropNewImages(files, out, keep);
        return *engine;
    }
    std::unique_ptr<ScanEngine> engine;
    bool flag = false;
};

// The stored image is a zip holding a member named after the image with a `.tmp` ending. Each file
// in it is a line of name, tab, size, CRLF.
TEST_F(ChangesTest, TheFirstScanOnlyStoresTheImage) {
    File("a.txt", std::string(100, 'a'));
    Scan({tree});
    EXPECT_TRUE(flag);
    EXPECT_EQ(events.Codes(), (std::vector<int>{kStatusNewDisk, kStatusLoadingImage, kStatusSavingImage}));
    EXPECT_EQ(Report(ScanKind::Changes), "") << "no changes, no report";
    const std::string image = out + "/" + FolderImageName(tree) + ".dat";
    ASSERT_TRUE(fs::exists(image));
    std::ifstream file(image, std::ios::binary);
    const std::string zip(std::istreambuf_iterator<char>(file), {});
    EXPECT_EQ(UnzipMember(zip, FolderImageName(tree) + ".tmp"), std::optional<std::string>("a.txt\t100\r\n"));
}

// Changes across two scans: 100→150 and 150→100 give deltas of 50 and −50, and the 5 GiB sparse
// file grows by 1. `gone.txt` is deleted and `new.txt` added. A rename that changes only case at
// equal size counts as no change; with a new size, it is both deleted and new.
TEST_F(ChangesTest, GrownShrunkNewDeletedAndRenamedFiles) {
    File("grow.txt", std::string(100, 'g'));
    File("shrink.txt", std::string(150, 's'));
    File("gone.txt", "x");
    File("sub/Case.txt", "12345");
    File("sub/Resize.txt", "12345");
    Sized("big.iso", 5ull << 30);  // 5 GiB, sparse
    Scan({tree});
    File("grow.txt", std::string(150, 'g'));
    File("shrink.txt", std::string(100, 's'));
    fs::remove(root / "tree/gone.txt");
    File("new.txt", "n");
    fs::rename(root / "tree/sub/Case.txt", root / "tree/sub/case.txt");        // same size: unchanged
    fs::rename(root / "tree/sub/Resize.txt", root / "tree/sub/resize.txt");    // and a new size:
    File("sub/resize.txt", "123456");                                         // new and deleted
    fs::resize_file(root / "tree/big.iso", (5ull << 30) + 1);
    Scan({tree});
    EXPECT_TRUE(engine->ChangesFound());
    std::map<std::string, int64_t> changed;
    for (const auto& found : engine->Changes().resized)
        changed[fs::path(found.Path).filename().string()] = found.SizeDelta;
    EXPECT_EQ(changed, (std::map<std::string, int64_t>{{"big.iso", 1}, {"grow.txt", 50}, {"shrink.txt", -50}}));
    auto added = Names(engine->Changes().added);
    std::sort(added.begin(), added.end());
    EXPECT_EQ(added, (std::vector<std::string>{"new.txt", "resize.txt"}));
    auto deleted = Names(engine->Changes().removed);
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (std::vector<std::string>{"Resize.txt", "gone.txt"}));
    for (const auto& found : engine->Changes().removed)
        EXPECT_EQ(found.LastWriteTime, 0u) << "deleted files carry zeros";
    // The report carries the full size of the big file and its delta.
    const auto lists = Read(ScanKind::Changes);
    ASSERT_EQ(lists.first.size(), 3u);
    bool sawBig = false;
    for (const auto& entry : lists.first) {
        if (fs::path(entry.path).filename() == "big.iso") {
            sawBig = true;
            EXPECT_EQ(entry.size, (5ull << 30) + 1);
            EXPECT_EQ(entry.sizeDelta, 1);
        }
    }
    EXPECT_TRUE(sawBig);
    EXPECT_EQ(lists.third.size(), 2u) << "deleted files are listed though they are gone";
}

// Each root gets its own image, so both are new disks on the first scan. On the second, only
// `c.txt` in the second root is new.
TEST_F(ChangesTest, TwoRootsAreComparedEachWithItsOwnImage) {
    fs::create_directories(root / "second");
    const std::string second = (root / "second").string();
    File("a.txt", "aaa");
    std::ofstream(root / "second/b.txt") << "bbb";
    Scan({tree, second});
    const auto codes = events.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kStatusNewDisk), 2);
    std::ofstream(root / "second/c.txt") << "c";
    Scan({tree, second});
    ASSERT_EQ(engine->Changes().added.size(), 1u);
    EXPECT_EQ(engine->Changes().added[0].Path, second + "/c.txt");
    EXPECT_TRUE(engine->Changes().removed.empty())
        << "the first root's files are in neither image of the other";
    EXPECT_TRUE(engine->Changes().resized.empty());
    // Each disk's walk reports from 0 % up.
    EXPECT_EQ(std::count(events.percents.begin(), events.percents.end(), 0), 2);
}

// At each failing write step, no candidate is left, the stored image keeps its bytes, and the
// faults name the report and then the candidate, separated by a newline.
TEST_F(ChangesTest, AFullDiskLeavesTheOldImageInForceAndSaysWhy) {
    File("a.txt", "aaa");
    Scan({tree});
    const fs::path image = fs::path(out) / (FolderImageName(tree) + ".dat");
    const fs::path candidate = fs::path(out) / (FolderImageName(tree) + ".tmp");
    const auto bytesOf = [](const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const std::string stored = bytesOf(image);
    ASSERT_FALSE(stored.empty());
    File("b.txt", "bbbb");
    for (const FullAt step : {FullAt::Create, FullAt::Write, FullAt::Flush, FullAt::Close}) {
        SCOPED_TRACE(static_cast<int>(step));
        files.fullAt = step;
        Scan({tree}, true);
        EXPECT_FALSE(fs::exists(candidate)) << "a candidate cut short is never left to become the image";
        EXPECT_EQ(bytesOf(image), stored);
        EXPECT_TRUE(engine->ReportFailed());
        EXPECT_EQ(Report(ScanKind::Changes), "");
        EXPECT_EQ(engine->Faults(), engine->ReportPath() + ": " + std::strerror(ENOSPC) + "\n" +
                                        candidate.string() + ": " + std::strerror(ENOSPC));
    }
    // The candidate is written, but cannot replace the image.
    files.fullAt = FullAt::Rename;
    events = Recorder();
    engine = std::make_unique<ScanEngine>(Inputs(ScanKind::Changes, {tree}), Services(), events);
    engine->Execute();
    EXPECT_EQ(engine->Faults(), "");
    EXPECT_TRUE(fs::exists(candidate));
    EXPECT_EQ(KeepOrDropNewImages(files, out, true), image.string() + ": " + std::strerror(ENOSPC));
    EXPECT_EQ(bytesOf(image), stored);
    EXPECT_FALSE(fs::exists(candidate)) << "nor kept for a later Finish";
    // With space again the new state becomes the image.
    files.fullAt = FullAt::Nowhere;
    // With space again, the new state replaces the stored image.
    Scan({tree}, true);
    EXPECT_EQ(engine->Faults(), "");
    EXPECT_NE(bytesOf(image), stored);
}

// With `keep`, candidates are renamed to `.dat`, replacing an existing image. Without it they are
// deleted. `notes.tmp` is left alone both times. The two lists below pin down which names count as
// candidates.
TEST_F(ChangesTest, OnlyImageCandidatesAreKeptOrDropped) {
    std::ofstream(fs::path(out) / "C-1A2B3C4D.tmp") << "candidate";
    std::ofstream(fs::path(out) / "D-D.tmp") << "candidate";
    std::ofstream(fs::path(out) / "notes.tmp") << "someone else's";
    std::ofstream(fs::path(out) / "C-1A2B3C4D.dat") << "old image";
    KeepOrDropNewImages(files, out, true);
    EXPECT_TRUE(fs::exists(fs::path(out) / "C-1A2B3C4D.dat"));
    EXPECT_FALSE(fs::exists(fs::path(out) / "C-1A2B3C4D.tmp"));
    EXPECT_TRUE(fs::exists(fs::path(out) / "D-D.dat"));
    EXPECT_TRUE(fs::exists(fs::path(out) / "notes.tmp"));
    std::ofstream(fs::path(out) / "E-0000ABCD.tmp") << "candidate";
    KeepOrDropNewImages(files, out, false);
    EXPECT_FALSE(fs::exists(fs::path(out) / "E-0000ABCD.tmp"));
    EXPECT_TRUE(fs::exists(fs::path(out) / "notes.tmp"));
    for (const char* name : {"C-1A2B3C4D.tmp", "c-c.tmp", "F-0123abcd.tmp"}) EXPECT_TRUE(IsImageCandidateName(name)) << name;
    for (const char* name : {"notes.tmp", "C-123.tmp", "CC-1A2B3C4D.tmp", "C-1A2B3C4G.tmp", "C-1A2B3C4D.dat"})
        EXPECT_FALSE(IsImageCandidateName(name)) << name;
}

// A `.dat` that cannot be read as an image acts like none: the scan behaves as a first scan, with
// no report and no changes.
TEST_F(ChangesTest, ADamagedImageIsNoImage) {
    File("a.txt", "a");
    std::ofstream(fs::path(out) / (FolderImageName(tree) + ".dat")) << "PK not really";
    Scan({tree});
    EXPECT_EQ(Report(ScanKind::Changes), "");
    EXPECT_FALSE(engine->ChangesFound());
}

// Different folders get different images. A drive-letter path gives a `D-` prefix, a POSIX folder
// an `F-` prefix, and a name of 10 characters.
TEST(ScanImageNames, FolderRootsNeverShareAnImage) {
    EXPECT_NE(FolderImageName("/data/a"), FolderImageName("/data/b"));
    EXPECT_EQ(FolderImageName("D:\\Data").substr(0, 2), "D-");
    EXPECT_EQ(FolderImageName("/data").substr(0, 2), "F-");
    EXPECT_EQ(FolderImageName("/data").size(), 10u);
}

}  // namespace
}  // namespace vx
