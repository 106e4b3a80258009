// vxc.dll beside the program: CalcFile gives the MD5 of a whole file; paths the system code page
// cannot spell are left to the engine.
#include <gtest/gtest.h>
#include <windows.h>

#include "core/utf.h"
#include "platform/win/files_win.h"
#include "platform/win/paths_win.h"
#include "scan/digest_library_win.h"

namespace vx {
namespace {

TEST(DigestLibrary, CalcFileGivesTheDigestOfTheWholeFile) {
    DigestLibrary library(ExeDirectoryWithSlash() + L"vxc.dll");
    ASSERT_TRUE(library.Loaded());
    std::string content;
    for (int i = 0; i < 3000000; ++i) content += static_cast<char>(i * 31 + i / 7);
    const std::wstring path = ExeDirectoryWithSlash() + L"digest sample.bin";
    ASSERT_TRUE(WriteWholeFile(path, content));
    EXPECT_EQ(library.Calc(Narrow(path)), std::optional<Md5Digest>(Md5Of(content)));
    EXPECT_EQ(library.Calc(Narrow(ExeDirectoryWithSlash() + L"no such file.bin")), std::nullopt);
    DeleteFileW(path.c_str());

    // A name the ANSI code page cannot spell never reaches CalcFile.
    EXPECT_FALSE(AnsiPathOf("C:\\\xe6\x97\xa5\xe6\x9c\xac.txt").has_value());
    EXPECT_EQ(AnsiPathOf("C:\\plain.txt"), std::optional<std::string>("C:\\plain.txt"));
}

TEST(DigestLibrary, AMissingLibraryIsNoLibrary) {
    DigestLibrary library(ExeDirectoryWithSlash() + L"no-such-vxc.dll");
    EXPECT_FALSE(library.Loaded());
    EXPECT_EQ(library.Calc("C:\\x"), std::nullopt);
}

}  // namespace
}  // namespace vx
