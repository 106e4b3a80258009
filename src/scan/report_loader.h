#pragma once
// Reading a report into the three lists of the results browser, on the loader's thread.
//
// Hand-over: the loader never touches the lists the window shows. It fills a batch (a ResultList of
// its own, sharing the window's ResultTypes) and hands it to `section` every 100 entries of a
// section (partial) and at the section's end (final). The receiver moves the batch into the shown
// list with ResultList::AppendFrom before it returns (the Win32 loader sends its section message
// synchronously, so the window's thread does the move while the loader waits); the loader then
// goes on with an empty batch. No lock is needed on the lists.
//
// The receiver must move every batch it is handed, also one that comes after it stopped counting
// sections (a cancel's pending batch may arrive after the window has ended all three sections on
// Escape): the entries would be lost otherwise. ResultTypes is shared with the loader and locks
// itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "scan/found.h"
#include "scan/result_list.h"

namespace vx {

struct ResultLoadEvents {
    // Asked before each line; true stops the reading.
    std::function<bool()> cancelled;
    // Percent of the bytes passed, integer arithmetic: 0 first, then whenever it changes; none while
    // the report is shorter than 100 bytes. Never above 100.
    std::function<void(int percent)> progress;
    // Section 0, 1 or 2: `batch` holds the entries read since the last call, in report order.
    std::function<void(int section, ResultList& batch, bool final)> section;
    // Whether a listed file is still there (free-space and duplicates reports leave out files that
    // are gone); when empty, every entry is taken.
    std::function<bool(const std::string& path)> exists;
};

// How a load ended. A report cut short (its end is missing) is loaded as far as it goes, every
// section ends as in a complete load, and the load says so; bytes that are no report load as
// three empty lists, complete.
enum class ResultLoadEnd { Complete, Cancelled, CutShort };

// Reads `bytes` (a whole report of `kind`) by the reader's rules. Every section gets its final
// call, also when the report has fewer sections (a duplicates report has one) or is not a report
// at all, so that the three lists always end complete. A cancelled load hands over what it read
// with a partial call and makes no final calls.
ResultLoadEnd LoadResults(std::string_view bytes, ScanKind kind, const std::shared_ptr<ResultTypes>& types,
                          const ResultLoadEvents& events);

// How many entries a batch collects before it is handed over.
inline constexpr size_t kResultBatch = 100;

}  // namespace vx
