// "ToolsString" is a setting anyone can edit: every text must read as records, the Options
// dialog's rows must write a text that reads back as the same rows, and the menu must find a
// tool by its caption whatever the text holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "options/options_model.h"
#include "options/tools_menu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto records = vx::ParseToolsString(text);
    for (const auto& record : records) {
        if (record.passDisk != (record.flag != "FALSE")) std::abort();
        (void)record.IconSource();
        // A caption's "&" marks its access key and is not part of the name.
        const auto found = vx::ToolForCaption(text, "&" + record.name);
        if (record.name.find('&') == std::string::npos && (!found || found->name != record.name))
            std::abort();
        (void)vx::ToolArgument(record.path, {record.iconFile, " "}, record.flag);
    }

    // What the Options dialog writes from the rows it read, and what it reads from that again.
    const auto rows = vx::ToolRowsOf(text);
    if (rows.size() != records.size()) std::abort();
    const std::string stored = vx::ToolsStringOf(rows);
    const auto again = vx::ToolRowsOf(stored);
    if (again.size() != rows.size()) std::abort();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (again[i].name != rows[i].name || again[i].path != rows[i].path) std::abort();
    }
    if (vx::ToolsStringOf(again) != stored) std::abort();
    return 0;
}
