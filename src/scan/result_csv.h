#pragma once
// The shown list as CSV text, for other programs (spreadsheets) to read.
#include <string>
#include <vector>

#include "scan/result_list.h"

namespace vx {

// UTF-8 with a byte-order mark; one header line of `captions` (plain captions, without a unit),
// then one line per row in display order; every field quoted with quotes doubled, CR LF after every
// line. Sizes and changes in bytes, dates as ISO 8601 ("2024-03-05T14:07:09"), a missing date left
// empty. Texts that a spreadsheet would read as a formula (starting with "=", "+", "-", "@", a tab
// or CR) get an apostrophe in front. `captions` runs parallel to `columns`; missing captions are left empty.
std::string ResultsCsv(const ResultList& list, const std::vector<ResultColumn>& columns,
                       const std::vector<std::string>& captions);

// A ResultDate as ISO 8601 date and time; empty for 0 (no date).
std::string ResultDateIso(ResultDate date);

}  // namespace vx
