/*
 * Windows side of shortcut handling. WinShortcutFiles writes .lnk files through the shell's
 * IShellLinkW object and empties folder trees. The free functions find users' Programs, Desktop
 * and Quick Launch folders. ForEveryUserProfile walks the profile list under HKEY_LOCAL_MACHINE
 * and loads each profile's NTUSER.DAT hive under HKEY_USERS when it is not loaded already. It
 * reads the hive's Shell Folders key through FoldersOfHive and then unloads any hive it loaded.
 * The Key class gives read-only registry access and closes its handle on destruction.
 */
#include "install/shell_links_win.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "core/text.h"
#include "core/utf.h"
#include "platform/win/com_win.h"
#include "platform/win/paths_win.h"
#include "platform/win/registry_win.h"

namespace vx {

namespace {

constexpr const char* kProfileList = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
constexpr const char* kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// Name under HKEY_USERS at which the default profile's hive is loaded.
constexpr const wchar_t* kDefaultUserHive = L"{02144A0E-F3A2-42D4-A7D6-1B29CA99B15F}";
constexpr const char* kQuickLaunch = "Microsoft\\Internet Explorer\\Quick Launch";

// A registry key closed when it goes.
class Key {
public:
    Key(HKEY root, const std::wstring& path) {
        // A failed open leaves key_ null, and every member then returns empty results.
        if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
    }
    ~Key() {
        if (key_) RegCloseKey(key_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    explicit operator bool() const { return key_ != nullptr; }
    std::string String(const wchar_t* name) const {
        wchar_t buffer[1024];
        // Asks for one character less than the buffer holds, so a terminator always fits after the
        // data even when the stored string lacks one. Longer values fail the query and give an
        // empty string.
        DWORD size = sizeof(buffer) - sizeof(wchar_t);
        DWORD type = 0;
        if (!key_ || RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
                         ERROR_SUCCESS)
            return {};
        if (type != REG_SZ && type != REG_EXPAND_SZ) return {};
        buffer[size / sizeof(wchar_t)] = 0;
        if (type == REG_SZ) return Narrow(buffer);
        wchar_t expanded[1024];
        // ExpandEnvironmentStrings returns the size it needs, terminator included. Zero or more
        // than 1024 means failure or truncation, and the unexpanded text is returned instead.
        const DWORD length = ExpandEnvironmentStringsW(buffer, expanded, 1024);
        return length > 0 && length <= 1024 ? Narrow(expanded) : Narrow(buffer);
    }
    std::vector<std::wstring> SubKeys() const {
        std::vector<std::wstring> names;
        wchar_t name[256];
        for (DWORD i = 0;; ++i) {
            // The length is reset on every pass because RegEnumKeyEx overwrites it with the name's
            // length. The loop ends at the first error, normally when no keys remain.
            DWORD length = 256;
            if (!key_ ||
                RegEnumKeyExW(key_, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            names.emplace_back(name, length);
        }
        return names;
    }

private:
    HKEY key_ = nullptr;
};

void EnablePrivilege(const wchar_t* privilege) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return;
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // Failures are silent; a later RegLoadKey simply fails when the privilege is not held.
    if (LookupPrivilegeValueW(nullptr, privilege, &privileges.Privileges[0].Luid))
        AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
}

std::string AllUsersPrograms() {
    wchar_t path[MAX_PATH];
    if (SHGetFolderPathW(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
        return {};
    return Narrow(path);
}

UserShellFolders FoldersOfHive(HKEY root, const std::wstring& userKey) {
    // An empty userKey reads Shell Folders directly under root; otherwise the key is read inside
    // the named hive.
    Key shell(root, userKey.empty() ? Widen(kShellFolders) : userKey + L"\\" + Widen(kShellFolders));
    UserShellFolders folders;
    folders.programs = shell.String(L"Programs");
    folders.desktop = shell.String(L"Desktop");
    const std::string appData = shell.String(L"AppData");
    // Quick Launch is derived from AppData: "C:\Users\a\AppData\Roaming" gives
    // "...\Roaming\Microsoft\Internet Explorer\Quick Launch".
    if (!appData.empty()) folders.quickLaunch = WithSlash(appData) + kQuickLaunch;
    folders.allUsersPrograms = AllUsersPrograms();
    return folders;
}

std::string KnownFolder(int csidl) {
    wchar_t path[MAX_PATH];
    // CSIDL_FLAG_CREATE makes the shell create the folder if it is missing; any failure yields an
    // empty string.
    if (SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
        return {};
    return Narrow(path);
}

}  // namespace

bool WinShortcutFiles::Exists(const std::string& path) {
    return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WinShortcutFiles::CreateFolders(const std::string& folder) {
    return CreateFolderPath(Widen(folder));
}

bool WinShortcutFiles::Create(const std::string& path, const ShortcutSpec& shortcut) {
    ComScope com;
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(link.Out()))))
        return false;
    std::string target = shortcut.target;
    // "%20" in a target stands for a blank.
    for (size_t at = target.find("%20"); at != std::string::npos; at = target.find("%20", at + 1))
        target.replace(at, 3, " ");
    link->SetPath(Widen(target).c_str());
    if (!shortcut.parameters.empty()) link->SetArguments(Widen(shortcut.parameters).c_str());
    link->SetWorkingDirectory(Widen(shortcut.workingFolder).c_str());
    link->SetDescription(Widen(shortcut.description).c_str());
    // The icon comes from the target file itself, at the given index.
    link->SetIconLocation(Widen(target).c_str(), shortcut.iconIndex);
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out())))) return false;
    return SUCCEEDED(file->Save(Widen(path).c_str(), TRUE));
}

// Recurses into subfolders, emptying each one before removing it. Errors are ignored, so as much
// as the system allows is deleted. The folder itself is kept.
void WinShortcutFiles::DeleteContents(const std::string& folder) {
    const std::wstring base = Widen(WithSlash(folder));
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((base + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = base + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            DeleteContents(Narrow(path));
            RemoveDirectoryW(path.c_str());
        } else {
            // Read-only files are reset to normal attributes first, since DeleteFile refuses them.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(path.c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

UserShellFolders CurrentUserShellFolders() {
    UserShellFolders folders;
    // Unlike FoldersOfHive, this asks the shell rather than the registry, and creates missing
    // folders.
    folders.programs = KnownFolder(CSIDL_PROGRAMS);
    folders.desktop = KnownFolder(CSIDL_DESKTOPDIRECTORY);
    const std::string appData = KnownFolder(CSIDL_APPDATA);
    if (!appData.empty()) folders.quickLaunch = WithSlash(appData) + kQuickLaunch;
    folders.allUsersPrograms = AllUsersPrograms();
    return folders;
}

void ForEveryUserProfile(const std::function<void(const UserShellFolders& folders)>& forUser) {
    Key list(HKEY_LOCAL_MACHINE, Widen(kProfileList));
    struct Profile {
        std::wstring hiveName;  // the key under HKEY_USERS
        std::wstring file;      // its registry file
    };
    std::vector<Profile> profiles;
    for (const std::wstring& sid : list.SubKeys()) {
        // Names shorter than nine characters are skipped: eight characters are skipped, nine are
        // kept.
        if (sid.size() < 9) continue;  // the system's own accounts
        Key profile(HKEY_LOCAL_MACHINE, Widen(kProfileList) + L"\\" + sid);
        const std::string folder = profile.String(L"ProfileImagePath");
        // A profile without ProfileImagePath keeps an empty file name. It is still visited when
        // its hive is already loaded, but it cannot be loaded from a file.
        profiles.push_back({sid, folder.empty() ? std::wstring() : Widen(WithSlash(folder) + "NTUSER.DAT")});
    }
    if (profiles.empty()) {
        forUser(CurrentUserShellFolders());
        return;
    }
    // Loading and unloading hives with RegLoadKey and RegUnLoadKey requires these two privileges.
    EnablePrivilege(SE_RESTORE_NAME);
    EnablePrivilege(SE_BACKUP_NAME);
    const std::string profilesFolder = list.String(L"ProfilesDirectory");
    const std::string defaultName = list.String(L"DefaultUserProfile");
    // The Default value wins. Otherwise ProfilesDirectory and DefaultUserProfile are joined, so
    // "C:\Users" and "Default" give "C:\Users\Default". That hive is then visited like any user's.
    std::string defaultFolder = list.String(L"Default");
    if (defaultFolder.empty() && !profilesFolder.empty() && !defaultName.empty())
        defaultFolder = WithSlash(profilesFolder) + defaultName;
    if (!defaultFolder.empty())
        profiles.push_back({kDefaultUserHive, Widen(WithSlash(defaultFolder) + "NTUSER.DAT")});

    // The current user's Programs folder, compared with each hive's folder to tell whether the
    // current user was among the profiles visited.
    const std::string currentSidFolders = KnownFolder(CSIDL_PROGRAMS);
    bool currentUserDone = false;
    for (const Profile& profile : profiles) {
        bool loadedHere = false;
        // A temporary Key tests whether the hive is already loaded. Only when it is not is the
        // file loaded, and only a hive loaded here is unloaded afterwards.
        if (!Key(HKEY_USERS, profile.hiveName)) {
            if (profile.file.empty() || GetFileAttributesW(profile.file.c_str()) == INVALID_FILE_ATTRIBUTES)
                continue;
            if (RegLoadKeyW(HKEY_USERS, profile.hiveName.c_str(), profile.file.c_str()) != ERROR_SUCCESS)
                continue;
            loadedHere = true;
        }
        {
            UserShellFolders folders = FoldersOfHive(HKEY_USERS, profile.hiveName);
            // A hive without a Programs entry is not passed to forUser.
            if (!folders.programs.empty()) {
                if (SamePath(folders.programs, currentSidFolders)) currentUserDone = true;
                forUser(folders);
            }
        }
        // By this point every Key into the hive has closed; RegUnLoadKey fails while handles into
        // the hive remain open.
        if (loadedHere) RegUnLoadKeyW(HKEY_USERS, profile.hiveName.c_str());
    }
    // The user running the installer always gets the links, whatever the profile list says.
    if (!currentUserDone) forUser(CurrentUserShellFolders());
}

}  // namespace vx
