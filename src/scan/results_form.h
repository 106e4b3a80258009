#pragma once
// The results browser's window as a table: toolbar, category links, caption panel, the three
// lists, the status bar and the lists' pop-up menu.
#include <string>

#include "core/form_design.h"

namespace vx {

FormSpec ResultsFormSpec();

// The names of the three lists by category (0 largest, 1 oldest, 2 temporary).
const char* ResultsListName(int category);

// Texts of the window's own questions, kept as invisible labels so that they are translated with
// the window.
inline constexpr const char* kEmptyGroupQuestionLabel = "lblEmptyGroupQuestion";
inline constexpr const char* kExportFilterLabel = "lblExportFilter";
inline constexpr const char* kExportFailedLabel = "lblExportFailed";
inline constexpr const char* kSpaceGivenBackLabel = "lblSpaceGivenBack";
inline constexpr const char* kNotOnDiskLabel = "lblNotOnDisk";
inline constexpr const char* kKeptFilesLabel = "lblKeptFiles";
inline constexpr const char* kKeptChangedLabel = "lblKeptChanged";
inline constexpr const char* kKeptNoEqualCopyLabel = "lblKeptNoEqualCopy";
inline constexpr const char* kReportCutShortLabel = "lblReportCutShort";

}  // namespace vx
