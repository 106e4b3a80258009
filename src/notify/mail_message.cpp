/*
 * Turns a recipient text into addresses and builds the notification mail and its SMTP DATA text.
 * ParseRecipients feeds NotificationMail, whose MailMessage MailData renders as headers, a blank
 * line, a 7-bit or base64 body and the closing dot line. The SMTP client writes that text after
 * its DATA command.
 */
#include "notify/mail_message.h"

#include "core/base64.h"
#include "core/text.h"

namespace vx {

namespace {

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// An encoded word (RFC 2047) for a header text that is not plain ASCII.
std::string HeaderText(const std::string& text) {
    // "Disk space notification" passes as it is; any byte of 0x80 or more turns the whole text
    // into one base64 word tagged UTF-8.
    return IsAscii(text) ? text : "=?UTF-8?B?" + Base64Encode(text) + "?=";
}

// Every line break as CR LF.
std::string WithCrLf(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // A CR followed by LF counts as one break: "a\r\nb\rc\n" becomes "a\r\nb\r\nc\r\n".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<std::vector<std::string>> ParseRecipients(std::string_view text) {
    // The whole text is refused on a control character, even one inside an item that would later
    // be skipped as empty.
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    }
    std::vector<std::string> addresses;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        std::string address = Trim(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        if (address.empty()) {
            // An empty item, from a separator at the end or a doubled one, names nobody.
            if (comma == std::string_view::npos) break;
            start = comma + 1;
            continue;
        }
        // "Name <address>" gives its address.
        const size_t open = address.find('<');
        // Only an item that ends with ">" is unwrapped: "Ann <a@x>" gives "a@x", while "Ann <a@x"
        // keeps its "<" and is refused below.
        if (open != std::string::npos && address.back() == '>') address = Trim(address.substr(open + 1, address.size() - open - 2));
        if (address.empty()) return std::nullopt;
        for (const char c : address) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '<' || c == '>') return std::nullopt;
        }
        addresses.push_back(address);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // Example: " , ," names nobody and gives none, while "a@x, ,b@y," gives the two addresses
    // "a@x" and "b@y".
    if (addresses.empty()) return std::nullopt;
    return addresses;
}

MailMessage NotificationMail(const std::vector<std::string>& recipients, const std::string& text,
                             const std::string& date, const std::string& messageId) {
    MailMessage message;
    // An empty list leaves the sender empty; the SMTP dialogue refuses a mail without recipients
    // anyway.
    message.fromAddress = recipients.empty() ? std::string() : recipients.front();
    message.fromName = "Vantorix";
    message.recipients = recipients;
    message.subject = "Disk space notification";
    message.body = text + "\r\n\r\n";
    message.date = date;
    message.messageId = messageId;
    return message;
}

std::string MailData(const MailMessage& message) {
    std::string to;
    for (const auto& address : message.recipients) to += (to.empty() ? "" : ", ") + address;
    std::string data = "From: \"" + HeaderText(message.fromName) + "\" <" + message.fromAddress + ">\r\n";
    data += "To: " + to + "\r\n";
    data += "Subject: " + HeaderText(message.subject) + "\r\n";
    data += "Date: " + message.date + "\r\n";
    data += "Message-ID: " + message.messageId + "\r\n";
    data += "MIME-Version: 1.0\r\n";
    const std::string body = WithCrLf(message.body);
    // A plain ASCII body goes as 7-bit text line by line, so dot-stuffing can act on each line;
    // any other body goes as base64, whose alphabet has no dot and needs no stuffing.
    if (IsAscii(body)) {
        data += "Content-Type: text/plain; charset=us-ascii\r\nContent-Transfer-Encoding: 7bit\r\n\r\n";
        // Dot-stuffing: a line that starts with "." gets another in front.
        size_t lineStart = 0;
        while (lineStart < body.size()) {
            size_t end = body.find("\r\n", lineStart);
            end = end == std::string::npos ? body.size() : end + 2;
            if (body[lineStart] == '.') data += '.';
            data.append(body, lineStart, end - lineStart);
            lineStart = end;
        }
        // Keeps the closing dot on a line of its own. An empty body adds nothing, because the
        // blank line after the headers already ends in CR LF.
        if (!body.empty() && (body.size() < 2 || body.compare(body.size() - 2, 2, "\r\n") != 0)) data += "\r\n";
    } else {
        data += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
        const std::string encoded = Base64Encode(body);
        // Base64 lines of at most 76 characters, each ended by CR LF.
        for (size_t at = 0; at < encoded.size(); at += 76) data += encoded.substr(at, 76) + "\r\n";
    }
    data += ".\r\n";
    return data;
}

}  // namespace vx
