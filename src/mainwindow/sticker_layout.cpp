/*
 * Pixel geometry of the sticker look, computed from the StickerMetrics that the view measures (row
 * height and the name, label and value widths). It gives the window size, column and caption
 * positions, and value-cell edges. It also holds small font-size tweaks for the bar and the arrow,
 * and hit tests that map a client point to a line or the percent area. Column 0 is the drive name,
 * and column 1 is the label when labels are shown.
 */
#include "mainwindow/sticker_layout.h"

#include "settings/options.h"

namespace vx {

int StickerWidth(int listColumns, bool labels, const StickerMetrics& m, bool clickThrough) {
    // The value columns are all shown columns except the name and, when shown, the label.
    const int valueColumns = listColumns - 1 - (labels ? 1 : 0);
    // For example, 5 columns with labels, name 60, label 40 and value 50 give 150 + 60 + 42 + 12 =
    // 264. Click-through mode adds 13 for its control square.
    return valueColumns * m.valueWidth + m.nameWidth + (labels ? m.labelWidth + 2 : 0) + (clickThrough ? 13 : 0) + 12;
}

int StickerHeight(int rows, bool header, int rowHeight) {
    // For example, 3 rows of 14 pixels give 63 with a header and 47 without. The result is never
    // less than one row.
    const int height = header ? (rows + 1) * rowHeight + 7 : rows * rowHeight + 5;
    return height < rowHeight ? rowHeight : height;
}

int StickerFirstLineTop(bool header, int rowHeight) {
    return header ? rowHeight + 4 : 2;
}

// Positions start at x 5. Column 2 follows the label when labels are shown, and otherwise follows
// the first value column. For example, with name 60, label 40 and value 50, the lefts are 5, 65,
// 105, 155.
std::vector<int> StickerColumnLefts(int listColumns, bool labels, const StickerMetrics& m) {
    std::vector<int> lefts;
    int x = 5;
    for (int i = 0; i < listColumns; ++i) {
        if (i == 1) x += m.nameWidth;
        if (i == 2) x += labels ? m.labelWidth : m.valueWidth;
        if (i > 2) x += m.valueWidth;
        lefts.push_back(x);
    }
    return lefts;
}

// Right and centre alignment use the value width as the cell width, whatever the column. Left, and
// any other value, keep the column's left edge.
int StickerCaptionX(int columnLeft, int textWidth, StickerAlignment alignment, int valueWidth) {
    switch (alignment) {
        case StickerAlignment::Right:
            return columnLeft + valueWidth - textWidth;
        case StickerAlignment::Centre:
            return columnLeft + (valueWidth - textWidth) / 2;
        default:
            return columnLeft;
    }
}

// k counts value columns from 1. Metrics makes labelWidth 0 when labels are hidden, so the same
// formula holds without a label column.
int StickerValueCellRight(int k, const StickerMetrics& m) {
    return 5 + m.nameWidth + m.labelWidth + m.valueWidth * k;
}

// Per-size vertical shifts of the percent cell, by one pixel, for font sizes 5, 6 and 8 to 12.
int StickerLineShift(int fontSize) {
    return fontSize == 5 || fontSize == 6 || (fontSize >= 8 && fontSize <= 12) ? 1 : 0;
}

int StickerBarLengthening(int fontSize) {
    return fontSize == 7 ? 1 : 0;
}

int StickerArrowOffset(int fontSize) {
    switch (fontSize) {
        case 3:
        case 7:
            return 1;
        case 4:
        case 6:
            return 2;
        case 5:
            return 3;
        default:
            return 0;
    }
}

int StickerBarWidth(int valueWidth, int cellLeft, int windowWidth) {
    const int width = valueWidth - 2;
    // The bar shrinks when it would pass the window's right edge. For example, window 200, left
    // 160 and value 50 give 160 + 48 + 5 = 213, which is over 200, so the width becomes 29.
    if (cellLeft + width + 5 > windowWidth) return windowWidth - cellLeft - 11;
    return width;
}

StickerTextFont StickerPercentFont(int stickerFontSize, bool showPercents, int rowHeight,
                                   const std::function<int(int size, const std::string& name)>& height) {
    // A result of size 0 means no percent text is drawn, and the caller checks for it.
    if (stickerFontSize <= 5 || !showPercents) return {};
    int size = stickerFontSize - 1;
    std::string name = StickerFontNameFor(static_cast<int16_t>(size));
    // The first measure is at the sticker's own size; then smaller until the text fits.
    int measuredSize = stickerFontSize;
    // The loop stops when the text fits in rowHeight - 1 or the size reaches 1. The returned size
    // is the last one measured.
    while (size > 1 && height(measuredSize, name) > rowHeight - 1) {
        --size;
        measuredSize = size;
        name = StickerFontNameFor(static_cast<int16_t>(size));
    }
    return {measuredSize, name};
}

bool StickerPercentClick(int x, int y, int windowWidth, int percentColumnWidth, bool header, int rowHeight) {
    // The percent area is the rightmost value-column width of the window. With a header, only
    // clicks within the header row count.
    if (x <= windowWidth - percentColumnWidth) return false;
    return !header || y < rowHeight + 3;
}

std::optional<size_t> StickerLineAt(int y, bool header, int rowHeight, size_t lines) {
    const int top = StickerFirstLineTop(header, rowHeight);
    // A rowHeight of 0 or less would divide by zero, so it returns none.
    if (y < top || rowHeight <= 0) return std::nullopt;
    const auto line = static_cast<size_t>((y - top) / rowHeight);
    if (line >= lines) return std::nullopt;
    return line;
}

}  // namespace vx
