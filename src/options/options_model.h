#pragma once
// The Options dialog's rules apart from its window: the rows of the drives and tools lists, what
// a click on a drive row does, and Apply, which turns what the controls hold into settings and
// says which of the main window's parts must follow.
#include <cstdint>
#include <string>
#include <vector>

#include "core/shortcut.h"
#include "disks/drive_record.h"
#include "notify/condition.h"
#include "settings/options.h"

namespace vx {

// One row of the drives list: a drive or user folder of the main window's drive list.
struct DriveRow {
    DriveKind kind = DriveKind::Fixed;
    std::string name;         // "C:" or the folder path: what the settings lists hold
    std::string displayName;  // the row's text
    bool monitored = false;
    bool tray = false;  // the Tray icon cell's check; greyed while the disk is not monitored
};

// Rows in the drive list's order. A disk not monitored at opening shows a greyed checked cell.
std::vector<DriveRow> DriveRowsOf(const std::vector<DriveRecord>& drives, const std::vector<std::string>& displayNames,
                                  const Options& options);

// Whether a disk can have a tray icon: user folders cannot, their paths do not fit "TrayDisks".
bool TakesTrayIcon(const DriveRow& row);

enum class DriveClick { None, Monitor, Tray };
// What a click at `x` (client pixels of the row) does: the first `checkWidth` pixels, or the
// first column of the row that was already selected, switch monitoring; the Tray icon column
// switches the tray icon; anything further right does nothing.
DriveClick HitDriveRow(int x, int checkWidth, int firstColumnRight, int secondColumnRight, bool rowWasSelected);
// Carries a click out; false when it changed nothing (a tray click on an unmonitored disk).
bool ApplyDriveClick(DriveRow& row, DriveClick click);

// The "FoldersList" value: every user folder of the drive list, one per line, with no line
// break after the last one.
std::string FoldersListText(const std::vector<DriveRecord>& drives);

// One row of the tools list: a record of "ToolsString" with its fourth field as written.
struct ToolRow {
    std::string name;
    std::string path;
    std::string iconFile = " ";
    std::string flag = "FALSE";
};
// The list shows the records in the reverse order of the text: its last record at the top.
std::vector<ToolRow> ToolRowsOf(const std::string& toolsString);
// Each row's record is put in front of the text built so far, so rows A, B give B's record then A's.
std::string ToolsStringOf(const std::vector<ToolRow>& rows);
// A name the stored text can hold: "|" would split the record.
bool IsStorableToolName(const std::string& name);

// The number a number edit holds, or the up-down position when it holds none; within the
// up-down's range either way.
int NumberOrPosition(const std::string& text, int position, int minimum, int maximum);

// The up-down maximum of a warning row's unit: 0 "Percent" 100, 1 "Megabytes" 32767.
int LimitMaximumOf(int unitIndex);

// Whether an edit changed what the condition watches or how it tells, so that it is armed again.
bool ConditionEdited(const TCondition& before, const TCondition& after);

// Everything the controls hold when Apply runs.
struct OptionsDialogValues {
    std::vector<ToolRow> tools;  // top to bottom
    bool stayOnTop = true;
    uint32_t barTextColor = 0;
    uint32_t barColor = 0;
    bool displaySplash = true;
    bool excludeSystemFiles = true;
    bool useColors = false;
    uint32_t barColor1 = 0;
    uint32_t barColor2 = 0;
    std::string limit1Text, limit2Text;
    int limit1Position = 0, limit2Position = 0;
    int units1 = 0, units2 = 0;
    int showIn = 3;
    std::string updateText;
    int updatePosition = 10;
    std::string language;  // the selected language's file; empty when the list is empty
    bool closeVX = true;
    std::vector<DriveRow> drives;              // the rows left after removals
    std::vector<std::string> removedFolders;   // removed from the list since the last Apply
    bool looksChanged = false;                 // set by the sticker, header and percent controls
    uint32_t stickerColor = 0;
    uint32_t stickerFontColor = 0;
    std::string stickerFontSizeText;
    int stickerFontSizePosition = 9;
    bool stickerShowCols = true;
    bool stickerShowPercents = false;
    FontSetting pieLabelFont;
    bool loadAtStartup = false;
    ShortCut stayOnTopShortCut = kNoShortCut;
    ShortCut hideToTrayShortCut = kNoShortCut;
    int transparencyPosition = 0;  // 0 to 90
    bool clickThrough = false;
    bool drawArrow = true;
};

// What the main window must do after the settings changed, in the order Apply does it.
struct ApplyEffects {
    bool stayOnTopChanged = false;
    bool showInChanged = false;
    bool toolsChanged = false;
    bool languageChanged = false;
    bool foldersRemoved = false;
    bool monitoredChanged = false;
    bool trayChanged = false;
    bool looksChanged = false;
    bool stickerColorChanged = false;
    bool startupChanged = false;  // the shortcut is to be made or deleted, as `startupWanted` says
    bool startupWanted = false;
    bool clickThroughChanged = false;
    std::vector<std::string> removedFolders;  // to leave the drive list and "FoldersList"
    std::vector<std::string> enabledDisks;   // for the log, in row order
    std::vector<std::string> disabledDisks;
};

// Stores the values into `options` in Apply's order; the effects tell the caller what follows.
// "LoadAtStartup" is left to the caller, who knows whether the shortcut then exists.
ApplyEffects ApplyDialogValues(Options& options, const OptionsDialogValues& values);

// The "TrayDisks" entries for the rows: monitored disks with a checked cell, each keeping the mode
// its old entry had (new ones show the size); sorted, as the setting is kept.
std::vector<std::string> TrayEntriesOf(const std::vector<DriveRow>& rows, const std::vector<std::string>& current);

}  // namespace vx
