#pragma once
// SMTP replies (RFC 5321): one or more lines "ddd-text", the last "ddd text". Replies come from
// a server on the network and are untrusted: a malformed line ends the dialogue as an error.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct SmtpReply {
    int code = 0;
    std::vector<std::string> lines;  // the texts after the code
    bool Positive() const { return code >= 200 && code < 400; }
    // "code text" of every line, for the user.
    std::string Text() const;
};

// Takes a reply line by line.
class SmtpReplyParser {
public:
    enum class State { More, Done, Malformed };
    State Feed(std::string_view line);
    const SmtpReply& Reply() const { return reply_; }

private:
    SmtpReply reply_;
};

inline constexpr size_t kMaxReplyLines = 100;
inline constexpr size_t kMaxReplyLineLength = 2048;

}  // namespace vx
