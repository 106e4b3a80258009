#pragma once
// Before duplicates go to the Recycle Bin: a file may go only while a file of its group that stays
// still holds the same content. The report keeps each file's size, not its digest, so the files are
// read again and compared with one another: a chosen file goes when its size is still the one the
// scan found and a staying file of its group has that size and the same digest now. Whatever changed
// after the scan (the chosen file or the copies it leaves behind) keeps the chosen file.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scan/md5.h"
#include "scan/result_list.h"

namespace vx {

// What a file holds now.
struct FileContent {
    uint64_t size = 0;
    Md5Digest digest{};
};

// Why a chosen file stays.
enum class KeepReason {
    ChangedSinceScan,  // its size is not the scanned one any more, or it cannot be read
    NoEqualCopyStays,  // no file of its group that stays holds the same content now
};

struct KeptFile {
    std::string path;
    KeepReason reason = KeepReason::ChangedSinceScan;
};

struct RecycleDecision {
    std::vector<std::string> recycle;  // in the order of the selected rows
    std::vector<KeptFile> kept;        // in the same order
};

// The files to read again for the selection of a grouped list: the selected files of every group
// that keeps a file, and the files those groups keep, each once, in display order. Groups whose
// every file is selected need none: the user chose to let every copy go.
std::vector<std::string> FilesToRecheck(const ResultList& list);

// Which selected files may go, `contentOf` telling what a file holds now (none when it cannot be
// read); it is asked only about files FilesToRecheck names.
RecycleDecision DecideRecycling(
    const ResultList& list, const std::function<std::optional<FileContent>(const std::string&)>& contentOf);

}  // namespace vx
