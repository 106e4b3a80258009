// The delivered tutorial built as an installation builds it: the templates and pictures where the
// install archive puts them ("tutorial\template", "tutorial\images"), the English language file as
// the build makes it, and the pages written by BuildTutorialPages.
#include <gtest/gtest.h>
#include <windows.h>

#include <regex>
#include <set>

#include "core/utf.h"
#include "intl/language_lists_win.h"
#include "platform/win/files_win.h"
#include "platform/win/paths_win.h"

namespace vx {
namespace {

std::wstring Backslashes(std::wstring path) {
    for (auto& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

// Names of the files of a folder, spelled as they are stored.
std::set<std::string> FileNames(const std::wstring& folder) {
    std::set<std::string> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.insert(Narrow(data.cFileName));
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

bool ValidUtf8(const std::string& text) {
    return Narrow(Widen(text)) == text && text.find("\xEF\xBF\xBD") == std::string::npos;
}

class DeliveredTutorial : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder = std::wstring(temp) + L"vx-tutorial-" + std::to_wstring(GetCurrentProcessId());
        const std::wstring data = Backslashes(Widen(VX_SOURCE_DIR)) + L"\\data\\tutorial";
        for (const wchar_t* part : {L"template", L"images"}) {
            ASSERT_TRUE(CreateFolderPath(folder + L"\\tutorial\\" + part));
            for (const auto& name : FileNames(data + L"\\" + part)) {
                ASSERT_TRUE(CopyFileW((data + L"\\" + part + L"\\" + Widen(name)).c_str(),
                                      (folder + L"\\tutorial\\" + part + L"\\" + Widen(name)).c_str(),
                                      FALSE));
            }
        }
        ASSERT_TRUE(CopyFileW(Backslashes(Widen(VX_BUILT_LANGUAGE_FILE)).c_str(),
                              (folder + L"\\vx_en.int").c_str(), FALSE));
    }
    void TearDown() override {
        for (const wchar_t* part : {L"tutorial\\template", L"tutorial\\images", L"tutorial"}) {
            for (const auto& name : FileNames(folder + L"\\" + part))
                DeleteFileW((folder + L"\\" + part + L"\\" + Widen(name)).c_str());
            RemoveDirectoryW((folder + L"\\" + part).c_str());
        }
        DeleteFileW((folder + L"\\vx_en.int").c_str());
        RemoveDirectoryW(folder.c_str());
    }
    std::wstring folder;
};

TEST_F(DeliveredTutorial, EveryPageIsCompleteAndItsLinksAndPicturesExist) {
    ASSERT_EQ(BuildTutorialPages(folder + L"\\", "vx_en.int"), 8);
    // The page the install wizard and the Help menu open.
    EXPECT_TRUE(ReadWholeFile(folder + L"\\Tutorial\\Welcome.htm").has_value());

    const std::set<std::string> stored = FileNames(folder + L"\\tutorial");
    const std::set<std::string> pictures = FileNames(folder + L"\\tutorial\\images");
    int pages = 0;
    for (const auto& name : stored) {
        if (name.size() < 4 || name.substr(name.size() - 4) != ".htm") continue;
        ++pages;
        const std::string page = ReadWholeFile(folder + L"\\tutorial\\" + Widen(name)).value_or("");
        ASSERT_FALSE(page.empty()) << name;
        EXPECT_EQ(page.find("No string. Please check localization file"), std::string::npos) << name;
        EXPECT_FALSE(std::regex_search(page, std::regex("%[sS][0-9]"))) << name;
        // The page is UTF-8 text and says so.
        EXPECT_NE(page.find("content=\"text/html; charset=utf-8\""), std::string::npos) << name;
        EXPECT_TRUE(ValidUtf8(page)) << name;
        // Links name pages and pictures exactly as they are stored: a browser that opens the page
        // from a case-sensitive file system finds them too.
        const std::regex link(R"re((?:href|src)="([^"]*)")re");
        for (std::sregex_iterator it(page.begin(), page.end(), link), end; it != end; ++it) {
            const std::string target = (*it)[1];
            if (target.rfind("images/", 0) == 0) {
                EXPECT_TRUE(pictures.count(target.substr(7))) << name << " shows the missing " << target;
            } else {
                EXPECT_TRUE(stored.count(target)) << name << " links to the missing " << target;
            }
        }
    }
    EXPECT_EQ(pages, 8);
}

}  // namespace
}  // namespace vx
