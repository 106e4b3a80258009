/*
 * Tests of the distribution packer: the PE checksum, the header patches derived from a program
 * image, the refusal of file names, and an end-to-end run of the vxpack tool. PeImage builds
 * synthetic images with their headers at fixed offsets, so every expected offset can be worked out
 * by hand. The tool's output is read through a bounded range reader, located with
 * LocateAppendedArchive and unpacked by UnpackArchive into a MemoryInstallTarget, whose files are
 * then compared with the inputs. The folder fixture gives each process its own temporary directory
 * and clears it before and after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <unistd.h>

#include "install/archive_locator.h"
#include "install/unpacker.h"
#include "memory_install_target.h"
#include "vxpack.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Writes little-endian without a bounds check, so offset + 4 must lie within the vector.
void Put32At(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The headers of a PE image as a linker lays them out: "MZ", the offset of "PE\0\0" at 0x3C, the
// optional header 24 bytes behind it, its data directories behind the first 96 (PE32) or 112
// (PE32+) bytes, the certificate table fifth among them.
std::vector<uint8_t> PeImage(uint16_t magic, size_t size, uint32_t certOffset, uint32_t certSize) {
    std::vector<uint8_t> image(size);
    // A position-dependent byte pattern, so the checksum depends on the content.
    for (size_t i = 0; i < size; ++i) image[i] = static_cast<uint8_t>(i * 31 + 7);
    image[0] = 'M';
    image[1] = 'Z';
    // The signature sits at 256, and the 20-byte file header follows it, which puts the optional
    // header at 280.
    Put32At(image, 0x3C, 256);
    image[256] = 'P';
    image[257] = 'E';
    image[258] = image[259] = 0;
    image[280] = static_cast<uint8_t>(magic);
    image[281] = static_cast<uint8_t>(magic >> 8);
    // Each directory entry is 8 bytes, so the fifth one lies 32 bytes in. That is 280 + 96 + 32 =
    // 408 for PE32 and 424 for PE32+.
    const size_t cert = 280 + (magic == 0x10B ? 96 : 112) + 32;
    // Images too short for the entry keep their pattern bytes there. A 400-byte PE32 image is one,
    // since 408 + 8 exceeds 400.
    if (cert + 8 <= size) {
        Put32At(image, cert, certOffset);
        Put32At(image, cert + 4, certSize);
    }
    return image;
}

TEST(Vxpack, PeChecksum) {
    struct Case {
        std::vector<uint8_t> bytes;
        size_t checksumAt;
        uint32_t sum;
    };
    // Offset 64 lies past every short buffer, so nothing is skipped. In the last case bytes 2 to 5
    // count as zero, leaving the words 5 and 1 for a sum of 6, and the byte length 8 is added.
    const Case cases[] = {
        {{}, 64, 0},
        {{1, 0, 2, 0}, 64, 3 + 4},
        {{1}, 64, 1 + 1},                            // an odd last byte counts as a word of its own
        {{0xFF, 0xFF, 0x02, 0x00}, 64, 0x0002 + 4},  // 0xFFFF + 2 carries into the low word
        {{5, 0, 9, 9, 9, 9, 1, 0}, 2, 6 + 8},        // the checksum field counts as zero
    };
    for (const Case& c : cases) EXPECT_EQ(PeChecksum(c.bytes, c.checksumAt), c.sum);
}

TEST(Vxpack, PatchesComeFromTheImage) {
    std::string problem;
    // A PE32 image with the headers where the linker puts them: checksum at 344, certificate
    // table at 408 and 412.
    auto pe32 = PeImage(0x10B, 4000, 5012992, 8376);
    // The checksum lives 64 bytes into the optional header: 280 + 64 = 344.
    const auto patches32 = ComputeProgramPatches(pe32, problem);
    ASSERT_TRUE(patches32) << problem;
    ASSERT_EQ(patches32->size(), 3u);
    EXPECT_EQ((*patches32)[0].offset, 344u);
    // The patch value is compared as an unsigned 32-bit number.
    EXPECT_EQ(static_cast<uint32_t>((*patches32)[0].value), PeChecksum(pe32, 344));
    EXPECT_EQ((*patches32)[1].offset, 408u);
    EXPECT_EQ((*patches32)[1].value, 5012992);
    EXPECT_EQ((*patches32)[2].offset, 412u);
    EXPECT_EQ((*patches32)[2].value, 8376);
    // The stored checksum does not count.
    Put32At(pe32, 344, 0xDEADBEEF);
    EXPECT_EQ(ComputeProgramPatches(pe32, problem)->front().value, patches32->front().value);

    const auto pe64 = PeImage(0x20B, 4000, 0, 0);
    const auto patches64 = ComputeProgramPatches(pe64, problem);
    ASSERT_TRUE(patches64) << problem;
    EXPECT_EQ((*patches64)[1].offset, 424u);

    auto noMz = PeImage(0x10B, 4000, 0, 0);
    noMz[0] = 'X';
    auto noPe = PeImage(0x10B, 4000, 0, 0);
    noPe[257] = 'X';
    auto farHeader = PeImage(0x10B, 4000, 0, 0);
    Put32At(farHeader, 0x3C, 0xFFFFFFF0);
    auto badMagic = PeImage(0x10B, 4000, 0, 0);
    badMagic[281] = 0x33;
    // The rejected images are: no MZ, no PE signature, a header offset beyond the file, magic
    // 0x330B, an image too short for the certificate entry, and an empty image. Each must also
    // leave a problem text.
    for (const auto& image :
         {noMz, noPe, farHeader, badMagic, PeImage(0x10B, 400, 0, 0), std::vector<uint8_t>{}}) {
        EXPECT_FALSE(ComputeProgramPatches(image, problem));
        EXPECT_FALSE(problem.empty());
    }
}

TEST(Vxpack, RefusesNamesTheArchiveCannotHold) {
    const auto image = PeImage(0x10B, 2000, 0, 0);
    // The names are a parent-directory step, a 104-character name, a non-ASCII byte sequence and a
    // name containing '%'.
    for (const std::string& name : {std::string("..\\x.dll"), std::string(104, 'a'),
                                    std::string("caf\xC3\xA9.txt"), std::string("offsets%.dat")}) {
        std::string problem;
        EXPECT_FALSE(PackDistribution(image, {{name, {1, 2, 3}}}, problem)) << name;
        EXPECT_FALSE(problem.empty());
    }
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    // Creates the parent folders, which the nested tutorial names need.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class VxpackFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrent runs apart, and the removal clears leftovers from an
        // earlier run.
        root_ = fs::temp_directory_path() / ("vxpack_test_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

// The real tool packs a folder; unpacking the result gives back every file byte for byte and
// the program image with its patches.
TEST_F(VxpackFolder, PackedFolderUnpacksIdentically) {
    // A fixed seed makes the random bytes the same on every run.
    std::mt19937 random(9);
    std::vector<uint8_t> noise(300000);
    for (auto& b : noise) b = static_cast<uint8_t>(random());
    std::vector<uint8_t> text;
    for (int i = 0; i < 20000; ++i) text.push_back(static_cast<uint8_t>("free space\r\n"[i % 12]));
    // Covers random data, repeated text, an empty file and files two folders deep.
    const std::map<std::string, std::vector<uint8_t>> files = {
        {"Vantorix.chm", noise},
        {"vx_en.int", text},
        {"empty.txt", {}},
        {"tutorial/images/1.png", {0x89, 'P', 'N', 'G'}},
        {"tutorial/template/welcome.htm", text},
    };
    const fs::path folder = root_ / "files";
    for (const auto& [name, bytes] : files) WriteFile(folder / name, bytes);
    // The certificate table entry in this image already holds offset 49000 and size 1000.
    const auto image = PeImage(0x10B, 50000, 49000, 1000);
    WriteFile(root_ / "VX.exe", image);
    const fs::path output = root_ / "VX-setup.exe";
    // The tool takes the image, the source folder and the output path. Its standard output is
    // discarded, and exit status 0 means success.
    const std::string command = std::string(VX_VXPACK_PATH) + " " + (root_ / "VX.exe").string() + " " +
                                folder.string() + " " + output.string() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const auto distribution = ReadFile(output);
    const FileRangeReader read = [&](uint64_t offset, size_t length) -> std::optional<std::vector<uint8_t>> {
        // The check is written as length > size - offset so that offset + length cannot overflow.
        if (offset > distribution.size() || length > distribution.size() - offset) return std::nullopt;
        return std::vector<uint8_t>(distribution.begin() + offset, distribution.begin() + offset + length);
    };
    const auto found = LocateAppendedArchive(distribution.size(), read);
    ASSERT_TRUE(found);
    // The archive begins 4 bytes past the end of the image and runs to the end of the file.
    EXPECT_EQ(found->start, image.size() + 4);
    EXPECT_EQ(found->end, distribution.size());

    UnpackRequest request;
    request.archive = *found;
    request.folder = "C:\\VX";
    request.tempFolder = "C:\\Temp";
    MemoryInstallTarget target;
    const auto result = UnpackArchive(request, read, target, nullptr);
    ASSERT_TRUE(result.ok) << result.problem;
    // One more than the source files, because the program image is installed as VX.exe.
    EXPECT_EQ(target.files.size(), files.size() + 1);
    for (const auto& [name, bytes] : files) {
        std::string path = "C:\\VX\\" + name;
        // Source names use '/', while installed paths use backslashes.
        std::replace(path.begin(), path.end(), '/', '\\');
        EXPECT_EQ(target.files[path].bytes, bytes) << name;
    }
    auto patched = image;
    // The certificate patches rewrite the values already in the image, so only the checksum at 344
    // differs from the input.
    Put32At(patched, 344, PeChecksum(image, 344));
    EXPECT_EQ(target.files["C:\\VX\\VX.exe"].bytes, patched);

    // The listed form takes the files in the order given.
    WriteFile(root_ / "list.txt", {'e', 'm', 'p', 't', 'y', '.', 't', 'x', 't', '\r', '\n',
                                   'v', 'x', '_', 'e', 'n', '.', 'i', 'n', 't', '\n'});
    // Dropping the last 11 characters removes " >/dev/null", and the list file is appended as a
    // fourth argument.
    const std::string listed =
        command.substr(0, command.size() - 11) + " " + (root_ / "list.txt").string() + " >/dev/null";
    ASSERT_EQ(std::system(listed.c_str()), 0);
    MemoryInstallTarget listedTarget;
    const auto listedFile = ReadFile(output);
    const FileRangeReader listedRead = [&](uint64_t offset,
                                           size_t length) -> std::optional<std::vector<uint8_t>> {
        if (offset > listedFile.size() || length > listedFile.size() - offset) return std::nullopt;
        return std::vector<uint8_t>(listedFile.begin() + offset, listedFile.begin() + offset + length);
    };
    request.archive = *LocateAppendedArchive(listedFile.size(), listedRead);
    const auto listedResult = UnpackArchive(request, listedRead, listedTarget, nullptr);
    ASSERT_TRUE(listedResult.ok) << listedResult.problem;
    // The files appear in list order, with the program image written last.
    EXPECT_EQ(listedResult.written,
              (std::vector<std::string>{"C:\\VX\\empty.txt", "C:\\VX\\vx_en.int", "C:\\VX\\VX.exe"}));

    // A missing file is an error, and no distribution is left behind.
    fs::remove(output);
    // The list names a file that is absent from the folder.
    WriteFile(root_ / "list.txt", {'n', 'o', '.', 't', 'x', 't', '\n'});
    const std::string missing =
        command.substr(0, command.size() - 11) + " " + (root_ / "list.txt").string() + " 2>/dev/null";
    EXPECT_NE(std::system(missing.c_str()), 0);
    // The output was removed beforehand, so its absence shows the failed run left nothing behind.
    EXPECT_FALSE(fs::exists(output));
}

}  // namespace
}  // namespace vx
