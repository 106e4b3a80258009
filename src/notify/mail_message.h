#pragma once
// The notification mail: its addresses, headers (RFC 5322) and body, as the mail client sends it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct MailMessage {
    std::string fromAddress;
    std::string fromName;
    std::vector<std::string> recipients;
    std::string subject;
    std::string body;
    std::string date;       // "Fri, 11 Dec 2026 19:30:00 +0000"
    std::string messageId;  // "<...@...>"
};

// The addresses of a recipient text, separated by "," ("Name <address>" gives its address); empty
// items (a separator at the end, a doubled one) are skipped. None when no address is left, or when
// an address holds a control character (CR, LF, NUL and the like), which would let the text into
// the SMTP commands, or an angle bracket.
std::optional<std::vector<std::string>> ParseRecipients(std::string_view text);

// The notification mail of Part's rules: subject "Disk space notification", the first recipient
// as sender with "Vantorix" as the display name, the text followed by two line breaks.
MailMessage NotificationMail(const std::vector<std::string>& recipients, const std::string& text,
                             const std::string& date, const std::string& messageId);

// Headers and body with CR LF line ends, non-ASCII texts encoded, every line that starts with a
// dot doubled, and the closing "." line.
std::string MailData(const MailMessage& message);

}  // namespace vx
