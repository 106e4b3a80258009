#pragma once
// The shell's services for the results browser: file types and small icons by file name, the
// Recycle Bin, opening a file and showing it in Explorer.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <string_view>

#include "scan/result_list.h"
#include "scan/results_controller.h"

namespace vx {

// The type name and small-icon index of a file name, without touching the file. Any thread that
// has initialised COM may ask.
ResultType ShellFileType(std::string_view fileName);
// The system's small-icon list; shared, never to be destroyed.
HIMAGELIST SystemSmallIcons();

// The files as the shell's delete operation takes them: every path followed by a NUL, and one
// more NUL at the end.
std::wstring ShellPathList(const std::vector<std::string>& paths);

class WinResultsShell : public ResultsShell {
public:
    explicit WinResultsShell(HWND owner) : owner_(owner) {}
    void SetOwner(HWND owner) { owner_ = owner; }

    bool IsFile(const std::string& path) override;
    bool Exists(const std::string& path) override;
    // To the Recycle Bin without the shell's own question; but where a file would be destroyed
    // instead (a drive without a Recycle Bin), the shell warns first.
    void Recycle(const std::vector<std::string>& files) override;
    // On a worker thread; while it reads, only the window's painting goes on and `progress`
    // (when set) gets the percentage of the bytes read.
    std::vector<std::optional<FileContent>> ContentsOf(const std::vector<std::string>& files) override;
    void SetProgress(std::function<void(int percent)> progress) { progress_ = std::move(progress); }
    bool Open(const std::string& path, const std::string& folder) override;
    void ExploreSelected(const std::string& path) override;
    void ExploreFolder(const std::string& folder) override;
    bool WriteFile(const std::string& path, const std::string& bytes) override;

private:
    HWND owner_;
    std::function<void(int percent)> progress_;
};

// A path the file functions take at any length ("\\?\" in front of a long one).
std::wstring FilePathForSystem(const std::string& path);

}  // namespace vx
