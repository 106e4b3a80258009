/*
 * Sends one notification or test mail with the given SMTP settings and shows why it failed.
 * SendNtfMail runs Deliver, which parses the recipients, opens the Winsock transport, builds the
 * date, message id and login, and hands the mail to the SMTP dialogue. A failed outcome or any
 * exception ends in the reason box, when there is a reason, and then the advice box.
 */
#include "notify/send_mail_win.h"

#include "notify/smtp_transport_win.h"

#include <cstdio>

#include "core/utf.h"
#include "intl/catalogue.h"
#include "notify/condition.h"
#include "notify/mail_message.h"
#include "notify/nibble.h"
#include "notify/smtp_client.h"
#include "ui/mirroring_win.h"

namespace vx {

namespace {

std::string ClientName() {
    char name[256] = {};
    DWORD size = sizeof(name);
    // The DNS name is tried first, then the NetBIOS name, then "localhost". The size is reset
    // before the second call because each call overwrites it.
    if (GetComputerNameExA(ComputerNameDnsFullyQualified, name, &size) && name[0]) return name;
    size = sizeof(name);
    if (GetComputerNameA(name, &size) && name[0]) return name;
    return "localhost";
}

std::string MailDate(const SYSTEMTIME& t) {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    // The time comes from GetSystemTime, which is UTC, hence "+0000". wMonth runs from 1 to 12, so
    // January maps to index (1+11)%12 = 0.
    snprintf(text, sizeof(text), "%s, %02u %s %04u %02u:%02u:%02u +0000", days[t.wDayOfWeek % 7], t.wDay,
             months[(t.wMonth + 11) % 12], t.wYear, t.wHour, t.wMinute, t.wSecond);
    return text;
}

std::string MessageId(const SYSTEMTIME& t, const std::string& client) {
    // Shared by all calls and raised with an interlocked increment, so mails sent in the same
    // second by one process still get different ids of the form "<yyyymmddhhmmss.pid.n@client>".
    static LONG counter = 0;
    char text[128];
    snprintf(text, sizeof(text), "<%04u%02u%02u%02u%02u%02u.%lu.%ld@", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
             t.wSecond, GetCurrentProcessId(), InterlockedIncrement(&counter));
    return text + client + ">";
}

SmtpOutcome Deliver(const SmtpSettings& settings, const std::string& recipients, int way, const std::string& text) {
    std::vector<std::string> addresses;
    if (way == kWayEmail) {
        const auto parsed = ParseRecipients(recipients);
        if (!parsed) return {false, "The recipient address \"" + recipients + "\" is not a list of addresses."};
        addresses = *parsed;
    }
    const SmtpServer server = ParseSmtpServer(settings.server);
    WinsockTransport transport(server.host, settings.allowUntrusted, kSmtpTimeoutMs);
    // On port 465 TLS starts at connect; on other ports the dialogue may upgrade later through
    // STARTTLS.
    if (!transport.Connect(server.port, server.port == kImplicitTlsPort)) return {false, transport.Error()};
    SYSTEMTIME now;
    GetSystemTime(&now);
    const std::string client = ClientName();
    SmtpLogin login;
    // The stored password is decoded only here, just before the dialogue needs it.
    if (settings.authenticate) login = {true, settings.login, ClearPassword(settings.storedPassword)};
    return RunSmtpDialogue(transport, client, login, NotificationMail(addresses, text, MailDate(now), MessageId(now, client)));
}

}  // namespace

SmtpSettings SmtpSettingsOf(const Options& options) {
    return {options.SMTPSrv, options.SMTPLogin, options.SMTPPassword, options.SMTPAuth, options.SMTPAllowUntrusted};
}

bool SendNtfMail(const SmtpSettings& settings, const std::string& recipients, int way, const std::string& text,
                 HWND owner) {
    if (settings.server.empty()) return false;
    SmtpOutcome outcome;
    try {
        outcome = Deliver(settings, recipients, way, text);
    } catch (...) {
        // A throw from any step becomes a failure with an empty reason, so only the advice box
        // appears.
        outcome = {false, {}};  // no reason to show, only the settings box
    }
    if (outcome.sent) return true;
    if (!outcome.error.empty()) {
        const std::wstring reason = Widen(outcome.error);
        MessageBoxW(nullptr, reason.c_str(), L"Exception", MB_OK);
    }
    const std::wstring advice =
        Widen(text + "\r\n\r\n* " + CatalogueText(kEntrySmtpBoxReason) + "\r\n* " + CatalogueText(kEntrySmtpBoxHowTo));
    MessageBoxInReadingOrder(owner, advice.c_str(), L"Vantorix", MB_ICONERROR | MB_OK);
    return false;
}

}  // namespace vx
