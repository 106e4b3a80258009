#pragma once
// What the scan engine needs of Windows besides the files, shared by TScan and vxscan.exe.
#include <cstdint>
#include <string>

#include <windows.h>

#include "platform/volumes.h"

namespace vx {

// The report header's date and time in the user's formats; the time is left out at exactly midnight.
std::string ReportDateTime();
std::string ReportDateTimeAt(const SYSTEMTIME& localTime);
// The Windows folder without trailing backslash, which free-space scans skip unless they include
// system files; empty when the system does not say.
std::string WindowsFolderPath();
// A FILETIME turned into local time; zero stays zero.
uint64_t LocalFileTime(uint64_t fileTime);
// A drive root ("C:") is named by its volume ("C-1A2B3C4D"), any other folder by its path.
std::string ImageNameOf(Volumes& volumes, const std::string& root);

}  // namespace vx
