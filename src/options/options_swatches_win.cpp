/*
 * Subclasses the colour swatch panels and the pie font sample so they paint from the dialog's
 * current, unapplied values. A click on a panel, or a colour or font command, opens a chooser.
 * Paint finds the panel's entry in kSwatches and reads its colours through bound_, except for the
 * pie sample, which uses pieFont_, loaded by Show. ChooseColourOf and ChoosePieFont store the
 * choice, repaint and call host_.changed. The subclass keeps this pointer, so Attach must come
 * before the panels paint, and Detach must come before the object goes away.
 */
#include "options/options_swatches_win.h"

#include <commctrl.h>

#include "core/utf.h"
#include "intl/catalogue.h"
#include "ui/combo_win.h"
#include "ui/dialogs_win.h"
#include "ui/font_win.h"

namespace vx {

namespace {

// What a swatch shows: the percent bar's colours (a warning row's greyed while its check box is
// off), the sticker's colours in its font size, or the pie label font.
enum class Sample { Bar, Sticker, PieFont };

// back and text are members of Options whose current values are read through bound_.Colour. The
// pie sample has neither.
struct SwatchLook {
    const char* swatch;
    uint32_t Options::*back;
    uint32_t Options::*text;
    Sample sample;
};

constexpr const char* kPieSample = "pnlSample";

// Several panels name the same settings, so one choice shows in all of them once RepaintAll runs.
constexpr SwatchLook kSwatches[] = {
    {"pnlNormal", &Options::BarColor, &Options::BarTextColor, Sample::Bar},
    {"pnlBarTextColor", &Options::BarColor, &Options::BarTextColor, Sample::Bar},
    {"pnlMedium", &Options::BarColor1, &Options::BarTextColor, Sample::Bar},
    {"pnlLow", &Options::BarColor2, &Options::BarTextColor, Sample::Bar},
    {"pnlSticker", &Options::StickerColor, &Options::StickerFontColor, Sample::Sticker},
    {"pnlFont", &Options::StickerColor, &Options::StickerFontColor, Sample::Sticker},
    {kPieSample, nullptr, nullptr, Sample::PieFont},
};

constexpr const char* kPieFontButton = "btnSelectFont";

}  // namespace

void OptionsSwatches::Attach() {
    for (const auto& look : kSwatches)
        SetWindowSubclass(host_.Item(look.swatch), SwatchProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void OptionsSwatches::Detach() {
    for (const auto& look : kSwatches) RemoveWindowSubclass(host_.Item(look.swatch), SwatchProc, 0);
}

void OptionsSwatches::Show(const Options& options) {
    pieFont_ = options.PieLabelFont;
    RepaintAll();
}

void OptionsSwatches::RepaintAll() {
    for (const auto& look : kSwatches) InvalidateRect(host_.Item(look.swatch), nullptr, TRUE);
}

bool OptionsSwatches::OnCommand(const std::string& name) {
    if (name == kPieFontButton) {
        ChoosePieFont();
        return true;
    }
    const OptionsBinding* binding = FindOptionsBinding(name);
    // Any other command counts as this object's only when its binding is of the colour kind.
    if (!binding || binding->kind != BindingKind::Colour) return false;
    ChooseColourOf(*binding);
    return true;
}

LRESULT CALLBACK OptionsSwatches::SwatchProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR self) {
    auto* swatches = reinterpret_cast<OptionsSwatches*>(self);
    switch (message) {
        case WM_ERASEBKGND:
            // Reporting the background as erased avoids flicker. Paint fills the whole client area
            // itself.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(panel, &paint);
            swatches->Paint(panel, dc);
            EndPaint(panel, &paint);
            return 0;
        }
        case WM_LBUTTONUP:
            // A disabled panel ignores clicks.
            if (IsWindowEnabled(panel)) swatches->Clicked(panel);
            return 0;
        default:
            return DefSubclassProc(panel, message, wParam, lParam);
    }
}

void OptionsSwatches::Paint(HWND panel, HDC dc) {
    const SwatchLook* look = nullptr;
    for (const auto& candidate : kSwatches) {
        if (host_.Item(candidate.swatch) == panel) look = &candidate;
    }
    // A panel that is not in kSwatches paints nothing.
    if (!look) return;
    RECT rect{};
    GetClientRect(panel, &rect);
    // These defaults serve the bar samples, whose colours are replaced below. The pie sample
    // replaces the face, size and charset but keeps the window background and the font colour.
    COLORREF back = GetSysColor(COLOR_WINDOW);
    COLORREF text = pieFont_.Color;
    int points = 8;
    std::string face = "TAHOMA";
    std::string sample = CatalogueText(kEntryIcqExample);
    int charset = 1;
    if (look->sample == Sample::PieFont) {
        points = pieFont_.Size;
        face = pieFont_.FontName;
        charset = pieFont_.CharSet;
        sample = "CDEF012345";
    } else {
        back = bound_.Colour(look->back);
        text = bound_.Colour(look->text);
        const OptionsBinding* colour = bound_.FindBySwatch(panel);
        // A colour whose enabling check box is off is drawn greyed, whatever its stored value.
        if (colour && colour->enabledBy && !IsChecked(host_.Item(colour->enabledBy))) {
            back = GetSysColor(COLOR_BTNFACE);
            text = GetSysColor(COLOR_GRAYTEXT);
        }
    }
    if (look->sample == Sample::Sticker) {
        const OptionsBinding& size = *FindOptionsBinding(&Options::StickerFontSize);
        const BoundState state = bound_.Read(size);
        // The sticker sample follows the size control's current content, kept between 1 and 14,
        // and the face that StickerFontNameFor gives for that size.
        points = NumberOrPosition(state.text, static_cast<int>(state.value), 1, 14);
        face = StickerFontNameFor(static_cast<int16_t>(points));
    }
    UniqueBrush brush(CreateSolidBrush(back));
    FillRect(dc, &rect, brush.get());
    DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
    UniqueFont font = CreatePointFont(face, points, charset, host_.form.Dpi());
    HGDIOBJ previous = SelectObject(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text);
    std::wstring wide = Widen(sample);
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &rect,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The previous font goes back into the DC before font is destroyed at the end of the scope.
    SelectObject(dc, previous);
}

void OptionsSwatches::Clicked(HWND panel) {
    // Bound colour panels take precedence; only the pie sample opens the font dialog.
    if (const OptionsBinding* colour = bound_.FindBySwatch(panel)) {
        ChooseColourOf(*colour);
    } else if (panel == host_.Item(kPieSample)) {
        ChoosePieFont();
    }
}

void OptionsSwatches::ChooseColourOf(const OptionsBinding& binding) {
    const auto chosen =
        ChooseColour(host_.form.Handle(), bound_.Colour(std::get<uint32_t Options::*>(binding.setting)));
    // A cancelled chooser changes nothing and leaves Apply as it was.
    if (!chosen) return;
    bound_.SetColour(binding, *chosen);
    RepaintAll();
    host_.changed();
    if (binding.looks) host_.looksChanged();
}

void OptionsSwatches::ChoosePieFont() {
    FontChoice initial{pieFont_.FontName, pieFont_.Size, pieFont_.CharSet, pieFont_.Color, pieFont_.Style};
    const auto chosen = ChooseFontDialog(host_.form.Handle(), initial);
    if (!chosen) return;
    pieFont_.FontName = chosen->face;
    pieFont_.Size = chosen->points;
    pieFont_.CharSet = chosen->charset;
    pieFont_.Color = chosen->colour;
    pieFont_.Style = static_cast<uint8_t>(chosen->style);
    // Every accepted pie font choice counts as a change of looks.
    host_.looksChanged();
    InvalidateRect(host_.Item(kPieSample), nullptr, TRUE);
    host_.changed();
}

}  // namespace vx
