/*
 * Builds and shows the modal about box. AboutDesign describes a page control with three sheets,
 * from which CreateAboutForm makes the form. ShowAbout then fills it with the version label from
 * the program's version resource, the program icon and two rich text files, and handles OK, Enter,
 * help, the mail button and painting the picture. The module flag set around the modal loop keeps
 * a second box from opening and is what AboutBoxOpen reports.
 */
#include "auxiliary/about_win.h"

#include <richedit.h>
#include <shellapi.h>

#include <vector>

#include "auxiliary/about.h"
#include "auxiliary/pictures_win.h"
#include "core/utf.h"
#include "platform/win/handles_win.h"
#include "platform/win/paths_win.h"
#include "ui/help_win.h"

namespace vx {

namespace {

// True only while ShowAbout's modal loop runs.
bool g_aboutOpen = false;

constexpr RECT kPicture{20, 8, 420, 104};  // ABOUTBMP, 400 x 96 at 96 DPI
constexpr int kIconLeft = 12;
constexpr int kIconTop = 12;

// A tab sheet placed on the pcAbout page control.
ControlSpec Sheet(const char* name, const char* caption) {
    return {.kind = ControlKind::TabSheet, .name = name, .parent = "pcAbout", .caption = caption};
}

// Returns the control with its parent replaced by the named sheet.
ControlSpec On(const char* sheet, ControlSpec control) {
    control.parent = sheet;
    return control;
}

FormSpec AboutDesign() {
    FormSpec design;
    design.name = "dlgAbout";
    design.className = "TdlgAbout";
    design.caption = "About Vantorix";
    design.clientWidth = 440;
    design.clientHeight = 358;
    design.controls = {
        {.kind = ControlKind::PageControl, .name = "pcAbout", .bounds = {8, 112, 424, 206}},
        Sheet("tsGeneral", "General"),
        Sheet("tsLicense", "License"),
        Sheet("tsReleaseNotes", "Release Notes"),
        On("tsGeneral", {.kind = ControlKind::Label,
                         .name = "VerLabel",
                         .bounds = {60, 14, 340, 18},
                         .caption = "Vantorix"}),
        On("tsGeneral", {.kind = ControlKind::Label,
                         .name = "lblVCopyright",
                         .bounds = {60, 36, 340, 18},
                         .caption = "Copyright (C) Brelling"}),
        On("tsGeneral", {.kind = ControlKind::Label,
                         .name = "lblDescription",
                         .bounds = {60, 62, 340, 48},
                         .caption = "A disk space monitor: it keeps the free space of every disk in view and "
                                    "warns you before a disk fills up."}),
        On("tsGeneral", {.kind = ControlKind::Label,
                         .name = "lblSupport",
                         .bounds = {60, 114, 340, 18},
                         .caption = "Questions, ideas and bug reports are welcome:"}),
        On("tsGeneral", {.kind = ControlKind::Button,
                         .name = "btnEMail",
                         .bounds = {60, 136, 220, 25},
                         .caption = kSupportAddress}),
        On("tsLicense", {.kind = ControlKind::RichEdit, .name = "reLicense", .bounds = {4, 4, 408, 170}}),
        On("tsReleaseNotes",
           {.kind = ControlKind::RichEdit, .name = "reReleaseNotes", .bounds = {4, 4, 408, 170}}),
        {.kind = ControlKind::Button, .name = "btnOK", .bounds = {344, 326, 88, 25}, .caption = "OK"},
    };
    return design;
}

// EDITSTREAM callback: the cookie carries the file handle. A nonzero return stops the stream on a
// read error, and a read of 0 bytes at the end of the file ends it.
DWORD CALLBACK ReadRichText(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* got) {
    DWORD read = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(cookie), buffer, static_cast<DWORD>(wanted), &read, nullptr))
        return 1;
    *got = static_cast<LONG>(read);
    return 0;
}

// A rich text file of the program folder into the control; a missing file leaves it empty.
void LoadRichText(HWND control, const wchar_t* fileName) {
    const std::wstring path = ExeDirectoryWithSlash() + fileName;
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(file.get());
    stream.pfnCallback = ReadRichText;
    // SF_RTF makes the control parse the stream as rich text.
    SendMessageW(control, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
}

}  // namespace

// Reads the product version from the program's own version resource; any failed step gives the
// label for version 0.0.0.
std::string ProgramVersionLabel() {
    wchar_t program[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH * 2);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
    if (size == 0) return VersionLabel(0, 0);
    std::vector<uint8_t> data(size);
    if (!GetFileVersionInfoW(program, 0, size, data.data())) return VersionLabel(0, 0);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The fixed part must be present and at least a whole VS_FIXEDFILEINFO long before its fields
    // are read.
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed ||
        length < sizeof(VS_FIXEDFILEINFO))
        return VersionLabel(0, 0);
    return VersionLabel(fixed->dwProductVersionMS, fixed->dwProductVersionLS);
}

std::unique_ptr<Form> CreateAboutForm(HWND owner) {
    return Form::Create(AboutDesign(), owner);
}

bool AboutBoxOpen() {
    return g_aboutOpen;
}

void ShowAbout(HWND owner) {
    if (g_aboutOpen) return;
    auto form = CreateAboutForm(owner);
    if (!form) return;
    g_aboutOpen = true;
    const std::string version = ProgramVersionLabel();
    form->FindControl("VerLabel")->SetText(TextProperty::Caption, version);
    UniqueBitmap picture = LoadPicture(L"ABOUTBMP", form->Dpi());
    // The program's icon beside the version, on the first page.
    const int iconSize = form->Scale(32);
    // Icon resource 1 is loaded at 32 pixels scaled to the form's DPI; the handle is released when
    // ShowAbout returns, after the modal loop ends.
    UniqueIcon icon(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, iconSize, iconSize, 0)));
    // The icon control is a child of the General sheet, so it shows only on that page.
    HWND iconControl =
        CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON | SS_REALSIZECONTROL,
                        form->Scale(kIconLeft), form->Scale(kIconTop), iconSize, iconSize,
                        form->ControlHandle("tsGeneral"), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (iconControl) SendMessageW(iconControl, STM_SETICON, reinterpret_cast<WPARAM>(icon.get()), 0);
    LoadRichText(form->ControlHandle("reLicense"), L"License.rtf");
    LoadRichText(form->ControlHandle("reReleaseNotes"), L"ReleaseNotes.rtf");
    form->ShowPage("pcAbout", 0);

    const auto openHelp = [&form] { OpenHelpTopic(form->Handle(), "contents"); };
    // The handlers capture form, version and picture by reference; this holds because the modal
    // loop runs inside this function.
    form->onCommand = [&](const std::string& name) {
        if (name == "btnOK") form->EndModal(IDOK);
        if (name == "btnEMail") {
            // The mail's subject is the version label.
            const std::wstring mail = Widen(SupportMailTo(version));
            ShellExecuteW(form->Handle(), L"open", mail.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        }
    };
    form->onMessage = [&](UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        // lParam 0 means the command came from no control, as when Enter is pressed.
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK && lParam == 0) {  // Enter
            form->EndModal(IDOK);
            return 0;
        }
        if (message == WM_HELP) {
            openHelp();
            return TRUE;
        }
        if (message == WM_PAINT) return PaintFormPicture(*form, picture.get(), kPicture);
        return std::nullopt;
    };
    RECT rect{};
    GetWindowRect(form->Handle(), &rect);
    // Centred across the screen and placed a quarter of the free height down: a 400-pixel-high
    // window on a 1080-pixel screen gets its top at 170.
    SetWindowPos(form->Handle(), HWND_TOP, (GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 4, 0, 0, SWP_NOSIZE);
    SetForegroundWindow(form->Handle());
    form->ShowModal();
    // Cleared only after the modal loop returns, so ShowAbout can open the box again.
    g_aboutOpen = false;
}

}  // namespace vx
