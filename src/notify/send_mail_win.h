#pragma once
// The notification mail and the test mail: one SMTP dialogue with the settings of the moment,
// and the boxes that say why a mail did not go.
#include <windows.h>

#include <string>

#include "settings/options.h"

namespace vx {

struct SmtpSettings {
    std::string server;          // "host" or "host:port"
    std::string login;
    std::string storedPassword;  // the stored form
    bool authenticate = false;
    bool allowUntrusted = false;
};

SmtpSettings SmtpSettingsOf(const Options& options);

// Port 465 is TLS from the first byte; others use STARTTLS when the server offers it.
inline constexpr int kImplicitTlsPort = 465;
inline constexpr unsigned long kSmtpTimeoutMs = 20000;

// An empty server sends nothing and shows nothing. Otherwise a failure shows the reason in a box
// captioned "Exception" (no owner), then the text with the advice to check the settings, owned by
// `owner`: the main window for a notification, the settings dialog for the test mail.
// `recipients` is used for way 2 only.
bool SendNtfMail(const SmtpSettings& settings, const std::string& recipients, int way, const std::string& text,
                 HWND owner);

}  // namespace vx
