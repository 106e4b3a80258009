/*
 * Creates one user's shortcuts through ShortcutFiles and keeps `installed` in step. The program
 * group is emptied under both Programs folders and its lines are dropped. It is then refilled only
 * under the user's own Programs folder, and the program link is placed on the desktop and in Quick
 * Launch. AddLink alone adds lines, and only ones SamePath does not already find.
 */
#include "install/user_shortcuts.h"

#include <algorithm>

namespace vx {

namespace {

bool Listed(const std::vector<std::string>& installed, const std::string& path) {
    return std::any_of(installed.begin(), installed.end(),
                       [&path](const std::string& line) { return SamePath(line, path); });
}

// A failed Create returns before any line is added, so the list names only links that were saved.
void AddLink(const std::string& folder, const ShortcutSpec& link, ShortcutFiles& files,
             std::vector<std::string>& installed) {
    const std::string path = WithSlash(folder) + link.name + ".lnk";
    files.CreateFolders(folder);
    if (!files.Create(path, link)) return;
    if (!Listed(installed, path)) installed.push_back(path);
    const std::string listedFolder = WithSlash(folder);
    if (!Listed(installed, listedFolder)) installed.push_back(listedFolder);
}

}  // namespace

void CreateUserShortcuts(const UserShellFolders& shell, const std::string& installFolder,
                         const ShortcutTexts& texts, const ShortcutChoices& choices, ShortcutFiles& files,
                         std::vector<std::string>& installed) {
    // Both Programs folders lose the old group, but only the user's own one is refilled below.
    for (const std::string* root : {&shell.allUsersPrograms, &shell.programs}) {
        if (root->empty()) continue;
        const std::string group = WithSlash(*root) + kProgramGroup;
        if (!files.Exists(group)) continue;
        files.DeleteContents(group);
        // The group's files are gone, so their lines go too; AddLink lists the new links again.
        std::erase_if(installed, [&group](const std::string& line) { return IsInsideFolder(line, group); });
    }
    if (!shell.programs.empty()) {
        const std::string group = WithSlash(shell.programs) + kProgramGroup;
        for (const ShortcutSpec& link : ProgramGroupShortcuts(installFolder, texts))
            AddLink(group, link, files, installed);
    }
    const ShortcutSpec program = ProgramShortcut(installFolder, texts);
    const auto place = [&](const std::string& folder, bool wanted) {
        if (folder.empty()) return;
        // An unchecked box still renews a link the user has, but creates none.
        if (wanted || files.Exists(WithSlash(folder) + program.name + ".lnk"))
            AddLink(folder, program, files, installed);
    };
    place(shell.desktop, choices.desktop);
    place(shell.quickLaunch, choices.quickLaunch);
}

}  // namespace vx
