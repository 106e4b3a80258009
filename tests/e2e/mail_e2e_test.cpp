// E-mail notifications against real SMTP servers on 127.0.0.1 (tests/fixtures/smtp_server.py):
// plain, with a login, STARTTLS, TLS from the first byte, an untrusted certificate, and servers
// that never answer, drop the line in the middle of the data, dribble or flood their replies.
#include <windows.h>
#include <wincrypt.h>

#include <algorithm>

#include "core/text.h"
#include "core/utf.h"
#include "drive_fixture.h"
#include "smtp_fixture.h"
#include "notify/nibble.h"
#include "platform/win/files_win.h"

namespace vx::e2e {
namespace {

// The certificate of the trusted test servers, as a root of this user's prefix.
bool TrustTheTestCertificate() {
    const auto pem = ReadWholeFile(SmtpFolder() + L"\\trusted.pem");
    if (!pem) return false;
    DWORD size = 0;
    // CryptStringToBinaryA runs twice: first with a null buffer, only to learn the DER size, then
    // again to fill a vector of exactly that size. A length of 0 means the PEM text is read up to
    // its terminating null.
    if (!CryptStringToBinaryA(pem->c_str(), 0, CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr)) return false;
    std::vector<BYTE> der(size);
    if (!CryptStringToBinaryA(pem->c_str(), 0, CRYPT_STRING_BASE64HEADER, der.data(), &size, nullptr, nullptr)) return false;
    HCERTSTORE root = CertOpenSystemStoreW(0, L"ROOT");
    if (!root) return false;
    // CERT_STORE_ADD_REPLACE_EXISTING lets a second run succeed when the certificate is already in
    // the store.
    const BOOL added = CertAddEncodedCertificateToStore(root, X509_ASN_ENCODING, der.data(), size,
                                                        CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    CertCloseStore(root, 0);
    return added != FALSE;
}

// Starts the monitor with only C: enabled, a 2 in UpdateInterval and one notification condition
// whose threshold is the largest 64-bit value, so a single mail goes to whichever server UseServer
// wrote last.
class MailTest : public DrivesTest {
protected:
    void SetUp() override {
        DrivesTest::SetUp();
        if (SmtpFolder().empty()) GTEST_SKIP() << "no SMTP test servers";
        // Removes earlier mails, so that FirstMail and the Mails().empty() check in ReasonBoxes
        // see only this test's traffic.
        ClearMails();
        settings.WriteInteger(kSettingsKey, "UpdateInterval", 2);
        settings.WriteString(kSettingsKey, "EnabledDisks", "C:\r\n");
        settings.WriteString(kSettingsKey, "DisabledDisks", "A:\r\nD:\r\nE:\r\nF:\r\nN:\r\nZ:\r\n");
        // Free space of C: below the largest threshold there is: it fires at the first check.
        settings.WriteString(kSettingsKey, "NtfConditions",
                             "2|ops@example.com, Me <me@example.org>|0|0|C:|9223372036854775807|1|2|see the backups|");
    }
    // The login and the stored password are written even when login is false; SMTPAuth alone
    // decides whether they are used.
    void UseServer(const std::string& server, bool login = false, const std::string& password = "s3cret") {
        settings.WriteString(kSettingsKey, "SMTPSrv", server);
        settings.WriteInteger(kSettingsKey, "SMTPAuth", login ? 1 : 0);
        settings.WriteString(kSettingsKey, "SMTPLogin", "vx");
        settings.WriteString(kSettingsKey, "SMTPPassword", StoredPassword(password));
    }
    // Port(offset) picks the fixture server. The tests use 0 for plain, 1 for a login, 2 for
    // STARTTLS, 4 for an untrusted certificate, 5 for silence and 6 to 8 for the faults.
    static std::string Local(int offset) { return "localhost:" + std::to_string(Port(offset)); }
    // The "Exception" box with the reason, then the settings box; both closed. The reason.
    static std::string ReasonBoxes(const Process& monitor, DWORD milliseconds = 10000) {
        HWND box = nullptr;
        // The lambda keeps the first visible box in box; when the wait times out, box stays null
        // and "no box" comes back, which makes the callers' find() checks fail.
        WaitUntil([&] { return !VisibleMessageBoxes(monitor.Id()).empty() && (box = VisibleMessageBoxes(monitor.Id())[0]); }, milliseconds);
        if (!box) return "no box";
        EXPECT_EQ(WindowText(box), L"Exception");
        const std::string reason = Narrow(MessageBoxText(box));
        ClickDialogButton(box, IDOK);
        HWND advice = nullptr;
        WaitUntil([&] {
            const auto boxes = VisibleMessageBoxes(monitor.Id());
            // The advice box must be a different window from the one just clicked, so the closing
            // Exception box is not taken for it.
            return !boxes.empty() && boxes[0] != box && (advice = boxes[0]);
        }, 5000);
        EXPECT_NE(advice, nullptr);
        if (advice) {
            EXPECT_EQ(WindowText(advice), L"Vantorix");
            EXPECT_EQ(GetWindow(advice, GW_OWNER), WaitForMonitorWindow(monitor.Id())) << "owned by the main window";
            const std::string text = Narrow(MessageBoxText(advice));
            // The advice starts with the condition's own text, "see the backups" from
            // NtfConditions, followed by the fixed hint about the SMTP settings.
            EXPECT_NE(text.find("see the backups\r\n\r\n* This message box appeared because SMTP server settings are not set properly.\r\n* To adjust"),
                      std::string::npos)
                << text;
            ClickDialogButton(advice, IDOK);
        }
        // After a failure no mail may have reached the server.
        EXPECT_TRUE(Mails().empty());
        return reason;
    }
};

TEST_F(MailTest, APlainMailToTwoRecipients) {
    UseServer(Local(0));
    Process monitor;
    ASSERT_NE(Start(monitor), nullptr);
    const std::string mail = FirstMail();
    ASSERT_FALSE(mail.empty());
    EXPECT_NE(mail.find("X-Envelope-From: ops@example.com\r\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("X-Envelope-To: ops@example.com, me@example.org\r\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("From: \"Vantorix\" <ops@example.com>\r\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("To: ops@example.com, me@example.org\r\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("Subject: Disk space notification\r\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find("Date: "), std::string::npos);
    EXPECT_NE(mail.find("Message-ID: <"), std::string::npos);
    EXPECT_NE(mail.find(") Vantorix: 'Free space' on disk C: is "), std::string::npos) << mail;
    EXPECT_NE(mail.find("\r\nsee the backups\r\n\r\n"), std::string::npos) << mail;
    EXPECT_TRUE(VisibleMessageBoxes(monitor.Id()).empty());
}

TEST_F(MailTest, ALoginWithTheRightPasswordAndWithAWrongOne) {
    UseServer(Local(1), true);
    {
        Process monitor;
        ASSERT_NE(Start(monitor), nullptr);
        EXPECT_FALSE(FirstMail().empty());
        ASSERT_TRUE(Close(WaitForMonitorWindow(monitor.Id()), monitor));
    }
    // Without this, the first run's mail would break the empty-mailbox check of the wrong-password
    // run.
    ClearMails();
    UseServer(Local(1), true, "wrong");
    Process monitor;
    ASSERT_NE(Start(monitor), nullptr);
    const std::string reason = ReasonBoxes(monitor);
    EXPECT_NE(reason.find("refused the user name or password: 535"), std::string::npos) << reason;
}

TEST_F(MailTest, StartTlsOnASubmissionPortAndTlsFromTheFirstByte) {
    // Without this root, the STARTTLS server's certificate would be refused, as the
    // untrusted-certificate test shows.
    ASSERT_TRUE(TrustTheTestCertificate());
    UseServer(Local(2), true);
    {
        Process monitor;
        ASSERT_NE(Start(monitor), nullptr);
        const std::string mail = FirstMail();
        // The fixture stamps X-Port, which shows which listener took the mail.
        EXPECT_NE(mail.find("X-Port: " + std::to_string(Port(2))), std::string::npos) << mail;
        EXPECT_TRUE(VisibleMessageBoxes(monitor.Id()).empty());
        ASSERT_TRUE(Close(WaitForMonitorWindow(monitor.Id()), monitor));
    }
    // The fixture writes "yes" to port465 when it could listen there; a missing file counts as
    // "no", and only this second half is skipped.
    const std::string port465 = Trim(ReadWholeFile(SmtpFolder() + L"\\port465").value_or("no"));
    if (port465 != "yes") GTEST_SKIP() << "port 465 is not ours to listen on: " << port465;
    ClearMails();
    UseServer("localhost:465", true);
    Process monitor;
    ASSERT_NE(Start(monitor), nullptr);
    const std::string mail = FirstMail();
    EXPECT_NE(mail.find("X-Port: 465"), std::string::npos) << mail;
    EXPECT_TRUE(VisibleMessageBoxes(monitor.Id()).empty());
}

TEST_F(MailTest, AnUntrustedCertificateIsRefusedUnlessAllowed) {
    UseServer(Local(4));
    {
        Process monitor;
        ASSERT_NE(Start(monitor), nullptr);
        const std::string reason = ReasonBoxes(monitor);
        EXPECT_NE(reason.find("certificate is not trusted"), std::string::npos) << reason;
        ASSERT_TRUE(Close(WaitForMonitorWindow(monitor.Id()), monitor));
    }
    // With SMTPAllowUntrusted set, the same server that failed above must now accept the mail.
    settings.WriteInteger(kSettingsKey, "SMTPAllowUntrusted", 1);
    Process monitor;
    ASSERT_NE(Start(monitor), nullptr);
    EXPECT_NE(FirstMail().find("X-Port: " + std::to_string(Port(4))), std::string::npos);
}

TEST_F(MailTest, AServerThatNeverAnswersFailsInTimeWhileTheWindowGoesOn) {
    UseServer(Local(5));
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    const ULONGLONG started = GetTickCount64();
    // Meanwhile the window answers at once.
    while (VisibleMessageBoxes(monitor.Id()).empty() && GetTickCount64() - started < 30000) {
        DWORD_PTR result = 0;
        const ULONGLONG before = GetTickCount64();
        ASSERT_TRUE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result));
        EXPECT_LT(GetTickCount64() - before, 500u);
        Sleep(250);
    }
    // A 1000 ms wait is enough, because the loop ended only when a box was already visible or the
    // 30 s had passed.
    const std::string reason = ReasonBoxes(monitor, 1000);
    EXPECT_LT(GetTickCount64() - started, 30000u);
    EXPECT_NE(reason.find("did not answer"), std::string::npos) << reason;
}

// Each fault ends in the reason box within the time-out (20 s per reply), the window answering
// all the while, and no mail reported as sent.
TEST_F(MailTest, AServerThatDropsTheLineDribblesOrFloodsFailsInTimeWithItsReason) {
    // Each case pairs a fixture server offset with a piece of the reason text the box must
    // contain.
    struct Case {
        int offset;
        const char* reason;
    };
    for (const Case c :
         {Case{6, "closed the connection"}, Case{7, "did not answer in time"}, Case{8, "too long"}}) {
        SCOPED_TRACE(c.offset);
        UseServer(Local(c.offset));
        Process monitor;
        HWND window = Start(monitor);
        ASSERT_NE(window, nullptr);
        const ULONGLONG started = GetTickCount64();
        // The 40 s bound is above the 35 s limit checked below, so a failure that comes too late
        // still shows up as a failed EXPECT_LT rather than as a missing box.
        while (VisibleMessageBoxes(monitor.Id()).empty() && GetTickCount64() - started < 40000) {
            DWORD_PTR result = 0;
            const ULONGLONG before = GetTickCount64();
            ASSERT_TRUE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result));
            EXPECT_LT(GetTickCount64() - before, 500u);
            Sleep(250);
        }
        const std::string reason = ReasonBoxes(monitor, 1000);
        EXPECT_LT(GetTickCount64() - started, 35000u) << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        // Each monitor is closed before the next case rewrites the server setting and starts
        // another one.
        ASSERT_TRUE(Close(window, monitor));
    }
}

}  // namespace
}  // namespace vx::e2e
