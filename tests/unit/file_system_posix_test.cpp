// Files opened ahead by the POSIX file system: what the reads give is what they give without it,
// and nothing opened ahead stays open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/posix/batch_reads.h"
#include "platform/posix/file_system_posix.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

size_t OpenDescriptors() {
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
}

class PosixPrefetch : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("vx-prefetch-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        std::mt19937 random(7);
        // Around the head's length, a file longer than the system is told of at once, and an empty one.
        for (const size_t size : {size_t{0}, size_t{1}, size_t{1023}, size_t{1024}, size_t{1025}, size_t{70000},
                                  size_t{(1 << 20) + 4097}}) {
            std::string bytes(size, '\0');
            for (char& c : bytes) c = static_cast<char>(random());
            const std::string path = (root_ / ("f" + std::to_string(size))).string();
            std::ofstream(path, std::ios::binary) << bytes;
            paths_.push_back(path);
            contents_.push_back(bytes);
        }
        paths_.push_back((root_ / "missing").string());
        contents_.push_back({});
        for (const std::string& path : paths_) pointers_.push_back(&path);
    }
    void TearDown() override { fs::remove_all(root_); }
    // Heads and whole files read after announcing them, compared with the files' contents.
    void ReadEverything();

    fs::path root_;
    std::vector<std::string> paths_;
    std::vector<std::string> contents_;
    std::vector<const std::string*> pointers_;
};

TEST_F(PosixPrefetch, HeadsAndWholeFilesReadTheSameWithOrWithoutIt) {
    // With the heads read in batches where the system offers them, and one by one.
    ReadEverything();
    ASSERT_EQ(setenv("VX_BATCH_READS", "0", 1), 0);
    std::thread([&] { ReadEverything(); }).join();
    unsetenv("VX_BATCH_READS");
}

void PosixPrefetch::ReadEverything() {
    PosixFileSystem files;
    const bool missing[] = {false, false, false, false, false, false, false, true};
    std::vector<size_t> order(paths_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // In the announced order, and in another order than announced.
    for (const bool shuffled : {false, true}) {
        if (shuffled) std::reverse(order.begin(), order.end());
        for (const size_t count : {size_t{1024}, size_t{100}}) {
            files.Prefetch(pointers_, count);
            for (const size_t i : order) {
                const auto head = files.ReadHead(paths_[i], count);
                ASSERT_EQ(head.has_value(), !missing[i]) << paths_[i];
                if (!head) continue;
                EXPECT_EQ(head->size, contents_[i].size());
                EXPECT_EQ(head->bytes, contents_[i].substr(0, count)) << paths_[i] << " shuffled " << shuffled;
                EXPECT_TRUE(head->identity.has_value());
            }
        }
        files.Prefetch(pointers_, SIZE_MAX);
        for (const size_t i : order) {
            std::string read;
            const bool whole = files.ReadAll(paths_[i], [&](const char* data, size_t size) {
                read.append(data, size);
                return true;
            });
            EXPECT_EQ(whole, !missing[i]) << paths_[i];
            EXPECT_EQ(read, contents_[i]) << paths_[i];
        }
    }
}

TEST_F(PosixPrefetch, FilesNeverReadAreClosedByTheNextBatchAndWhenTheThreadEnds) {
    const size_t before = OpenDescriptors();
    std::thread([&] {
        // A thread's batched reader keeps one descriptor of its own until the thread ends.
        const size_t reader = BatchReads::OfThisThread() ? 1 : 0;
        PosixFileSystem files;
        files.Prefetch(pointers_, 1024);
        EXPECT_GE(OpenDescriptors(), before + reader + paths_.size() - 1);
        files.ReadHead(paths_[2], 1024);
        files.Prefetch({}, 1024);
        EXPECT_EQ(OpenDescriptors(), before + reader);
        files.Prefetch(pointers_, SIZE_MAX);
    }).join();
    EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace vx
