// The main window's route table, and the handlers of its life: closing, timers, refreshes,
// notifications, devices, recreation.
#include "mainwindow/main_form_win.h"

#include "core/log.h"
#include "mainwindow/main_messages.h"
#include "notify/evaluation.h"
#include "notify/send_mail_win.h"

#include <dbt.h>

namespace vx {

// HandleMessage searches this table from the top, so the first entry for a message wins. WM_MOVE,
// WM_SIZE and WM_SHOWWINDOW share one handler, and UM_PIES_PAINTED is answered with 0 by
// OnIgnored.
const TMainForm::Route TMainForm::kRoutes[] = {
    {WM_CLOSE, &TMainForm::OnClose},
    {WM_QUERYENDSESSION, &TMainForm::OnQueryEndSession},
    {WM_ENDSESSION, &TMainForm::OnEndSession},
    {WM_TIMER, &TMainForm::OnTimer},
    {WM_SETCURSOR, &TMainForm::OnSetCursor},
    {WM_LBUTTONDOWN, &TMainForm::OnLButtonDown},
    {WM_MOUSEMOVE, &TMainForm::OnMouseMove},
    {WM_LBUTTONUP, &TMainForm::OnLButtonUp},
    {WM_CAPTURECHANGED, &TMainForm::OnCaptureChanged},
    {WM_LBUTTONDBLCLK, &TMainForm::OnLButtonDblClk},
    {WM_ENTERSIZEMOVE, &TMainForm::OnEnterSizeMove},
    {WM_MOVING, &TMainForm::OnMoving},
    {WM_MOVE, &TMainForm::OnMoveOrSize},
    {WM_SIZE, &TMainForm::OnMoveOrSize},
    {WM_SHOWWINDOW, &TMainForm::OnMoveOrSize},
    {UM_PLACE_SQUARE, &TMainForm::OnPlaceSquare},
    {UM_REFRESH, &TMainForm::OnRefresh},
    {UM_CHECK_CONDITIONS, &TMainForm::OnCheckConditions},
    {UM_EXEC_NOTIFICATION, &TMainForm::OnExecNotification},
    {UM_NOTIFICATION_DONE, &TMainForm::OnNotificationDone},
    {UM_WRITE_EVENT_LOG, &TMainForm::OnWriteEventLog},
    {UM_REMOTE_MEASURED, &TMainForm::OnRemoteMeasured},
    {UM_UPDATE_ROW, &TMainForm::OnUpdateRow},
    {WM_COMMAND, &TMainForm::OnCommand},
    {WM_CONTEXTMENU, &TMainForm::OnContextMenu},
    {WM_NOTIFY, &TMainForm::OnNotify},
    {WM_HOTKEY, &TMainForm::OnHotKey},
    {WM_SYSCOMMAND, &TMainForm::OnSysCommand},
    {UM_TOGGLE_TRAY, &TMainForm::OnToggleTray},
    {UM_TRAY_NOTIFY, &TMainForm::OnTrayNotify},
    {UM_COLUMNS_RESIZED, &TMainForm::OnColumnsResized},
    {UM_END_DRAG, &TMainForm::OnEndDrag},
    {WM_DEVICECHANGE, &TMainForm::OnDeviceChange},
    {UM_FILL_DISKS_NOW, &TMainForm::OnFillDisksNow},
    {WM_DESTROY, &TMainForm::OnDestroy},
    {WM_ERASEBKGND, &TMainForm::OnEraseBackground},
    {WM_PAINT, &TMainForm::OnPaint},
    {WM_DPICHANGED, &TMainForm::OnDpiChanged},
    {UM_INVALIDATE, &TMainForm::OnInvalidate},
    {UM_CLOSE_INSTANCE, &TMainForm::OnCloseInstance},
    {UM_ACTIVATE_INSTANCE, &TMainForm::OnActivateInstance},
    {UM_RESTART, &TMainForm::OnRestart},
    {UM_RECREATE_WINDOW, &TMainForm::OnRecreateWindow},
    {UM_RECREATE_NOW, &TMainForm::OnRecreateNow},
    {UM_FREE_RETIRED, &TMainForm::OnFreeRetired},
    {UM_APPLY_TOPMOST, &TMainForm::OnApplyTopmost},
    {UM_DESTROY_NOW, &TMainForm::OnDestroyNow},
    {UM_PIES_PAINTED, &TMainForm::OnIgnored},
    {UM_SHOW_TIP, &TMainForm::OnShowTip},
    {UM_FREE_SPLASH, &TMainForm::OnFreeSplash},
    {UM_SHOW_SEARCH_RESULTS, &TMainForm::OnShowSearchResults},
    {UM_SHOW_CHANGES_RESULTS, &TMainForm::OnShowChangesResults},
    {UM_SHOW_DUPLICATES_RESULTS, &TMainForm::OnShowDuplicatesResults},
};

// A linear scan. nullopt means no route exists, and the caller decides what happens next. A routed
// handler can also return nullopt to pass a message on.
std::optional<LRESULT> TMainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    for (const Route& route : kRoutes) {
        if (route.message == message) return (this->*route.handler)(wParam, lParam);
    }
    return std::nullopt;
}

// Closing goes through the controller; the window is not destroyed here.
std::optional<LRESULT> TMainForm::OnClose(WPARAM, LPARAM) {
    controller_.Close();
    return 0;
}

// Always agrees that the session may end. The saving is done on WM_ENDSESSION.
std::optional<LRESULT> TMainForm::OnQueryEndSession(WPARAM, LPARAM) {
    return TRUE;
}

// Settings are saved before the drive list is stopped.
std::optional<LRESULT> TMainForm::OnEndSession(WPARAM, LPARAM) {
    controller_.SaveSettings();
    driveList_->Stop();
    return 0;
}

// The update timer both drives refreshes and counts the splash down. A refresh is posted only when
// ticker_ reports that UpdateInterval has been reached. The fade timer is handled on its own.
std::optional<LRESULT> TMainForm::OnTimer(WPARAM wParam, LPARAM) {
    if (wParam == kUpdateTimer && ticker_.Tick(Settings().UpdateInterval))
        PostMessageW(Handle(), UM_REFRESH, 0, 0);
    if (wParam == kFadeTimer) FadeTimerTick();
    if (wParam == kUpdateTimer && upperWindows_.splash && splashTicker_.Tick()) FreeSplash();
    return 0;
}

std::optional<LRESULT> TMainForm::OnShowTip(WPARAM, LPARAM) {
    if (upperWindows_.showTipOfDay) upperWindows_.showTipOfDay(Handle(), controller_.Storage(), Settings());
    return 0;
}

std::optional<LRESULT> TMainForm::OnFreeSplash(WPARAM, LPARAM) {
    FreeSplash();
    return 0;
}

// Returns at once without a splash, so repeated calls are harmless. The splash is released even
// while About is open, but then topmost and the tip are skipped. tipAfterSplashPosted_ lets the
// tip be posted at most once.
void TMainForm::FreeSplash() {
    if (!upperWindows_.splash) return;
    upperWindows_.splash.reset();
    if (upperWindows_.aboutOpen && upperWindows_.aboutOpen()) return;
    ApplyTopmost();
    if (!tipAfterSplashPosted_) {
        tipAfterSplashPosted_ = true;
        PostMessageW(Handle(), UM_SHOW_TIP, 0, 0);
    }
}

// Gathers the disk of every condition, duplicates kept, for the refresh. The conditions are
// checked afterwards only when at least one exists.
std::optional<LRESULT> TMainForm::OnRefresh(WPARAM, LPARAM) {
    std::vector<std::string> watched;
    for (const auto& condition : Settings().Conditions) watched.push_back(condition.Disk);
    driveList_->Refresh(watched);
    if (!Settings().Conditions.empty()) PostMessageW(Handle(), UM_CHECK_CONDITIONS, 0, 0);
    return 0;
}

std::optional<LRESULT> TMainForm::OnCheckConditions(WPARAM, LPARAM) {
    controller_.CheckConditions(LocalDateTimeText());
    return 0;
}

std::optional<LRESULT> TMainForm::OnExecNotification(WPARAM, LPARAM) {
    controller_.StartFiredNotifications();
    return 0;
}

// The thread is joined, then its condition (when it still exists) may notify again.
std::optional<LRESULT> TMainForm::OnNotificationDone(WPARAM wParam, LPARAM) {
    // The notification's serial arrives in wParam. The runner is told first, and only then the
    // controller.
    const auto serial = static_cast<uint64_t>(wParam);
    notifications_.Finished(serial);
    controller_.NotificationEnded(serial);
    return 0;
}

void TMainForm::PostStartNotifications() {
    PostMessageW(Handle(), UM_EXEC_NOTIFICATION, 0, 0);
}

// The SMTP settings are taken when the job starts. Later edits through OpenSmtpSettings do not
// reach a job that is already running.
void TMainForm::StartNotification(const NotificationRequest& request) {
    NotificationJob job;
    job.way = request.way;
    job.text = request.text;
    job.param = request.param;
    job.owner = Handle();
    job.serial = request.serial;
    job.smtp = SmtpSettingsOf(Settings());
    job.addendum = request.addendum;
    notifications_.Start(std::move(job));
}

// nullopt when there is no trend.
std::optional<int64_t> TMainForm::SecondsUntilFull(const std::string& disk) {
    return trend_ ? trend_->SecondsUntilFull(disk) : std::nullopt;
}

std::string TMainForm::TimeUntilFullText(const std::string& disk) {
    const auto seconds = SecondsUntilFull(disk);
    // Returns an empty string when there is no estimate; ShowDriveInfo relies on this to drop its
    // row.
    return seconds ? TimeLeftText(FullEstimate{*seconds, 0}, CurrentTrendTexts()) : std::string();
}

std::function<std::string()> TMainForm::WhatGrewJob(const std::string& disk) {
    return vx::WhatGrewJob(disk, Settings().ShowIn, numberFormat_, CurrentTrendTexts().grew);
}

std::optional<LRESULT> TMainForm::OnWriteEventLog(WPARAM, LPARAM lParam) {
    // The handler takes ownership of the posted string, so it is freed on every return, including
    // the null check.
    const std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(lParam));
    if (!text) return 0;
    // Line breaks shown as "\r\n", so that the entry stays one line of the trace.
    std::string shown = *text;
    // The search resumes 4 characters on, the length of the replacement. For "a\r\nb" a match at 1
    // becomes "a\\r\\nb", and the next search starts at 5.
    for (size_t at = shown.find("\r\n"); at != std::string::npos; at = shown.find("\r\n", at + 4))
        shown.replace(at, 2, "\\r\\n");
    // The event log receives the original text with its real breaks; only the trace gets the
    // escaped copy. The prefix records whether Write succeeded.
    LogLine((eventSource_.Write(*text) ? "Event log entry: " : "Event log entry not written: ") + shown);
    return 0;
}

std::optional<LRESULT> TMainForm::OnRemoteMeasured(WPARAM, LPARAM lParam) {
    // lParam points to a RemoteResult; a null value is ignored.
    if (lParam) driveList_->TakeRemoteResult(*reinterpret_cast<const RemoteResult*>(lParam));
    return 0;
}

std::optional<LRESULT> TMainForm::OnUpdateRow(WPARAM, LPARAM lParam) {
    // The row index arrives in lParam. The row is updated without a check, but the name lookup is
    // bounded by the list's size.
    const auto index = static_cast<size_t>(lParam);
    driveList_->UpdateRow(index);
    // A network figure that a condition watches: every condition is checked again.
    if (index < driveList_->Drives().size() &&
        AnyConditionOn(Settings().Conditions, driveList_->Drives()[index].Name))
        PostMessageW(Handle(), UM_CHECK_CONDITIONS, 0, 0);
    return 0;
}

std::optional<LRESULT> TMainForm::OnDeviceChange(WPARAM wParam, LPARAM lParam) {
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
    // Only volume arrivals and removals count. If the post fails, fillDisksPosted_ stays false, so
    // the next change tries again.
    if ((wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE) && header &&
        header->dbch_devicetype == DBT_DEVTYP_VOLUME) {
        // Sent messages are also delivered while this thread waits in a call to another thread or
        // process (the tray, the shell's display names), which a refresh makes with the drive list
        // in hand: rebuilding the list here would pull it from under that refresh.
        if (!fillDisksPosted_) fillDisksPosted_ = PostMessageW(Handle(), UM_FILL_DISKS_NOW, 0, 0) != FALSE;
    }
    // TRUE is returned for every device change, whatever its kind.
    return TRUE;
}

std::optional<LRESULT> TMainForm::OnFillDisksNow(WPARAM, LPARAM) {
    // The flag is cleared first, so a change that arrives during the fill posts another one. The
    // trend is told before the list is refilled.
    fillDisksPosted_ = false;
    if (trend_) trend_->DrivesChanged();
    driveList_->FillDisks();
    return 0;
}

std::optional<LRESULT> TMainForm::OnDestroy(WPARAM, LPARAM) {
    PostQuitMessage(0);
    return 0;
}

std::optional<LRESULT> TMainForm::OnDpiChanged(WPARAM, LPARAM lParam) {
    // The rectangle Windows suggests in lParam is applied exactly as given.
    const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
    SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

std::optional<LRESULT> TMainForm::OnCloseInstance(WPARAM, LPARAM) {
    controller_.Close();
    return 0;
}

std::optional<LRESULT> TMainForm::OnActivateInstance(WPARAM, LPARAM) {
    ActivateInstance();
    return 0;
}

std::optional<LRESULT> TMainForm::OnRestart(WPARAM, LPARAM) {
    controller_.Restart();
    return 0;
}

std::optional<LRESULT> TMainForm::OnRecreateWindow(WPARAM, LPARAM) {
    // Posting a second time puts recreation behind the messages already queued.
    PostMessageW(Handle(), UM_RECREATE_NOW, 0, 0);
    return 0;
}

std::optional<LRESULT> TMainForm::OnRecreateNow(WPARAM, LPARAM) {
    RecreateHandle();
    return 0;
}

std::optional<LRESULT> TMainForm::OnFreeRetired(WPARAM, LPARAM) {
    // retired_ holds the old form that OnDestroyNow moved out of form_, and it is released here.
    retired_.reset();
    return 0;
}

std::optional<LRESULT> TMainForm::OnApplyTopmost(WPARAM, LPARAM) {
    ApplyWindowTopmost();
    return 0;
}

// The form, and with it the window, goes once this message has returned.
std::optional<LRESULT> TMainForm::OnDestroyNow(WPARAM, LPARAM) {
    // Tray icon, drive icons, square and hot keys go first. onMessage is then cleared so no
    // further messages reach this form. The form is moved into retired_, so it is not destroyed
    // while its own message is still being handled.
    trayIcon_.reset();
    driveIcons_.Clear();
    square_.reset();
    UnregisterHotKeys();
    form_->onMessage = nullptr;
    retired_ = std::move(form_);
    PostQuitMessage(0);
    return 0;
}

std::optional<LRESULT> TMainForm::OnIgnored(WPARAM, LPARAM) {
    return 0;
}

}  // namespace vx
