// The results browser's window apart from its decisions: its table, its stored place and column
// widths, and the main menus' "View latest results" captions.
#include <gtest/gtest.h>

#include <set>

#include "mainwindow/latest_results.h"
#include "platform/memory/memory_registry.h"
#include "scan/results_form.h"
#include "scan/results_place.h"

namespace vx {
namespace {

// Walks a menu tree depth-first, adding each item's name before the names of its sub-items, so
// that nested entries at any depth reach the uniqueness check.
void CollectNames(const std::vector<MenuItemSpec>& items, std::vector<std::string>& names) {
    for (const auto& item : items) {
        names.push_back(item.name);
        CollectNames(item.items, names);
    }
}

// Gathers the names of every control, control button, popup menu and menu item into one list, then
// checks the three result lists and the message labels.
TEST(ResultsForm, EveryComponentHasAUniqueNameAndTheListsTheirColumns) {
    const FormSpec form = ResultsFormSpec();
    EXPECT_EQ(form.name, "dlgResults");
    EXPECT_EQ(form.className, "TdlgResults");
    EXPECT_EQ(form.caption, "Report results");
    std::vector<std::string> names;
    for (const auto& control : form.controls) {
        names.push_back(control.name);
        CollectNames(control.buttons, names);
    }
    for (const auto& menu : form.popupMenus) {
        names.push_back(menu.name);
        CollectNames(menu.items, names);
    }
    // A set drops repeated names, so its size matches the list's size only when no two components
    // share a name.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size())
        << "the translator finds components by name";
    // Searches only the top-level controls, so it finds the lists and labels but not buttons or
    // menu items.
    const auto find = [&](const std::string& name) -> const ControlSpec* {
        for (const auto& control : form.controls) {
            if (control.name == name) return &control;
        }
        return nullptr;
    };
    // Index i holds the expected column count of list i. Each list must be virtual and must have
    // as many column headers as stored widths.
    const size_t columns[] = {6, 5, 5};
    for (int list = 0; list < 3; ++list) {
        const ControlSpec* view = find(ResultsListName(list));
        ASSERT_NE(view, nullptr) << list;
        EXPECT_TRUE(view->virtualList);
        EXPECT_EQ(view->items.size(), columns[list]);
        EXPECT_EQ(view->columnWidths.size(), columns[list]);
    }
    // Each label is found by the name held in its constant and must carry a caption.
    for (const char* text :
         {kEmptyGroupQuestionLabel, kExportFilterLabel, kExportFailedLabel, kSpaceGivenBackLabel,
          kNotOnDiskLabel, kKeptFilesLabel, kKeptChangedLabel, kKeptNoEqualCopyLabel}) {
        const ControlSpec* label = find(text);
        ASSERT_NE(label, nullptr) << text;
        EXPECT_FALSE(label->caption.empty()) << text;
    }
}

// Every case reads from a design size of 760 by 500 on a 1040 by 700 screen. With nothing stored,
// the window is centred across, so left is (1040-760)/2 = 140 and right is 900. It sits a quarter
// down, so top is (700-500)/4 = 50 and bottom is 550.
TEST(ResultsPlace, TheStoredPlaceOrACentredOne) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> stored;
        bool maximized;
        Box box;
    };
    // A stored width of 0 or a missing height falls back to the design size: left 10 plus 760
    // gives 770, and top 20 plus 500 gives 520. WindowState 2 yields the centred box and ignores
    // the stored place. WindowState 1 is read as not maximized.
    const Case cases[] = {
        {"nothing stored: centred across, a quarter down", {}, false, {140, 50, 900, 550}},
        {"stored",
         {{"BrowserLeft", 10}, {"BrowserTop", 20}, {"BrowserWidth", 500}, {"BrowserHeight", 300}},
         false,
         {10, 20, 510, 320}},
        {"a place one pixel off the left edge",
         {{"BrowserLeft", -1}, {"BrowserTop", 5}, {"BrowserWidth", 500}, {"BrowserHeight", 300}},
         false,
         {-1, 5, 499, 305}},
        {"an empty size keeps the designed one",
         {{"BrowserLeft", 10}, {"BrowserTop", 20}, {"BrowserWidth", 0}},
         false,
         {10, 20, 770, 520}},
        {"maximized: the rest is not read",
         {{"WindowState", 2},
          {"BrowserLeft", 10},
          {"BrowserTop", 20},
          {"BrowserWidth", 500},
          {"BrowserHeight", 300}},
         true,
         {140, 50, 900, 550}},
        {"minimized is restored to its place",
         {{"WindowState", 1}, {"BrowserLeft", 10}, {"BrowserTop", 20}},
         false,
         {10, 20, 770, 520}},
    };
    for (const auto& c : cases) {
        MemoryRegistry settings;
        // Each case starts from an empty registry, so only the listed values exist under the
        // settings key.
        for (const auto& [name, value] : c.stored) settings.WriteInteger(kSettingsKey, name, value);
        const BrowserPlace place = ReadBrowserPlace(settings, 760, 500, 1040, 700);
        EXPECT_EQ(place.maximized, c.maximized) << c.what;
        EXPECT_EQ(place.box.left, c.box.left) << c.what;
        EXPECT_EQ(place.box.top, c.box.top) << c.what;
        EXPECT_EQ(place.box.right, c.box.right) << c.what;
        EXPECT_EQ(place.box.bottom, c.box.bottom) << c.what;
    }
}

TEST(ResultsPlace, WrittenPlaceAndWidthsReadBackByPosition) {
    MemoryRegistry settings;
    WriteBrowserPlace(settings, kWindowStateNormal, {30, 40, 830, 640});
    const BrowserPlace place = ReadBrowserPlace(settings, 100, 100, 1000, 1000);
    EXPECT_FALSE(place.maximized);
    EXPECT_EQ(place.box.left, 30);
    EXPECT_EQ(place.box.bottom, 640);

    // Writing a maximized state changes WindowState but leaves the place from the earlier write
    // alone, so the width stays 830-30 = 800 rather than 5.
    WriteBrowserPlace(settings, kWindowStateMaximized, {0, 0, 5, 5});
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "WindowState"), 2);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "BrowserWidth"), 800)
        << "a maximized window keeps its place";

    // Six widths of a changes browser, read back by a list of five columns and by one of seven.
    WriteColumnWidths(settings, "lvBiggest", {100, 200, 60, 70, 80, 90});
    // Widths are stored one value per column under the list name plus "Col" and the zero-based
    // index.
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "lvBiggestCol5"), 90);
    const auto five = ReadColumnWidths(settings, "lvBiggest", 5);
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five[3], 70);
    // Reading more columns than were written gives an empty optional for each extra index. A list
    // that was never written, such as lvOldest, gives an empty optional from index 0.
    const auto seven = ReadColumnWidths(settings, "lvBiggest", 7);
    EXPECT_EQ(seven[5], 90);
    EXPECT_FALSE(seven[6].has_value());
    EXPECT_FALSE(ReadColumnWidths(settings, "lvOldest", 2)[0].has_value());
}

TEST(LatestResults, ItemsCaptionsAndMessages) {
    // A non-empty time is appended in parentheses, and the ampersand accelerator is kept. Both
    // nullopt and an empty string leave the caption unchanged.
    EXPECT_EQ(LatestResultsCaption("&Free disk space", std::string("12.12.2026 09:05:01")),
              "&Free disk space (12.12.2026 09:05:01)");
    EXPECT_EQ(LatestResultsCaption("Disk &changes", std::nullopt), "Disk &changes");
    EXPECT_EQ(LatestResultsCaption("Disk &changes", std::string()), "Disk &changes");
    const LatestResultsItem* search = LatestResultsItemOf("LatestSearch");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->kind, ScanKind::FreeSpace);
    EXPECT_EQ(search->message, 1029u);
    EXPECT_EQ(std::string(search->scanCommand), "ReportFreeSpace");
    EXPECT_EQ(LatestResultsItemOf("LatestDuplicates")->message, 1041u);
    EXPECT_EQ(LatestResultsItemOf("LatestChanges")->message, 1039u);
    // The lookup matches item names such as "LatestChanges", not scan command names, so
    // "ReportChanges" finds nothing.
    EXPECT_EQ(LatestResultsItemOf("ReportChanges"), nullptr);
}

}  // namespace
}  // namespace vx
