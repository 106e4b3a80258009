#pragma once
// The SMTP test servers of scripts/smtp-fixture.sh: their folder, ports and the mails they got.
#include <windows.h>

#include <string>
#include <vector>

namespace vx::e2e {

// Empty when the test script started no servers.
std::wstring SmtpFolder();
// The port of the server BASE + offset (see tests/fixtures/smtp_server.py).
int Port(int offset);
std::vector<std::wstring> Mails();
void ClearMails();
// The first mail that arrives, whole (its envelope first); empty after the time.
std::string FirstMail(DWORD milliseconds = 10000);

}  // namespace vx::e2e
