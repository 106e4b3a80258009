#pragma once
// Unpacks the install archive appended to the program file: every entry (or only those of one
// extension) into the installation folder, then the program image itself, patched by the
// archive's patch table. Files are written through an interface, so that the walk is the same
// for the installer and for the tests.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "install/archive_locator.h"
#include "platform/file_system.h"

namespace vx {

// The four 16-bit parts of a program file's product version.
using ProductVersion = std::array<uint16_t, 4>;

// One file being written.
class InstallOutput {
public:
    virtual ~InstallOutput() = default;
    // Appends at the end of what was written; false when not all bytes were written.
    virtual bool Write(const uint8_t* data, size_t size) = 0;
    // Overwrites bytes already written.
    virtual bool WriteAt(uint64_t offset, const uint8_t* data, size_t size) = 0;
    // Closes the file and gives it the three times; false when that fails.
    virtual bool Close(const FileTimes& times) = 0;
};

// The file system as the installer sees it. Paths are UTF-8 with "\" between folders.
class InstallTarget {
public:
    virtual ~InstallTarget() = default;
    // Creates every missing folder of the path; false when one cannot be created.
    virtual bool CreateFolders(const std::string& folder) = 0;
    // Creates the file anew, replacing an existing one; null when it cannot (a file in use).
    virtual std::unique_ptr<InstallOutput> Create(const std::string& path) = 0;
    virtual bool Exists(const std::string& path) = 0;
    virtual std::optional<uint64_t> SizeOf(const std::string& path) = 0;
    virtual std::optional<ProductVersion> VersionOf(const std::string& path) = 0;
    virtual bool Remove(const std::string& path) = 0;
    // Moves a file, copying it when it must go to another volume.
    virtual bool Move(const std::string& from, const std::string& to) = 0;
    // At the next restart: `from` replaces `to`, or is deleted when `to` is empty.
    virtual bool ScheduleAtRestart(const std::string& from, const std::string& to) = 0;
    // Drops every restart-time operation that names the path.
    virtual void CancelAtRestart(const std::string& path) = 0;
    // Whether a file in use may be renamed (the NT family of the system).
    virtual bool CanRenameInUse() = 0;
    virtual uint32_t RandomBelow(uint32_t bound) = 0;
};

enum class UnpackText { Preparing, Done, NothingToUnpack };

// What the wizard shows meanwhile.
class UnpackProgress {
public:
    virtual ~UnpackProgress() = default;
    virtual void ShowText(UnpackText text) = 0;
    virtual void ShowFolder(const std::string& folder) = 0;
    virtual void ShowFile(const std::string& path) = 0;
    virtual void SetBar(uint64_t position, uint64_t maximum) = 0;
};

struct ExtraFile {
    std::string name;  // in the installation folder
    std::string bytes;
};

struct UnpackRequest {
    ArchiveLocation archive;  // start: offset of the first entry; end: offset behind the end marker
    std::string folder;       // the installation folder
    std::string tempFolder;   // the second place of a file that is in use
    std::string filter;       // an extension without dot ("INT"), or empty for everything
    FileTimes times;          // the running program file's times, given to every file written
    // Written into the folder before the archive's files (the wizard's internet shortcuts).
    std::vector<ExtraFile> extraFiles;
    // Entry names are bytes of the ANSI code page; null keeps them as they are.
    std::function<std::string(std::string_view)> decodeName;
    std::string programName = "VX.exe";
};

struct UnpackResult {
    bool ok = false;
    std::string problem;      // what went wrong, for the installation's error record
    bool needReboot = false;  // a file waits for the next restart
    // The folder and every path shown, for the list of installed files.
    std::vector<std::string> installed;
    // The full path of every file written.
    std::vector<std::string> written;
};

// `read` reads the running program file. Before anything is written, the whole layout is
// checked: a truncated or damaged archive, an entry whose name leaves the folder and a patch
// outside the program image are refused and nothing is written.
UnpackResult UnpackArchive(const UnpackRequest& request, const FileRangeReader& read, InstallTarget& target,
                           UnpackProgress* progress);

}  // namespace vx
