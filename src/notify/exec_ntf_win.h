#pragma once
// Each fired condition is carried out on a thread of its own, so that a message box waiting for
// the user, or a network message, never stalls the main window.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "notify/send_mail_win.h"

namespace vx {

struct NotificationJob {
    int way = 0;
    std::string text;
    std::string param;
    HWND owner = nullptr;  // of the message box
    uint64_t serial = 0;  // the condition's RunningNtf while the thread lives
    SmtpSettings smtp;    // as they were when the condition fired
    // Made on the notification's thread before the way is carried out; a line that is not empty
    // joins the end of the text. It bounds its own time, so the notification waits for it.
    std::function<std::string()> addendum;
};

class NotificationThreads {
public:
    // A thread posts `doneMessage` (wParam: its serial) to the main window as it ends; the way
    // "NT events log" posts `eventLogMessage` with the text (lParam: a std::string to adopt).
    NotificationThreads(UINT doneMessage, UINT eventLogMessage)
        : doneMessage_(doneMessage), eventLogMessage_(eventLogMessage) {}
    // The main window of the moment: a thread that began before a view change reports to the new one.
    void SetWindow(HWND window) { window_->store(window); }
    // Threads still running (a message box nobody closed) are left to end with the process.
    ~NotificationThreads();
    NotificationThreads(const NotificationThreads&) = delete;
    NotificationThreads& operator=(const NotificationThreads&) = delete;

    void Start(NotificationJob job);
    // The thread of this serial has said it ends: it is joined.
    void Finished(uint64_t serial);

private:
    UINT doneMessage_;
    UINT eventLogMessage_;
    std::map<uint64_t, std::thread> threads_;
    std::shared_ptr<std::atomic<HWND>> window_ = std::make_shared<std::atomic<HWND>>(nullptr);
};

// One way, on the calling thread: sound, message box, network message, event log (posted to
// the owner), a program started, e-mail. Every way but e-mail fails silently.
void CarryOutNotification(const NotificationJob& job, HWND mainWindow, UINT eventLogMessage);

// The local date and time as the user writes them: short date, a blank, long time.
std::string LocalDateTimeText();

}  // namespace vx
