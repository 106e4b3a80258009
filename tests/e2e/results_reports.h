#pragma once
// Report files as the scans write them, made by the tests for the results browser to read.
#include <cstdint>
#include <string>
#include <vector>

namespace vx::e2e {

struct ReportLine {
    ReportLine(std::wstring path_, uint64_t size_, uint64_t access_ = 0, uint64_t write_ = 0,
               std::string last_ = "")
        : path(std::move(path_)), size(size_), access(access_), write(write_), last(std::move(last_)) {}
    std::wstring path;
    uint64_t size = 0;
    uint64_t access = 0;  // FILETIME
    uint64_t write = 0;   // FILETIME
    std::string last;     // the tenth field: a changed file's size change, a duplicate's group
};

// "Vantorix report v1.0. ..." and the sections, each a title and its lines; a duplicates report's
// groups are separated by an empty line (`group` boundaries of the lines' last field).
std::string ReportText(const std::vector<std::pair<std::string, std::vector<ReportLine>>>& sections,
                       bool groups = false);

// A FILETIME of a calendar day at noon, UTC.
uint64_t FileTimeOf(int year, int month, int day);

// The folder the tests' files live in, made empty; with a trailing backslash.
std::wstring FreshFolder(const std::wstring& name);
// Writes a file of `size` bytes (its bytes are `fill`) and sets its last access time.
bool MakeFile(const std::wstring& path, size_t size, char fill = 'x', uint64_t access = 0);
bool WriteText(const std::wstring& path, const std::string& text);

}  // namespace vx::e2e
