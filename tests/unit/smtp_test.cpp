// The SMTP dialogue against scripted servers, the mail it sends, and the stored password.
#include <gtest/gtest.h>

#include <deque>

#include "core/base64.h"
#include "notify/mail_message.h"
#include "notify/nibble.h"
#include "notify/smtp_client.h"
#include "notify/smtp_reply.h"

namespace vx {
namespace {

// The server's lines, all given up front (the dialogue never depends on timing); what the
// client wrote is kept.
class ScriptedTransport : public SmtpTransport {
public:
    // The link starts insecure unless told otherwise, and Secure() reports that state until
    // StartTls changes it.
    explicit ScriptedTransport(std::vector<std::string> lines, bool secure = false)
        : lines_(lines.begin(), lines.end()), secure_(secure) {}
    bool Write(std::string_view data) override {
        written += data;
        return true;
    }
    // Once the script runs out, ReadLine returns nothing, which the dialogue meets as silence from
    // the server.
    std::optional<std::string> ReadLine() override {
        if (lines_.empty()) return std::nullopt;
        std::string line = lines_.front();
        lines_.pop_front();
        return line;
    }
    // Records that a handshake was tried and makes the link secure only when tlsWorks is set, so a
    // test can make the handshake fail after the server has agreed to it.
    bool StartTls() override {
        tlsStarted = true;
        secure_ = tlsWorks;
        return tlsWorks;
    }
    bool Secure() const override { return secure_; }
    // The error text is non-empty only after the script is used up, which gives the "silence" case
    // its "timed out" message.
    std::string Error() const override { return lines_.empty() ? "timed out" : ""; }

    std::string written;
    bool tlsStarted = false;
    bool tlsWorks = true;

private:
    std::deque<std::string> lines_;
    bool secure_;
};

// The fixed date and message ID make the written mail predictable enough to match byte for byte;
// the first address also serves as sender, as the envelope in the first test shows.
MailMessage TwoRecipients(const std::string& body = "(date) Vantorix: low") {
    return NotificationMail({"ops@example.com", "me@example.org"}, body, "Fri, 11 Dec 2026 19:30:00 +0000",
                            "<1@pc>");
}

// Replies to MAIL FROM, one RCPT TO per recipient (two here), DATA, the end of data and QUIT, in
// that order.
const std::vector<std::string> kHappyEnd = {"250 sender ok", "250 ok", "250 ok", "354 go on", "250 queued", "221 bye"};

// Joins a test's opening replies (greeting, EHLO, perhaps TLS or login) with the shared ending.
std::vector<std::string> Script(std::vector<std::string> head, const std::vector<std::string>& tail = kHappyEnd) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(SmtpDialogue, APlainMailToTwoRecipients) {
    // A multi-line EHLO reply ("250-" lines continue, "250 " ends it) that offers neither STARTTLS
    // nor AUTH, so the client goes straight to the envelope.
    ScriptedTransport server(Script({"220 mail.example.com ESMTP", "250-mail.example.com", "250-SIZE 1000", "250 HELP"}));
    const SmtpOutcome outcome = RunSmtpDialogue(server, "pc", {}, TwoRecipients());
    EXPECT_TRUE(outcome.sent) << outcome.error;
    const std::string& w = server.written;
    EXPECT_EQ(w.substr(0, w.find("DATA")),
              "EHLO pc\r\nMAIL FROM:<ops@example.com>\r\nRCPT TO:<ops@example.com>\r\nRCPT TO:<me@example.org>\r\n");
    EXPECT_NE(w.find("From: \"Vantorix\" <ops@example.com>\r\nTo: ops@example.com, me@example.org\r\n"
                     "Subject: Disk space notification\r\nDate: Fri, 11 Dec 2026 19:30:00 +0000\r\nMessage-ID: <1@pc>\r\n"),
              std::string::npos)
        << w;
    // The body follows the blank line after the headers and gains a closing CRLF, then the lone
    // dot line ends DATA before QUIT.
    EXPECT_NE(w.find("\r\n\r\n(date) Vantorix: low\r\n\r\n.\r\nQUIT\r\n"), std::string::npos) << w;
    EXPECT_FALSE(server.tlsStarted);
}

TEST(SmtpDialogue, HeloWhenTheServerKnowsNoEhlo) {
    // The 502 refuses EHLO, so the client retries with HELO and the same name; rfind at position 0
    // checks that the written text starts with the expected prefix.
    ScriptedTransport server(Script({"220 old", "502 what?", "250 hello"}));
    EXPECT_TRUE(RunSmtpDialogue(server, "pc", {}, TwoRecipients()).sent);
    EXPECT_EQ(server.written.rfind("EHLO pc\r\nHELO pc\r\nMAIL FROM:", 0), 0u);
}

TEST(SmtpDialogue, StartTlsWhenOfferedThenGreetsAgain) {
    // Once STARTTLS succeeds the client greets again and only then sees the AUTH offer; with both
    // PLAIN and LOGIN offered it chooses PLAIN.
    ScriptedTransport server(Script({"220 hi", "250-hi", "250 STARTTLS", "220 go ahead", "250-hi", "250 AUTH PLAIN LOGIN",
                                     "235 welcome"}));
    const SmtpOutcome outcome = RunSmtpDialogue(server, "pc", {true, "user", "secret"}, TwoRecipients());
    EXPECT_TRUE(outcome.sent) << outcome.error;
    EXPECT_TRUE(server.tlsStarted);
    // The PLAIN token is NUL, user, NUL, password: 1+4+1+6 = 12 bytes, so the length is given
    // explicitly to keep the embedded NULs.
    const std::string plain = Base64Encode(std::string("\0user\0secret", 12));
    EXPECT_EQ(server.written.rfind("EHLO pc\r\nSTARTTLS\r\nEHLO pc\r\nAUTH PLAIN " + plain + "\r\nMAIL FROM:", 0), 0u)
        << server.written;
}

TEST(SmtpDialogue, AFailedHandshakeIsAnError) {
    // No shared ending is added, because after the failed handshake the client must send nothing
    // more.
    ScriptedTransport server({"220 hi", "250-hi", "250 STARTTLS", "220 go ahead"});
    server.tlsWorks = false;
    const SmtpOutcome outcome = RunSmtpDialogue(server, "pc", {}, TwoRecipients());
    EXPECT_FALSE(outcome.sent);
    EXPECT_NE(outcome.error.find("secure connection"), std::string::npos) << outcome.error;
    EXPECT_EQ(server.written.find("MAIL FROM"), std::string::npos);
}

TEST(SmtpDialogue, AuthLoginWhenOnlyLoginIsOffered) {
    // The "AUTH=LOGIN" form of the offer is also recognized; each 334 prompt is answered, first
    // with the user name and then with the password, each Base64-encoded on its own line.
    ScriptedTransport server(Script({"220 hi", "250-hi", "250 AUTH=LOGIN", "334 VXNlcm5hbWU6", "334 UGFzc3dvcmQ6", "235 ok"}));
    EXPECT_TRUE(RunSmtpDialogue(server, "pc", {true, "user", "secret"}, TwoRecipients()).sent);
    EXPECT_NE(server.written.find("AUTH LOGIN\r\n" + Base64Encode("user") + "\r\n" + Base64Encode("secret") + "\r\n"),
              std::string::npos);
}

TEST(SmtpDialogue, NoLoginUnlessAskedFor) {
    // The login flag is false, so an AUTH offer from the server still leads to no login.
    ScriptedTransport server(Script({"220 hi", "250-hi", "250 AUTH PLAIN"}));
    EXPECT_TRUE(RunSmtpDialogue(server, "pc", {false, "user", "secret"}, TwoRecipients()).sent);
    EXPECT_EQ(server.written.find("AUTH"), std::string::npos);
}

// A refusal at every step ends the dialogue with the server's words, before the next command.
TEST(SmtpDialogue, RefusalsAtEveryStep) {
    // Each case gives the server lines up to and including a refusal, and a command that must then
    // be missing from what the client wrote; the "@" case is the final step, after which every
    // command has been sent, so the refusal text is checked instead.
    const struct {
        const char* step;
        std::vector<std::string> lines;
        const char* notSent;
    } cases[] = {
        {"greeting", {"554 go away"}, "EHLO"},
        {"EHLO", {"220 hi", "421 busy"}, "HELO"},
        {"login", {"220 hi", "250 AUTH PLAIN", "535 5.7.8 bad credentials"}, "MAIL FROM"},
        {"sender", {"220 hi", "250 AUTH PLAIN", "235 ok", "550 no such sender"}, "RCPT"},
        {"recipient", {"220 hi", "250 AUTH PLAIN", "235 ok", "250 ok", "250 ok", "450-mailbox busy", "450 try later"}, "DATA"},
        {"data", {"220 hi", "250 AUTH PLAIN", "235 ok", "250 ok", "250 ok", "250 ok", "503 bad sequence"}, "Subject:"},
        {"end of data", {"220 hi", "250 AUTH PLAIN", "235 ok", "250 ok", "250 ok", "250 ok", "354 go", "552 too big"}, "@"},
        {"silence", {"220 hi"}, "MAIL FROM"},
        {"not SMTP", {"HTTP/1.1 400 Bad Request"}, "EHLO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        ScriptedTransport server(c.lines);
        const SmtpOutcome outcome = RunSmtpDialogue(server, "pc", {true, "u", "p"}, TwoRecipients("@"));
        EXPECT_FALSE(outcome.sent);
        EXPECT_FALSE(outcome.error.empty());
        if (std::string(c.notSent) != "@") {
            EXPECT_EQ(server.written.find(c.notSent), std::string::npos) << server.written;
        } else {
            EXPECT_NE(outcome.error.find("552 too big"), std::string::npos) << outcome.error;
        }
    }
    // Without a login the script has no AUTH reply; both lines of the multi-line refusal reach the
    // error, joined by a newline, with the first line's "-" shown as a blank.
    ScriptedTransport busy({"220 hi", "250 hi", "250 ok", "250 ok", "450-mailbox busy", "450 try later"});
    const SmtpOutcome outcome = RunSmtpDialogue(busy, "pc", {}, TwoRecipients());
    EXPECT_NE(outcome.error.find("450 mailbox busy\n450 try later"), std::string::npos) << outcome.error;
    ScriptedTransport silent({"220 hi"});
    // The transport's own error text reaches the outcome when the server falls silent.
    EXPECT_NE(RunSmtpDialogue(silent, "pc", {}, TwoRecipients()).error.find("timed out"), std::string::npos);
}

TEST(MailMessageText, DotsAtLineStartsAreDoubledAndTextsEncoded) {
    // A line starting with a dot gets one more dot, so the server cannot take it for the end of
    // data; a bare "\n" becomes CRLF, and a final CRLF is added.
    const std::string data = MailData(TwoRecipients(".hidden\n..two\r\nend."));
    EXPECT_NE(data.find("\r\n\r\n..hidden\r\n...two\r\nend.\r\n\r\n.\r\n"), std::string::npos) << data;
    MailMessage german = TwoRecipients("Größe: 5 Gb");
    german.subject = "Plattenplatz knapp – C:";
    // Non-ASCII text goes out as Base64: the subject as a UTF-8 encoded word, the body together
    // with its closing line breaks as one encoded block.
    const std::string encoded = MailData(german);
    EXPECT_NE(encoded.find("Subject: =?UTF-8?B?" + Base64Encode(german.subject) + "?=\r\n"), std::string::npos);
    EXPECT_NE(encoded.find("Content-Transfer-Encoding: base64\r\n\r\n" + Base64Encode("Größe: 5 Gb\r\n\r\n") + "\r\n.\r\n"),
              std::string::npos)
        << encoded;
}

TEST(MailMessageText, RecipientTexts) {
    EXPECT_EQ(ParseRecipients("a@b.c"), (std::vector<std::string>{"a@b.c"}));
    // A display name before an angle-bracketed address is dropped, and blanks around items are
    // trimmed.
    EXPECT_EQ(ParseRecipients(" a@b.c , Ops <ops@x.y>"), (std::vector<std::string>{"a@b.c", "ops@x.y"}));
    // Empty items, from a separator at the end or a doubled one, are skipped.
    const struct {
        const char* text;
        std::vector<std::string> addresses;
    } lists[] = {
        {"a@x.com, b@y.com,", {"a@x.com", "b@y.com"}},
        {"a@x.com,, b@y.com", {"a@x.com", "b@y.com"}},
        {" , a@x.com , ,", {"a@x.com"}},
        {"Ops <ops@x.y>,", {"ops@x.y"}},
    };
    for (const auto& list : lists) EXPECT_EQ(ParseRecipients(list.text), list.addresses) << list.text;
    // An empty list, an empty bracket, a line break or NUL inside an address, or text after the
    // closing bracket makes the whole list fail rather than yield part of it.
    for (const std::string& bad : {std::string(""), std::string(","), std::string(" , ,"), std::string("x <>"),
                                  std::string("a@b.c\r\nRCPT TO:<x@y>"),
                                  std::string("a@b\0.c", 6), std::string("a@b.c\n"), std::string("<a@b>x")}) {
        EXPECT_FALSE(ParseRecipients(bad).has_value()) << bad;
    }
}

TEST(SmtpServerText, HostAndPort) {
    const struct {
        const char* text;
        const char* host;
        int port;
    } cases[] = {{"mail.example.com:587", "mail.example.com", 587}, {"mail.example.com:abc", "mail.example.com", 25},
                 {"mail.example.com", "mail.example.com", 25},      {":465", "", 465},
                 {"h:99999", "h", 25},                              {"h:25:1", "h", 25}};
    // The port falls back to 25 when it is missing, not a number, out of range (99999) or followed
    // by another colon part; an empty host is kept as it stands.
    for (const auto& c : cases) {
        const SmtpServer server = ParseSmtpServer(c.text);
        EXPECT_EQ(server.host, c.host) << c.text;
        EXPECT_EQ(server.port, c.port) << c.text;
    }
}

TEST(SmtpReplies, MultiLineAndMalformed) {
    SmtpReplyParser parser;
    EXPECT_EQ(parser.Feed("250-first"), SmtpReplyParser::State::More);
    EXPECT_EQ(parser.Feed("250-second"), SmtpReplyParser::State::More);
    EXPECT_EQ(parser.Feed("250 last"), SmtpReplyParser::State::Done);
    EXPECT_EQ(parser.Reply().lines, (std::vector<std::string>{"first", "second", "last"}));
    // A line needs exactly three digits followed by a blank, a hyphen or the end; a code of 100 is
    // refused as well.
    for (const char* bad : {"25", "2500 x", "abc x", "100 too low", "250x", ""}) {
        SmtpReplyParser p;
        EXPECT_EQ(p.Feed(bad), SmtpReplyParser::State::Malformed) << bad;
    }
    SmtpReplyParser mixed;
    mixed.Feed("250-a");
    // Every line of one reply must carry the same code, so 251 after "250-" is malformed.
    EXPECT_EQ(mixed.Feed("251 b"), SmtpReplyParser::State::Malformed);
    SmtpReplyParser bare;
    // A bare three-digit code with no text still ends a reply.
    EXPECT_EQ(bare.Feed("220"), SmtpReplyParser::State::Done);
}

TEST(StoredPassword, NibblesAndReversal) {
    // Each byte becomes two letters, the low nibble first, each added to 'A': 'a' is 0x61, so 1
    // gives 'B' and 6 gives 'G', making "BG". The stored form reverses the order of the pairs.
    EXPECT_EQ(NibbleEncode("abc"), "BGCGDG");
    EXPECT_EQ(StoredPassword("abc"), "DGCGBG");
    EXPECT_EQ(ClearPassword("DGCGBG"), "abc");
    // Characters below 'A', such as the blank, are skipped, and a final letter without a partner
    // is ignored.
    EXPECT_EQ(NibbleDecode("BG CGDGx"), "abc") << "characters below A are skipped, a lone last one ignored";
    const std::string every = [] {
        std::string all;
        for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
        return all;
    }();
    // All 256 byte values and a UTF-8 text survive storing and clearing.
    EXPECT_EQ(ClearPassword(StoredPassword(every)), every);
    EXPECT_EQ(ClearPassword(StoredPassword("pässwörd")), "pässwörd");
    EXPECT_EQ(ClearPassword(""), "");
}

}  // namespace
}  // namespace vx

#include "notify/mail_accounts.h"
#include "platform/memory/memory_registry.h"

namespace vx {
namespace {

TEST(MailAccounts, ServersOfTheAccountsOnceEachSorted) {
    MemoryRegistry user;
    // Each numbered subkey under the accounts key is one account. Only accounts with an SMTP
    // server are listed, each host once and sorted; port 25 is left out while any other port is
    // appended after a colon.
    const std::string base = kAccountsKey;
    user.WriteString(base + "\\00000001", "SMTP Server", "smtp.b.example");
    user.WriteInteger(base + "\\00000001", "SMTP Port", 25);
    user.WriteString(base + "\\00000002", "SMTP Server", "smtp.a.example");
    user.WriteInteger(base + "\\00000002", "SMTP Port", 465);
    user.WriteString(base + "\\00000003", "SMTP Server", "smtp.b.example");
    user.WriteString(base + "\\00000004", "POP3 Server", "pop.example");
    EXPECT_EQ(ImportedSmtpServers(user), (std::vector<std::string>{"smtp.a.example:465", "smtp.b.example"}));
    MemoryRegistry none;
    EXPECT_TRUE(ImportedSmtpServers(none).empty());
}

}  // namespace
}  // namespace vx
