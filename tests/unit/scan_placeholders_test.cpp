// Files whose data is not on the disk (cloud placeholders, offline files): no scan opens them, the
// free-space lists count them by their logical size and mark them, and they are never duplicates.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

#include "platform/posix/file_system_posix.h"
#include "scan/report.h"
#include "scan/scan_engine.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

TEST(ScanPlaceholders, TheAttributesThatMeanTheDataIsElsewhere) {
    const std::pair<uint32_t, bool> cases[] = {
        {0x00001000, true},               // offline
        {0x00040000, true},               // recall on open
        {0x00400000, true},               // recall on data access
        {0x00400000 | 0x00000020, true},  // with the archive bit
        {0x00000020, false},              // archive
        {0x00000200, false},              // sparse
        {0x00000400, false},              // reparse point (a junction, a link)
        {0x00080000, false},              // pinned: kept on the disk
        {0x00000000, false},
    };
    for (const auto& [attributes, elsewhere] : cases)
        EXPECT_EQ(DataNotOnDisk(attributes), elsewhere) << attributes;
}

struct NoEvents : ScanEvents {
    void Percent(int) override {}
    void Status(uint32_t, int) override {}
    void PathOn() override {}
    void PathOff() override {}
};

// Real files on disk, some of which the listing marks as placeholders; every opening of a file is
// counted by path.
struct PlaceholderFiles : PosixFileSystem {
    std::set<std::string> placeholders;
    std::map<std::string, int> opens;
    std::mutex openLock;  // the duplicates scan reads on several threads

    void Opened(const std::string& path) {
        std::lock_guard<std::mutex> hold(openLock);
        ++opens[path];
    }

    bool List(const std::string& folder, const std::function<bool(const DirEntry&)>& entry) override {
        return PosixFileSystem::List(folder, [&](const DirEntry& listed) {
            DirEntry marked = listed;
            marked.dataNotOnDisk = placeholders.count(folder + "/" + listed.name) > 0;
            return entry(marked);
        });
    }
    std::optional<FileIdentity> Identity(const std::string& path) override {
        Opened(path);
        return PosixFileSystem::Identity(path);
    }
    std::optional<Head> ReadHead(const std::string& path, size_t count) override {
        Opened(path);
        return PosixFileSystem::ReadHead(path, count);
    }
    bool ReadAll(const std::string& path, const std::function<bool(const char*, size_t)>& piece) override {
        Opened(path);
        return PosixFileSystem::ReadAll(path, piece);
    }
    // Files opened ahead count as opened.
    void Prefetch(const std::vector<const std::string*>& paths, size_t bytes) override {
        for (const std::string* path : paths) Opened(*path);
        PosixFileSystem::Prefetch(paths, bytes);
    }
    std::optional<FileTimes> TimesOf(const std::string& path) override {
        Opened(path);
        return PosixFileSystem::TimesOf(path);
    }
    int PlaceholderOpens() const {
        int count = 0;
        for (const auto& [path, times] : opens) {
            if (placeholders.count(path)) count += times;
        }
        return count;
    }
};

class ScanPlaceholdersTest : public ::testing::Test {
protected:
    void SetUp() override {
        root =
            fs::path(testing::TempDir()) / ("vx_placeholders_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "out");
        tree = (root / "tree").string();
        out = (root / "out").string();
        // Three files of one content, one of them a placeholder; a large placeholder; a temporary
        // placeholder; an ordinary small file.
        const std::string body(2000, 'x');
        File("local/a.bin", body);
        File("local/b.bin", body);
        Placeholder("cloud/c.bin", body);
        Placeholder("cloud/film.iso", std::string(5000, 'f'));
        Placeholder("cloud/draft.tmp", std::string(300, 't'));
        File("local/small.txt", "s");
    }
    void TearDown() override { fs::remove_all(root); }

    std::string PathOf(const std::string& relative) const { return tree + "/" + relative; }
    void File(const std::string& relative, const std::string& content) {
        fs::create_directories(fs::path(PathOf(relative)).parent_path());
        std::ofstream(PathOf(relative), std::ios::binary) << content;
    }
    void Placeholder(const std::string& relative, const std::string& content) {
        File(relative, content);
        files.placeholders.insert(PathOf(relative));
    }

    ScanEngine& Scan(ScanKind kind) {
        ScanInputs in;
        in.kind = kind;
        in.roots = {tree};
        in.reportFolder = out;
        in.tempMasks = "tmp";
        ScanServices services;
        services.files = &files;
        services.imageName = [](const std::string& folder) { return FolderImageName(folder); };
        services.now = [] { return std::string("now"); };
        services.measure = [](const std::string&) { return DriveRecord{}; };
        // The digest library opens what it is given, too.
        services.calcFile = [this](const std::string& path) -> std::optional<Md5Digest> {
            files.Opened(path);
            return std::nullopt;
        };
        engine = std::make_unique<ScanEngine>(in, services, events);
        engine->Execute();
        return *engine;
    }
    std::string Report(ScanKind kind) const {
        std::ifstream file(fs::path(out) / ReportFileName(kind), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    static std::vector<std::string> Names(const FoundList& list) {
        std::vector<std::string> names;
        for (const auto& found : list) names.push_back(fs::path(found.Path).filename().string());
        return names;
    }

    fs::path root;
    std::string tree, out;
    PlaceholderFiles files;
    NoEvents events;
    std::unique_ptr<ScanEngine> engine;
};

TEST_F(ScanPlaceholdersTest, AFreeSpaceScanCountsThemByTheirSizeMarksThemAndOpensNone) {
    const auto& results = Scan(ScanKind::FreeSpace).FreeSpace();
    EXPECT_EQ(files.PlaceholderOpens(), 0);
    ASSERT_FALSE(results.largest.empty());
    EXPECT_EQ(Names(results.largest).front(), "film.iso");
    EXPECT_TRUE(results.largest.front().DataNotOnDisk);
    EXPECT_EQ(results.largest.front().Size, 5000u);
    EXPECT_EQ(Names(results.temporary), (std::vector<std::string>{"draft.tmp"}));

    // The report marks them in a field that older readers pass over, and reads the mark back.
    const std::string report = Report(ScanKind::FreeSpace);
    const size_t film = report.find(PathOf("cloud/film.iso") + "\t");
    ASSERT_NE(film, std::string::npos);
    const std::string line = report.substr(film, report.find("\r\n", film) - film);
    EXPECT_EQ(line.substr(line.rfind('\t') + 1), "not-on-disk");
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 9);
    const ReportLists read =
        ReadReportText(report, ScanKind::FreeSpace, [](const std::string&) { return true; });
    std::map<std::string, std::pair<uint64_t, bool>> largest;
    for (const auto& entry : read.first) largest[entry.path] = {entry.size, entry.notOnDisk};
    EXPECT_EQ(largest[PathOf("cloud/film.iso")], std::make_pair(uint64_t{5000}, true));
    EXPECT_EQ(largest[PathOf("local/a.bin")], std::make_pair(uint64_t{2000}, false));
    ASSERT_EQ(read.third.size(), 1u);
    EXPECT_TRUE(read.third[0].notOnDisk);
}

TEST_F(ScanPlaceholdersTest, ADuplicatesScanNeverOffersThemAndOpensNone) {
    // A second placeholder of the same content: two placeholders are no pair either.
    Placeholder("cloud/d.bin", std::string(2000, 'x'));
    const auto& results = Scan(ScanKind::Duplicates).Duplicates();
    EXPECT_EQ(files.PlaceholderOpens(), 0);
    auto names = Names(results.groups);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.bin", "b.bin"}));
    EXPECT_EQ(results.hashCount, 2u);
    const std::string report = Report(ScanKind::Duplicates);
    EXPECT_EQ(report.find("not-on-disk"), std::string::npos);
    EXPECT_NE(report.find("; Doubles: 2; Not on disk: 4\r\n"), std::string::npos)
        << "the header says how many were left out";
}

TEST_F(ScanPlaceholdersTest, AChangesScanTakesTheirTimesFromTheListingAndOpensNone) {
    Scan(ScanKind::Changes);
    KeepOrDropNewImages(files, out, true);
    // After the image: a placeholder grows in the cloud, another one appears, a local file too.
    Placeholder("cloud/film.iso", std::string(6000, 'f'));
    Placeholder("cloud/new.bin", std::string(10, 'n'));
    File("local/new.txt", "n");
    const auto& changes = Scan(ScanKind::Changes).Changes();
    EXPECT_EQ(files.PlaceholderOpens(), 0);
    ASSERT_EQ(Names(changes.resized), (std::vector<std::string>{"film.iso"}));
    EXPECT_EQ(changes.resized[0].SizeDelta, 1000);
    auto added = Names(changes.added);
    std::sort(added.begin(), added.end());
    EXPECT_EQ(added, (std::vector<std::string>{"new.bin", "new.txt"}));
    for (const auto& found : changes.added) {
        EXPECT_NE(found.LastWriteTime, 0u) << found.Path << ": the times of the listing";
    }
    EXPECT_GT(files.opens[PathOf("local/new.txt")], 0) << "an ordinary file is opened for its times";
}

}  // namespace
}  // namespace vx
