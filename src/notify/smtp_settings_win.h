#pragma once
// "Advanced settings" (TdlgAdvanced): the SMTP server, the login and the test mail.
#include <windows.h>

#include <memory>

#include "notify/send_mail_win.h"
#include "ui/form_win.h"

namespace vx {

std::unique_ptr<Form> CreateSmtpSettingsForm(HWND owner);
// True after OK: `settings` holds the dialog's values (the password in its stored form).
bool EditSmtpSettings(HWND owner, SmtpSettings& settings);

}  // namespace vx
