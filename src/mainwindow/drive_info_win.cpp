/*
 * Shows the modal Drive information dialog for one drive. ShowDriveInformation builds a
 * DriveInfoDialog. Its constructor creates the form from the DriveInfoDesign layout, reads the
 * volume facts and disk geometry of the drive's root, turns them into rows with DriveInfoRows and
 * fills the two-column list. The form's command and message callbacks route back to the dialog:
 * the buttons close it or open the shell's Properties sheet, the context menu selects rows or
 * copies them to the clipboard, and WM_PAINT draws the shell's drive icon or a drawn drive. The
 * dialog owns the icon it gets from the shell and destroys it.
 */
#include "mainwindow/drive_info_win.h"

#include <commctrl.h>
#include <shellapi.h>

#include "core/utf.h"
#include "disks/number_format_win.h"
#include "mainwindow/drive_info.h"
#include "platform/win/handles_win.h"
#include "ui/mirroring_win.h"

namespace vx {

namespace {

// These are design units, which Form::Scale converts when painting.
constexpr int kIconLeft = 12;
constexpr int kIconTop = 12;

FormSpec DriveInfoDesign() {
    FormSpec design;
    design.name = "dlgInfo";
    design.className = "TdlgInfo";
    design.caption = "Drive information";
    design.clientWidth = 320;
    design.clientHeight = 242;  // room for an eleventh row, the time until full
    // The list sits right of the 32-unit icon at 12,12. Its two empty column captions give the
    // label column and the value column, 124 and 120 wide.
    design.controls = {
        {.kind = ControlKind::ListView,
         .name = "lvInfo",
         .bounds = {56, 12, 252, 186},
         .items = {"", ""},
         .columnWidths = {124, 120}},
        {.kind = ControlKind::Button, .name = "btnProperties", .bounds = {56, 208, 100, 25}, .caption = "&Properties"},
        {.kind = ControlKind::Button, .name = "btnOK", .bounds = {208, 208, 100, 25}, .caption = "OK"},
    };
    // The menu item names arrive in Command as pmiSelectAll and pmiCopy.
    design.popupMenus = {{.name = "pmInfo",
                          .items = {{.name = "pmiSelectAll", .caption = "Select all", .shortcut = "Ctrl+A"},
                                    {.name = "pmiCopy", .caption = "Copy to Clipboard", .shortcut = "Ctrl+C"}}}};
    return design;
}

std::string RootOf(const std::string& name) {
    // Example: "C:" becomes "C:\", "C:\" is kept as it is, and an empty name gives "\".
    return !name.empty() && name.back() == '\\' ? name : name + "\\";
}

std::optional<VolumeFacts> ReadVolumeFacts(const std::string& root) {
    // Each buffer holds 256 wide characters and is passed as 255. Any failure yields nullopt, so
    // DriveInfoRows gets no facts.
    wchar_t label[256] = {}, fileSystem[256] = {};
    DWORD serial = 0, longest = 0, flags = 0;
    if (!GetVolumeInformationW(Widen(root).c_str(), label, 255, &serial, &longest, &flags, fileSystem, 255))
        return std::nullopt;
    return VolumeFacts{Narrow(label), serial, Narrow(fileSystem)};
}

std::optional<DiskGeometry> ReadGeometry(const std::string& root) {
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (!GetDiskFreeSpaceW(Widen(root).c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
        return std::nullopt;
    // Only bytes per sector and sectors per cluster are kept; the cluster counts are read and then
    // dropped.
    return DiskGeometry{bytesPerSector, sectorsPerCluster};
}

// Drawn when the shell has no icon for the drive: a drive's front with its light.
void DrawDrivePicture(HDC dc, int left, int top, int size) {
    // Example: size 32 gives unit 4, a body 8 to 24 pixels down, and a 4-pixel light ending 4
    // pixels in from the body's bottom-right corner.
    const int unit = size / 8;
    RECT body{left, top + 2 * unit, left + size, top + 6 * unit};
    HBRUSH face = CreateSolidBrush(RGB(200, 203, 206));
    HPEN edge = CreatePen(PS_SOLID, 1, RGB(96, 100, 104));
    HGDIOBJ oldBrush = SelectObject(dc, face);
    HGDIOBJ oldPen = SelectObject(dc, edge);
    RoundRect(dc, body.left, body.top, body.right, body.bottom, unit, unit);
    HBRUSH light = CreateSolidBrush(RGB(58, 200, 67));
    // The light is filled with the green brush, while the grey pen still draws its edge.
    SelectObject(dc, light);
    Ellipse(dc, body.right - 2 * unit, body.bottom - 2 * unit, body.right - unit, body.bottom - unit);
    // The old objects are restored before the created ones are deleted, since GDI objects should
    // not be deleted while they are selected into a DC.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(light);
    DeleteObject(edge);
    DeleteObject(face);
}

bool PutOnClipboard(HWND owner, const std::string& text) {
    const std::wstring wide = Widen(text);
    // The size includes the terminating null, which CF_UNICODETEXT text needs.
    const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    memcpy(GlobalLock(memory), wide.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    // After a successful SetClipboardData the system owns the memory, so it is freed here only
    // when placing failed.
    const bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!placed) GlobalFree(memory);
    return placed;
}

class DriveInfoDialog {
public:
    DriveInfoDialog(HWND owner, const std::string& name, const std::optional<DriveRecord>& record, int showIn,
                    const std::optional<InfoRow>& timeLeft)
        : name_(name), form_(CreateDriveInfoForm(owner)) {
        // When the form could not be made, the dialog stays empty and ShowModal does nothing.
        if (!form_) return;
        const std::string root = RootOf(name);
        // Volume facts and geometry may each be absent. DriveInfoRows gets them as optionals,
        // together with the user's number format.
        rows_ = DriveInfoRows(name, record, ReadVolumeFacts(root), ReadGeometry(root), showIn, UserNumberFormat());
        // The time-until-full row is added after the rows that DriveInfoRows builds.
        if (timeLeft) rows_.push_back(*timeLeft);
        SHFILEINFOW info{};
        // An icon is kept only when the shell returns one. The destructor destroys it, and without
        // one WM_PAINT draws DrawDrivePicture.
        if (SHGetFileInfoW(Widen(root).c_str(), 0, &info, sizeof(info), SHGFI_ICON | SHGFI_LARGEICON))
            icon_ = info.hIcon;
        // The drive's name goes in front of whatever caption the form holds.
        form_->SetText(TextProperty::Caption, name + " " + form_->GetText(TextProperty::Caption));
        FillList();
        // The callbacks capture this, so the dialog must stay in place while the form runs; the
        // deleted copy operations keep it from being copied.
        form_->onCommand = [this](const std::string& command) { Command(command); };
        form_->onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) {
            return HandleMessage(message, wParam, lParam);
        };
    }
    ~DriveInfoDialog() {
        if (icon_) DestroyIcon(icon_);
    }
    DriveInfoDialog(const DriveInfoDialog&) = delete;
    DriveInfoDialog& operator=(const DriveInfoDialog&) = delete;

    void ShowModal() {
        if (!form_) return;
        SetFocus(List());
        form_->ShowModal();
    }

private:
    HWND List() const { return form_->ControlHandle("lvInfo"); }

    void FillList() {
        HWND list = List();
        // Headers are hidden and the second column is right-aligned, which LVCF_FMT in the mask
        // allows.
        SetWindowLongPtrW(list, GWL_STYLE, GetWindowLongPtrW(list, GWL_STYLE) | LVS_NOCOLUMNHEADER);
        LVCOLUMNW column{};
        column.mask = LVCF_FMT;
        column.fmt = LVCFMT_RIGHT;
        ListView_SetColumn(list, 1, &column);
        for (size_t i = 0; i < rows_.size(); ++i) {
            std::wstring label = Widen(rows_[i].label);
            std::wstring value = Widen(rows_[i].value);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            // Row i becomes item i, so list positions match rows_ indices, and pmiCopy hands the
            // selected positions straight to CopiedRowsText.
            item.iItem = static_cast<int>(i);
            // label and value stay alive until both calls have returned, and the list view copies
            // the text during those calls.
            item.pszText = label.data();
            ListView_InsertItem(list, &item);
            ListView_SetItemText(list, static_cast<int>(i), 1, value.data());
        }
    }

    void Command(const std::string& command) {
        if (command == "btnOK") {
            form_->EndModal(IDOK);
        } else if (command == "btnProperties") {
            const std::wstring root = Widen(RootOf(name_));
            SHELLEXECUTEINFOW execute{};
            execute.cbSize = sizeof(execute);
            // SEE_MASK_INVOKEIDLIST lets the properties verb run, and SEE_MASK_FLAG_NO_UI keeps
            // the shell from showing error messages of its own.
            execute.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI;
            execute.hwnd = form_->Handle();
            execute.lpVerb = L"properties";
            execute.lpFile = root.c_str();
            execute.nShow = SW_SHOW;
            ShellExecuteExW(&execute);  // a failure is not the user's concern
        } else if (command == "pmiSelectAll") {
            // Item -1 applies the selected state to every row.
            ListView_SetItemState(List(), -1, LVIS_SELECTED, LVIS_SELECTED);
        } else if (command == "pmiCopy") {
            std::vector<size_t> selected;
            // The walk starts from -1, which means the top, and ends when no further selected row
            // is found.
            for (int row = ListView_GetNextItem(List(), -1, LVNI_SELECTED); row >= 0;
                 row = ListView_GetNextItem(List(), row, LVNI_SELECTED)) {
                selected.push_back(static_cast<size_t>(row));
            }
            // With no row selected nothing is copied, and the clipboard is left alone.
            if (!selected.empty()) PutOnClipboard(form_->Handle(), CopiedRowsText(rows_, selected));
        }
    }

    std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case WM_COMMAND:
                // An lParam of 0 means the command came from the keyboard rather than from a
                // control, so other IDOK commands are left to the form.
                if (LOWORD(wParam) == IDOK && lParam == 0) {  // Enter
                    form_->EndModal(IDOK);
                    return 0;
                }
                return std::nullopt;
            case WM_CONTEXTMENU: {
                // Coordinates are read as signed 16-bit values, so positions on monitors left of
                // or above the primary one stay negative.
                POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                // An lParam of -1 marks a menu asked for from the keyboard, which carries no
                // position, so the menu opens at the list's top-left corner.
                if (lParam == -1) {
                    at = {0, 0};
                    ClientToScreen(List(), &at);
                }
                TrackPopupMenu(form_->PopupMenu("pmInfo"), PopupMenuFlags(TPM_RIGHTBUTTON), at.x, at.y, 0,
                               form_->Handle(), nullptr);
                return 0;
            }
            case WM_PAINT: {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(form_->Handle(), &paint);
                // The icon's 32 design units are scaled for the current DPI, and the drawn drive
                // uses the same size.
                const int size = form_->Scale(32);
                if (icon_) {
                    // Icons keep their look in a mirrored window.
                    DrawIconEx(dc, form_->Scale(kIconLeft), form_->Scale(kIconTop), icon_, size, size, 0, nullptr,
                               DI_NORMAL | DI_NOMIRROR);
                } else {
                    DrawDrivePicture(dc, form_->Scale(kIconLeft), form_->Scale(kIconTop), size);
                }
                EndPaint(form_->Handle(), &paint);
                return 0;
            }
            default:
                return std::nullopt;
        }
    }

    std::string name_;
    std::unique_ptr<Form> form_;
    std::vector<InfoRow> rows_;
    HICON icon_ = nullptr;
};

}  // namespace

std::unique_ptr<Form> CreateDriveInfoForm(HWND owner) {
    return Form::Create(DriveInfoDesign(), owner);
}

void ShowDriveInformation(HWND owner, const std::string& name, const std::optional<DriveRecord>& record,
                          int showIn, const std::optional<InfoRow>& timeLeft) {
    // The dialog and its icon live until ShowModal returns.
    DriveInfoDialog dialog(owner, name, record, showIn, timeLeft);
    dialog.ShowModal();
}

}  // namespace vx
