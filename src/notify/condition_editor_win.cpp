/*
 * Shows the modal dialog that edits one notification condition, built from a fixed design.
 * ConditionEditor fills the controls from the condition in Open and keeps one parameter text per
 * way position in slots_ as the user switches ways. It switches the value edit between bytes and
 * days as the quantity changes. In Accept it builds a copy of the condition that must pass the
 * checks before the dialog ends. The caller's condition is assigned only after OK, while the slots
 * are written back to the settings either way.
 */
#include "notify/condition_editor_win.h"

#include "disks/free_history.h"

#include <commdlg.h>
#include <shellapi.h>

#include <array>

#include "core/text.h"
#include "core/utf.h"
#include "intl/catalogue.h"
#include "notify/condition_editor.h"
#include "notify/way_icons_win.h"
#include "ui/combo_win.h"
#include "ui/help_win.h"
#include "ui/mirroring_win.h"
#include "ui/theme_win.h"

namespace vx {

namespace {

// The controls' names are the keys that Item and OnCommand look them up by, and the captions are
// the English texts that are translated with the dialog. The up-down's 0 to 32767 range bounds the
// position Open can give it.
FormSpec EditorDesign() {
    FormSpec design;
    design.name = "dlgCondition";
    design.className = "TdlgCondition";
    design.caption = "Notification properties";
    design.clientWidth = 420;
    design.clientHeight = 300;
    design.controls = {
        {.kind = ControlKind::Label, .name = "lblNtfWay", .bounds = {12, 14, 110, 16}, .caption = "Notify &using:"},
        {.kind = ControlKind::ComboList, .name = "cbNtfWay", .bounds = {126, 10, 282, 200}, .ownerDraw = true},
        {.kind = ControlKind::Label, .name = "lblNtfParam", .bounds = {12, 44, 110, 16}, .caption = "Message &caption:"},
        {.kind = ControlKind::Edit, .name = "edtNtfParam", .bounds = {126, 40, 250, 22}},
        {.kind = ControlKind::Button, .name = "sbOpen", .bounds = {382, 40, 26, 22}, .caption = "..."},
        {.kind = ControlKind::Label, .name = "lblNtfComments", .bounds = {12, 74, 110, 16}, .caption = "Additional text:"},
        {.kind = ControlKind::Edit, .name = "edtComments", .bounds = {126, 70, 282, 22}},
        {.kind = ControlKind::Label, .name = "lblCndParam", .bounds = {12, 114, 110, 16}, .caption = "&When value of:"},
        {.kind = ControlKind::ComboList, .name = "cbCndParam", .bounds = {126, 110, 140, 120}},
        {.kind = ControlKind::Label, .name = "lblCondition", .bounds = {276, 114, 30, 16}, .caption = "&Is:"},
        {.kind = ControlKind::ComboList, .name = "cbCondition", .bounds = {306, 110, 102, 120}},
        {.kind = ControlKind::Label, .name = "lblValue", .bounds = {12, 148, 110, 16}, .caption = "&Value:"},
        {.kind = ControlKind::Edit, .name = "edtValue", .bounds = {126, 144, 120, 22}},
        {.kind = ControlKind::UpDown, .name = "udValue", .bounds = {246, 144, 18, 22}, .minimum = 0, .maximum = 32767},
        {.kind = ControlKind::Label, .name = "lblMeasuring", .bounds = {276, 148, 60, 16}, .caption = "In u&nits:"},
        {.kind = ControlKind::ComboList, .name = "cbMeasuring", .bounds = {336, 144, 72, 160}},
        {.kind = ControlKind::Label, .name = "lblDisk", .bounds = {12, 184, 110, 16}, .caption = "On disk:"},
        {.kind = ControlKind::ComboList, .name = "cbDisk", .bounds = {126, 180, 282, 200}},
        {.kind = ControlKind::Button, .name = "btnOK", .bounds = {146, 260, 84, 26}, .caption = "OK"},
        {.kind = ControlKind::Button, .name = "btnCancel", .bounds = {236, 260, 84, 26}, .caption = "Cancel"},
        {.kind = ControlKind::Button, .name = "btnHelp", .bounds = {326, 260, 84, 26}, .caption = "&Help"},
    };
    // The texts of the refusals, as labels without size, so that they are translated with the dialog.
    for (const RefusalText& refusal : StorageRefusalTexts())
        design.controls.push_back(
            {.kind = ControlKind::Label, .name = refusal.label, .bounds = {0, 0, 0, 0}, .caption = refusal.text});
    return design;
}

// Owns the form for one Run and writes to the caller's condition only through result_, after OK.
class ConditionEditor {
public:
    ConditionEditor(HWND owner, TCondition& condition, const ConditionEditorContext& context)
        : condition_(condition), context_(context), form_(CreateConditionEditorForm(owner)) {}

    // Returns false without showing anything when the form could not be created.
    bool Run() {
        if (!form_) return false;
        Open();
        form_->onCommand = [this](const std::string& name) { OnCommand(name); };
        form_->onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            // Enter arrives as IDOK with no control handle, and it is routed through the same OK
            // checks as the button.
            if (message == WM_COMMAND && lParam == 0 && LOWORD(wParam) == IDOK) {  // Enter
                OnCommand("btnOK");
                return 0;
            }
            // A selection change in the way list or the quantity list updates the controls that
            // depend on it.
            if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
                if (reinterpret_cast<HWND>(lParam) == Item("cbNtfWay")) WayChanged();
                if (reinterpret_cast<HWND>(lParam) == Item("cbCndParam")) QuantityChanged();
            }
            return std::nullopt;
        };
        form_->onDrawItem = [this](const std::string& control, const DRAWITEMSTRUCT& draw) {
            // Only the way list is owner-drawn; other controls get their default drawing.
            if (control != "cbNtfWay") return false;
            DrawWay(draw);
            return true;
        };
        const bool accepted = form_->ShowModal() == IDOK;
        // Slots are written back whether the dialog ended with OK or Cancel.
        RememberSlots(*context_.settings, slots_);
        if (accepted) condition_.Assign(result_);
        return accepted;
    }

private:
    HWND Item(const char* name) const { return form_->ControlHandle(name); }

    void Open() {
        std::vector<std::string> names;
        for (const auto& entry : ways_) names.push_back(entry.name);
        // The items follow ways_ order, so a combo index serves both as an index into ways_ and as
        // the slot position.
        SetComboItems(Item("cbNtfWay"), names);
        SendMessageW(Item("cbNtfWay"), CB_SETITEMHEIGHT, 0, form_->Scale(16));
        std::vector<std::string> quantities = ListOf(110, 112);
        // Only the first two quantity names are kept, so that the days quantity lands at
        // kDaysQuantityPosition.
        quantities.resize(kDaysQuantityPosition);
        quantities.push_back(CurrentTrendTexts().daysQuantity);
        SetComboItems(Item("cbCndParam"), quantities);
        SetComboItems(Item("cbCondition"), ListOf(113, 115));
        SetComboItems(Item("cbMeasuring"), {CatalogueText(kEntryUnitBytes), CatalogueText(kEntryUnitKilobytes), CatalogueText(kEntryUnitMegabytes), CatalogueText(kEntryUnitGigabytes),
                                            CatalogueText(kEntryUnitTerabytes)});
        std::vector<std::string> disks;
        for (const auto& drive : context_.drives) {
            // Removable drives are left out, and disks_ keeps each listed drive's name at the same
            // index as its shown text in the combo.
            if (drive.kind == DriveKind::Removable) continue;
            disks_.push_back(drive.Name);
            const bool folder = drive.kind == DriveKind::LocalFolder || drive.kind == DriveKind::NetworkFolder;
            disks.push_back(folder || !context_.displayName ? drive.Name
                                                                                      : context_.displayName(drive));
        }
        SetComboItems(Item("cbDisk"), disks);

        const int position = WayListPosition(condition_.NtfWay);
        // A way with no list position, or one beyond the list, opens on the first way.
        position_ = position >= 0 && position < static_cast<int>(ways_.size()) ? position : 0;
        SelectComboItem(Item("cbNtfWay"), position_);
        // A days condition selects the days item, since its stored CndParam stays 0.
        SelectComboItem(Item("cbCndParam"), condition_.DaysUntilFull > 0 ? kDaysQuantityPosition : condition_.CndParam);
        SelectComboItem(Item("cbCondition"), condition_.CndRelation);
        SetWindowTextOf(Item("edtComments"), condition_.Comments);
        for (size_t i = 0; i < disks_.size(); ++i) {
            // The stored disk may match either the drive name or its shown text; with no match
            // nothing is selected, and OK then refuses with the no-disk message.
            if (disks_[i] == condition_.Disk || disks[i] == condition_.Disk) {
                SelectComboItem(Item("cbDisk"), static_cast<int>(i));
                break;
            }
        }
        // An out-of-range unit falls back to index 2, which is megabytes in the list filled above.
        SelectComboItem(Item("cbMeasuring"), condition_.Measuring <= 4 ? condition_.Measuring : 2);
        const int unit = ComboSelection(Item("cbMeasuring"));
        const double shown = static_cast<double>(condition_.Threshold) / static_cast<double>(UnitBytes(unit));
        // The arrow position is the threshold in the unit, rounded and kept within the arrow's 0
        // to 32767 range; e.g. 2.6 units gives 3.
        SendMessageW(Item("udValue"), UDM_SETPOS32, 0, static_cast<LPARAM>(shown > 32767 ? 32767 : shown < 0 ? 0 : shown + 0.5));
        SetWindowTextOf(Item("edtValue"), ThresholdText(condition_.Threshold, unit, context_.format));
        // Done after the threshold text so that the days replace it.
        if (condition_.DaysUntilFull > 0) ShowDays(condition_.DaysUntilFull);
        // A remembered file counts as present when its attributes can be read.
        slots_ = OpeningSlots(*context_.settings, condition_, [](const std::string& file) {
            return GetFileAttributesW(Widen(file).c_str()) != INVALID_FILE_ATTRIBUTES;
        });
        SetWindowTextOf(Item("edtNtfParam"), slots_[static_cast<size_t>(position_)]);
        ShowWay(position_);
    }

    // Catalogue entries from first to last whose trimmed text is not "-"; the untrimmed text is
    // kept.
    static std::vector<std::string> ListOf(int first, int last) {
        std::vector<std::string> items;
        for (int entry = first; entry <= last; ++entry) {
            if (Trim(CatalogueText(entry)) != "-") items.push_back(CatalogueText(entry));
        }
        return items;
    }

    void ShowWay(int position) {
        SetWindowTextOf(Item("lblNtfParam"), CatalogueText(ParameterLabelEntry(position)));
        const bool file = PositionTakesFile(position);
        EnableWindow(Item("sbOpen"), file);
        RECT edit{};
        GetWindowRect(Item("edtNtfParam"), &edit);
        MapWindowPoints(nullptr, form_->Handle(), reinterpret_cast<POINT*>(&edit), 2);
        // Only the edit's width changes, and its height is measured from its own rectangle. A
        // width of 250 leaves room for the button at 382 (126 + 250 = 376), while 282 reaches 408,
        // the right edge of the rows below.
        SetWindowPos(Item("edtNtfParam"), nullptr, 0, 0, form_->Scale(file ? 250 : 282), edit.bottom - edit.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        ShowWindow(Item("sbOpen"), file ? SW_SHOW : SW_HIDE);
        const bool comment = PositionTakesComment(position);
        EnableWindow(Item("edtComments"), comment);
        EnableWindow(Item("lblNtfComments"), comment);
    }

    // The typed text stays with the way it was typed for.
    void WayChanged() {
        const int chosen = ComboSelection(Item("cbNtfWay"));
        // The outgoing way's text is saved before the new position's slot is shown; with no
        // selection the first position is used.
        slots_[static_cast<size_t>(position_)] = WindowTextOf(Item("edtNtfParam"));
        position_ = chosen >= 0 ? chosen : 0;
        SetWindowTextOf(Item("edtNtfParam"), slots_[static_cast<size_t>(position_)]);
        ShowWay(position_);
    }

    // A days condition takes a whole number of days: the unit has no say.
    void ShowDays(uint16_t days) {
        // daysShown_ lets QuantityChanged act only on a switch between days and the other
        // quantities.
        daysShown_ = true;
        EnableWindow(Item("cbMeasuring"), FALSE);
        SendMessageW(Item("udValue"), UDM_SETPOS32, 0, days);
        SetWindowTextOf(Item("edtValue"), std::to_string(days));
    }

    void QuantityChanged() {
        const bool days = ComboSelection(Item("cbCndParam")) == kDaysQuantityPosition;
        // Switching to days shows the condition's own days, or the default of 7 for a condition
        // without any.
        if (days && !daysShown_) {
            ShowDays(condition_.DaysUntilFull > 0 ? condition_.DaysUntilFull : kDefaultDaysUntilFull);
            return;
        }
        if (!days && daysShown_) {
            daysShown_ = false;
            EnableWindow(Item("cbMeasuring"), TRUE);
            // Leaving days restores the condition's threshold text in the selected unit; typed
            // days are not carried over.
            SetWindowTextOf(Item("edtValue"),
                            ThresholdText(condition_.Threshold, ComboSelection(Item("cbMeasuring")), context_.format));
        }
        if (days) return;
        const int unit = ComboSelection(Item("cbMeasuring"));
        // The unit list is refilled and its selection put back, so the chosen unit survives.
        SetComboItems(Item("cbMeasuring"), {CatalogueText(kEntryUnitBytes), CatalogueText(kEntryUnitKilobytes), CatalogueText(kEntryUnitMegabytes), CatalogueText(kEntryUnitGigabytes),
                                            CatalogueText(kEntryUnitTerabytes)});
        SelectComboItem(Item("cbMeasuring"), unit);
    }

    void ChooseFile() {
        wchar_t file[MAX_PATH] = {};
        const std::wstring title = L"Please select a sound file";
        // Pairs of display name and pattern, each ended by a null, with the list ended by a second
        // null.
        const wchar_t filters[] =
            L"Sound files (*.wav;*.mp3;*.mid)\0*.wav;*.mp3;*.mid\0Executable files (*.exe; *.com; *.bat)\0*.exe;*.com;"
            L"*.bat\0All files (*.*)\0*.*\0";
        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof(dialog);
        dialog.hwndOwner = form_->Handle();
        dialog.lpstrFilter = filters;
        // Filter 1, sound files, for position 0; filter 2, programs, for any other position.
        dialog.nFilterIndex = position_ == 0 ? 1 : 2;
        dialog.lpstrFile = file;
        dialog.nMaxFile = MAX_PATH;
        dialog.lpstrTitle = title.c_str();
        dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
        // Cancelling the file dialog leaves the edit as it was.
        if (GetOpenFileNameW(&dialog)) SetWindowTextOf(Item("edtNtfParam"), Narrow(file));
    }

    void Refuse(const std::string& message, const char* focus) {
        const std::wstring text = Widen(message);
        MessageBoxInReadingOrder(form_->Handle(), text.c_str(), L"Vantorix", MB_ICONERROR | MB_OK);
        // Focus moves to the control whose text caused the refusal.
        SetFocus(Item(focus));
    }

    void Accept() {
        // Built on a copy, so that a refused OK leaves condition_ and result_ untouched.
        TCondition chosen = condition_;
        chosen.NtfWay = static_cast<int16_t>(ways_[static_cast<size_t>(position_)].way);
        chosen.NtfParam = NormalisedParameter(chosen.NtfWay, WindowTextOf(Item("edtNtfParam")));
        // No selection (-1) is stored as 0.
        chosen.CndParam = static_cast<int16_t>(std::max(ComboSelection(Item("cbCndParam")), 0));
        chosen.CndRelation = static_cast<int16_t>(std::max(ComboSelection(Item("cbCondition")), 0));
        const int disk = ComboSelection(Item("cbDisk"));
        if (disk >= 0) chosen.Disk = disks_[static_cast<size_t>(disk)];
        chosen.Measuring = static_cast<uint8_t>(std::max(ComboSelection(Item("cbMeasuring")), 0));
        const int upDown = static_cast<int>(SendMessageW(Item("udValue"), UDM_GETPOS32, 0, 0));
        // Cleared first, so that a condition switched away from days stops being one.
        chosen.DaysUntilFull = 0;
        if (chosen.CndParam == kDaysQuantityPosition) {
            // Stored as a free-space condition with its threshold as it was; the days go apart.
            chosen.CndParam = 0;
            chosen.DaysUntilFull = ReadDaysUntilFull(WindowTextOf(Item("edtValue")), upDown);
        } else {
            // The up-down position is the fallback when the typed value cannot be read.
            chosen.Threshold = ReadThreshold(WindowTextOf(Item("edtValue")), chosen.Measuring, upDown, context_.format.decimal);
        }
        chosen.Comments = WindowTextOf(Item("edtComments"));
        // Saves the current edit text into its slot, so that it is remembered even though the way
        // did not change.
        WayChanged();
        // This only advises and opens the SMTP settings; it does not stop the dialog from closing.
        if (chosen.NtfWay == kWayEmail && context_.smtpServerSet && !context_.smtpServerSet()) {
            const std::wstring advice = Widen(CatalogueText(kEntrySmtpSettingsMissing));
            MessageBoxInReadingOrder(form_->Handle(), advice.c_str(), L"Vantorix",
                                     MB_ICONINFORMATION | MB_OK);
            if (context_.openSmtpSettings) context_.openSmtpSettings(form_->Handle());
        }
        if (const std::string problem = CloseCheck(position_, chosen.NtfParam); !problem.empty()) {
            Refuse(problem, "edtNtfParam");
            return;
        }
        // The check yields the name of a hidden label whose caption is the translated message, and
        // the name itself is shown when no such label exists. Focus goes to the comments edit when
        // a disk is chosen, otherwise to the disk list.
        if (const std::string refusal = StorageCheck(chosen, disk >= 0); !refusal.empty()) {
            Control* label = form_->FindControl(refusal);
            Refuse(label ? label->GetText(TextProperty::Caption) : refusal, disk >= 0 ? "edtComments" : "cbDisk");
            return;
        }
        result_ = chosen;
        form_->EndModal(IDOK);
    }

    void OnCommand(const std::string& name) {
        // Each name is compared in turn, and at most one matches.
        if (name == "btnOK") Accept();
        if (name == "btnCancel") form_->EndModal(IDCANCEL);
        if (name == "sbOpen") ChooseFile();
        if (name == "btnHelp") OpenHelpTopic(form_->Handle(), "notifications");
    }

    void DrawWay(const DRAWITEMSTRUCT& draw) {
        // itemID is -1 when there is no item to draw, e.g. in an empty list.
        if (draw.itemID == static_cast<UINT>(-1) || draw.itemID >= ways_.size()) return;
        const bool selected = (draw.itemState & ODS_SELECTED) != 0;
        FillThemed(draw.hDC, draw.rcItem, selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        const int way = ways_[draw.itemID].way;
        if (HICON icon = WayIcon(way))
            DrawIconEx(draw.hDC, draw.rcItem.left + 2, draw.rcItem.top, icon, form_->Scale(16), form_->Scale(16), 0,
                       nullptr, DI_NORMAL | DI_NOMIRROR);
        SIZE letter{};
        GetTextExtentPoint32W(draw.hDC, L"A", 1, &letter);
        SetBkMode(draw.hDC, TRANSPARENT);
        SetTextColor(draw.hDC, ThemeColour(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const std::wstring text = Widen(ways_[draw.itemID].name);
        // The text starts past the icon (2 + 20 scaled) with its bottom 15 scaled pixels below the
        // item's top; the height of "A" gives the font's line height.
        TextOutW(draw.hDC, draw.rcItem.left + 2 + form_->Scale(20), draw.rcItem.top + form_->Scale(15) - letter.cy,
                 text.c_str(), static_cast<int>(text.size()));
    }

    TCondition& condition_;
    const ConditionEditorContext& context_;
    std::unique_ptr<Form> form_;
    std::vector<WayEntry> ways_ = EditorWays();
    std::vector<std::string> disks_;
    std::array<std::string, kEditorWays> slots_{};
    int position_ = 0;
    bool daysShown_ = false;
    TCondition result_;
};

}  // namespace

std::unique_ptr<Form> CreateConditionEditorForm(HWND owner) {
    // Run returns false when this gives no form.
    return Form::Create(EditorDesign(), owner);
}

bool EditCondition(HWND owner, TCondition& condition, const ConditionEditorContext& context) {
    // True only when OK was accepted, in which case the condition has been replaced by the edited
    // copy.
    ConditionEditor editor(owner, condition, context);
    return editor.Run();
}

}  // namespace vx
