// The compiled help file against the program: every topic a window opens is in it, and every link
// of its topics, contents and index leads to a file that it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

#include "chm_directory.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The topics the program asks for: the names handed to OpenHelpTopic anywhere in the sources.
std::set<std::string> TopicsOpenedBySources() {
    std::set<std::string> topics;
    const std::regex call(R"re(OpenHelpTopic\s*\([^;"]*,\s*"([^"]+)"\s*\))re");
    for (const auto& entry : fs::recursive_directory_iterator(VX_SRC_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
        const std::string text = ReadFile(entry.path());
        if (text.find("OpenHelpTopic") == std::string::npos) continue;
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
            topics.insert((*it)[1]);
    }
    return topics;
}

std::set<std::string> NamesInHelpFile() {
    const auto names = test::ChmDirectoryNames(ReadFile(VX_HELP_FILE));
    if (!names) return {};
    return {names->begin(), names->end()};
}

TEST(HelpFile, HoldsEveryTopicTheProgramOpens) {
    const auto names = NamesInHelpFile();
    ASSERT_FALSE(names.empty()) << VX_HELP_FILE << " is missing or is no compiled help file";
    const auto topics = TopicsOpenedBySources();
    // The main window's topic, and the dialogs that open their own.
    for (const char* known : {"contents", "options", "notifications", "ResBrowser"})
        EXPECT_TRUE(topics.count(known)) << "no OpenHelpTopic call names \"" << known << "\"";
    for (const auto& topic : topics)
        EXPECT_TRUE(names.count("/html/" + topic + ".htm"))
            << "the help file lacks the topic \"" << topic << "\"";
}

// Local targets named by href= and src=,
// without anchors; addresses with a scheme are not ours to check.
std::vector<std::string> LocalLinks(const std::string& text) {
    std::vector<std::string> links;
    const std::regex link(R"re((?:href|src)\s*=\s*"([^"#]*)(#[^"]*)?")re", std::regex::icase);
    for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
        const std::string target = (*it)[1];
        if (target.empty() || target.find(':') != std::string::npos) continue;
        links.push_back(target);
    }
    return links;
}

TEST(HelpFile, LinksOfTopicsContentsAndIndexLeadToItsFiles) {
    const auto names = NamesInHelpFile();
    ASSERT_FALSE(names.empty()) << VX_HELP_FILE << " is missing or is no compiled help file";
    const fs::path help = fs::path(VX_DATA_DIR) / "help";
    int topics = 0;
    for (const auto& entry : fs::directory_iterator(help / "html")) {
        if (entry.path().extension() != ".htm") continue;
        ++topics;
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(names.count("/html/" + name)) << name << " is not compiled into the help file";
        for (const auto& target : LocalLinks(ReadFile(entry.path())))
            EXPECT_TRUE(names.count("/html/" + target))
                << name << " links to " << target << ", which is missing";
    }
    EXPECT_GE(topics, 4);
    for (const char* map : {"Vantorix.hhc", "Vantorix.hhk"}) {
        const std::string text = ReadFile(help / map);
        const std::regex local(R"re(name="Local"\s+value="([^"#]+))re", std::regex::icase);
        int entries = 0;
        for (std::sregex_iterator it(text.begin(), text.end(), local), end; it != end; ++it, ++entries)
            EXPECT_TRUE(names.count("/" + std::string((*it)[1])))
                << map << " names " << (*it)[1] << ", which is missing";
        EXPECT_GT(entries, 0) << map;
    }
}

// The reader itself: damaged bytes give no listing rather than a crash or a wrong one.
TEST(HelpFile, DirectoryReaderRefusesDamagedFiles) {
    const std::string file = ReadFile(VX_HELP_FILE);
    ASSERT_GT(file.size(), 0x200u);
    EXPECT_FALSE(test::ChmDirectoryNames(""));
    EXPECT_FALSE(test::ChmDirectoryNames("ITSF"));
    EXPECT_FALSE(test::ChmDirectoryNames(file.substr(0, 0x100)));
    std::string wrongChunk = file;
    const size_t listing = wrongChunk.find("PMGL");
    ASSERT_NE(listing, std::string::npos);
    wrongChunk[listing] = 'X';
    EXPECT_FALSE(test::ChmDirectoryNames(wrongChunk));
}

}  // namespace
}  // namespace vx
