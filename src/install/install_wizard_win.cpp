/*
 * Builds and runs the Windows install wizard: the form design, the host that connects
 * InstallWizard to the window and performs unpacking and registration, and the RunInstaller entry
 * point. RunInstallerRole first settles elevation, then opens the running program and locates its
 * appended archive. It unpacks the language and licence files into the temporary folder and fills
 * the form. It then either steps the wizard directly in silent mode or shows the form modally,
 * with form callbacks routing buttons, the timer and language changes into the wizard, which calls
 * back into WizardHost. Once the window has closed, it creates the startup shortcut and tutorial
 * pages, deletes the temporary files, saves the error log and restarts the computer if requested.
 */
#include "install/install_wizard_win.h"

#include <windows.h>
#include <commctrl.h>
#include <richedit.h>
#include <shellapi.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "core/text.h"
#include "core/utf.h"
#include "install/archive_locator.h"
#include "install/elevation.h"
#include "install/install_plan.h"
#include "install/install_system_win.h"
#include "install/install_target_win.h"
#include "install/install_wizard.h"
#include "install/restart_operations_win.h"
#include "install/shell_links_win.h"
#include "install/uninstall_texts.h"
#include "install/unpacker.h"
#include "install/user_shortcuts.h"
#include "intl/catalogue.h"
#include "intl/language_lists_win.h"
#include "intl/language_win.h"
#include "platform/win/instance_mutex_win.h"
#include "platform/win/paths_win.h"
#include "platform/win/registry_win.h"
#include "platform/win/startup_shortcut_win.h"
#include "platform/win/version_win.h"
#include "ui/combo_win.h"
#include "ui/dialogs_win.h"
#include "ui/form_win.h"

namespace vx {

namespace {

// The single timer id and its 10 ms delay, used by StartTimer to advance the wizard automatically.
constexpr UINT_PTR kAdvanceTimer = 1;
constexpr UINT kAdvanceInterval = 10;

// Invisible labels on the hidden sheet carry the translatable messages, and code reads them back
// by name through FindControl, so the texts follow the loaded language. The uninstaller's default
// texts are appended after the installer's own.
std::vector<ControlSpec> HiddenLabels() {
    const std::pair<const char*, const char*> texts[] = {
        {"ilWelcome", "Welcome"},
        {"ilLicenseAgreement", "License Agreement"},
        {"ilDestination", "Choose Destination Location"},
        {"ilStartInstall", "Start Installation"},
        {"ilInstalling", "Installing"},
        {"ilBrowsers", "Browsers"},
        {"ilInstComplete", "Installation Complete"},
        {"ilReboot", "You need to restart your computer in order to finish installation. Reboot now?"},
        {"ilSetupCapt", "%s Setup"},
        {"ilInstProblem",
         "A problem occurred during setup. Please make sure that you have enough free space, that the disk "
         "is "
         "not write-protected or the updated application is not currently loaded and run the installation "
         "again."},
        {"ilPreparing", "Preparing..."},
        {"ilNothingToUnpack", "Nothing to unpack."},
        {"ilDone", "Done."},
        {"ilInstCancel",
         "Setup is not complete. If you quit the setup program now, the program will be not installed.%sYou "
         "may "
         "run the setup program at a later time to complete installation.%sDo you really want to cancel "
         "installation?"},
        {"ilNext", "Next"},
        {"ilFinish", "Finish"},
        {"ilWebSite", "Web site"},
        {"ilTechSupp", "Technical Support"},
        {"ilUninstall", "Uninstall %s"},
    };
    std::vector<ControlSpec> labels;
    const auto add = [&labels](const char* name, const char* caption) {
        labels.push_back({.kind = ControlKind::Label,
                          .name = name,
                          .parent = "tsHidden",
                          .bounds = {0, 0, 10, 10},
                          .caption = caption});
    };
    for (const auto& [name, caption] : texts) add(name, caption);
    // The uninstaller reads its texts from this section of the language file.
    for (const UninstallTextDefault& entry : UninstallTextDefaults()) add(entry.name, entry.text);
    return labels;
}

// Describes the whole form as data. The page control hides its tabs and has one sheet per
// InstallPage in the same order (tsDefault 0 through tsFinish 6), so ShowPage can select a sheet
// by page number. tsHidden comes last and is never shown. Captions containing %s receive the
// product name later, in FillProductTexts.
FormSpec InstallDesign() {
    FormSpec design;
    design.name = "dlgInstall";
    design.className = "TdlgInstall";
    design.caption = "Vantorix Setup";
    design.clientWidth = 520;
    design.clientHeight = 380;
    design.controls = {
        {.kind = ControlKind::PageControl, .name = "pcInstall", .bounds = {0, 0, 520, 330}, .hideTabs = true},
        {.kind = ControlKind::TabSheet, .name = "tsDefault", .parent = "pcInstall", .caption = "Default"},
        {.kind = ControlKind::TabSheet, .name = "tsLicense", .parent = "pcInstall", .caption = "License"},
        {.kind = ControlKind::TabSheet, .name = "tsFolder", .parent = "pcInstall", .caption = "Folder"},
        {.kind = ControlKind::TabSheet, .name = "tsReady", .parent = "pcInstall", .caption = "Ready"},
        {.kind = ControlKind::TabSheet, .name = "tsCopy", .parent = "pcInstall", .caption = "Copy"},
        {.kind = ControlKind::TabSheet, .name = "tsBrowsers", .parent = "pcInstall", .caption = "Browsers"},
        {.kind = ControlKind::TabSheet, .name = "tsFinish", .parent = "pcInstall", .caption = "Finish"},
        {.kind = ControlKind::TabSheet, .name = "tsHidden", .parent = "pcInstall", .caption = "Texts"},
        // Welcome
        {.kind = ControlKind::Label,
         .name = "Label1",
         .parent = "tsDefault",
         .bounds = {20, 20, 480, 32},
         .caption = "Welcome to the %s Setup"},
        {.kind = ControlKind::Label,
         .name = "Label2",
         .parent = "tsDefault",
         .bounds = {20, 64, 480, 60},
         .caption =
             "This program will install Vantorix on your computer. It is strongly recommended that you "
             "exit all Windows programs before running this Setup program."},
        {.kind = ControlKind::Label,
         .name = "Label3",
         .parent = "tsDefault",
         .bounds = {20, 130, 480, 44},
         .caption = "WARNING: This program is protected by copyright law and international treaties."},
        {.kind = ControlKind::Label,
         .name = "lblLanguage",
         .parent = "tsDefault",
         .bounds = {20, 200, 200, 18},
         .caption = "Setup language:"},
        {.kind = ControlKind::ComboList,
         .name = "cbLanguages",
         .parent = "tsDefault",
         .bounds = {20, 220, 240, 200}},
        {.kind = ControlKind::Label,
         .name = "lblVersion",
         .parent = "tsDefault",
         .bounds = {20, 290, 480, 18}},
        // Licence
        {.kind = ControlKind::Label,
         .name = "Label4",
         .parent = "tsLicense",
         .bounds = {20, 12, 480, 18},
         .caption = "Please read the following license agreement carefully."},
        {.kind = ControlKind::RichEdit,
         .name = "reLicense",
         .parent = "tsLicense",
         .bounds = {20, 34, 480, 210}},
        {.kind = ControlKind::Button,
         .name = "btnPrint",
         .parent = "tsLicense",
         .bounds = {420, 252, 80, 25},
         .caption = "&Print"},
        {.kind = ControlKind::RadioButton,
         .name = "rbAccept",
         .parent = "tsLicense",
         .bounds = {20, 254, 380, 20},
         .caption = "I &accept the agreement"},
        {.kind = ControlKind::RadioButton,
         .name = "rbDontAccept",
         .parent = "tsLicense",
         .bounds = {20, 278, 380, 20},
         .caption = "I &do not accept the agreement"},
        // Folder
        {.kind = ControlKind::Label,
         .name = "Label6",
         .parent = "tsFolder",
         .bounds = {20, 20, 480, 44},
         .caption = "Setup will install %s in the following folder."},
        {.kind = ControlKind::Label,
         .name = "Label7",
         .parent = "tsFolder",
         .bounds = {20, 70, 480, 44},
         .caption = "To install to this folder, click Next. To install to a different folder, click Browse."},
        {.kind = ControlKind::Edit, .name = "lblDir", .parent = "tsFolder", .bounds = {20, 130, 380, 23}},
        {.kind = ControlKind::Button,
         .name = "btnBrowse",
         .parent = "tsFolder",
         .bounds = {410, 129, 90, 25},
         .caption = "B&rowse..."},
        // Ready
        {.kind = ControlKind::Label,
         .name = "Label8",
         .parent = "tsReady",
         .bounds = {20, 20, 480, 44},
         .caption = "Setup is now ready to begin installing %s on your computer."},
        {.kind = ControlKind::CheckBox,
         .name = "cbDesktop",
         .parent = "tsReady",
         .bounds = {20, 80, 480, 20},
         .caption = "Create a &desktop icon",
         .checked = true},
        {.kind = ControlKind::CheckBox,
         .name = "cbQuickLaunch",
         .parent = "tsReady",
         .bounds = {20, 106, 480, 20},
         .caption = "Create a &Quick Launch icon"},
        {.kind = ControlKind::CheckBox,
         .name = "cbAutostart",
         .parent = "tsReady",
         .bounds = {20, 132, 480, 20},
         .caption = "&Load at Windows startup",
         .checked = true},
        // Copying
        {.kind = ControlKind::Label,
         .name = "Label9",
         .parent = "tsCopy",
         .bounds = {20, 20, 480, 20},
         .caption = "Please wait while Setup installs %s on your computer."},
        {.kind = ControlKind::Label, .name = "lblFolder", .parent = "tsCopy", .bounds = {20, 60, 480, 20}},
        {.kind = ControlKind::Label, .name = "lblFile", .parent = "tsCopy", .bounds = {20, 84, 480, 20}},
        {.kind = ControlKind::ProgressBar,
         .name = "pbFile",
         .parent = "tsCopy",
         .bounds = {20, 110, 480, 18}},
        // Finish
        {.kind = ControlKind::Label,
         .name = "Label12",
         .parent = "tsFinish",
         .bounds = {20, 20, 480, 44},
         .caption = "Setup has finished installing %s on your computer."},
        {.kind = ControlKind::Label,
         .name = "Label15",
         .parent = "tsFinish",
         .bounds = {20, 70, 480, 20},
         .caption = "Click Finish to exit Setup."},
        {.kind = ControlKind::CheckBox,
         .name = "cbNVCheck",
         .parent = "tsFinish",
         .bounds = {20, 110, 480, 20}},
        {.kind = ControlKind::CheckBox,
         .name = "cbRun",
         .parent = "tsFinish",
         .bounds = {20, 110, 480, 20},
         .caption = "&Run %s",
         .checked = true},
        {.kind = ControlKind::CheckBox,
         .name = "cbTutorial",
         .parent = "tsFinish",
         .bounds = {20, 136, 480, 20},
         .caption = "View %s &tutorial",
         .checked = true},
        {.kind = ControlKind::Label, .name = "Label26", .parent = "tsFinish", .bounds = {20, 170, 480, 20}},
        {.kind = ControlKind::CheckBox,
         .name = "cbOptions",
         .parent = "tsFinish",
         .bounds = {20, 196, 480, 20},
         .caption = "Open %s &options"},
        {.kind = ControlKind::Label, .name = "Label24", .parent = "tsFinish", .bounds = {20, 230, 480, 20}},
        // Bottom
        {.kind = ControlKind::Label, .name = "Label20", .bounds = {12, 340, 232, 34}},
        {.kind = ControlKind::Button, .name = "btnBack", .bounds = {250, 342, 82, 25}, .caption = "< &Back"},
        {.kind = ControlKind::Button, .name = "btnNext", .bounds = {336, 342, 82, 25}, .caption = "&Next >"},
        {.kind = ControlKind::Button, .name = "btnCancel", .bounds = {428, 342, 82, 25}, .caption = "Cancel"},
    };
    const auto hidden = HiddenLabels();
    design.controls.insert(design.controls.end(), hidden.begin(), hidden.end());
    return design;
}

// Replaces every occurrence, resuming the search after the inserted text so that a replacement
// containing the searched text is not replaced again. For example, "&" to "&&" turns "A&B" into
// "A&&B" in one pass.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Doubling keeps an ampersand in the product name from being shown as a mnemonic underline.
std::string DoubledAmpersands(const std::string& text) {
    return Replace(text, "&", "&&");
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

// GetTempPathW returns the length without the terminator, or the needed size when the buffer is
// too small. A zero result or one over MAX_PATH falls back to a fixed folder, which is created if
// it is missing.
std::wstring TempFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    std::wstring folder = length > 0 && length <= MAX_PATH ? std::wstring(buffer, length) : L"C:\\Temp\\";
    CreateFolderPath(folder);
    return folder;
}

// Takes only the first three parts of the file version. For example, dwFileVersionMS 0x00030002
// and dwFileVersionLS 0x00070001 give "3.2.7". The result is empty when the program has no version
// resource.
std::string ProgramVersionText() {
    const std::wstring program = ExePath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(program.c_str(), 0, size, block.data())) return {};
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info) return {};
    return std::to_string(HIWORD(info->dwFileVersionMS)) + "." +
           std::to_string(LOWORD(info->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(info->dwFileVersionLS));
}

// Replaces any existing file and holds it unshared while writing. One WriteFile call writes the
// whole string.
bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(file);
    return ok;
}

// Returns the contents only for files under 16 MiB; larger files give empty text. A failed read
// also gives empty text, which LoadLicence treats as no licence.
std::string ReadWholeText(const std::wstring& path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    LARGE_INTEGER size{};
    std::string bytes;
    if (GetFileSizeEx(file, &size) && size.QuadPart < (16 << 20)) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) got = 0;
        bytes.resize(got);
    }
    CloseHandle(file);
    return bytes;
}

// A missing file counts as 0 bytes, so the size total in Register passes over it.
uint64_t FileSizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The error log of the run, in the user's temporary folder.
void SaveErrorLog(const RunOutcome& outcome) {
    // An outcome without lines means nothing went wrong, so no file is made.
    if (outcome.Lines().empty()) return;
    const std::wstring folder = TempFolder();
    wchar_t name[MAX_PATH];
    // GetTempFileNameW creates a unique empty file, which is then renamed to end in .log. If the
    // rename fails, the log is written under the temporary name instead.
    if (!GetTempFileNameW(folder.c_str(), L"vxlog", 0, name)) return;
    std::wstring path = name;
    const size_t dot = path.find_last_of(L'.');
    std::wstring logPath = (dot == std::wstring::npos ? path : path.substr(0, dot)) + L".log";
    if (!MoveFileExW(path.c_str(), logPath.c_str(), MOVEFILE_REPLACE_EXISTING)) logPath = path;
    WriteWholeFile(logPath, outcome.LogText() + "\r\n");
}

// Shows the unpacking on the copy page.
class CopyProgress final : public UnpackProgress {
public:
    // In silent mode every update is dropped and nothing is drawn.
    CopyProgress(Form& form, bool silent) : form_(form), silent_(silent) {}
    void ShowText(UnpackText text) override {
        // The status texts come from the hidden labels, so they follow the chosen language.
        const char* label = text == UnpackText::Preparing ? "ilPreparing"
                            : text == UnpackText::Done    ? "ilDone"
                                                          : "ilNothingToUnpack";
        Set("lblFile", Text(label));
    }
    void ShowFolder(const std::string& folder) override { Set("lblFolder", folder); }
    void ShowFile(const std::string& path) override { Set("lblFile", path); }
    // Shows the percentage, capped at 100: position 3 of maximum 8 gives 300 / 8 = 37. A zero
    // maximum shows 0. The bar is repainted at once because copying runs on the window's thread.
    void SetBar(uint64_t position, uint64_t maximum) override {
        if (silent_) return;
        HWND bar = form_.ControlHandle("pbFile");
        const int percent =
            maximum == 0 ? 0 : static_cast<int>(std::min<uint64_t>(100, position * 100 / maximum));
        SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
        UpdateWindow(bar);
    }

private:
    std::string Text(const char* label) const {
        const Control* control = form_.FindControl(label);
        return control ? control->GetText(TextProperty::Caption) : std::string();
    }
    // Each change is painted at once for the same reason as the bar.
    void Set(const char* name, const std::string& text) {
        if (silent_) return;
        SetWindowTextOf(form_.ControlHandle(name), text);
        UpdateWindow(form_.ControlHandle(name));
    }
    Form& form_;
    bool silent_;
};

// Connects the wizard to the form and performs the installation. RunInstallerRole fills the public
// fields before the window is shown, and the form callbacks read them.
class WizardHost final : public InstallWizardHost {
public:
    WizardHost(Form& form, const InstallSwitches& switches, const InstallSystem& system,
               const ProgramFile& program, ArchiveLocation archive, std::wstring tempFolder)
        : form_(form),
          switches_(switches),
          system_(system),
          program_(program),
          archive_(archive),
          temp_(std::move(tempFolder)) {}

    InstallWizard* wizard = nullptr;
    // Raised whenever a page arms the auto-advance and cleared by the timer handler. The silent
    // loop keeps calling Next only while it is set.
    bool timerPending = false;
    std::vector<LanguageItem> languages;
    std::string languageFile;  // the chosen line's file name
    std::wstring licencePath;  // the licence unpacked into the temporary folder

    std::string Text(const char* label) const {
        const Control* control = form_.FindControl(label);
        return control ? control->GetText(TextProperty::Caption) : std::string();
    }
    std::string SetupCaption() const { return Replace(Text("ilSetupCapt"), "%s", kProductName); }
    HWND Item(const char* name) const { return form_.ControlHandle(name); }
    std::string Folder() const { return Trim(WindowTextOf(Item("lblDir"))); }

    void ShowPage(int page) override { form_.ShowPage("pcInstall", static_cast<size_t>(page)); }
    void SetCaption(const std::string& label) override {
        form_.SetText(TextProperty::Caption, Text(label.c_str()));
    }
    void SetButtons(const WizardButtons& b) override {
        ShowWindow(Item("btnBack"), b.backVisible ? SW_SHOW : SW_HIDE);
        EnableWindow(Item("btnBack"), b.backEnabled);
        EnableWindow(Item("btnNext"), b.nextEnabled);
        ShowWindow(Item("btnCancel"), b.cancelVisible ? SW_SHOW : SW_HIDE);
        // Next is relabelled on every update so that a language change reaches it. Label20 is
        // refreshed from the catalogue at the same time.
        SetWindowTextOf(Item("btnNext"), b.finish ? Text("ilFinish") : Text("ilNext") + " >");
        SetWindowTextOf(Item("Label20"), CatalogueText(kEntryTrayTitle));
    }
    void SetVersionVisible(bool visible) override {
        ShowWindow(Item("lblVersion"), visible ? SW_SHOW : SW_HIDE);
    }
    bool LoadLicence() override {
        if (licencePath.empty()) return false;
        const std::string text = ReadWholeText(licencePath);
        if (text.empty()) return false;
        // EM_SETTEXTEX takes the file's bytes in the ANSI code page, and the rich edit control
        // reads RTF markup from them.
        SETTEXTEX settings{ST_DEFAULT, CP_ACP};
        SendMessageW(Item("reLicense"), EM_SETTEXTEX, reinterpret_cast<WPARAM>(&settings),
                     reinterpret_cast<LPARAM>(text.c_str()));
        return true;
    }
    void SetAccepted(bool accepted) override {
        SetChecked(Item("rbAccept"), accepted);
        SetChecked(Item("rbDontAccept"), !accepted);
        // Focus moves to the refusing button only in a run that shows the window.
        if (!accepted && !switches_.silent) SetFocus(Item("rbDontAccept"));
    }
    void ClearProgress() override {
        SetWindowTextOf(Item("lblFile"), "");
        SendMessageW(Item("pbFile"), PBM_SETPOS, 0, 0);
        // The copying runs on this thread: the page is painted now, or it would show only once the
        // copying is over, with the previous page's remains until then.
        if (!switches_.silent)
            RedrawWindow(form_.Handle(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    void HideRun() override {
        SetChecked(Item("cbRun"), false);
        ShowWindow(Item("cbRun"), SW_HIDE);
    }
    // A hidden box counts as unchecked, so HideRun also prevents the program from being run.
    bool RunChecked() override { return IsWindowVisible(Item("cbRun")) && IsChecked(Item("cbRun")); }
    // In silent mode no window timer is set; only timerPending is raised, and the loop in
    // RunInstallerRole does the advancing.
    void StartTimer() override {
        timerPending = true;
        if (!switches_.silent) SetTimer(form_.Handle(), kAdvanceTimer, kAdvanceInterval, nullptr);
    }
    void CloseWindow() override {
        // Ends the modal loop only when the form is shown modally; in silent mode there is no loop
        // to end.
        if (form_.IsModal()) form_.EndModal(IDOK);
    }
    bool AskCancel() override {
        // Each %s in the question becomes a line break.
        const std::string text = Replace(Text("ilInstCancel"), "%s", "\r\n");
        return ShowMessage(form_.Handle(), text, MB_ICONQUESTION | MB_YESNO, SetupCaption()) == IDYES;
    }
    bool AskReboot() override {
        return ShowMessage(form_.Handle(), Text("ilReboot"), MB_ICONQUESTION | MB_YESNO, SetupCaption()) ==
               IDYES;
    }
    // A restart counts as needed while a global atom of this name exists, whoever added it.
    bool RebootAtomExists() override { return GlobalFindAtomW(Widen(kRebootAtom).c_str()) != 0; }
    void RunProgram() override {
        // installedFolder_ ends with a backslash, which is stripped for the working folder and
        // added back for the program path.
        const std::string folder = WithoutSlash(installedFolder_);
        system_.runUnelevated(WithSlash(folder) + "VX.exe", "", folder);
    }
    InstallWork Install() override;

    const std::string& InstalledFolder() const { return installedFolder_; }

private:
    void Register(std::vector<std::string>& installed);

    Form& form_;
    const InstallSwitches& switches_;
    const InstallSystem& system_;
    const ProgramFile& program_;
    ArchiveLocation archive_;
    std::wstring temp_;
    std::string installedFolder_;
};

// Checks the folder, then unpacks the archive plus the generated internet shortcut files into it.
// It then registers the installation and writes an install log listing every installed item, the
// log included. A failure shows ilInstProblem unless the run is silent and reports not ok, which
// makes the wizard fail and close.
InstallWork WizardHost::Install() {
    // A relative or empty folder would land wherever the current folder happens to be.
    if (!IsAbsoluteFolder(Folder())) {
        if (!switches_.silent)
            ShowMessage(form_.Handle(), Text("ilInstProblem"), MB_ICONERROR | MB_OK, SetupCaption());
        return {false, false};
    }
    // Stored with a trailing backslash, so file names can be appended directly.
    installedFolder_ = WithSlash(Folder());
    UnpackRequest request;
    request.archive = archive_;
    request.folder = installedFolder_;
    request.tempFolder = Narrow(temp_);
    request.times = program_.times;
    // The shortcut files are dated with the program's last-write time, as the unpacked files take
    // the program's times.
    for (const InternetShortcut& file : InternetShortcutFiles(program_.times.lastWrite))
        request.extraFiles.push_back({file.name, file.bytes});
    request.decodeName = AnsiNameToUtf8;
    // Restart-time replacements go through the system's scheduling and cancelling callbacks.
    WinInstallTarget target(system_.scheduleAtRestart, system_.cancelScheduled);
    CopyProgress progress(form_, switches_.silent);
    const UnpackResult result = UnpackArchive(request, program_.read, target, &progress);
    if (!result.ok) {
        if (!switches_.silent)
            ShowMessage(form_.Handle(), Text("ilInstProblem"), MB_ICONERROR | MB_OK, SetupCaption());
        return {false, false};
    }
    std::vector<std::string> installed = result.installed;
    Register(installed);
    // The log's own path is added before writing, so the log lists itself.
    const std::string logPath = installedFolder_ + kInstallLogName;
    installed.push_back(logPath);
    WriteWholeFile(Widen(logPath), InstallLogText(installed));
    return {true, result.needReboot};
}

// Adds every registry entry and shortcut it creates to installed, so the log covers them too.
void WizardHost::Register(std::vector<std::string>& installed) {
    uint64_t bytes = 0;
    // Lines ending in a backslash are folders and are not sized. The total is rounded up to whole
    // KiB, so 1025 bytes give 2.
    for (const std::string& line : installed)
        if (!line.empty() && line.back() != '\\') bytes += FileSizeOf(line);
    WinRegistry machine(Hive::LocalMachine);
    WriteUninstallEntry(
        machine, {installedFolder_, ProgramVersionText(), static_cast<uint32_t>((bytes + 1023) / 1024)});
    installed.push_back(UninstallEntryLogLine());

    WinRegistry user(Hive::CurrentUser);
    // The English file is recorded when no language was chosen.
    user.WriteString(kSettingsKey, "CurrentLanguage", languageFile.empty() ? "VX_en.int" : languageFile);

    ShortcutTexts texts;
    texts.webSite = Text("ilWebSite");
    texts.techSupport = Text("ilTechSupp");
    texts.uninstall = Text("ilUninstall");
    texts.description = CatalogueText(kEntryTrayTitle);
    const ShortcutChoices choices{IsChecked(Item("cbDesktop")), IsChecked(Item("cbQuickLaunch"))};
    WinShortcutFiles files;
    // Shortcuts are created in every user profile, and each one is appended to installed.
    ForEveryUserProfile([&](const UserShellFolders& folders) {
        CreateUserShortcuts(folders, installedFolder_, texts, choices, files, installed);
    });

    // A removal left over from an earlier uninstallation must not remove this installation.
    HKEY runOnce = nullptr;
    // If the key cannot be opened, nothing is deleted and registration still succeeds.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Widen(kRunOnceKey).c_str(), 0, KEY_SET_VALUE, &runOnce) ==
        ERROR_SUCCESS) {
        RegDeleteValueW(runOnce, Widen(kRunOnceValue).c_str());
        RegCloseKey(runOnce);
    }
}

// The texts that name the product, after every translation.
void FillProductTexts(Form& form) {
    // Replaces %s in the control's current caption, so a caption already filled stays as it is. A
    // missing control is skipped.
    const auto set = [&form](const char* name, const std::string& value) {
        if (Control* control = form.FindControl(name)) {
            control->SetText(TextProperty::Caption,
                             Replace(control->GetText(TextProperty::Caption), "%s", value));
        }
    };
    const std::string doubled = DoubledAmpersands(kProductName);
    for (const char* name : {"Label1", "Label15", "cbRun", "cbTutorial", "cbOptions"}) set(name, doubled);
    for (const char* name : {"Label6", "Label8", "Label9", "Label12", "Label24", "Label26"})
        set(name, kProductName);
    const std::string version = ProgramVersionText();
    if (Control* label = form.FindControl("lblVersion")) label->SetText(TextProperty::Caption, version);
}

// Applies the combo's selection: it remembers the file, stores it lowercased in the user's
// settings and loads it from the temporary folder. Product texts and buttons are then refilled.
// Without a valid selection, only the refill happens.
void ChangeLanguage(Form& form, WizardHost& host, const std::wstring& temp, InstallWizard& wizard) {
    const int index = ComboSelection(form.ControlHandle("cbLanguages"));
    if (index >= 0 && index < static_cast<int>(host.languages.size())) {
        host.languageFile = host.languages[static_cast<size_t>(index)].fileName;
        WinRegistry user(Hive::CurrentUser);
        user.WriteString(kSettingsKey, "CurrentLanguage", AsciiLower(host.languageFile));
        LoadLanguageFile(temp + Widen(host.languageFile));
    }
    FillProductTexts(form);
    wizard.Refresh();
}

}  // namespace

// Builds the form from the design; RunInstallerRole shows it later, and only in an interactive
// run.
std::unique_ptr<Form> CreateInstallWizardForm(HWND owner) {
    return Form::Create(InstallDesign(), owner);
}

namespace {

// Returns the process exit code. Declining to close the running program ends the run with success
// before anything is installed.
int RunInstallerRole(const InstallSwitches& switches, const std::function<void()>& closeMonitor,
                     InstanceMutex& instanceMutex) {
    const InstallSystem system = DefaultInstallSystem(instanceMutex);

    // Major version 6 and up has integrity levels; earlier systems pass an unknown class.
    const bool vista = RealWindowsVersion().major >= 6;
    const ElevationStep step = DecideElevation(vista, vista ? system.integrityClass() : kIntegrityUnknown,
                                               switches.silent, switches.relayWindow.has_value());
    if (step != ElevationStep::Continue) {
        // Ends when the elevated copy has ended; an elevated start that did not happen (refused,
        // or no program to start) installs nothing and must not pass for success.
        if (step == ElevationStep::Relaunch && system.relaunchElevated()) return kExitOk;
        // Any step other than Continue that does not end in a successful relaunch ends here, with
        // the no-rights exit and a saved log.
        RunOutcome rights;
        rights.Fail(kExitNoRights, kErrorNoRights);
        SaveErrorLog(rights);
        return rights.ExitCode();
    }
    FillDefaultCatalogueIfEmpty();

    if (closeMonitor) {
        if (!switches.silent) {
            // The catalogue text marks line breaks with "||". Any answer but Yes leaves the
            // running program alone and ends the run with success.
            const std::string question = Replace(CatalogueText(kEntryRunningDuringInstall), "||", "\r\n");
            if (ShowMessage(nullptr, question, MB_ICONWARNING | MB_YESNOCANCEL) != IDYES) return kExitOk;
        }
        closeMonitor();
    }

    const std::optional<ProgramFile> program = OpenProgramFile(Narrow(ExePath()));
    std::optional<ArchiveLocation> archive;
    // The archive is searched for inside the running program's own file.
    if (program) archive = LocateAppendedArchive(program->size, program->read);
    RunOutcome failed;
    if (!program || !archive) {
        failed.Fail(kExitCannotContinue, kErrorUnpack);
        SaveErrorLog(failed);
        return failed.ExitCode();
    }

    INITCOMMONCONTROLSEX controls{sizeof(controls),
                                  ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    const std::wstring temp = TempFolder();
    auto form = CreateInstallWizardForm(nullptr);
    if (!form) return kExitCannotContinue;
    // Every hidden message label and four Finish-page controls are hidden from the start.
    for (const ControlSpec& label : HiddenLabels()) ShowWindow(form->ControlHandle(label.name), SW_HIDE);
    for (const char* name : {"cbNVCheck", "Label26", "cbOptions", "Label24"})
        ShowWindow(form->ControlHandle(name), SW_HIDE);
    {
        // A bold Arial font for the welcome title, with its height scaled by the form; a negative
        // height asks for character height rather than cell height.
        HFONT arial =
            CreateFontW(-form->Scale(20), 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"ARIAL");
        SendMessageW(form->ControlHandle("Label1"), WM_SETFONT, reinterpret_cast<WPARAM>(arial), TRUE);
    }

    // The relaying process is given this window's handle.
    if (switches.relayWindow) system.announceToRelay(reinterpret_cast<uintptr_t>(form->Handle()));
    WizardHost host(*form, switches, system, *program, *archive, temp);
    InstallWizard wizard(host, switches.silent, switches.reboot);
    host.wizard = &wizard;

    // The language files (and the licence) into the temporary folder.
    std::vector<std::string> tempFiles;
    // Two filtered passes, INT and then RTF, unpack the language and licence files into the
    // temporary folder. Every written path is kept so it can be deleted at the end. Results are
    // not checked: with nothing unpacked there is simply no language list or no licence page.
    for (const char* filter : {"INT", "RTF"}) {
        UnpackRequest request;
        request.archive = *archive;
        request.folder = Narrow(temp);
        request.tempFolder = Narrow(temp);
        request.filter = filter;
        request.times = program->times;
        request.decodeName = AnsiNameToUtf8;
        WinInstallTarget target(system.scheduleAtRestart, system.cancelScheduled);
        const UnpackResult unpacked = UnpackArchive(request, program->read, target, nullptr);
        tempFiles.insert(tempFiles.end(), unpacked.written.begin(), unpacked.written.end());
    }
    // If several .rtf files were written, the last one becomes the licence.
    for (const std::string& file : tempFiles)
        if (EndsWithIgnoreCase(file, ".rtf")) host.licencePath = Widen(file);

    const std::vector<std::string> lines = ListLanguageFiles(temp);
    for (const std::string& line : lines) {
        // Lines without "=" are skipped. The text before and after the first "=" fills the item's
        // two fields.
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        host.languages.push_back({line.substr(0, equals), line.substr(equals + 1)});
    }
    WinRegistry user(Hive::CurrentUser);
    // The stored language, or one chosen for the locale, decides the preselected line. With no
    // match, the first line is selected.
    const std::string chosen =
        LanguageFileForLocale(temp, ReadString(user, kSettingsKey, "CurrentLanguage"), lines);
    std::vector<std::string> names;
    int selected = 0;
    for (size_t i = 0; i < host.languages.size(); ++i) {
        names.push_back(host.languages[i].displayName);
        if (EqualsIgnoreCase(host.languages[i].fileName, chosen)) selected = static_cast<int>(i);
    }
    SetComboItems(form->ControlHandle("cbLanguages"), names);
    SelectComboItem(form->ControlHandle("cbLanguages"), selected);

    // The autostart box is offered only when a startup shortcut already exists, and then it starts
    // checked.
    const bool autostartExists = StartupShortcutExists();
    ShowWindow(form->ControlHandle("cbAutostart"), autostartExists ? SW_SHOW : SW_HIDE);
    SetChecked(form->ControlHandle("cbAutostart"), autostartExists);

    WinRegistry machine(Hive::LocalMachine);
    // ProgramFilesPath is read only when ProgramFilesDir is empty.
    std::string programFiles =
        ReadString(machine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir");
    if (programFiles.empty())
        programFiles =
            ReadString(machine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesPath");
    // The proposal is built from the instdir switch, the Path value under the app's registration
    // key and the Program Files folder.
    SetWindowTextOf(
        form->ControlHandle("lblDir"),
        ProposedFolder(switches.instdir, ReadString(machine, kAppPathsKey, "Path"), programFiles));

    // Cancel posts WM_CLOSE instead of closing directly, so that the close query, and with it
    // CloseQuery, decides.
    form->onCommand = [&](const std::string& name) {
        if (name == "btnNext") wizard.Next();
        if (name == "btnBack") wizard.Back();
        if (name == "btnCancel") PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
        if (name == "rbAccept" || name == "rbDontAccept")
            wizard.AcceptChanged(IsChecked(form->ControlHandle("rbAccept")));
        if (name == "btnBrowse") {
            if (const auto folder = BrowseForFolder(form->Handle(), "Directory to install:"))
                SetWindowTextOf(form->ControlHandle("lblDir"), BrowsedFolder(*folder));
        }
        if (name == "btnPrint") {
            // Printing goes through the system's handler of the licence file.
            if (!host.licencePath.empty())
                ShellExecuteW(form->Handle(), L"print", host.licencePath.c_str(), nullptr, nullptr, SW_HIDE);
        }
    };
    form->onCloseQuery = [&] { return wizard.CloseQuery(); };
    form->onMessage = [&](UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        // The timer is one-shot: it is killed on arrival, Next runs, and the page entered may arm
        // it again.
        if (message == WM_TIMER && wParam == kAdvanceTimer) {
            KillTimer(form->Handle(), kAdvanceTimer);
            host.timerPending = false;
            wizard.Next();
            return 0;
        }
        // Language combo changes are matched by the control's handle here rather than in
        // onCommand.
        if (message == WM_COMMAND && lParam != 0 &&
            reinterpret_cast<HWND>(lParam) == form->ControlHandle("cbLanguages")) {
            if (HIWORD(wParam) == CBN_SELCHANGE) ChangeLanguage(*form, host, temp, wizard);
            return 0;
        }
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && lParam == 0) {  // Escape
            PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
            return 0;
        }
        return std::nullopt;
    };

    // Runs once before Start, so the selected language and product texts are in place for the
    // first page's caption.
    ChangeLanguage(*form, host, temp, wizard);
    wizard.Start();
    if (switches.silent) {
        // The pages pass by themselves; nothing is shown.
        for (int guard = 0; guard < 32 && !wizard.Finished() && host.timerPending; ++guard) {
            host.timerPending = false;
            wizard.Next();
        }
        if (!wizard.Finished()) wizard.CloseQuery();
    } else {
        // Setting and then clearing topmost brings the window to the front without keeping it on
        // top.
        SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetWindowPos(form->Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(form->Handle());
        form->ShowModal();
        // A window closed other than through the wizard still runs CloseQuery, so that Closed
        // settles the restart question.
        if (!wizard.Finished()) wizard.CloseQuery();
    }

    if (wizard.Installed()) {
        const std::string folder = host.InstalledFolder();
        const std::wstring startupLink = StartupShortcutPath();
        // The startup shortcut is recreated only when one existed before and its box stayed
        // checked.
        if (autostartExists && IsChecked(form->ControlHandle("cbAutostart")) && !startupLink.empty()) {
            WinShortcutFiles files;
            ShortcutTexts texts;
            texts.description = CatalogueText(kEntryTrayTitle);
            // The link's folder, everything before the last backslash, is created first.
            files.CreateFolders(Narrow(startupLink.substr(0, startupLink.find_last_of(L'\\'))));
            files.Create(Narrow(startupLink), ProgramShortcut(folder, texts));
        }
        // Tutorial pages are built in the chosen language, or in English when none was chosen.
        BuildTutorialPages(Widen(WithoutSlash(folder)),
                           host.languageFile.empty() ? "VX_en.int" : host.languageFile);
        // Opening them is skipped in silent runs and after a user cancel.
        if (!switches.silent && !wizard.CancelledByUser() && IsChecked(form->ControlHandle("cbTutorial"))) {
            const std::wstring page = Widen(folder + "Tutorial\\Welcome.htm");
            ShellExecuteW(nullptr, L"open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        }
    }
    // The window is destroyed before the temporary language and licence files are deleted.
    form.reset();
    for (const std::string& file : tempFiles) DeleteFileW(Widen(file).c_str());

    // A log file appears only when the outcome has lines.
    SaveErrorLog(wizard.Outcome());
    instanceMutex.Release();
    // Restarts only when Closed recorded agreement, or when a silent run has the Always policy.
    if (wizard.RestartRequested()) system.restartComputer();
    return wizard.Outcome().ExitCode();
}

}  // namespace

// Parses the switches and runs the installer. A copy started from the temporary folder then
// arranges its own deletion.
int RunInstaller(const std::vector<std::string>& arguments, const std::function<void()>& closeMonitor,
                 InstanceMutex& instanceMutex) {
    const InstallSwitches switches = ParseInstallSwitches(arguments);
    const int exitCode = RunInstallerRole(switches, closeMonitor, instanceMutex);
    // A copy made in the temporary folder for the elevated start deletes itself once it has ended.
    if (switches.removeCopy) RemoveSelfLater({});
    return exitCode;
}

}  // namespace vx
