/*
 * Describes the main menu and the pop-up menu as plain data, built from one set of helpers that
 * differ only by the item-name prefix, "mi" or "pmi". Each helper takes a MenuItemSpec by value
 * and returns the changed copy, so flags and shortcuts stack as nested calls around Item. Because
 * both menus share command suffixes, CommandOf strips either prefix and one handler serves both
 * items. ColumnCommands pairs each column id with its command, and ColumnItems adds captions to it
 * by index. The tray list and the transparency conversions work from the same names and tags.
 */
#include "mainwindow/main_menus.h"

#include "disks/sizes.h"
#include "mainwindow/column_model.h"

namespace vx {

namespace {

// One table for both menus: `prefix` gives the item names.
MenuItemSpec Item(const std::string& prefix, const std::string& command, const std::string& caption,
                  std::vector<MenuItemSpec> items = {}) {
    // The name joins prefix and command, so "mi" with "Options" gives "miOptions". The sub-items
    // are moved into the spec, and an empty list makes a plain item.
    return {.name = prefix + command, .caption = caption, .items = std::move(items)};
}

MenuItemSpec Separator(const std::string& prefix, const std::string& name) {
    // A caption of "-" marks a separator. It still gets its own name, such as "miFileSeparator",
    // so every entry in a menu stays distinct.
    return {.name = prefix + name, .caption = "-"};
}

// Windows of later parts of the program: their items exist, and stay disabled until then.
MenuItemSpec Disabled(MenuItemSpec item) {
    item.enabled = false;
    return item;
}

// Radio items are used only for the look and transparency groups, where one choice is checked at a
// time.
MenuItemSpec Check(MenuItemSpec item, bool radio = false) {
    item.checkable = true;
    item.radio = radio;
    return item;
}

MenuItemSpec WithShortcut(MenuItemSpec item, const std::string& shortcut) {
    item.shortcut = shortcut;
    return item;
}

std::vector<MenuItemSpec> ColumnItems(const std::string& prefix) {
    // These captions are read by the same index as ColumnCommands(). The two lists must keep the
    // same length and order, or a caption would be read past the array or put on the wrong column.
    const char* captions[] = {"Disk &label", "&Capacity", "&Used", "&Free", "&Available", "&Percents"};
    std::vector<MenuItemSpec> items;
    for (size_t i = 0; i < ColumnCommands().size(); ++i)
        items.push_back(Check(Item(prefix, ColumnCommands()[i].command, captions[i])));
    return items;
}

std::vector<MenuItemSpec> ShowAsItems(const std::string& prefix) {
    // The pies look is reached only through the settings: it has no item.
    return {Check(Item(prefix, "ViewClassic", "&Classic"), true),
            Check(Item(prefix, "ViewSticker", "&Sticker"), true)};
}

std::vector<MenuItemSpec> TransparencyItems(const std::string& prefix) {
    std::vector<MenuItemSpec> items = {Check(Item(prefix, "Transparency0", "&None"), true)};
    // Tags 1 to 9 give items named "Transparency1" to "Transparency9", captioned as ten times the
    // tag. For example, tag 3 is "30%". Tag 0 is the "None" item above.
    for (int tag = 1; tag <= 9; ++tag)
        items.push_back(Check(Item(prefix, "Transparency" + std::to_string(tag), std::to_string(tag * 10) + "%"), true));
    return items;
}

// The three latest-result entries are built disabled, so they show in both menus but cannot be
// chosen.
std::vector<MenuItemSpec> ReportItems(const std::string& prefix) {
    return {Item(prefix, "ReportChanges", "Disk &changes"),
            Item(prefix, "ReportDuplicates", "&Duplicate files"),
            Item(prefix, "ReportFreeSpace", "&Free disk space"),
            Separator(prefix, "ReportsSeparator"),
            Item(prefix, "LatestResults", "&View latest results",
                 {Disabled(Item(prefix, "LatestChanges", "File system changes")),
                  Disabled(Item(prefix, "LatestDuplicates", "File duplicates")),
                  Disabled(Item(prefix, "LatestSearch", "More space search"))})};
}

std::vector<MenuItemSpec> NotificationItems(const std::string& prefix) {
    // "Edit..." opens the Options dialog on its notifications page.
    return {Item(prefix, "NTFAdd", "&Add..."), Item(prefix, "NTFEdit", "&Edit...")};
}

}  // namespace

// The table is built once, on the first call, and returned by reference. Its order is the order of
// the column items and their captions.
const std::vector<ColumnCommand>& ColumnCommands() {
    static const std::vector<ColumnCommand> commands = {
        {kColumnLabel, "ColumnLabel"}, {kColumnCapacity, "ColumnCapacity"},   {kColumnUsed, "ColumnUsed"},
        {kColumnFree, "ColumnFree"},   {kColumnAvailable, "ColumnAvailable"}, {kColumnPercent, "ColumnPercents"}};
    return commands;
}

// The top-level Help menu is named "HelpMenu" so that its name differs from the "Help" item inside
// it, whose command opens the help.
std::vector<MenuItemSpec> MainMenuDesign() {
    const std::string p = "mi";
    return {
        Item(p, "File", "&File",
             {WithShortcut(Item(p, "Options", "&Options..."), "F10"), Separator(p, "FileSeparator"),
              WithShortcut(Item(p, "Exit", "E&xit"), "Alt+X")}),
        Item(p, "View", "&View",
             {Item(p, "Columns", "&Columns", ColumnItems(p)), Item(p, "ShowAs", "Show &as", ShowAsItems(p)),
              Item(p, "Transparency", "Trans&parency", TransparencyItems(p)), Separator(p, "ViewSeparator"),
              Check(Item(p, "StayOnTop", "&Stay on top")), Check(Item(p, "ClickThrough", "Clic&k-through mode")),
              Item(p, "HideToTray", "Hide Vantorix")}),
        Item(p, "Reports", "&Reports", ReportItems(p)),
        Item(p, "Notifications", "&Notifications", NotificationItems(p)),
        Item(p, "HelpMenu", "&Help",
             {WithShortcut(Item(p, "Help", "&Help"), "F1"), Item(p, "ShowTips", "Show t&ips..."),
              Item(p, "ShowTutorial", "Show t&utorial"), Separator(p, "HelpSeparator"),
              Item(p, "About", "A&bout program...")}),
    };
}

// Unlike the main menu, the pop-up lays most commands out flat. Its Tools submenu holds only a
// separator here.
PopupMenuSpec PopupMenuDesign() {
    const std::string p = "pmi";
    return {.name = "pmMain",
            .items = {Item(p, "Columns", "&Columns", ColumnItems(p)),
                      Item(p, "ShowAs", "Show &as", ShowAsItems(p)),
                      Item(p, "Transparency", "Trans&parency", TransparencyItems(p)),
                      Check(Item(p, "StayOnTop", "&Stay on top")),
                      Separator(p, "SeparatorTools"),
                      Item(p, "Tools", "&Tools", {Separator(p, "ToolsSeparator")}),
                      Item(p, "Reports", "&Reports", ReportItems(p)),
                      Item(p, "Notifications", "&Notifications", NotificationItems(p)),
                      Separator(p, "SeparatorClickThrough"),
                      Check(Item(p, "ClickThrough", "Clic&k-through mode")),
                      Item(p, "HideToTray", "Hide Vantorix"),
                      WithShortcut(Item(p, "Help", "&Help"), "F1"),
                      Item(p, "ShowTips", "Show t&ips..."),
                      Item(p, "ShowTutorial", "Show t&utorial"),
                      Separator(p, "SeparatorAbout"),
                      Item(p, "About", "A&bout program..."),
                      WithShortcut(Item(p, "Options", "&Options..."), "F10"),
                      Separator(p, "SeparatorExit"),
                      WithShortcut(Item(p, "Exit", "E&xit"), "Alt+X")}};
}

// The test `rfind(x, 0) == 0` checks whether the name starts with x. "pmiExit" and "miExit" both
// give "Exit". Any other name, such as "pmMain", gives an empty string.
std::string CommandOf(const std::string& itemName) {
    if (itemName.rfind("pmi", 0) == 0) return itemName.substr(3);
    if (itemName.rfind("mi", 0) == 0) return itemName.substr(2);
    return {};
}

// The names must match the items of PopupMenuDesign exactly. "-" stands for a separator, not an
// item.
const std::vector<std::string>& TrayMenuItems() {
    static const std::vector<std::string> items = {
        "pmiTools", "pmiReports",  "pmiNotifications", "-",         "pmiClickThrough", "pmiHideToTray", "pmiHelp",
        "pmiShowTips", "pmiShowTutorial", "-", "pmiAbout", "pmiOptions", "-", "pmiExit"};
    return items;
}

// Tag 0 gives opacity 100 and tag 9 gives 10. The tag's range is not checked here.
int OpacityOfTransparencyTag(int tag) {
    return 100 - 10 * tag;
}

int TransparencyTagOf(int opacity) {
    // This is the inverse of OpacityOfTransparencyTag for multiples of 10, such as opacity 70
    // giving tag 3. Other values round half to even: 75 gives 2.5, which becomes tag 2, and 85
    // gives 1.5, which also becomes tag 2.
    return static_cast<int>(RoundHalfEven((100.0 - opacity) / 10.0));
}

}  // namespace vx
