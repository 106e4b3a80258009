#pragma once
// The SMTP dialogue (RFC 5321) over any transport: greeting, EHLO (HELO when the server knows no
// EHLO), STARTTLS when offered, AUTH PLAIN or LOGIN, the envelope, the data and QUIT. Every
// reply is awaited with the transport's time-out.
#include <optional>
#include <string>
#include <string_view>

#include "notify/mail_message.h"

namespace vx {

class SmtpTransport {
public:
    virtual ~SmtpTransport() = default;
    virtual bool Write(std::string_view data) = 0;
    // One line without its CR LF; none when the connection closed, failed or timed out.
    virtual std::optional<std::string> ReadLine() = 0;
    // A reply of the server begins: its lines must all come within one time-out, however the
    // server dribbles them out.
    virtual void BeginReply() {}
    // The TLS handshake over the open connection; false with `Error()` saying why.
    virtual bool StartTls() = 0;
    virtual bool Secure() const = 0;
    // Why the last operation failed, for the user ("timed out", "the certificate is not trusted").
    virtual std::string Error() const = 0;
};

struct SmtpLogin {
    bool authenticate = false;
    std::string user;
    std::string password;  // clear
};

struct SmtpOutcome {
    bool sent = false;
    std::string error;  // the reason, for the "Exception" box; empty when sent
};

// `clientName` is this computer's name for EHLO.
SmtpOutcome RunSmtpDialogue(SmtpTransport& transport, const std::string& clientName, const SmtpLogin& login,
                            const MailMessage& message);

// "host:port" gives the host before the first ":" and the port after it (25 when it is not a
// whole number from 1 to 65535); a text without ":" is the host on port 25.
struct SmtpServer {
    std::string host;
    int port = 25;
};
SmtpServer ParseSmtpServer(std::string_view server);

}  // namespace vx
