/*
 * Holds the Options dialog's rules as functions of plain values. DriveRowsOf turns drive records
 * and settings into rows; HitDriveRow decides what a click means and ApplyDriveClick carries it
 * out. ToolRowsOf and ToolsStringOf convert between the stored tools text and list rows. Each one
 * reverses the order, so a round trip keeps it. ApplyDialogValues copies the dialog's values into
 * Options in a fixed order, using NumberOrPosition and TrayEntriesOf, and reports through
 * ApplyEffects what the caller must act on.
 */
#include "options/options_model.h"

#include <algorithm>
#include <set>

#include "core/text.h"
#include "disks/drive_list.h"
#include "options/tools_menu.h"
#include "options/tray_disks.h"

namespace vx {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Entries that ParseTrayDisk cannot read never match, and only the parsed name is compared, not
// the mode.
bool InTray(const std::vector<std::string>& entries, const std::string& name) {
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
        const auto disk = ParseTrayDisk(entry);
        return disk && disk->name == name;
    });
}

}  // namespace

std::vector<DriveRow> DriveRowsOf(const std::vector<DriveRecord>& drives, const std::vector<std::string>& displayNames,
                                  const Options& options) {
    std::vector<DriveRow> rows;
    for (size_t i = 0; i < drives.size(); ++i) {
        DriveRow row;
        row.kind = drives[i].kind;
        row.name = drives[i].Name;
        // Display names are matched to drives by index. A user folder, or a drive past the end of
        // displayNames, shows its name instead.
        row.displayName = IsUserFolder(row.kind) || i >= displayNames.size() ? row.name : displayNames[i];
        row.monitored = Contains(options.EnabledDisks, row.name);
        // Greyed and checked while not monitored; checking the disk then gives it an icon.
        row.tray = TakesTrayIcon(row) && (!row.monitored || InTray(options.TrayDisks, row.name));
        rows.push_back(std::move(row));
    }
    return rows;
}

bool TakesTrayIcon(const DriveRow& row) {
    return !IsUserFolder(row.kind);
}

// The tests run left to right and assume checkWidth, firstColumnRight and secondColumnRight are
// ascending. With 16, 206 and 276: x 10 gives Monitor, x 100 gives Monitor only on an already
// selected row, x 250 gives Tray, and x 300 or any negative x gives None.
DriveClick HitDriveRow(int x, int checkWidth, int firstColumnRight, int secondColumnRight, bool rowWasSelected) {
    if (x < 0) return DriveClick::None;
    if (x < checkWidth) return DriveClick::Monitor;
    if (x < firstColumnRight) return rowWasSelected ? DriveClick::Monitor : DriveClick::None;
    if (x < secondColumnRight) return DriveClick::Tray;
    return DriveClick::None;
}

// Monitor leaves tray untouched, so a cell that was checked while greyed keeps its check once the
// disk is monitored.
bool ApplyDriveClick(DriveRow& row, DriveClick click) {
    switch (click) {
        case DriveClick::Monitor:
            row.monitored = !row.monitored;
            return true;
        case DriveClick::Tray:
            if (!row.monitored || !TakesTrayIcon(row)) return false;
            row.tray = !row.tray;
            return true;
        default:
            return false;
    }
}

std::string FoldersListText(const std::vector<DriveRecord>& drives) {
    std::vector<std::string> folders;
    for (const auto& drive : drives) {
        if (IsUserFolder(drive.kind)) folders.push_back(drive.Name);
    }
    return JoinLinesSeparated(folders);
}

std::vector<ToolRow> ToolRowsOf(const std::string& toolsString) {
    std::vector<ToolRow> rows;
    for (const auto& record : ParseToolsString(toolsString))
        rows.insert(rows.begin(), ToolRow{record.name, record.path, record.iconFile, record.flag});
    return rows;
}

// Prepending undoes ToolRowsOf's reversal: rows B, A build "B…||" and then "A…||B…||", so text
// read as A, B is written back as A, B. A row Calc, calc.exe with empty icon and flag becomes
// "Calc|calc.exe| |FALSE||".
std::string ToolsStringOf(const std::vector<ToolRow>& rows) {
    std::string text;
    // An empty field would end the record early ("||"): the icon and flag fields get their defaults.
    for (const auto& row : rows) {
        text = row.name + "|" + row.path + "|" + (row.iconFile.empty() ? " " : row.iconFile) + "|" +
               (row.flag.empty() ? "FALSE" : row.flag) + "||" + text;
    }
    return text;
}

bool IsStorableToolName(const std::string& name) {
    return name.find('|') == std::string::npos;
}

// Parsing into long long lets a value too large for int clamp instead of overflowing. With a range
// of 1 to 300, " 500 " gives 300. Text that does not parse falls back to the position, which is
// clamped too, so a position of 0 gives 1.
int NumberOrPosition(const std::string& text, int position, int minimum, int maximum) {
    const auto parsed = ParseWhole<long long>(Trim(text));
    if (parsed) return static_cast<int>(std::clamp<long long>(*parsed, minimum, maximum));
    return std::clamp(position, minimum, maximum);
}

int LimitMaximumOf(int unitIndex) {
    return unitIndex == 0 ? 100 : 32767;
}

// Only these eight fields count; any other member of TCondition may differ without the condition
// counting as edited.
bool ConditionEdited(const TCondition& before, const TCondition& after) {
    return before.NtfWay != after.NtfWay || before.NtfParam != after.NtfParam || before.CndParam != after.CndParam ||
           before.CndRelation != after.CndRelation || before.Threshold != after.Threshold ||
           before.Disk != after.Disk || before.Measuring != after.Measuring || before.Comments != after.Comments;
}

// The set both sorts the entries and drops duplicates. Rows that are unmonitored, unchecked, user
// folders or no longer listed get no entry, so their old entries disappear. A new row keeps mode
// 0. If several old entries share its name, the last one's mode wins.
std::vector<std::string> TrayEntriesOf(const std::vector<DriveRow>& rows, const std::vector<std::string>& current) {
    std::set<std::string> entries;
    for (const auto& row : rows) {
        if (!row.monitored || !row.tray || !TakesTrayIcon(row)) continue;
        TrayDisk disk{row.name, 0};
        for (const auto& entry : current) {
            const auto old = ParseTrayDisk(entry);
            if (old && old->name == row.name) disk.mode = old->mode;
        }
        entries.insert(TrayDiskEntry(disk));
    }
    return {entries.begin(), entries.end()};
}

ApplyEffects ApplyDialogValues(Options& options, const OptionsDialogValues& values) {
    ApplyEffects effects;
    const std::string tools = ToolsStringOf(values.tools);

    effects.stayOnTopChanged = options.StayOnTop != values.stayOnTop;
    options.StayOnTop = values.stayOnTop;
    options.BarTextColor = values.barTextColor;
    options.BarColor = values.barColor;
    options.DisplaySplash = values.displaySplash;
    options.ExcludeSystemFiles = values.excludeSystemFiles;

    options.UseColors = values.useColors;
    // With the warning colors off, both rows keep their previous colors, units and limits. Any
    // unit index other than 1 is stored as 0, and with unit 1 a limit of "50000" clamps to 32767.
    if (values.useColors) {
        options.BarColor1 = values.barColor1;
        options.BarUnits1 = static_cast<uint8_t>(values.units1 == 1 ? 1 : 0);
        options.BarLimit1 =
            NumberOrPosition(values.limit1Text, values.limit1Position, 0, LimitMaximumOf(options.BarUnits1));
        options.BarColor2 = values.barColor2;
        options.BarUnits2 = static_cast<uint8_t>(values.units2 == 1 ? 1 : 0);
        options.BarLimit2 =
            NumberOrPosition(values.limit2Text, values.limit2Position, 0, LimitMaximumOf(options.BarUnits2));
    }

    if (options.ShowIn != values.showIn) {
        options.ShowIn = static_cast<int16_t>(values.showIn);
        effects.showInChanged = true;
    }
    if (tools != options.ToolsString) {
        options.ToolsString = tools;
        effects.toolsChanged = true;
    }
    options.UpdateInterval = static_cast<int16_t>(NumberOrPosition(values.updateText, values.updatePosition, 1, 300));

    bool looksChanged = values.looksChanged;
    // An empty language changes nothing. The compare ignores case, so a file name that differs
    // only in case is not a change. A real change also forces the looks to be refreshed.
    if (!values.language.empty() && !EqualsIgnoreCase(values.language, options.CurrentLanguage)) {
        options.CurrentLanguage = values.language;
        effects.languageChanged = true;
        looksChanged = true;
    }
    options.CloseVX = values.closeVX;

    for (const auto& row : values.drives) (row.monitored ? effects.enabledDisks : effects.disabledDisks).push_back(row.name);
    effects.foldersRemoved = !values.removedFolders.empty();
    effects.removedFolders = values.removedFolders;
    // Disks that are gone from the list leave both lists too.
    const auto sorted = [](std::vector<std::string> list) {
        std::sort(list.begin(), list.end());
        return list;
    };
    // The sorted compare ignores order, so rows that are only reordered are not a change. A folder
    // removal on its own still rewrites both lists but leaves monitoredChanged false.
    if (sorted(effects.enabledDisks) != sorted(options.EnabledDisks) || effects.foldersRemoved) {
        effects.monitoredChanged = sorted(effects.enabledDisks) != sorted(options.EnabledDisks);
        options.EnabledDisks = effects.enabledDisks;
        options.DisabledDisks = effects.disabledDisks;
        if (effects.monitoredChanged) looksChanged = true;
    }

    // Runs before TrayDisks is replaced, so each disk that is kept takes its mode from its old
    // entry.
    const auto tray = TrayEntriesOf(values.drives, options.TrayDisks);
    if (tray != options.TrayDisks) {
        options.TrayDisks = tray;
        effects.trayChanged = true;
    }

    // The sticker and pie values are stored only when something changed the looks; otherwise the
    // old ones stay. The font name is derived from the size after clamping, so it must be set
    // after the size.
    if (looksChanged) {
        effects.looksChanged = true;
        effects.stickerColorChanged = options.StickerColor != values.stickerColor;
        options.StickerColor = values.stickerColor;
        options.StickerFontSize =
            static_cast<int16_t>(NumberOrPosition(values.stickerFontSizeText, values.stickerFontSizePosition, 1, 14));
        options.StickerFontColor = values.stickerFontColor;
        options.StickerShowCols = values.stickerShowCols;
        options.StickerShowPercents = values.stickerShowPercents;
        options.StickerFontName = StickerFontNameFor(options.StickerFontSize);
        options.PieLabelFont = values.pieLabelFont;
    }

    effects.startupChanged = options.LoadAtStartup != values.loadAtStartup;
    effects.startupWanted = values.loadAtStartup;
    options.StayOnTopShortCut = values.stayOnTopShortCut;
    options.HideToTrayShortCut = values.hideToTrayShortCut;
    // Position 0 stores 100 and position 90 stores 10; positions outside 0 to 90 are clamped
    // first.
    options.Transparency = 100 - std::clamp(values.transparencyPosition, 0, 90);
    effects.clickThroughChanged = options.ClickThrough != values.clickThrough;
    options.ClickThrough = values.clickThrough;
    options.DrawArrow = values.drawArrow;
    return effects;
}

}  // namespace vx
