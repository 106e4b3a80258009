/*
 * Holds the built-in tip texts in the item format that ParseTipItem reads. The list is built on
 * the first call and lives for the rest of the program.
 */
#include "auxiliary/tips_text.h"

namespace vx {

const std::vector<std::string>& DesignedTips() {
    // Each entry is one item: the text, then an optional "||" and link, then an optional "||" and
    // link text. "\\n" in the source is a backslash and an n in the item, which ParseTipItem turns
    // into CR LF. "URL=" before a link is stripped when parsed. A help: topic keeps its case,
    // since OpenTipLink cuts off only the prefix. "Tutorial\\Welcome.htm" is a relative page path
    // opened from the program folder. Adjacent literals join into one item, so a "||" at a
    // literal's end still separates parts.
    static const std::vector<std::string> tips = {
        "Vantorix can show your disks as a classic list or as a small borderless sticker. Switch between "
        "them with View, Show as.||URL=help:views||The two views",
        "Press Ctrl+F12 to keep the Vantorix window on top of all other windows, and press it again to "
        "let it go. Both hot keys can be changed in Options, General.",
        "Press Ctrl+F11 to hide Vantorix to the system tray at once; press it again, or use the menu of "
        "its tray icon, to bring the window back.",
        "Each disk can have a tray icon of its own that shows its free space. Tick the disk in the "
        "\"Tray icon\" column of Options, Disks.||URL=help:options||Options in detail",
        "Make the window translucent with View, Transparency: it stays in sight without hiding what "
        "lies beneath, and brightens while the mouse is over it.",
        "In click-through mode your mouse clicks pass through the Vantorix window to the windows "
        "below.\\nUse the small square in the window's corner to move it or to open its menu.",
        "To leave click-through mode, untick \"Click-through mode\" in the menu of the Vantorix tray icon.",
        "A notification warns you when a disk runs short of space: choose a disk, \"LESS than\" or \"MORE "
        "than\" a limit, and a way to be told.||URL=help:notifications||How notifications work",
        "A notification can play a sound, show a message, send an e-mail, send a network message, "
        "write to the event log or run a program of your choice.",
        "E-mail notifications are sent through your own mail server: enter it once in Options, "
        "Notifications, Email settings, and send a test mail from there.||URL=help:email||E-mail settings",
        "Reports, Free disk space finds the largest, the oldest and the temporary files of the disks "
        "and folders you choose.||URL=help:scans||About scans and reports",
        "Reports, Disk changes stores an image of a disk and later shows which files were added, deleted "
        "or grew since then.",
        "Reports, Duplicate files finds files with the same content by their MD5 digest, even when "
        "their names differ.",
        "In the results browser you can sort the files, open them, show them in Explorer and move the "
        "ones you choose to the Recycle Bin.||URL=help:ResBrowser||The results browser",
        "Reports, View latest results opens the last report of each kind again without a new scan.",
        "Network folders and local folders can be watched like disks: add them in Options, Disks, "
        "\"Manage network folders\".",
        "Double-click a disk in the list or on the sticker to see more about it and to open its "
        "properties.",
        "The Tools menu starts the system's disk tools. Add your own programs to it in Options, "
        "Tools.||URL=help:tools||The Tools menu",
        "The percent bar changes its colour when free space falls below the limits you set in "
        "Options, Colors. Trend arrows show whether a disk is filling up or emptying.",
        "Drag the sticker by any place of it; near a screen edge it snaps to the edge. Right-click it "
        "for its menu.",
        "Choose which columns to show with View, Columns, and drag the column borders to the widths "
        "you like; Vantorix remembers them.",
        "Vantorix speaks several languages. Choose yours in Options, General, Language.||"
        "URL=help:languages||Languages",
        "Start Vantorix with /Reset to go back to the settings of a new installation, or with /L to "
        "write a log of what it does to c:\\vx.log.||URL=help:commandline||Command line",
        "New to Vantorix? The tutorial shows its main features in a few pages.||URL=Tutorial\\Welcome.htm||"
        "Open the tutorial",
    };
    // Returns a reference to a function-local static, initialised once. TipsDesign uses it as the
    // items of its hidden list box.
    return tips;
}

}  // namespace vx
