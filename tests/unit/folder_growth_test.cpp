/*
 * Builds path maps of files and their sizes, writes them as disk images with WriteImage and reads
 * them back with ReadImage. FoldersThatGrew compares two images and ranks the folders whose files
 * gained the most bytes, and GrowthListText turns that list into one line.
 * FoldersThatGrewSinceImage walks a real folder tree against a stored image. The tests check that
 * this walk writes nothing, and that it gives nothing when the image is missing, when it is
 * cancelled or when it runs out of time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/posix/file_system_posix.h"
#include "scan/disk_images.h"
#include "scan/folder_growth.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Each line is a path and a byte size split by a tab; the map is told that the paths use the
// backslash as separator.
PathMap MapOf(std::initializer_list<const char*> lines) {
    PathMap map('\\');
    for (const char* line : lines) map.Add(line);
    return map;
}

TEST(FolderGrowth, TheThreeFoldersWhoseFilesGrewMostFromTwoImages) {
    const auto folder = fs::temp_directory_path() / ("vx_growth_images_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    PosixFileSystem files;
    // The growth per folder is the sum over its files, now against then; Temp was 10 and is now
    // 900 + 100, so it grew by 990.
    const PathMap then = MapOf({"Users\\me\\Downloads\\a.iso\t1000", "Users\\me\\Documents\\b.doc\t50",
                                "Windows\\Temp\\x.tmp\t10", "Games\\big.pak\t5000", "root.txt\t1",
                                "Users\\me\\Music\\song.mp3\t300"});
    const PathMap now =
        MapOf({"Users\\me\\Downloads\\a.iso\t1000", "users\\ME\\downloads\\b.iso\t4000",
               "Users\\me\\Documents\\b.doc\t250", "Windows\\Temp\\x.tmp\t900", "Windows\\Temp\\y.tmp\t100",
               "Games\\big.pak\t10", "root.txt\t3", "Users\\me\\Music\\song.mp3\t300", "New\\n.bin\t20"});
    const std::string beforePath = (folder / "C-1.dat").string(), nowPath = (folder / "C-2.dat").string();
    ASSERT_TRUE(WriteImage(files, beforePath, "C-1.tmp", then));
    ASSERT_TRUE(WriteImage(files, nowPath, "C-2.tmp", now));
    // Left false, so neither read stops early; a flag that is already true makes the walk below
    // give nothing.
    const std::atomic<bool> cancel{false};
    const auto before = ReadImage(files, beforePath, "C-1.tmp", cancel);
    const auto after = ReadImage(files, nowPath, "C-2.tmp", cancel);
    ASSERT_TRUE(before && after);

    // Downloads +4000, Temp +990, Documents +200; a new folder (+20) and the root (+2) grew less,
    // Games shrank, Music stayed; letter case does not make another folder.
    const auto grown = FoldersThatGrew(*before, *after, '\\');
    // Asserted first so that the indexing below stays in range.
    ASSERT_EQ(grown.size(), 3u);
    EXPECT_EQ(grown[0].folder, "Users\\me\\Downloads");
    EXPECT_EQ(grown[0].grew, 4000);
    EXPECT_EQ(grown[1].folder, "Windows\\Temp");
    EXPECT_EQ(grown[1].grew, 990);
    EXPECT_EQ(grown[2].folder, "Users\\me\\Documents");
    EXPECT_EQ(grown[2].grew, 200);

    // Each folder gets the drive prefix and the separator in front, its growth is formatted by the
    // callback, and the entries are joined with ", ".
    EXPECT_EQ(
        GrowthListText("C:", grown, '\\', [](int64_t b) { return std::to_string(b) + " b"; }),
        "C:\\Users\\me\\Downloads (+4000 b), C:\\Windows\\Temp (+990 b), C:\\Users\\me\\Documents (+200 b)");
    // With the images swapped, every folder but Games shrinks or stays the same, while Games goes
    // from 10 to 5000.
    EXPECT_TRUE(FoldersThatGrew(*after, *before, '\\', 3).size() == 1u);  // only Games grew that way
    // An image compared with itself shows no growth at all.
    EXPECT_TRUE(FoldersThatGrew(*after, *after, '\\').empty());
    fs::remove_all(folder);
}

// Parent folders are created first; the file holds `bytes` copies of 'x', so its size is exactly
// the number asked for.
void WriteFile(const fs::path& path, size_t bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
}

// Every file and folder below `root` with its size, to prove that nothing was written.
std::vector<std::pair<std::string, uintmax_t>> Listing(const fs::path& root) {
    // Folders count as size 0; sorting makes two listings comparable whatever order the iterator
    // visits entries in.
    std::vector<std::pair<std::string, uintmax_t>> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        entries.emplace_back(entry.path().string(), entry.is_regular_file() ? entry.file_size() : 0);
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The image records the disk before the second round of writes; the folders are relative to the
// disk root and use '/'.
TEST(FolderGrowth, WalksTheDiskAsItIsNowAgainstItsImageWithoutWritingAnything) {
    const auto base = fs::temp_directory_path() / ("vx_growth_walk_" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path disk = base / "disk", images = base / "images";
    fs::create_directories(images);
    WriteFile(disk / "docs" / "a.txt", 100);
    WriteFile(disk / "video" / "old.mkv", 1000);
    PosixFileSystem files;
    PathMap image('/');
    image.Add("docs/a.txt\t100");
    image.Add("video/old.mkv\t1000");
    const std::string imagePath = (images / "D-1.dat").string();
    ASSERT_TRUE(WriteImage(files, imagePath, "D-1.tmp", image));

    // After these writes video gains 70000, cache/deep gains 3000 from nothing, and docs gains 50
    // (100 to 150), which gives the expected order; the new file counts under its deepest folder,
    // not under cache.
    WriteFile(disk / "video" / "new.mkv", 70000);
    WriteFile(disk / "cache" / "deep" / "c.bin", 3000);
    WriteFile(disk / "docs" / "a.txt", 150);
    // Taken after the disk changes and before the walk, and over the image folder too, so any file
    // the walk writes or alters would show.
    const auto before = Listing(base);
    const std::atomic<bool> cancel{false};
    const auto grown = FoldersThatGrewSinceImage(files, disk.string(), imagePath, "D-1.tmp",
                                                 std::chrono::seconds(30), cancel);
    ASSERT_TRUE(grown);
    ASSERT_EQ(grown->size(), 3u);
    EXPECT_EQ((*grown)[0].folder, "video");
    EXPECT_EQ((*grown)[0].grew, 70000);
    EXPECT_EQ((*grown)[1].folder, "cache/deep");
    EXPECT_EQ((*grown)[2].folder, "docs");
    EXPECT_EQ(Listing(base), before);

    // An image path that does not exist gives no result instead of treating every folder as new.
    EXPECT_FALSE(FoldersThatGrewSinceImage(files, disk.string(), (images / "none.dat").string(), "none.tmp",
                                           std::chrono::seconds(30), cancel));
    const std::atomic<bool> cancelled{true};
    EXPECT_FALSE(FoldersThatGrewSinceImage(files, disk.string(), imagePath, "D-1.tmp",
                                           std::chrono::seconds(30), cancelled));
    fs::remove_all(base);
}

TEST(FolderGrowth, AWalkThatOutrunsItsTimeGivesNothing) {
    const auto base = fs::temp_directory_path() / ("vx_growth_slow_" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path disk = base / "disk";
    // 600 one-byte files in one folder, of which the image knows only f0.
    for (int i = 0; i < 600; ++i) WriteFile(disk / "many" / ("f" + std::to_string(i)), 1);
    PosixFileSystem files;
    PathMap image('/');
    image.Add("many/f0\t1");
    const std::string imagePath = (base / "D-1.dat").string();
    ASSERT_TRUE(WriteImage(files, imagePath, "D-1.tmp", image));
    const std::atomic<bool> cancel{false};
    // A time limit of zero makes the walk give up before it finishes, and a walk cut short gives
    // nothing.
    EXPECT_FALSE(FoldersThatGrewSinceImage(files, disk.string(), imagePath, "D-1.tmp",
                                           std::chrono::milliseconds(0), cancel));
    const auto inTime = FoldersThatGrewSinceImage(files, disk.string(), imagePath, "D-1.tmp",
                                                  std::chrono::seconds(30), cancel);
    ASSERT_TRUE(inTime);
    ASSERT_EQ(inTime->size(), 1u);
    // 599 files of one byte each are new since the image, so the folder grew by 599.
    EXPECT_EQ((*inTime)[0].grew, 599);
    fs::remove_all(base);
}

}  // namespace
}  // namespace vx
