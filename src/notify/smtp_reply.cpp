/*
 * Parses SMTP replies one line at a time and formats them for error messages. The client makes one
 * parser per reply and feeds it lines until it reports Done or Malformed.
 */
#include "notify/smtp_reply.h"

namespace vx {

std::string SmtpReply::Text() const {
    std::string text;
    for (const auto& line : lines) {
        if (!text.empty()) text += "\n";
        text += std::to_string(code) + " " + line;
    }
    return text.empty() ? std::to_string(code) : text;
}

SmtpReplyParser::State SmtpReplyParser::Feed(std::string_view line) {
    // The line count is checked before a line is added, so the 101st line of one reply is
    // Malformed.
    if (line.size() < 3 || line.size() > kMaxReplyLineLength || reply_.lines.size() >= kMaxReplyLines)
        return State::Malformed;
    for (int i = 0; i < 3; ++i) {
        if (line[i] < '0' || line[i] > '9') return State::Malformed;
    }
    const int code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
    if (code < 200 || code > 599) return State::Malformed;
    if (!reply_.lines.empty() && code != reply_.code) return State::Malformed;
    reply_.code = code;
    if (line.size() > 3 && line[3] != ' ' && line[3] != '-') return State::Malformed;
    reply_.lines.emplace_back(line.size() > 4 ? line.substr(4) : std::string_view());
    // Example: "250-SIZE" adds "SIZE" and asks for more, while "250" alone adds an empty text and
    // ends the reply.
    return line.size() > 3 && line[3] == '-' ? State::More : State::Done;
}

}  // namespace vx
