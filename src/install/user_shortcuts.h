#pragma once
// The shortcuts of one user: the program group in the Programs menu (an older group is emptied
// first), the desktop and the Quick Launch folder.
#include <string>
#include <vector>

#include "install/install_plan.h"

namespace vx {

// The shell folders of one user; an empty one is skipped.
struct UserShellFolders {
    std::string programs;
    std::string allUsersPrograms;
    std::string desktop;
    std::string quickLaunch;
};

// Shell links and folders as the installer needs them.
class ShortcutFiles {
public:
    virtual ~ShortcutFiles() = default;
    virtual bool Exists(const std::string& path) = 0;
    virtual bool CreateFolders(const std::string& folder) = 0;
    // Writes the link file `path`; false when it could not be saved.
    virtual bool Create(const std::string& path, const ShortcutSpec& link) = 0;
    // Deletes everything inside the folder, the folder itself staying.
    virtual void DeleteContents(const std::string& folder) = 0;
};

struct ShortcutChoices {
    bool desktop = true;       // cbDesktop
    bool quickLaunch = false;  // cbQuickLaunch
};

// Creates the user's shortcuts and adds each link, then its folder when that is not listed yet,
// to `installed`; entries inside an emptied older program group are dropped from it first.
void CreateUserShortcuts(const UserShellFolders& shell, const std::string& installFolder,
                         const ShortcutTexts& texts, const ShortcutChoices& choices, ShortcutFiles& files,
                         std::vector<std::string>& installed);

}  // namespace vx
