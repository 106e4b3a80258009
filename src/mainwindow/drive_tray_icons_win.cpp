/*
 * Shows one tray icon per stored tray entry whose drive is present, each drawn as a 16 x 16
 * picture with the drive's name and a figure. Create builds the icons and trims the entries,
 * Update redraws the icons of one drive, SwitchMode flips an icon's mode and Entries writes the
 * set back. Icon ids are kFirstId plus the icon's position, which SwitchMode relies on to find an
 * icon from its id.
 */
#include "mainwindow/drive_tray_icons_win.h"

#include <algorithm>

#include "core/utf.h"
#include "mainwindow/bar_drawing_win.h"
#include "mainwindow/percent_bar.h"
#include "ui/font_win.h"

namespace vx {

namespace {

constexpr int kIconSize = 16;

// Width in pixels in the font selected into the DC.
int TextWidth(HDC dc, const std::string& text) {
    const std::wstring wide = Widen(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx;
}

void Text(HDC dc, int x, int y, const std::string& text) {
    const std::wstring wide = Widen(text);
    TextOutW(dc, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

// The 16 x 16 picture: the name on top, the figure below, on the drive's bar colour.
UniqueIcon DrawIcon(const DriveRecord& drive, int mode, const Options& options, const NumberFormat& format) {
    // The bitmaps are made compatible with the screen, not with the memory DC, so they are in
    // colour.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    UniqueBitmap colour(CreateCompatibleBitmap(screen, kIconSize, kIconSize));
    UniqueBitmap mask(CreateBitmap(kIconSize, kIconSize, 1, 1, nullptr));
    HGDIOBJ previousBitmap = SelectObject(dc, colour.get());
    HBRUSH background = CreateSolidBrush(ResolveColour(BarColorFor(drive, options)));
    RECT all{0, 0, kIconSize, kIconSize};
    FillRect(dc, &all, background);
    DeleteObject(background);
    // A fixed 96 dpi keeps the 6-point font at the same pixel size on any monitor.
    UniqueFont font = CreatePointFont("Small Fonts", 6, DEFAULT_CHARSET, 96);
    HGDIOBJ previousFont = SelectObject(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ResolveColour(options.BarTextColor));
    // Centres the name on x = 8, e.g. a 10-pixel name starts at x = 3; y = -1 leaves room for the
    // second line.
    Text(dc, 8 - TextWidth(dc, drive.Name) / 2, -1, drive.Name);
    // The predicate tells TrayValueText which candidate text fits the icon's 16 pixels.
    const std::string value = TrayValueText(drive, mode, options.ShowUsedPercents, format,
                                            [dc](const std::string& text) { return TextWidth(dc, text) <= kIconSize; });
    // A value wider than the icon starts at x = 0.
    Text(dc, std::max(0, (kIconSize - TextWidth(dc, value)) / 2), 7, value);
    SelectObject(dc, previousFont);
    // An all-black mask: every pixel of the picture shows.
    SelectObject(dc, mask.get());
    PatBlt(dc, 0, 0, kIconSize, kIconSize, BLACKNESS);
    // The colour bitmap is deselected before the DC is deleted and the icon is made from it.
    SelectObject(dc, previousBitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour.get();
    info.hbmMask = mask.get();
    // CreateIconIndirect copies the bitmaps, so both may be freed on return.
    return UniqueIcon(CreateIconIndirect(&info));
}

}  // namespace

// Entries that do not parse or name no present drive are dropped from icons and from `entries`
// alike.
void DriveTrayIcons::Create(HWND window, UINT callbackMessage, std::vector<std::string>& entries,
                            const std::vector<DriveRecord>& drives) {
    icons_.clear();
    std::vector<std::string> kept;
    for (const auto& entry : entries) {
        const auto disk = ParseTrayDisk(entry);
        if (!disk) continue;
        const bool present = std::any_of(drives.begin(), drives.end(),
                                         [&](const DriveRecord& drive) { return drive.Name == disk->name; });
        if (!present) continue;
        kept.push_back(entry);
        Icon icon;
        icon.disk = *disk;
        // Ids run consecutively from kFirstId in the order the icons are kept.
        icon.tray = std::make_unique<TrayIcon>(window, kFirstId + static_cast<UINT>(icons_.size()), callbackMessage);
        icons_.push_back(std::move(icon));
    }
    entries = kept;
}

void DriveTrayIcons::Update(const DriveRecord& drive, const std::string& displayName, const Options& options,
                            const NumberFormat& format, const std::string& timeLeft) {
    for (auto& icon : icons_) {
        // Every icon for this drive is redrawn, so duplicate entries all follow.
        if (icon.disk.name != drive.Name) continue;
        UniqueIcon image = DrawIcon(drive, icon.disk.mode, options, format);
        icon.tray->Show(image.get(), TooltipWithTimeLeft(TrayTooltip(displayName, drive, options, format), timeLeft));
        icon.image = std::move(image);  // the shell keeps its own copy; ours goes with the next
    }
}

std::string DriveTrayIcons::SwitchMode(UINT id) {
    if (!Owns(id)) return {};
    // Owns(id) is checked first, so the index is within icons_.
    Icon& icon = icons_[id - kFirstId];
    // Any mode other than 0 becomes 0.
    icon.disk.mode = icon.disk.mode == 0 ? 1 : 0;
    return icon.disk.name;
}

std::vector<std::string> DriveTrayIcons::Entries() const {
    std::vector<std::string> entries;
    for (const auto& icon : icons_) entries.push_back(TrayDiskEntry(icon.disk));
    // Sorted, so the written order need not follow the icons' order.
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace vx
