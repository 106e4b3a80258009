// The delivered tutorial: its templates, pictures and the tutorial sections of every language file
// that has them agree with each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

#include "intl/language_file.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

const fs::path kData = VX_DATA_DIR;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> Templates() {
    std::map<std::string, std::string> templates;
    for (const auto& entry : fs::directory_iterator(kData / "tutorial" / "template"))
        templates[entry.path().filename().string()] = ReadFile(entry.path());
    return templates;
}

// The placeholder keys of a template, as the page builder finds them.
std::set<std::string> Keys(const std::string& text) {
    std::set<std::string> keys;
    ExpandTutorialTemplate(text, [&](const std::string& key) -> std::optional<std::string> {
        keys.insert(key);
        return "";
    });
    return keys;
}

std::string Identity(std::string_view bytes, int) {
    return std::string(bytes);
}

TEST(TutorialData, EightTemplatesWhoseEveryTextIsAPlaceholder) {
    const auto templates = Templates();
    std::set<std::string> names;
    for (const auto& [name, text] : templates) names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"welcome.htm", "first.htm", "second.htm", "third.htm",
                                            "fourth.htm", "fifth.htm", "sixth.htm", "seventh.htm"}));
    for (const auto& [name, text] : templates) {
        EXPECT_NE(text.find("charset=%s0\""), std::string::npos)
            << name << " does not take its charset from %s0";
        EXPECT_TRUE(Keys(text).count("%s1")) << name;
        // Between the tags only placeholders, blanks and the separators of the navigation remain.
        const std::string withoutTags = std::regex_replace(text, std::regex("<[^>]*>"), "");
        const std::string rest = std::regex_replace(withoutTags, std::regex("%[sS][0-9]{1,3}|[\\s|]"), "");
        EXPECT_EQ(rest, "") << name << " shows text that no language file can translate";
        // Texts in attributes too: every alt and title is a placeholder.
        const std::regex attribute(R"re(\b(?:alt|title)="([^"]*)")re");
        for (std::sregex_iterator it(text.begin(), text.end(), attribute), end; it != end; ++it)
            EXPECT_TRUE(std::regex_match(std::string((*it)[1]), std::regex("%s[0-9]{1,3}")))
                << name << ": " << (*it)[0];
    }
}

TEST(TutorialData, EveryLinkAndPictureExistsAndEveryPictureIsShown) {
    const auto templates = Templates();
    std::set<std::string> pictures;
    for (const auto& entry : fs::directory_iterator(kData / "tutorial" / "images"))
        pictures.insert(entry.path().filename().string());
    std::set<std::string> expected = {"vx.css", "vx-about.png"};
    for (int n = 1; n <= 24; ++n)
        expected.insert(std::to_string(n) + (n == 7 || n == 12 || n == 16 || n == 19 ? ".gif" : ".png"));
    EXPECT_EQ(pictures, expected);

    std::set<std::string> used;
    std::set<std::string> reached = {"welcome.htm"};
    const std::regex link(R"re((?:href|src)="([^"]*)")re");
    for (const auto& [name, text] : templates) {
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            const std::string target = (*it)[1];
            // Generated pages lie beside each other and the pictures in "images" below them; the
            // names are compared exactly, as a browser on a case-sensitive file system does.
            if (target.rfind("images/", 0) == 0) {
                EXPECT_TRUE(pictures.count(target.substr(7))) << name << " names " << target;
                used.insert(target.substr(7));
            } else {
                EXPECT_TRUE(templates.count(target)) << name << " links to " << target;
                reached.insert(target);
            }
        }
    }
    EXPECT_EQ(used, pictures) << "a picture of the tutorial is shown by no page";
    EXPECT_EQ(reached.size(), templates.size()) << "a page is linked from no other page";
}

// Every language file with tutorial sections has a value for every placeholder of every template.
TEST(TutorialData, LanguageFilesHaveEveryKeyOfEveryTemplate) {
    const auto templates = Templates();
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(kData)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("vx_", 0) != 0 || entry.path().extension() != ".int") continue;
        const std::string bytes = ReadFile(entry.path());
        bool hasTutorial = false;
        for (const auto& [name, text] : templates)
            hasTutorial = hasTutorial || LookupLanguageText(bytes, name, "%s1", 1252, Identity).has_value();
        if (!hasTutorial) continue;
        ++checked;
        for (const auto& [name, text] : templates) {
            for (const auto& key : Keys(text)) {
                const auto value = LookupLanguageText(bytes, name, key, 1252, Identity);
                EXPECT_TRUE(value && !value->empty()) << file << ": [" << name << "] has no " << key;
            }
        }
        size_t lone = 0;
        for (size_t i = 0; i < bytes.size(); ++i)
            lone += bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
        EXPECT_EQ(lone, 0u) << file << " has lines that do not end with CR LF";
    }
    EXPECT_GE(checked, 1) << "no language file holds the tutorial sections";
}

}  // namespace
}  // namespace vx
