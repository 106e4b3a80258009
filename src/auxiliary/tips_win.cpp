/*
 * Runs the tip of the day window. TipsDesign lays out the form, and RunTips fills it from the
 * hidden list box through TipsWindowModel, wires the buttons, the link and the icon painting, and
 * shows the window modally and topmost. g_tipsOpen is set only while RunTips runs, so ShowTips and
 * ShowTipOfDay do not open a second window, and TipsWindowOpen reports it. LocalToday gives the
 * day number that the model and the start-up check compare with the saved date.
 */
#include "auxiliary/tips_win.h"

#include <shellapi.h>

#include <random>

#include "auxiliary/tip_of_day.h"
#include "auxiliary/tips_text.h"
#include "auxiliary/tips_window.h"
#include "core/utf.h"
#include "platform/win/paths_win.h"
#include "ui/combo_win.h"
#include "ui/help_win.h"

namespace vx {

namespace {

bool g_tipsOpen = false;

FormSpec TipsDesign() {
    FormSpec design;
    design.name = "dlgTips";
    design.className = "TdlgTips";
    design.caption = "Tip of the Day";
    design.clientWidth = 432;
    design.clientHeight = 250;
    design.extraExStyle = WS_EX_TOPMOST;
    design.controls = {
        {.kind = ControlKind::Label,
         .name = "lblDidYouKnow",
         .bounds = {64, 16, 352, 18},
         .caption = "Did you know..."},
        {.kind = ControlKind::Label, .name = "TipLbl", .bounds = {64, 42, 352, 118}, .caption = kNoTipsText},
        {.kind = ControlKind::HyperLink, .name = "LinkLbl", .bounds = {64, 166, 352, 18}},
        {.kind = ControlKind::ComboList,
         .name = "HowShowBox",
         .bounds = {12, 214, 238, 120},
         .items = {"Always show tips at startup", "Show tips at startup only once per day",
                   "Never show tips at startup"},
         .position = -1},
        {.kind = ControlKind::Button,
         .name = "btnNext",
         .bounds = {262, 212, 80, 25},
         .caption = "&Next Tip"},
        {.kind = ControlKind::Button, .name = "btnClose", .bounds = {348, 212, 72, 25}, .caption = "&Close"},
        // The tips themselves, never seen: the language file translates them as its items.
        {.kind = ControlKind::ListBox, .name = "Box", .bounds = {0, 0, 0, 0}, .items = DesignedTips()},
    };
    return design;
}

// Reads the items back from the list control, so the texts the form holds after it is made,
// translated or not, are the ones shown. An unknown name gives an empty list.
std::vector<std::string> ListItems(const Form& form, const std::string& name) {
    std::vector<std::string> items;
    const Control* list = form.FindControl(name);
    if (!list) return items;
    for (size_t i = 0; i < list->Count(ListProperty::Items); ++i)
        items.push_back(list->GetItem(ListProperty::Items, i));
    return items;
}

void OpenTipLink(HWND owner, const std::string& link) {
    switch (ClassifyTipLink(link)) {
        case TipLinkKind::Help:
            // Only the "help:" prefix is cut off; the topic keeps its original case, because the
            // lowercase copy is used only for classifying.
            OpenHelpTopic(owner, link.substr(5));
            return;
        case TipLinkKind::Web:
            ShellExecuteW(owner, L"open", Widen(link).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
            return;
        case TipLinkKind::ProgramPage: {
            // The relative path is joined to the program folder, which is also the working
            // directory for whatever opens the page.
            const std::wstring page = ExeDirectoryWithSlash() + Widen(link);
            ShellExecuteW(owner, L"open", page.c_str(), nullptr, ExeDirectory().c_str(), SW_SHOWNORMAL);
            return;
        }
        case TipLinkKind::Refused:
            return;
    }
}

void RunTips(HWND owner, Registry& settings, Options& options) {
    auto form = CreateTipsForm(owner);
    if (!form) return;
    g_tipsOpen = true;
    TipsWindowModel model(settings, options, LocalToday());
    std::mt19937 random(std::random_device{}());
    // Gives 0 for a count of 0, rather than building a distribution up to count - 1, which would
    // wrap round.
    const auto randomBelow = [&random](size_t count) {
        return count ? std::uniform_int_distribution<size_t>(0, count - 1)(random) : size_t{0};
    };
    std::string link;
    // The link of the tip on show is kept in `link` for the notify handler. A tip without a link
    // hides the link label.
    const auto show = [&](const Tip& tip) {
        form->FindControl("TipLbl")->SetText(TextProperty::Caption, tip.text);
        Control* label = form->FindControl("LinkLbl");
        link = tip.link;
        label->SetText(TextProperty::Caption, tip.linkText);
        ShowWindow(label->Handle(), tip.link.empty() ? SW_HIDE : SW_SHOW);
    };
    ShowWindow(form->ControlHandle("Box"), SW_HIDE);
    SelectComboItem(form->ControlHandle("HowShowBox"), model.ModeShown());
    // The first tip is shown before the window opens.
    show(model.Show(ListItems(*form, "Box"), randomBelow));

    form->onCommand = [&](const std::string& name) {
        if (name == "btnNext") show(model.Next());
        if (name == "btnClose") {
            // The chosen show mode is handed over before the window ends; Closed() follows after
            // the modal loop.
            model.CloseWithChoice(form->SelectedIndex("HowShowBox"));
            form->EndModal(IDOK);
        }
    };
    form->onNotify = [&](const std::string& control, NMHDR* header) -> std::optional<LRESULT> {
        // A click on the link label, or Enter on it, opens the link.
        if (control == "LinkLbl" && (header->code == NM_CLICK || header->code == NM_RETURN)) {
            OpenTipLink(form->Handle(), link);
            return 0;
        }
        return std::nullopt;
    };
    form->onMessage = [&form](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_PAINT) {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(form->Handle(), &paint);
            // Draws the system information icon at 16,16, scaled with the form, in the margin left
            // of the texts at x 64.
            DrawIconEx(dc, form->Scale(16), form->Scale(16), LoadIconW(nullptr, IDI_INFORMATION),
                       form->Scale(32), form->Scale(32), 0, nullptr, DI_NORMAL);
            EndPaint(form->Handle(), &paint);
            return 0;
        }
        return std::nullopt;
    };
    // Centred over the screen, in front of everything, the main window still usable behind it
    // only after the window closes.
    RECT rect{};
    GetWindowRect(form->Handle(), &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // Horizontally centred, with the top at a third of the free height: a 1920 x 1080 screen and a
    // 450 x 290 window give 735, 263.
    SetWindowPos(form->Handle(), HWND_TOPMOST, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 3, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    form->ShowModal();
    model.Closed();
    // Cleared last, so the open flag covers the whole run, including Closed().
    g_tipsOpen = false;
}

}  // namespace

std::unique_ptr<Form> CreateTipsForm(HWND owner) {
    return Form::Create(TipsDesign(), owner);
}

bool TipsWindowOpen() {
    return g_tipsOpen;
}

void ShowTips(HWND owner, Registry& settings, Options& options) {
    // A second request while the window is open is ignored.
    if (g_tipsOpen) return;
    RunTips(owner, settings, options);
}

void ShowTipOfDay(HWND owner, Registry& settings, Options& options) {
    // Also refused while the window is open, through ShouldShowTipOfDay's own check.
    if (!ShouldShowTipOfDay(options.TipOfDayMode, options.TipOfDayDate, LocalToday(), g_tipsOpen)) return;
    RunTips(owner, settings, options);
}

int LocalToday() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return DayNumber(now.wYear, now.wMonth, now.wDay);
}

}  // namespace vx
