#pragma once
// The mail client's connection: Winsock with time-outs on the connect, on every read and on
// every whole reply (a server sending a byte now and then must not hold the thread), and
// TLS through SChannel (STARTTLS or implicit), whose certificate the client checks itself.
#include <winsock2.h>
#include <windows.h>
#define SECURITY_WIN32
#include <security.h>
#include <schannel.h>

#include <string>
#include <vector>

#include "notify/smtp_client.h"

namespace vx {

class WinsockTransport : public SmtpTransport {
public:
    // `allowUntrusted`: a certificate that does not check out is accepted (an internal relay).
    WinsockTransport(std::string host, bool allowUntrusted, DWORD timeoutMs);
    ~WinsockTransport() override;
    WinsockTransport(const WinsockTransport&) = delete;
    WinsockTransport& operator=(const WinsockTransport&) = delete;

    // Connects to the host on the port; with `implicitTls` the handshake follows at once.
    bool Connect(int port, bool implicitTls);

    bool Write(std::string_view data) override;
    std::optional<std::string> ReadLine() override;
    void BeginReply() override;
    bool StartTls() override;
    bool Secure() const override { return secure_; }
    std::string Error() const override { return error_; }

private:
    bool SendRaw(const char* data, size_t size);
    // Reads more bytes from the socket into `raw_`; false on close, failure or time-out.
    bool ReceiveRaw();
    // Plain bytes into `plain_`: straight from the socket, or decrypted.
    bool ReceivePlain();
    bool Handshake();
    bool CheckCertificate();
    void Fail(const std::string& why);

    std::string host_;
    bool allowUntrusted_;
    DWORD timeoutMs_;
    ULONGLONG deadline_ = 0;  // of the reply or handshake under way; 0 for none
    SOCKET socket_ = INVALID_SOCKET;
    bool secure_ = false;
    std::string error_;
    std::string raw_;    // received, not yet decrypted
    std::string plain_;  // received and readable
    CredHandle credentials_{};
    CtxtHandle context_{};
    bool haveCredentials_ = false;
    bool haveContext_ = false;
    SecPkgContext_StreamSizes sizes_{};
};

}  // namespace vx
