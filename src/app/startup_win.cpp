/*
 * Decides at start whether this program runs as installer, uninstaller or disk monitor, and runs
 * that role. RunProgram first handles the logon step of a removal, then takes the instance mutex,
 * checks the program file for an appended archive and looks for a monitor window that is already
 * running. Without a reset switch and without an archive it hands over to that window and ends;
 * with a reset it closes the window first. After an optional settings reset and loading the
 * language file, ChooseRole picks the role. The monitor role runs the main window's message loop
 * and can start a new process once the window is gone.
 */
#include "app/startup_win.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <functional>

#include "auxiliary/about_win.h"
#include "auxiliary/initial_view_win.h"
#include "auxiliary/splash.h"
#include "auxiliary/splash_win.h"
#include "auxiliary/tips_win.h"
#include "core/log.h"
#include "core/utf.h"
#include "install/archive_locator.h"
#include "install/install_wizard_win.h"
#include "install/uninstaller_win.h"
#include "intl/catalogue.h"
#include "intl/language_win.h"
#include "mainwindow/main_form_win.h"
#include "mainwindow/main_messages.h"
#include "mainwindow/upper_windows_win.h"
#include "platform/win/handles_win.h"
#include "platform/win/instance_mutex_win.h"
#include "platform/win/log_win.h"
#include "platform/win/paths_win.h"
#include "platform/win/registry_win.h"

namespace vx {

namespace {

// Both the class and the caption must match, so a window with only one of them is not taken for
// the monitor.
HWND FindRunningMonitor() {
    return FindWindowW(Widen(kMainWindowClass).c_str(), Widen(kMainWindowCaption).c_str());
}

// The running monitor saves its settings while handling the message; waiting for its process
// to end as well makes sure nothing it does afterwards can undo a reset.
void CloseRunningMonitor(HWND monitor) {
    // The process handle is opened before the close message is sent, so it can still be waited on
    // after the process ends; a process id of 0 gives no handle and no wait.
    DWORD processId = 0;
    GetWindowThreadProcessId(monitor, &processId);
    UniqueHandle process(processId ? OpenProcess(SYNCHRONIZE, FALSE, processId) : nullptr);
    DWORD_PTR result = 0;
    // Waits up to 30 s for the message to be handled, then up to 15 s for the process to end;
    // after either timeout the caller goes on anyway.
    SendMessageTimeoutW(monitor, UM_CLOSE_INSTANCE, 0, 0, SMTO_NORMAL, 30000, &result);
    if (process) WaitForSingleObject(process.get(), 15000);
}

// The windows of the layers above the main window that it needs.
UpperWindows UpperWindowsOfTheMonitor() {
    // Each reference form is a design name paired with a factory that builds it for an owner
    // window.
    UpperWindows windows;
    windows.referenceForms.push_back({"dlgAbout", [](HWND owner) { return CreateAboutForm(owner); }});
    windows.referenceForms.push_back({"dlgInstall", [](HWND owner) { return CreateInstallWizardForm(owner); }});
    windows.referenceForms.push_back({"dlgTips", [](HWND owner) { return CreateTipsForm(owner); }});
    windows.referenceForms.push_back({"dlgInitial", [](HWND owner) { return CreateInitialViewForm(owner); }});
    windows.showTips = ShowTips;
    windows.showTipOfDay = ShowTipOfDay;
    windows.showAbout = ShowAbout;
    windows.aboutOpen = AboutBoxOpen;
    windows.askStickerView = AskStickerView;
    return windows;
}

// Shown before the main window exists, never at the very first start.
std::unique_ptr<SplashScreen> SplashAtStart(Registry& settings) {
    // SplashWanted decides from DisplaySplash and OnceStarted; a null pointer means no splash is
    // shown.
    const int32_t display = ReadInteger(settings, kSettingsKey, "DisplaySplash");
    if (!SplashWanted(display != 0, ReadInteger(settings, kSettingsKey, "OnceStarted"))) return nullptr;
    return ShowSplash();
}

int RunMonitor(bool writeLanguageFile) {
    // Common control classes are registered before any window of the program is created.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    bool restart = false;
    {
        WinRegistry settings(Hive::CurrentUser);
        UpperWindows upper = UpperWindowsOfTheMonitor();
        upper.splash = SplashAtStart(settings);
        TMainForm form(settings, writeLanguageFile, std::move(upper));
        // If the main window cannot be created, an error box is shown and the message loop never
        // runs.
        if (!form.FormCreate()) {
            MessageBoxW(nullptr, L"The main window could not be created.", L"Vantorix", MB_ICONERROR | MB_OK);
            return 1;
        }
        form.ShowAtStart();

        MSG message;
        // GetMessageW returns 0 on WM_QUIT and -1 on error, so the loop ends on both; messages the
        // form takes as shortcuts skip translation and dispatch.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (form.TranslateShortcut(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        restart = form.RestartRequested();
    }  // the main window is destroyed here

    // Started only now: a new process started while this window still existed would find it,
    // hand over to it and end, leaving no monitor at all.
    if (restart) {
        const std::wstring program = ExeDirectoryWithSlash() + L"VX.exe";
        ShellExecuteW(nullptr, L"open", program.c_str(), nullptr, ExeDirectory().c_str(), SW_SHOWNORMAL);
    }
    return 0;
}

}  // namespace

Arguments ProcessArguments() {
    Arguments arguments;
    int count = 0;
    // argv[0] is the program itself and is skipped; if the split fails, the arguments stay empty.
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv) return arguments;
    for (int i = 1; i < count; ++i) arguments.items.push_back(Narrow(argv[i]));
    LocalFree(argv);
    return arguments;
}

bool ProgramCarriesArchive(const std::wstring& programPath) {
    // LocateAppendedArchive receives the file size and a reader; the reader returns nothing when
    // seeking fails or fewer bytes than asked are read, e.g. 16 wanted and 10 got.
    UniqueFile file(CreateFileW(programPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return false;
    const auto read = [&file](uint64_t offset, size_t length) -> std::optional<std::vector<uint8_t>> {
        LARGE_INTEGER position{};
        position.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(file.get(), position, nullptr, FILE_BEGIN)) return std::nullopt;
        std::vector<uint8_t> bytes(length);
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(length), &got, nullptr) || got != length) {
            return std::nullopt;
        }
        return bytes;
    };
    return LocateAppendedArchive(static_cast<uint64_t>(size.QuadPart), read).has_value();
}

int RunProgram() {
    const Arguments arguments = ProcessArguments();
    const std::string first = arguments.First();
    // The last step of a removal that needed a restart: before anything else, without the mutex.
    if (std::find(arguments.items.begin(), arguments.items.end(), "/removeapp") != arguments.items.end()) {
        return FinishRemovalAtLogon();
    }
    if (IsLogSwitch(first)) InstallFileLog(kLogPath, FallbackLogPath());

    // The mutex stays held for the rest of RunProgram and is passed on to the installer or
    // uninstaller.
    InstanceMutex instanceMutex(kInstanceMutexName);
    InitLanguageFonts();
    const bool archiveAppended = ProgramCarriesArchive(ExePath());
    const bool reset = IsResetSwitch(first);

    HWND running = FindRunningMonitor();
    // With an archive appended and no reset, the running monitor is kept and passed to the
    // installer, which can close it.
    if (running) {
        if (reset) {
            CloseRunningMonitor(running);
        } else if (!archiveAppended) {
            DWORD_PTR result = 0;
            SendMessageTimeoutW(running, UM_ACTIVATE_INSTANCE, 0, 0, SMTO_NORMAL, 30000, &result);
            SetForegroundWindow(running);
            return 0;
        }
    }

    if (reset) {
        // No language file is loaded yet, so the question is the built-in English text.
        const std::wstring question = Widen(CatalogueText(kEntryConfirmResetSettings));
        // Any answer but Yes ends the program and leaves the settings untouched.
        if (MessageBoxW(nullptr, question.c_str(), L"Vantorix", MB_ICONQUESTION | MB_YESNO) != IDYES)
            return 0;
        WinRegistry user(Hive::CurrentUser);
        user.DeleteKeyTree(kSettingsKey);
    }

    SetCurrentDirectoryW(ExeDirectory().c_str());

    WinRegistry user(Hive::CurrentUser);
    // After a reset this setting was just deleted, so LanguageFileFor gets whatever ReadString
    // returns for a missing value.
    LoadLanguageFile(Widen(LanguageFileFor(ReadString(user, kSettingsKey, "CurrentLanguage"))));

    switch (ChooseRole(archiveAppended, arguments)) {
        case Role::Installer: {
            std::function<void()> closeMonitor;
            // closeMonitor stays empty when no monitor was running.
            if (running) closeMonitor = [running] { CloseRunningMonitor(running); };
            return RunInstaller(arguments.items, closeMonitor, instanceMutex);
        }
        case Role::Uninstaller:
            return RunUninstaller(arguments.items, instanceMutex);
        case Role::Monitor:
            break;
    }
    return RunMonitor(IsIntlSwitch(first));
}

}  // namespace vx
