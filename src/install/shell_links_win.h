#pragma once
// Shell links on disk and the shell folders of every user profile of the machine.
#include <functional>
#include <string>
#include <vector>

#include "install/user_shortcuts.h"

namespace vx {

class WinShortcutFiles final : public ShortcutFiles {
public:
    bool Exists(const std::string& path) override;
    bool CreateFolders(const std::string& folder) override;
    bool Create(const std::string& path, const ShortcutSpec& link) override;
    void DeleteContents(const std::string& folder) override;
};

// Calls `forUser` with the shell folders of every profile of the machine whose registry can be
// read (loading a profile's registry file for the time of the call), or once with the current
// user's folders when no profile can be read.
void ForEveryUserProfile(const std::function<void(const UserShellFolders& folders)>& forUser);

// The current user's folders.
UserShellFolders CurrentUserShellFolders();

}  // namespace vx
