/*
 * StickerView draws the sticker look with GDI and answers its hit tests. Enter must run first, on
 * the window: it keeps the window and DPI, makes the text and arrow fonts, and measures the row
 * height and the arrow glyph that later calls rely on. Metrics measures the column widths from the
 * list's texts each time it is called, and WindowSize and Paint build on it through the
 * sticker_layout functions. Paint draws the frame, optional captions and one line per monitored
 * drive, and hands each percent cell to PaintPercentCell, which takes its figures from
 * percent_bar.
 */
#include "mainwindow/sticker_view_win.h"

#include <algorithm>

#include "core/text.h"
#include "core/utf.h"
#include "mainwindow/bar_drawing_win.h"
#include "mainwindow/column_model.h"
#include "mainwindow/percent_bar.h"
#include "settings/theme.h"
#include "ui/theme_win.h"

namespace vx {

namespace {

SIZE Extent(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

void TextAt(HDC dc, int x, int y, const std::string& text) {
    const std::wstring wide = Widen(text);
    TextOutW(dc, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

}  // namespace

// The default note follows a dark theme; colours of the user's own stay.
COLORREF StickerView::Background() const {
    // ResolveColour turns the chosen colour into a plain RGB value before it is drawn.
    return ResolveColour(StickerColoursFor(options_, AppTheme::Get().Kind()).background);
}

COLORREF StickerView::TextColour() const {
    return ResolveColour(StickerColoursFor(options_, AppTheme::Get().Kind()).text);
}

void StickerView::Enter(HWND window) {
    window_ = window;
    // A DPI of 0 falls back to 96, so point sizes still turn into pixels.
    dpi_ = GetDpiForWindow(window) ? GetDpiForWindow(window) : 96;
    font_ = CreatePointFont(StickerFontNameFor(options_.StickerFontSize), options_.StickerFontSize, DEFAULT_CHARSET, dpi_);
    // The trend arrow one point below the sticker's text.
    arrowFont_ = CreatePointFont("Times New Roman", TrendArrowPointSize(options_.StickerFontSize),
                                 DEFAULT_CHARSET, dpi_);
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, font_.get());
    // The row height is the height of a sample string in the sticker font. It is kept at least 1
    // because StickerLineAt divides by it.
    rowHeight_ = std::max<int>(Extent(dc, L"ANY STRING").cy, 1);
    SelectObject(dc, arrowFont_.get());
    // The width of the arrow glyph later shortens the bar and bounds the arrow's clip.
    arrowSize_ = Extent(dc, L"\u25B2");
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
}

// The width is measured in the font currently selected in dc, so the caller selects the sticker
// font first.
int StickerView::TextWidth(HDC dc, const std::string& text) const {
    return Extent(dc, Widen(text)).cx;
}

StickerMetrics StickerView::Metrics() const {
    StickerMetrics metrics;
    metrics.rowHeight = rowHeight_;
    // A window DC is opened for every call, so the widths always follow the list's current texts.
    HDC dc = GetDC(window_);
    HGDIOBJ previous = SelectObject(dc, font_.get());
    const auto width = [&](const std::string& text) { return TextWidth(dc, text); };
    const ColumnTexts texts = list_.ColumnTextsOfRows();
    metrics.nameWidth = NameColumnWidth(texts.names, width, true);
    // The label width is 0 when labels are hidden, which StickerValueCellRight relies on.
    metrics.labelWidth = options_.ShowLabels ? LabelColumnWidth(texts.labels, width, true) : 0;
    int count = 0;
    metrics.valueWidth = ValueColumnWidth(list_.Drives(), options_, list_.Format(), width, count);
    SelectObject(dc, previous);
    ReleaseDC(window_, dc);
    return metrics;
}

SIZE StickerView::WindowSize() const {
    const StickerMetrics metrics = Metrics();
    // The width counts the shown columns, and the height counts only the monitored drives, not all
    // drives.
    const int columns = static_cast<int>(list_.ShownIds().size());
    return {StickerWidth(columns, options_.ShowLabels, metrics, options_.ClickThrough),
            StickerHeight(static_cast<int>(list_.Monitored().size()), options_.StickerShowCols, rowHeight_)};
}

void StickerView::Paint(HDC target, const RECT& client) const {
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // A mirrored window is drawn straight to the screen: a buffer would be copied back mirrored
    // once more, text and all.
    const bool mirrored = (GetWindowLongPtrW(window_, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    // Unless the window is mirrored, drawing goes to a memory DC and bitmap the size of the client
    // area, copied at the end.
    HDC dc = mirrored ? target : CreateCompatibleDC(target);
    UniqueBitmap bitmap(mirrored ? nullptr : CreateCompatibleBitmap(target, width, height));
    HGDIOBJ previousBitmap = mirrored ? nullptr : SelectObject(dc, bitmap.get());
    const COLORREF background = Background();
    HBRUSH fill = CreateSolidBrush(background);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, fill);
    HPEN grey = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HGDIOBJ previousPen = SelectObject(dc, grey);
    HGDIOBJ previousBrush = SelectObject(dc, fill);
    // A grey one-pixel frame, inset by one pixel and filled with the background brush.
    Rectangle(dc, 1, 1, width - 1, height - 1);
    SelectObject(dc, previousPen);
    DeleteObject(grey);

    HGDIOBJ previousFont = SelectObject(dc, font_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, TextColour());
    const StickerMetrics metrics = Metrics();
    const auto& ids = list_.ShownIds();
    if (options_.StickerShowCols) {
        const auto lefts = StickerColumnLefts(static_cast<int>(ids.size()), options_.ShowLabels, metrics);
        for (size_t i = 0; i < ids.size(); ++i) {
            const std::string caption = Trim(ColumnCaption(ids[i], options_));
            // Alignment follows the column id: percent is centred, ids from kColumnCapacity up are
            // right-aligned, and the others are left-aligned.
            const StickerAlignment alignment = ids[i] == kColumnPercent     ? StickerAlignment::Centre
                                               : ids[i] >= kColumnCapacity ? StickerAlignment::Right
                                                                           : StickerAlignment::Left;
            TextAt(dc, StickerCaptionX(lefts[i], TextWidth(dc, caption), alignment, metrics.valueWidth), 2, caption);
        }
    }
    const int top = StickerFirstLineTop(options_.StickerShowCols, rowHeight_);
    for (size_t line = 0; line < list_.Monitored().size(); ++line) {
        const size_t index = list_.Monitored()[line];
        const DriveRecord& drive = list_.Drives()[index];
        const int y = top + static_cast<int>(line) * rowHeight_;
        // The font and text colour are set again on every line because PaintPercentCell changes
        // the text colour for its number.
        SelectObject(dc, font_.get());
        SetTextColor(dc, TextColour());
        TextAt(dc, 5, y, Trim(list_.RowCaptionOf(drive)));
        // k is incremented before use, so the first value cell is k 1. The label column does not
        // advance it.
        int k = 0;
        for (int id : ids) {
            if (id == kColumnName) continue;
            if (id == kColumnLabel) {
                const int left = 5 + metrics.nameWidth;
                RECT cell{left, y, left + metrics.labelWidth, y + rowHeight_};
                FillRect(dc, &cell, fill);
                // A drive without a label entry gets an empty label.
                TextAt(dc, left, y, index < list_.Labels().size() ? list_.Labels()[index] : std::string());
                continue;
            }
            const int right = StickerValueCellRight(++k, metrics);
            if (id == kColumnPercent) {
                PaintPercentCell(dc, drive, right, y, width, metrics);
                continue;
            }
            // The cell is cleared, and the formatted size is drawn right-aligned to its edge.
            RECT cell{right - metrics.valueWidth, y, right, y + rowHeight_};
            FillRect(dc, &cell, fill);
            const std::string text = FormatSize(ColumnValue(drive, id), options_.ShowIn, list_.Format());
            TextAt(dc, right - TextWidth(dc, text), y, text);
        }
    }
    SelectObject(dc, previousFont);
    SelectObject(dc, previousBrush);
    DeleteObject(fill);
    // When mirrored, dc is the target itself, so there is nothing to copy or delete.
    if (mirrored) return;
    BitBlt(target, client.left, client.top, width, height, dc, 0, 0, SRCCOPY);
    // The bitmap is deselected before DeleteDC, and UniqueBitmap frees it when Paint returns.
    SelectObject(dc, previousBitmap);
    DeleteDC(dc);
}

void StickerView::PaintPercentCell(HDC dc, const DriveRecord& drive, int right, int lineY, int windowWidth,
                                   const StickerMetrics& metrics) const {
    // A drive without capacity gets no bar, number or arrow.
    if (drive.Capacity <= 0) return;
    const int size = options_.StickerFontSize;
    const int y = lineY + StickerLineShift(size);
    const int lengthening = StickerBarLengthening(size);
    const PercentCell percent = PercentCellFor(drive, options_.ShowUsedPercents);
    const int left = right - metrics.valueWidth;
    int w = StickerBarWidth(metrics.valueWidth, left, windowWidth);
    HBRUSH background = CreateSolidBrush(Background());
    // The whole bar area is cleared before the arrow space is taken from w, so that space is
    // cleared too.
    RECT clear{left + 5, y + 1, left + w + 7, y + rowHeight_ + lengthening - 2};
    FillRect(dc, &clear, background);
    DeleteObject(background);
    // With arrows on, the bar gives up the glyph's width minus 3. The arrow then starts where the
    // bar ends.
    if (options_.DrawArrow) w -= arrowSize_.cx - 3;
    const int arrowX = left + w + 5;
    RECT bar{left + 5, y + 1, arrowX, y + rowHeight_ + lengthening - 2};
    DrawPercentBar(dc, bar, ResolveColour(BarColorFor(drive, options_)), BarLength(w, percent.barShare));

    const StickerTextFont textFont =
        StickerPercentFont(size, options_.StickerShowPercents, rowHeight_, [&](int points, const std::string& name) {
            // Each candidate size is measured with a probe font of its own, which is freed before
            // the next one.
            UniqueFont probe = CreatePointFont(name, points, DEFAULT_CHARSET, dpi_);
            HGDIOBJ previous = SelectObject(dc, probe.get());
            const int height = Extent(dc, Widen(percent.text)).cy;
            SelectObject(dc, previous);
            return height;
        });
    if (textFont.size > 0 && !percent.text.empty()) {
        UniqueFont font = CreatePointFont(textFont.name, textFont.size, DEFAULT_CHARSET, dpi_);
        HGDIOBJ previous = SelectObject(dc, font.get());
        const SIZE extent = Extent(dc, Widen(percent.text));
        SetTextColor(dc, ResolveColour(options_.BarTextColor));
        // The number is centred over the bar's width and within the row.
        TextAt(dc, left + 5 + (w - extent.cx) / 2, y + (rowHeight_ - extent.cy) / 2, percent.text);
        SelectObject(dc, previous);
    }
    const TrendArrow arrow = TrendArrowFor(drive.FreeDelta, options_.ShowUsedPercents);
    if (options_.DrawArrow && arrow != TrendArrow::None) {
        // The glyph on the sticker's colour, without its first pixel column and one short of its
        // width: so it ends inside the frame.
        const int arrowTop = y + 1 + StickerArrowOffset(size) - 2;
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, arrowX, arrowTop, arrowX + arrowSize_.cx - 2, arrowTop + arrowSize_.cy);
        SelectObject(dc, arrowFont_.get());
        // An opaque background in the sticker colour covers whatever lies under the glyph cell.
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, Background());
        SetTextColor(dc, ResolveColour(arrow == TrendArrow::Up ? options_.UpArrowColor : options_.DownArrowColor));
        TextOutW(dc, arrowX - 1, arrowTop, arrow == TrendArrow::Up ? L"\u25B2" : L"\u25BC", 1);
        // RestoreDC undoes the clip, font, background mode and colours set for the arrow.
        RestoreDC(dc, saved);
    }
}

std::optional<size_t> StickerView::DriveAt(POINT client) const {
    const auto line = StickerLineAt(client.y, options_.StickerShowCols, rowHeight_, list_.Monitored().size());
    if (!line) return std::nullopt;
    // The result is an index into list_.Drives(), not the line number.
    return list_.Monitored()[*line];
}

bool StickerView::IsPercentClick(POINT client, int windowWidth) const {
    if (!options_.ShowPercents) return false;
    // The percent area's width is taken as one value-column width.
    return StickerPercentClick(client.x, client.y, windowWidth, Metrics().valueWidth, options_.StickerShowCols,
                               rowHeight_);
}

}  // namespace vx
