/*
 * An installation target held wholly in memory for tests. Files live in a map keyed by path,
 * folders in a set, and the sets inUse, unmovable and failCreate, together with diskSpace,
 * canRenameInUse and scheduleFails, make single operations fail. Create puts an empty File in
 * place and returns an Output that writes into that entry through a reference to the target, so an
 * Output must not outlive its target. Restart-time requests are only recorded in scheduled and
 * cancelled for tests to inspect, and RandomBelow counts up from nextRandom, so every run gives
 * the same values.
 */
#pragma once
// An installation target in memory: files, folders, files in use and the restart-time operations
// that the unpacker asks for, with switches that make each step fail.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "install/unpacker.h"

namespace vx {

class MemoryInstallTarget : public InstallTarget {
public:
    struct File {
        std::vector<uint8_t> bytes;
        FileTimes times;
        std::optional<ProductVersion> version;
    };

    std::map<std::string, File> files;
    std::set<std::string> folders;
    std::set<std::string> inUse;       // cannot be created anew (but can be renamed)
    std::set<std::string> unmovable;   // cannot be renamed either
    std::set<std::string> failCreate;  // cannot be created at all
    std::optional<size_t> diskSpace;   // bytes that can still be written
    bool canRenameInUse = true;
    bool scheduleFails = false;
    // The product version a new file gets, by its path's last step.
    std::map<std::string, ProductVersion> versionOfNew;
    std::vector<std::pair<std::string, std::string>> scheduled;
    std::vector<std::string> cancelled;
    uint32_t nextRandom = 42;

    class Output : public InstallOutput {
    public:
        Output(MemoryInstallTarget& target, std::string path) : target_(target), path_(std::move(path)) {}
        bool Write(const uint8_t* data, size_t size) override {
            auto& bytes = target_.files[path_].bytes;
            // With diskSpace set, a write takes only what fits and reports false if anything was
            // cut: with 10 bytes left, a 16-byte write appends 10, leaves 0 and returns false.
            if (target_.diskSpace) {
                const size_t room = std::min(size, *target_.diskSpace);
                bytes.insert(bytes.end(), data, data + room);
                *target_.diskSpace -= room;
                return room == size;
            }
            bytes.insert(bytes.end(), data, data + size);
            return true;
        }
        // Only overwrites bytes already written, and uses no diskSpace: offset 4 with 8 bytes on a
        // 10-byte file fails because 12 > 10, and nothing is copied.
        bool WriteAt(uint64_t offset, const uint8_t* data, size_t size) override {
            auto& bytes = target_.files[path_].bytes;
            if (offset + size > bytes.size()) return false;
            std::copy(data, data + size, bytes.begin() + static_cast<std::ptrdiff_t>(offset));
            return true;
        }
        bool Close(const FileTimes& times) override {
            target_.files[path_].times = times;
            return true;
        }

    private:
        MemoryInstallTarget& target_;
        std::string path_;
    };

    bool CreateFolders(const std::string& folder) override {
        folders.insert(folder);
        return true;
    }
    std::unique_ptr<InstallOutput> Create(const std::string& path) override {
        // Paths in inUse or failCreate get nullptr; any other existing file is replaced by an
        // empty one.
        if (inUse.count(path) || failCreate.count(path)) return nullptr;
        File file;
        const size_t slash = path.find_last_of('\\');
        // The key is the text after the last backslash: "C:\App\vx.exe" looks up "vx.exe", and a
        // path without a backslash looks up the whole path.
        const auto version = versionOfNew.find(path.substr(slash == std::string::npos ? 0 : slash + 1));
        if (version != versionOfNew.end()) file.version = version->second;
        files[path] = file;
        return std::make_unique<Output>(*this, path);
    }
    bool Exists(const std::string& path) override { return files.count(path) > 0; }
    std::optional<uint64_t> SizeOf(const std::string& path) override {
        const auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second.bytes.size();
    }
    std::optional<ProductVersion> VersionOf(const std::string& path) override {
        const auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second.version;
    }
    // Reports false for a path with no file and for a path in inUse.
    bool Remove(const std::string& path) override { return files.erase(path) > 0 && !inUse.count(path); }
    bool Move(const std::string& from, const std::string& to) override {
        // An existing destination is overwritten, and an in-use mark follows the file to its new
        // name.
        if (!files.count(from) || unmovable.count(from) || inUse.count(to) || failCreate.count(to))
            return false;
        files[to] = files[from];
        files.erase(from);
        if (inUse.erase(from)) inUse.insert(to);
        return true;
    }
    bool ScheduleAtRestart(const std::string& from, const std::string& to) override {
        if (scheduleFails) return false;
        scheduled.emplace_back(from, to);
        return true;
    }
    void CancelAtRestart(const std::string& path) override { cancelled.push_back(path); }
    bool CanRenameInUse() override { return canRenameInUse; }
    // Gives 42, 43, 44 and so on, each taken modulo bound.
    uint32_t RandomBelow(uint32_t bound) override { return nextRandom++ % bound; }

    // Returns "<missing>" when the path has no file, so a comparison shows the absence plainly.
    std::string Text(const std::string& path) const {
        const auto it = files.find(path);
        return it == files.end() ? std::string("<missing>")
                                 : std::string(it->second.bytes.begin(), it->second.bytes.end());
    }
};

}  // namespace vx
