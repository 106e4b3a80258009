/*
 * Carries the SMTP client's bytes over a Winsock TCP socket, optionally wrapped in SChannel TLS.
 * Connect resolves the host and tries each address until one connects within the time-out;
 * StartTls (run at once for implicit TLS) does the handshake, reads the stream sizes and checks
 * the certificate before setting secure_. Write encrypts in records once secure_ is set. ReadLine
 * pulls bytes through ReceiveRaw into raw_, ReceivePlain moves or decrypts them into plain_, and
 * lines are cut from plain_. BeginReply sets the deadline that later ReceiveRaw calls honour, and
 * Fail keeps only the first error for Error().
 */
#include "notify/smtp_transport_win.h"

#include <ws2tcpip.h>
#include <wincrypt.h>

#include <algorithm>

#include "core/utf.h"
#include "notify/smtp_reply.h"

namespace vx {

namespace {

// Builds a message for a Windows or Winsock error code from the system's text with the hex code
// appended; with no system text, code 0x1234 gives "error 0x00001234".
std::string SystemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the call store a LocalAlloc'd pointer into buffer,
    // hence the cast of its address and the LocalFree below.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // System texts end in CR LF, which are trimmed after the free so the code can follow on the
    // same line.
    std::string text = buffer ? Narrow(buffer) : std::string();
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    char code16[16];
    snprintf(code16, sizeof(code16), "0x%08lX", static_cast<unsigned long>(code));
    return text.empty() ? std::string("error ") + code16 : text + " (" + code16 + ")";
}

// Starts Winsock 2.2 when built and cleans it up when destroyed, the latter only if the start
// succeeded.
struct WinsockUser {
    WinsockUser() {
        WSADATA data;
        ok = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~WinsockUser() {
        if (ok) WSACleanup();
    }
    bool ok = false;
};

}  // namespace

WinsockTransport::WinsockTransport(std::string host, bool allowUntrusted, DWORD timeoutMs)
    : host_(std::move(host)), allowUntrusted_(allowUntrusted), timeoutMs_(timeoutMs) {
    // A function-local static: Winsock starts once, with the first transport, and is cleaned up at
    // program exit; a failed start is reported by every later transport too.
    static WinsockUser winsock;
    if (!winsock.ok) Fail("Windows Sockets could not be started");
}

WinsockTransport::~WinsockTransport() {
    // Handles are released only when their flags show they were obtained, the context before the
    // credentials it was made with.
    if (haveContext_) DeleteSecurityContext(&context_);
    if (haveCredentials_) FreeCredentialsHandle(&credentials_);
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
}

// Only the first failure is kept, so a later consequence, such as a close after a TLS error, does
// not hide the cause.
void WinsockTransport::Fail(const std::string& why) {
    if (error_.empty()) error_ = why;
}

// True once a socket is connected and, with implicitTls, secured; on failure Error() names host,
// port and the last address's cause, e.g. "The SMTP server mail:25 could not be reached: the
// connection timed out".
bool WinsockTransport::Connect(int port, bool implicitTls) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host_.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        Fail("The SMTP server \"" + host_ + "\" was not found");
        return false;
    }
    // Every address in turn (localhost may be ::1 first), each with the connect time-out.
    for (addrinfo* address = found; address && socket_ == INVALID_SOCKET; address = address->ai_next) {
        SOCKET s = socket(address->ai_family, address->ai_socktype, address->ai_protocol);
        if (s == INVALID_SOCKET) continue;
        u_long nonBlocking = 1;
        // Non-blocking, so connect returns at once and select bounds the wait by timeoutMs_; the
        // outcome is read from select and SO_ERROR.
        ioctlsocket(s, FIONBIO, &nonBlocking);
        connect(s, address->ai_addr, static_cast<int>(address->ai_addrlen));
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(s, &writable);
        FD_SET(s, &failed);
        // Example: timeoutMs_ 2500 gives a wait of 2 seconds and 500000 microseconds.
        timeval wait{static_cast<long>(timeoutMs_ / 1000), static_cast<long>((timeoutMs_ % 1000) * 1000)};
        const int ready = select(0, nullptr, &writable, &failed, &wait);
        int problem = 0;
        int length = sizeof(problem);
        getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&problem), &length);
        // Writable with no pending error means connected; the socket goes back to blocking, and
        // the receive and send time-outs then bound each single recv or send.
        if (ready == 1 && FD_ISSET(s, &writable) && problem == 0) {
            nonBlocking = 0;
            ioctlsocket(s, FIONBIO, &nonBlocking);
            const DWORD timeout = timeoutMs_;
            setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
            setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
            socket_ = s;
        } else {
            closesocket(s);
            // Set directly, not through Fail, so each address's cause replaces the previous one
            // and only the last reaches the message below.
            error_ = ready == 0 ? "the connection timed out" : SystemMessage(problem ? problem : WSAGetLastError());
        }
    }
    freeaddrinfo(found);
    if (socket_ == INVALID_SOCKET) {
        // The cause is taken out and error_ cleared so that Fail, which keeps only a first error,
        // accepts the full message.
        const std::string why = error_;
        error_.clear();
        Fail("The SMTP server " + host_ + ":" + service + " could not be reached: " + why);
        return false;
    }
    // A success clears the causes left by addresses that failed before it.
    error_.clear();
    return !implicitTls || StartTls();
}

// Sends all size bytes in calls of at most 1 MiB (1 << 20) each, advancing past however many bytes
// each send accepted.
bool WinsockTransport::SendRaw(const char* data, size_t size) {
    while (size > 0) {
        const int sent = send(socket_, data, static_cast<int>(std::min<size_t>(size, 1 << 20)), 0);
        if (sent <= 0) {
            const int code = WSAGetLastError();
            Fail(code == WSAETIMEDOUT                               ? "the server took too long"
                 : code == WSAECONNRESET || code == WSAECONNABORTED ? "the server closed the connection"
                                                                    : SystemMessage(code));
            return false;
        }
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// Starts the deadline for one whole reply or handshake; later ReceiveRaw calls share it, so a
// server trickling bytes still fails once timeoutMs_ has passed in total.
void WinsockTransport::BeginReply() {
    deadline_ = GetTickCount64() + timeoutMs_;
}

bool WinsockTransport::ReceiveRaw() {
    // With a deadline, select waits only for the time left: deadline 10000 and now 9700 leave 300
    // ms, a wait of {0, 300000}; a passed deadline fails at once.
    if (deadline_ != 0) {
        const ULONGLONG now = GetTickCount64();
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(socket_, &readable);
        const ULONGLONG left = deadline_ > now ? deadline_ - now : 0;
        timeval wait{static_cast<long>(left / 1000), static_cast<long>((left % 1000) * 1000)};
        if (left == 0 || select(0, &readable, nullptr, nullptr, &wait) == 0) {
            Fail("the server did not answer in time");
            return false;
        }
    }
    char buffer[16384];
    // Up to 16 KiB per call are appended to raw_; recv returning 0 is an orderly close by the
    // server.
    const int received = recv(socket_, buffer, sizeof(buffer), 0);
    if (received > 0) {
        raw_.append(buffer, static_cast<size_t>(received));
        return true;
    }
    if (received == 0) {
        Fail("the server closed the connection");
    } else {
        const int code = WSAGetLastError();
        Fail(code == WSAETIMEDOUT                               ? "the server did not answer in time"
             : code == WSAECONNRESET || code == WSAECONNABORTED ? "the server closed the connection"
                                                                : SystemMessage(code));
    }
    return false;
}

// False without a connected socket. Secure data is split into records of at most cbMaximumMessage
// bytes, each laid out as header, data and trailer in one buffer and encrypted in place.
bool WinsockTransport::Write(std::string_view data) {
    if (socket_ == INVALID_SOCKET) return false;
    if (!secure_) return SendRaw(data.data(), data.size());
    while (!data.empty()) {
        const size_t chunk = std::min<size_t>(data.size(), sizes_.cbMaximumMessage);
        std::string packet(sizes_.cbHeader + chunk + sizes_.cbTrailer, '\0');
        std::copy(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(chunk), packet.begin() + sizes_.cbHeader);
        SecBuffer buffers[4] = {
            {sizes_.cbHeader, SECBUFFER_STREAM_HEADER, packet.data()},
            {static_cast<unsigned long>(chunk), SECBUFFER_DATA, packet.data() + sizes_.cbHeader},
            {sizes_.cbTrailer, SECBUFFER_STREAM_TRAILER, packet.data() + sizes_.cbHeader + chunk},
            {0, SECBUFFER_EMPTY, nullptr}};
        SecBufferDesc description{SECBUFFER_VERSION, 4, buffers};
        const SECURITY_STATUS status = EncryptMessage(&context_, 0, &description, 0);
        if (status != SEC_E_OK) {
            Fail("the secure connection failed: " + SystemMessage(static_cast<DWORD>(status)));
            return false;
        }
        // The sizes EncryptMessage wrote back into the buffers are what is sent, not the reserved
        // ones.
        if (!SendRaw(packet.data(), buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer)) return false;
        data.remove_prefix(chunk);
    }
    return true;
}

// Each successful call adds one read's bytes, or one decrypted record, to plain_.
bool WinsockTransport::ReceivePlain() {
    if (!secure_) {
        if (!ReceiveRaw()) return false;
        plain_ += raw_;
        raw_.clear();
        return true;
    }
    for (;;) {
        // DecryptMessage works in place on raw_; the data and extra buffers it returns point into
        // raw_, so both are copied out before raw_ is replaced.
        if (!raw_.empty()) {
            SecBuffer buffers[4] = {{static_cast<unsigned long>(raw_.size()), SECBUFFER_DATA, raw_.data()},
                                    {0, SECBUFFER_EMPTY, nullptr},
                                    {0, SECBUFFER_EMPTY, nullptr},
                                    {0, SECBUFFER_EMPTY, nullptr}};
            SecBufferDesc description{SECBUFFER_VERSION, 4, buffers};
            const SECURITY_STATUS status = DecryptMessage(&context_, &description, 0, nullptr);
            if (status == SEC_E_OK) {
                std::string extra;
                for (const auto& buffer : buffers) {
                    if (buffer.BufferType == SECBUFFER_DATA)
                        plain_.append(static_cast<const char*>(buffer.pvBuffer), buffer.cbBuffer);
                    if (buffer.BufferType == SECBUFFER_EXTRA)
                        extra.assign(static_cast<const char*>(buffer.pvBuffer), buffer.cbBuffer);
                }
                raw_ = extra;
                return true;
            }
            // SEC_I_CONTEXT_EXPIRED is the server shutting the TLS session down.
            if (status == SEC_I_CONTEXT_EXPIRED) {
                Fail("the server closed the secure connection");
                return false;
            }
            // SEC_E_INCOMPLETE_MESSAGE means raw_ holds only part of a record: fall through, read
            // more and retry with the longer buffer.
            if (status != SEC_E_INCOMPLETE_MESSAGE) {
                Fail("the secure connection failed: " + SystemMessage(static_cast<DWORD>(status)));
                return false;
            }
        }
        if (!ReceiveRaw()) return false;
    }
}

// Returns the next line without its line end, reading more as needed; nullopt with no socket, on a
// read failure, or when more than kMaxReplyLineLength bytes arrive with no line feed.
std::optional<std::string> WinsockTransport::ReadLine() {
    if (socket_ == INVALID_SOCKET) return std::nullopt;
    for (;;) {
        const size_t end = plain_.find('\n');
        if (end != std::string::npos) {
            std::string line = plain_.substr(0, end);
            plain_.erase(0, end + 1);
            // A bare LF also ends a line; a CR is removed only when it directly precedes the LF.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        if (plain_.size() > kMaxReplyLineLength) {
            Fail("the server's answer is too long");
            return std::nullopt;
        }
        if (!ReceivePlain()) return std::nullopt;
    }
}

// The handshake runs under a fresh reply deadline, then the stream sizes Write needs are read, and
// secure_ is set only after the certificate passes, so no data is encrypted before then.
bool WinsockTransport::StartTls() {
    SCHANNEL_CRED credentials{};
    credentials.dwVersion = SCHANNEL_CRED_VERSION;
    // The certificate is checked below, by the program itself.
    credentials.dwFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
    TimeStamp expiry;
    if (AcquireCredentialsHandleW(nullptr, const_cast<wchar_t*>(UNISP_NAME_W), SECPKG_CRED_OUTBOUND, nullptr,
                                  &credentials, nullptr, nullptr, &credentials_, &expiry) != SEC_E_OK) {
        Fail("TLS is not available on this system");
        return false;
    }
    haveCredentials_ = true;
    BeginReply();
    if (!Handshake()) return false;
    if (QueryContextAttributesW(&context_, SECPKG_ATTR_STREAM_SIZES, &sizes_) != SEC_E_OK) {
        Fail("the secure connection failed");
        return false;
    }
    if (!CheckCertificate()) return false;
    secure_ = true;
    // Bytes the server sent after the handshake are the first encrypted data.
    return true;
}

// The SChannel client handshake loop: each step feeds the server bytes in raw_ to
// InitializeSecurityContextW, sends any token it produces and keeps unused bytes, until SEC_E_OK.
bool WinsockTransport::Handshake() {
    const std::wstring target = Widen(host_);
    const DWORD wanted = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY |
                         ISC_REQ_EXTENDED_ERROR | ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM;
    // The first step passes no input and no context, producing the ClientHello.
    raw_.clear();
    bool first = true;
    for (;;) {
        SecBuffer input[2] = {{static_cast<unsigned long>(raw_.size()), SECBUFFER_TOKEN, raw_.data()},
                              {0, SECBUFFER_EMPTY, nullptr}};
        SecBufferDesc inputDescription{SECBUFFER_VERSION, 2, input};
        SecBuffer output[1] = {{0, SECBUFFER_TOKEN, nullptr}};
        SecBufferDesc outputDescription{SECBUFFER_VERSION, 1, output};
        DWORD granted = 0;
        TimeStamp expiry;
        const SECURITY_STATUS status = InitializeSecurityContextW(
            &credentials_, first ? nullptr : &context_, const_cast<wchar_t*>(target.c_str()), wanted, 0, 0,
            first ? nullptr : &inputDescription, 0, &context_, &outputDescription, &granted, &expiry);
        // Only the first step creates context_, so its status alone decides whether the destructor
        // must delete it.
        if (first) haveContext_ = status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED;
        first = false;
        if (output[0].cbBuffer && output[0].pvBuffer) {
            const bool sent = SendRaw(static_cast<const char*>(output[0].pvBuffer), output[0].cbBuffer);
            // ISC_REQ_ALLOCATE_MEMORY made SChannel allocate the token, so it is freed here
            // whether or not the send worked.
            FreeContextBuffer(output[0].pvBuffer);
            if (!sent) return false;
        }
        // Too few bytes for the server's next message: read more and retry the same step with the
        // longer raw_.
        if (status == SEC_E_INCOMPLETE_MESSAGE) {
            if (!ReceiveRaw()) return false;
            continue;
        }
        if (status != SEC_E_OK && status != SEC_I_CONTINUE_NEEDED) {
            Fail("the TLS handshake failed: " + SystemMessage(static_cast<DWORD>(status)));
            return false;
        }
        // What the server sent beyond this step is kept for the next one.
        std::string extra;
        if (input[1].BufferType == SECBUFFER_EXTRA && input[1].cbBuffer > 0)
            extra = raw_.substr(raw_.size() - input[1].cbBuffer);
        raw_ = extra;
        if (status == SEC_E_OK) return true;
        // When a step used every byte, the server must send more before the next step can run.
        if (raw_.empty() && !ReceiveRaw()) return false;
    }
}

// The chain up to a trusted root and the host's name, as a browser would check them.
bool WinsockTransport::CheckCertificate() {
    PCCERT_CONTEXT certificate = nullptr;
    if (QueryContextAttributesW(&context_, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &certificate) != SEC_E_OK || !certificate) {
        Fail("the SMTP server sent no certificate");
        return false;
    }
    CERT_CHAIN_PARA chainPara{};
    chainPara.cbSize = sizeof(chainPara);
    PCCERT_CHAIN_CONTEXT chain = nullptr;
    DWORD policyError = 0;
    // The certificate's own store, which holds what the server sent, supplies intermediates for
    // building the chain.
    if (!CertGetCertificateChain(nullptr, certificate, nullptr, certificate->hCertStore, &chainPara, 0, nullptr, &chain)) {
        policyError = GetLastError();
    } else {
        std::wstring name = Widen(host_);
        SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
        ssl.cbSize = sizeof(ssl);
        ssl.dwAuthType = AUTHTYPE_SERVER;
        ssl.pwszServerName = name.data();
        CERT_CHAIN_POLICY_PARA policyPara{};
        policyPara.cbSize = sizeof(policyPara);
        policyPara.pvExtraPolicyPara = &ssl;
        CERT_CHAIN_POLICY_STATUS policyStatus{};
        policyStatus.cbSize = sizeof(policyStatus);
        if (!CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policyPara, &policyStatus))
            policyError = GetLastError();
        else
            policyError = policyStatus.dwError;
        CertFreeCertificateChain(chain);
    }
    CertFreeCertificateContext(certificate);
    // policyError 0 means chain and name passed; with allowUntrusted_ any failure is accepted,
    // including failing to build the chain.
    if (policyError == 0 || allowUntrusted_) return true;
    Fail("the SMTP server's certificate is not trusted: " + SystemMessage(policyError));
    return false;
}

}  // namespace vx
