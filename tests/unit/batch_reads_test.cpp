// Batched reads of files' first bytes: each request gets what a read of its own gets, whatever the
// batch's size, and a system without batches says so instead of failing the reads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/batch_reads.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

class BatchReadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("vx-batch-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        for (const int fd : fds_) close(fd);
        fs::remove_all(root_);
    }
    // A file of `size` bytes, each its own and its index's, opened for reading.
    int File(size_t index, size_t size) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + index * 7) & 0xff);
        const fs::path path = root_ / ("f" + std::to_string(index));
        std::ofstream(path, std::ios::binary) << bytes;
        contents_.push_back(bytes);
        fds_.push_back(open(path.c_str(), O_RDONLY | O_CLOEXEC));
        return fds_.back();
    }

    fs::path root_;
    std::vector<std::string> contents_;
    std::vector<int> fds_;
};

TEST_F(BatchReadsTest, EveryRequestGetsItsFilesFirstBytesInBatchesOfAnySize) {
    BatchReads* reader = BatchReads::OfThisThread();
    if (!reader) GTEST_SKIP() << "this system offers no batched reads";
    // Empty, shorter than asked, as long as asked, longer; and more requests than one ring takes.
    const size_t sizes[] = {0, 1, 1023, 1024, 1025, 70000};
    for (const size_t count : {size_t{1}, size_t{6}, size_t{64}, size_t{65}, size_t{200}}) {
        SCOPED_TRACE(count);
        contents_.clear();
        for (const int fd : fds_) close(fd);
        fds_.clear();
        std::vector<std::string> buffers(count, std::string(1024, '\0'));
        std::vector<BatchReads::Read> reads;
        for (size_t i = 0; i < count; ++i) {
            reads.push_back(BatchReads::Read{File(i, sizes[i % std::size(sizes)]), buffers[i].data(), 1024});
        }
        ASSERT_TRUE(reader->ReadAll(reads));
        for (size_t i = 0; i < count; ++i) {
            const std::string expected = contents_[i].substr(0, 1024);
            ASSERT_EQ(reads[i].result, static_cast<ssize_t>(expected.size())) << i;
            EXPECT_EQ(buffers[i].substr(0, expected.size()), expected) << i;
        }
    }
}

TEST_F(BatchReadsTest, ABadRequestFailsAloneAndTheReaderServesOnAfterIt) {
    BatchReads* reader = BatchReads::OfThisThread();
    if (!reader) GTEST_SKIP() << "this system offers no batched reads";
    const int good = File(0, 3000);
    const int folder = open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fds_.push_back(folder);
    std::string first(512, '\0'), second(512, '\0'), third(512, '\0');
    std::vector<BatchReads::Read> reads = {{good, first.data(), 512}, {folder, second.data(), 512},
                                           {good, third.data(), 512}};
    ASSERT_TRUE(reader->ReadAll(reads));
    EXPECT_EQ(reads[0].result, 512);
    EXPECT_LT(reads[1].result, 0);  // EISDIR here; kernels differ in which error a folder gives
    EXPECT_EQ(reads[2].result, 512);
    EXPECT_EQ(first, contents_[0].substr(0, 512));
    EXPECT_EQ(third, first);
    EXPECT_EQ(BatchReads::OfThisThread(), reader);
}

TEST(BatchReadsSwitch, TurnedOffThereIsNoReaderAndTheCallerReadsAsBefore) {
    // Each thread opens its reader when it first asks, so a new thread sees the switch.
    ASSERT_EQ(setenv("VX_BATCH_READS", "0", 1), 0);
    BatchReads* seen = reinterpret_cast<BatchReads*>(1);
    std::thread([&] { seen = BatchReads::OfThisThread(); }).join();
    unsetenv("VX_BATCH_READS");
    EXPECT_EQ(seen, nullptr);
}

}  // namespace
}  // namespace vx
