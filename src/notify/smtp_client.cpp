/*
 * Runs one SMTP dialogue over an abstract transport and reports success or the reason for failure.
 * Dialogue wraps the transport: each read parses one whole reply, and each refusal or broken
 * connection throws SmtpError. RunSmtpDialogue catches that error, sends QUIT and returns its
 * message. The steps go in a fixed order: greeting, EHLO, optional STARTTLS with a second EHLO,
 * optional login, envelope, data and QUIT.
 */
#include "notify/smtp_client.h"

#include <charconv>
#include <stdexcept>

#include "core/base64.h"
#include "core/text.h"
#include "notify/smtp_reply.h"

namespace vx {

namespace {

struct SmtpError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Dialogue {
public:
    explicit Dialogue(SmtpTransport& transport) : transport_(transport) {}

    SmtpReply Read(const std::string& step) {
        SmtpReplyParser parser;
        // Starts the time-out for this reply before its first line, so all lines of a multi-line
        // reply share one limit.
        transport_.BeginReply();
        for (;;) {
            const auto line = transport_.ReadLine();
            if (!line) {
                const std::string why = transport_.Error();
                throw SmtpError("The SMTP server did not answer (" + step + ")" + (why.empty() ? "" : ": " + why));
            }
            // Lines are fed until the parser sees a final "ddd text" line; an unparsable line
            // throws instead of looping.
            switch (parser.Feed(*line)) {
                case SmtpReplyParser::State::More:
                    continue;
                case SmtpReplyParser::State::Done:
                    return parser.Reply();
                case SmtpReplyParser::State::Malformed:
                    throw SmtpError("The SMTP server gave an answer that is not SMTP (" + step + ")");
            }
        }
    }
    void Send(const std::string& command) {
        if (!transport_.Write(command + "\r\n")) throw SmtpError("The connection to the SMTP server was lost: " + transport_.Error());
    }
    // A command whose reply must be positive (or have the one expected code).
    SmtpReply Command(const std::string& command, const std::string& step, int expected = 0) {
        Send(command);
        return Expect(step, expected);
    }
    SmtpReply Expect(const std::string& step, int expected = 0) {
        SmtpReply reply = Read(step);
        // With an expected code only that code passes; otherwise any 2xx or 3xx reply does.
        const bool ok = expected ? reply.code == expected : reply.Positive();
        if (!ok) throw SmtpError("The SMTP server refused " + step + ": " + reply.Text());
        return reply;
    }

    SmtpTransport& transport_;
};

struct Capabilities {
    bool startTls = false;
    bool authPlain = false;
    bool authLogin = false;
};

Capabilities CapabilitiesOf(const SmtpReply& reply) {
    Capabilities caps;
    for (size_t i = 1; i < reply.lines.size(); ++i) {
        const std::string line = AsciiLower(Trim(reply.lines[i]));
        if (line == "starttls") caps.startTls = true;
        if (line.rfind("auth", 0) == 0 && line.size() > 4 && (line[4] == ' ' || line[4] == '=')) {
            // The blanks around the list let a whole-word search also match the first and the last
            // method.
            const std::string methods = " " + line.substr(5) + " ";
            if (methods.find(" plain ") != std::string::npos) caps.authPlain = true;
            if (methods.find(" login ") != std::string::npos) caps.authLogin = true;
        }
    }
    return caps;
}

// EHLO, or HELO when the server does not know EHLO.
Capabilities Greet(Dialogue& d, const std::string& clientName) {
    d.Send("EHLO " + clientName);
    const SmtpReply reply = d.Read("EHLO");
    if (reply.Positive()) return CapabilitiesOf(reply);
    // A 5xx reply means EHLO is unknown. HELO gives no capability list, so STARTTLS is not used
    // and a login falls back to PLAIN.
    if (reply.code >= 500) {
        d.Command("HELO " + clientName, "HELO");
        return {};
    }
    throw SmtpError("The SMTP server refused EHLO: " + reply.Text());
}

void Authenticate(Dialogue& d, const Capabilities& caps, const SmtpLogin& login) {
    // PLAIN is used when it is offered, and also when neither method is listed; LOGIN is used only
    // when it alone is offered.
    if (caps.authPlain || !caps.authLogin) {
        // The PLAIN token is NUL, user, NUL, password, encoded in base64 as a whole.
        const std::string token = std::string(1, '\0') + login.user + std::string(1, '\0') + login.password;
        d.Send("AUTH PLAIN " + Base64Encode(token));
    } else {
        d.Command("AUTH LOGIN", "the login", 334);
        d.Command(Base64Encode(login.user), "the user name", 334);
        // The reply to the password is read below, shared with the PLAIN case, since both must be
        // 235.
        d.Send(Base64Encode(login.password));
    }
    const SmtpReply reply = d.Read("the login");
    if (reply.code != 235) throw SmtpError("The SMTP server refused the user name or password: " + reply.Text());
}

}  // namespace

SmtpOutcome RunSmtpDialogue(SmtpTransport& transport, const std::string& clientName, const SmtpLogin& login,
                            const MailMessage& message) {
    Dialogue d(transport);
    try {
        // Checked first, so a mail without recipients fails before any reply is awaited; the catch
        // still sends QUIT.
        if (message.recipients.empty()) throw SmtpError("The mail has no recipient.");
        d.Expect("the connection", 220);
        Capabilities caps = Greet(d, clientName);
        // A connection made with implicit TLS is already secure, so STARTTLS is not requested
        // again.
        if (caps.startTls && !transport.Secure()) {
            d.Command("STARTTLS", "STARTTLS", 220);
            if (!transport.StartTls()) throw SmtpError("The secure connection failed: " + transport.Error());
            // The capabilities from before TLS are discarded, and the second EHLO's list decides
            // the login method.
            caps = Greet(d, clientName);
        }
        if (login.authenticate) Authenticate(d, caps, login);
        d.Command("MAIL FROM:<" + message.fromAddress + ">", "the sender");
        for (const auto& address : message.recipients) d.Command("RCPT TO:<" + address + ">", "the recipient " + address);
        d.Command("DATA", "the mail", 354);
        if (!transport.Write(MailData(message))) throw SmtpError("The connection to the SMTP server was lost: " + transport.Error());
        // The server answers the data only after the closing dot line that MailData appends.
        d.Expect("the mail");
        // The mail is in; a missing answer to QUIT does not matter.
        if (transport.Write("QUIT\r\n")) transport.ReadLine();
        return {true, {}};
    } catch (const SmtpError& error) {
        // The result of this QUIT write is ignored; the error message is what is returned.
        transport.Write("QUIT\r\n");
        return {false, error.what()};
    }
}

SmtpServer ParseSmtpServer(std::string_view server) {
    SmtpServer parsed;
    const size_t colon = server.find(':');
    if (colon == std::string_view::npos) {
        parsed.host = std::string(server);
        return parsed;
    }
    parsed.host = std::string(server.substr(0, colon));
    const std::string_view port = server.substr(colon + 1);
    int value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // Example: "smtp.host:587" gives port 587, while "smtp.host:58x", ":0" or ":70000" keep port
    // 25 with the host taken before the colon.
    if (error == std::errc() && end == port.data() + port.size() && value >= 1 && value <= 65535) parsed.port = value;
    return parsed;
}

}  // namespace vx
