/*
 * Unpacks an archive appended to a program image. The image fills the bytes before start-4, a
 * 4-byte marker sits at start-4, entries follow from start, and an 8-byte trailer naming start and
 * a second marker closes the range. SurveyArchive first reads and checks every header, name and
 * the patch table without writing anything. Only then does Unpacker write the extra files, the
 * entries matching the filter, and a copy of the image with its patches applied. A file whose
 * destination cannot be created goes to the temporary folder and is moved into place at the next
 * restart; every failure sets result.problem and stops the run.
 */
#include "install/unpacker.h"

#include <algorithm>

#include "install/archive_format.h"
#include "install/lzhuf.h"

namespace vx {

namespace {

constexpr size_t kCopyPiece = 8196;

// Used when the caller gives no progress object, so every call below has one to go to.
class NoProgress final : public UnpackProgress {
public:
    void ShowText(UnpackText) override {}
    void ShowFolder(const std::string&) override {}
    void ShowFile(const std::string&) override {}
    void SetBar(uint64_t, uint64_t) override {}
};

// An entry header with its name after decoding and separator change, and the offset of its packed
// data, which directly follows the header.
struct SurveyedEntry {
    EntryHeader header;
    std::string name;  // decoded, with "\" between folders
    uint64_t dataOffset = 0;
};

struct Survey {
    std::vector<SurveyedEntry> entries;
    std::optional<std::vector<Patch>> patches;
};

struct Failure {
    std::string problem;
};

std::string WithBackslash(std::string folder) {
    // Adds a backslash unless the folder already ends in a backslash or slash; an empty folder
    // becomes a lone backslash.
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
    return folder;
}

std::string FolderOf(const std::string& path) {
    // "a\b\c.txt" gives "a\b"; a name without a backslash gives an empty folder.
    const size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool ReadExactly(const FileRangeReader& read, uint64_t offset, size_t length, std::vector<uint8_t>& bytes) {
    auto got = read(offset, length);
    // A short read fails as well, and the output vector is replaced only on success.
    if (!got || got->size() != length) return false;
    bytes = std::move(*got);
    return true;
}

// Walks the whole layout without writing anything; every fault found here refuses the archive.
std::optional<Survey> SurveyArchive(const UnpackRequest& request, const FileRangeReader& read,
                                    Failure& failure) {
    const uint64_t start = request.archive.start;
    const uint64_t end = request.archive.end;
    std::vector<uint8_t> bytes;
    // The range must hold at least the 8-byte trailer. Reading the marker 4 bytes before start
    // needs start to be at least 4, which UnpackArchive checks first.
    if (end < start + 8 || !ReadExactly(read, start - 4, 4, bytes) ||
        ReadLittleEndian32(bytes.data()) != kNoArchiveMarker) {
        failure.problem = "The archive has no start marker";
        return std::nullopt;
    }
    // The trailer holds start as 32 bits, followed by the second marker; both must match.
    if (!ReadExactly(read, end - 8, 8, bytes) || ReadLittleEndian32(bytes.data()) != start ||
        ReadLittleEndian32(bytes.data() + 4) != kArchivePresentMarker) {
        failure.problem = "The archive's end does not name its start";
        return std::nullopt;
    }
    // Entries lie between start and the trailer; the program image is everything before the start
    // marker.
    const uint64_t entriesEnd = end - 8;
    const uint64_t imageSize = start - 4;
    Survey survey;
    uint64_t position = start;
    while (position < entriesEnd) {
        std::optional<EntryHeader> header;
        // Each header must fit whole before the trailer and must parse; a header cut short by the
        // trailer counts as damage.
        if (entriesEnd - position < kEntryHeaderSize ||
            !ReadExactly(read, position, kEntryHeaderSize, bytes) || !(header = ParseEntryHeader(bytes))) {
            failure.problem = "The archive is truncated or damaged at offset " + std::to_string(position);
            return std::nullopt;
        }
        const uint64_t dataOffset = position + kEntryHeaderSize;
        // Negative sizes and packed data running past the trailer are refused. The check compares
        // against the remaining length, which the header check keeps non-negative, so the sum
        // never wraps.
        if (header->packedSize < 0 || header->unpackedSize < 0 ||
            static_cast<uint64_t>(header->packedSize) > entriesEnd - dataOffset) {
            failure.problem = "The archive is truncated or damaged at offset " + std::to_string(position);
            return std::nullopt;
        }
        if (header->name == kPatchTableName) {
            std::vector<uint8_t> packed;
            std::optional<std::vector<Patch>> patches;
            // The table is decoded only when its stated size is within kPatchTableLimit.
            // stopPastEnd makes damaged data stop, and the output must have exactly the stated
            // length.
            if (static_cast<size_t>(header->unpackedSize) <= kPatchTableLimit &&
                ReadExactly(read, dataOffset, static_cast<size_t>(header->packedSize), packed)) {
                LzhufDecodeOptions options;
                options.stopPastEnd = true;
                const auto text =
                    LzhufDecodeToMemory(packed, static_cast<uint64_t>(header->unpackedSize), options);
                if (text.size() == static_cast<size_t>(header->unpackedSize)) {
                    patches = ParsePatchTable(
                        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
                }
            }
            if (!patches) {
                failure.problem = "The program's patch table is damaged";
                return std::nullopt;
            }
            for (const Patch& patch : *patches) {
                // Each patch writes 4 bytes, so it must end within the image: with an image of
                // 1000 bytes, offsets up to 996 pass and 997 fails.
                if (imageSize < 4 || patch.offset > imageSize - 4) {
                    failure.problem =
                        "A patch lies outside the program image: offset " + std::to_string(patch.offset);
                    return std::nullopt;
                }
            }
            // A later patch table replaces an earlier one.
            survey.patches = std::move(patches);
        } else {
            // Names go through decodeName when one is given, must pass IsSafeEntryName, and then
            // use backslashes, so "doc/a.txt" becomes "doc\a.txt".
            std::string name = request.decodeName ? request.decodeName(header->name) : header->name;
            if (!IsSafeEntryName(name)) {
                failure.problem =
                    "Refused the entry \"" + name + "\": its name leaves the installation folder";
                return std::nullopt;
            }
            std::replace(name.begin(), name.end(), '/', '\\');
            survey.entries.push_back({*header, std::move(name), dataOffset});
        }
        // The next header starts right after this entry's packed data.
        position = dataOffset + static_cast<uint64_t>(header->packedSize);
    }
    // The packer writes the patch table last: an archive without one lost its end at an entry's
    // boundary (a copy that dropped whole blocks), which no other check would notice.
    if (!survey.patches) {
        failure.problem = "The archive is truncated: the program's patch table is missing";
        return std::nullopt;
    }
    return survey;
}

bool IsProgramFile(const std::string& extension) {
    // Compares exactly with upper-case "DLL" and "EXE".
    return extension == "DLL" || extension == "EXE";
}

class Unpacker {
public:
    Unpacker(const UnpackRequest& request, const FileRangeReader& read, InstallTarget& target,
             UnpackProgress& progress, UnpackResult& result)
        : request_(request),
          read_(read),
          target_(target),
          progress_(progress),
          result_(result),
          folder_(WithBackslash(request.folder)),
          temp_(WithBackslash(request.tempFolder)) {}

    bool Run(const Survey& survey) {
        progress_.ShowFolder(folder_);
        // The folder is listed first among the installed paths.
        result_.installed.push_back(folder_);
        target_.CreateFolders(folder_);  // a failure shows when the files are created
        // Extra files are written before any entry, and the first failure ends the run.
        for (const ExtraFile& extra : request_.extraFiles) {
            if (!WriteExtra(extra)) return false;
        }
        // The filter goes through EntryExtension with a leading dot so it takes the same form as
        // the entries' extensions; an empty result means every entry is written.
        std::string filter = EntryExtension("." + request_.filter);
        for (const SurveyedEntry& entry : survey.entries) {
            if (!filter.empty() && EntryExtension(entry.name) != filter) continue;
            if (!WriteEntry(entry)) return false;
        }
        // The program copy is made in an unfiltered run, or when the filter names the program's
        // own extension.
        if (filter.empty() || filter == EntryExtension(request_.programName)) {
            // The survey refuses archives without a patch table, so the empty fallback is not
            // reached through UnpackArchive.
            if (!CopyProgram(survey.patches ? *survey.patches : std::vector<Patch>{})) return false;
        }
        return true;
    }

private:
    bool Fail(std::string problem) {
        // Returns false so that callers can end with return Fail(...); the run stops at the first
        // failure, so its message is the one kept.
        result_.problem = std::move(problem);
        return false;
    }

    struct Opened {
        std::unique_ptr<InstallOutput> output;
        std::string path;  // where it is written: the destination or the temporary folder
        bool inTemp = false;
    };

    // Creates the file in place, or under the temporary folder when the destination is in use.
    std::optional<Opened> Open(const std::string& relative) {
        // Folders are created before each attempt; a failure to create them shows up as a failed
        // Create.
        const std::string path = folder_ + relative;
        target_.CreateFolders(FolderOf(path));
        if (auto output = target_.Create(path)) return Opened{std::move(output), path, false};
        // The temporary copy keeps the entry's relative path under the temporary folder.
        const std::string tempPath = temp_ + relative;
        target_.CreateFolders(FolderOf(tempPath));
        if (auto output = target_.Create(tempPath)) return Opened{std::move(output), tempPath, true};
        return std::nullopt;
    }

    bool WriteExtra(const ExtraFile& extra) {
        const std::string path = folder_ + extra.name;
        // Extra files have no temporary fallback: if the destination cannot be created, the run
        // fails.
        auto output = target_.Create(path);
        if (!output ||
            !output->Write(reinterpret_cast<const uint8_t*>(extra.bytes.data()), extra.bytes.size()) ||
            !output->Close(request_.times)) {
            return Fail("Cannot write " + path);
        }
        result_.installed.push_back(path);
        result_.written.push_back(path);
        return true;
    }

    bool WriteEntry(const SurveyedEntry& entry) {
        const std::string path = folder_ + entry.name;
        progress_.ShowFile(path);
        // The path counts as installed before anything can fail.
        result_.installed.push_back(path);
        const auto size = static_cast<uint64_t>(entry.header.unpackedSize);
        std::vector<uint8_t> packed;
        if (!ReadExactly(read_, entry.dataOffset, static_cast<size_t>(entry.header.packedSize), packed)) {
            return Fail("Cannot read the archive's entry " + entry.name);
        }

        const std::string extension = EntryExtension(entry.name);
        std::optional<ProductVersion> usedVersion;
        std::optional<uint64_t> usedSize;
        // For a program file already present, its version and size are noted before it is opened,
        // so PlaceFromTemp can tell whether the file in use is the same one.
        if (IsProgramFile(extension) && target_.Exists(path)) {
            usedVersion = target_.VersionOf(path);
            usedSize = target_.SizeOf(path);
        }
        auto opened = Open(entry.name);
        if (!opened) return Fail("Cannot create " + path);
        result_.written.push_back(path);

        LzhufDecodeOptions options;
        options.stopPastEnd = true;
        // The bar follows the packed bytes consumed, not the bytes written.
        options.progress = [&](size_t consumed) { progress_.SetBar(consumed, packed.size()); };
        progress_.SetBar(0, packed.size());
        InstallOutput& output = *opened->output;
        const auto decoded = LzhufDecode(
            packed, size, [&output](const uint8_t* data, size_t count) { return output.Write(data, count); },
            options);
        // PastEnd means the decoder ran beyond the packed data.
        if (decoded.status == LzhufStatus::PastEnd) {
            // Damaged data: what came out is not the file, so it is not left behind.
            opened->output->Close(request_.times);
            target_.Remove(opened->path);
            return Fail("The archive's entry " + entry.name + " is damaged");
        }
        const bool closed = opened->output->Close(request_.times);
        // A decode or close error is forgiven when the file on disk already has the stated
        // unpacked size.
        if (decoded.status != LzhufStatus::Done || !closed) {
            // An error on a file that is already complete does not end the installation.
            if (target_.SizeOf(path) == size) return true;
            return Fail("Cannot write " + opened->path);
        }
        target_.CancelAtRestart(path);
        // A file written in place is finished; one written to the temporary folder still has to
        // reach its destination.
        if (!opened->inTemp) return true;
        return PlaceFromTemp(opened->path, path, extension, usedVersion, usedSize);
    }

    // The new file went to the temporary folder because the destination is in use.
    bool PlaceFromTemp(const std::string& tempPath, const std::string& path, const std::string& extension,
                       const std::optional<ProductVersion>& usedVersion,
                       const std::optional<uint64_t>& usedSize) {
        // A program file in use with the same version and size as the new one counts as the same
        // file, and the temporary copy is dropped without a restart.
        if (IsProgramFile(extension) && usedVersion && usedSize &&
            target_.VersionOf(tempPath) == usedVersion && target_.SizeOf(tempPath) == usedSize) {
            target_.Remove(tempPath);  // the file in use is this very one
            return true;
        }
        result_.needReboot = true;
        // This needs CanRenameInUse. Otherwise, or when no free name is found or the rename fails,
        // the new file waits for the restart below.
        if (extension == "DLL" && target_.CanRenameInUse()) {
            // A library in use can be renamed: the new one goes in now, the old one at the restart.
            if (const auto aside = FreeNameBeside(path); aside && target_.Move(path, *aside)) {
                // An empty target schedules the renamed old library for deletion at the restart;
                // if that cannot be scheduled, the run fails.
                if (!target_.ScheduleAtRestart(*aside, ""))
                    return Fail("Cannot schedule the removal of " + *aside);
                if (target_.Move(tempPath, path)) return true;
                // If moving the new file in fails, it is scheduled to replace the destination at
                // the restart.
                if (target_.ScheduleAtRestart(tempPath, path)) return true;
                return Fail("Cannot put " + path + " in place");
            }
        }
        if (target_.ScheduleAtRestart(tempPath, path)) return true;
        return Fail("Cannot schedule " + path + " for the next restart");
    }

    std::optional<std::string> FreeNameBeside(const std::string& path) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            // Tries up to 100 names such as "x.dll.4821", each with a number below 10000; gives
            // nullopt when all of them exist.
            std::string candidate = path + "." + std::to_string(target_.RandomBelow(10000));
            if (!target_.Exists(candidate)) return candidate;
        }
        return std::nullopt;
    }

    bool CopyProgram(const std::vector<Patch>& patches) {
        const std::string path = folder_ + request_.programName;
        // The image is every byte before the 4-byte start marker.
        const uint64_t imageSize = request_.archive.start - 4;
        progress_.ShowFile(path);
        progress_.SetBar(0, imageSize);
        result_.installed.push_back(path);
        auto opened = Open(request_.programName);
        if (!opened) return Fail("Cannot create " + path);
        result_.written.push_back(path);
        std::vector<uint8_t> piece;
        for (uint64_t done = 0; done < imageSize;) {
            // Reads at most kCopyPiece bytes at a time; the last piece is whatever remains.
            const auto length = static_cast<size_t>(std::min<uint64_t>(kCopyPiece, imageSize - done));
            // A copy cut short would be a broken program: a short read fails like a failed write.
            if (!ReadExactly(read_, done, length, piece)) {
                opened->output->Close(request_.times);
                return Fail("Cannot read the program image");
            }
            if (!opened->output->Write(piece.data(), piece.size())) {
                opened->output->Close(request_.times);
                return Fail("Cannot write " + opened->path);
            }
            done += length;
            progress_.SetBar(done, imageSize);
        }
        // Patches are applied after the whole image is written, each as a 32-bit little-endian
        // value at an offset the survey checked to fit.
        for (const Patch& patch : patches) {
            std::vector<uint8_t> value;
            AppendLittleEndian32(value, static_cast<uint32_t>(patch.value));
            if (!opened->output->WriteAt(patch.offset, value.data(), value.size())) {
                opened->output->Close(request_.times);
                return Fail("Cannot patch " + opened->path);
            }
        }
        // A failed close after a complete write still fails the run.
        if (!opened->output->Close(request_.times)) return Fail("Cannot write " + opened->path);
        target_.CancelAtRestart(path);
        if (!opened->inTemp) return true;
        // The copy is in the temporary folder, so it replaces the destination at the next restart.
        result_.needReboot = true;
        if (target_.ScheduleAtRestart(opened->path, path)) return true;
        return Fail("Cannot schedule " + path + " for the next restart");
    }

    const UnpackRequest& request_;
    const FileRangeReader& read_;
    InstallTarget& target_;
    UnpackProgress& progress_;
    UnpackResult& result_;
    const std::string folder_;
    const std::string temp_;
};

}  // namespace

UnpackResult UnpackArchive(const UnpackRequest& request, const FileRangeReader& read, InstallTarget& target,
                           UnpackProgress* progress) {
    NoProgress silent;
    UnpackProgress& show = progress ? *progress : silent;
    UnpackResult result;
    show.ShowText(UnpackText::Preparing);
    // A start below 4 leaves no room for the start marker, so there is no archive.
    if (request.archive.start < 4) {
        show.ShowText(UnpackText::NothingToUnpack);
        result.problem = "Nothing to unpack";
        return result;
    }
    Failure failure;
    // Nothing is written unless the whole survey passes.
    const auto survey = SurveyArchive(request, read, failure);
    if (!survey) {
        result.problem = failure.problem;
        return result;
    }
    Unpacker unpacker(request, read, target, show, result);
    if (!unpacker.Run(*survey)) return result;
    show.ShowText(UnpackText::Done);
    // ok is set only after every step has succeeded; any earlier return leaves it false with
    // problem set.
    show.SetBar(100, 100);
    result.ok = true;
    return result;
}

}  // namespace vx
