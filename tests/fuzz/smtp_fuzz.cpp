// SMTP replies come from the network: any lines a server sends must end the dialogue cleanly,
// as a mail sent or an error, and never crash the client.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>

#include "notify/smtp_client.h"
#include "notify/smtp_reply.h"

namespace {

// Plays the fuzz input back as the server's side of the dialogue, one reply line per
// newline-separated piece, while every write succeeds. The first byte decides whether the link
// already counts as secure ('S'). The parity of the lines still unread decides whether STARTTLS
// works, so the same input can steer both outcomes.
class FuzzedServer : public vx::SmtpTransport {
public:
    explicit FuzzedServer(const std::string& input) {
        size_t start = 0;
        // The loop test is <= so that a trailing newline still yields a final empty line, and
        // empty input yields one empty line rather than none.
        while (start <= input.size()) {
            const size_t end = input.find('\n', start);
            lines_.push_back(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        secure_ = !input.empty() && input[0] == 'S';
    }
    bool Write(std::string_view) override { return true; }
    std::optional<std::string> ReadLine() override {
        if (lines_.empty()) return std::nullopt;
        std::string line = lines_.front();
        lines_.pop_front();
        return line;
    }
    // With an even number of lines left the upgrade succeeds, with an odd number it fails.
    bool StartTls() override { return (lines_.size() & 1) == 0; }
    bool Secure() const override { return secure_; }
    std::string Error() const override { return "end of input"; }

private:
    std::deque<std::string> lines_;
    bool secure_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    vx::SmtpReplyParser parser;
    size_t start = 0;
    // Feeds the reply parser one line at a time and stops once it no longer asks for more, so a
    // complete reply ends the loop early.
    while (start < input.size()) {
        const size_t end = input.find('\n', start);
        const auto state = parser.Feed(std::string_view(input).substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (state != vx::SmtpReplyParser::State::More) break;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    (void)parser.Reply().Text();
    FuzzedServer server(input);
    vx::MailMessage message;
    message.fromAddress = "a@b.c";
    message.recipients = {"a@b.c", "d@e.f"};
    message.body = "text";
    const vx::SmtpOutcome outcome = vx::RunSmtpDialogue(server, "pc", {true, "user", "password"}, message);
    // A sent mail must carry no error text, and a failed one must carry some.
    if (outcome.sent == !outcome.error.empty()) std::abort();
    return 0;
}
