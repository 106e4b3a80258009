#pragma once
// SMTP servers of the mail accounts of the system's "Internet Account Manager", offered in the
// e-mail settings dialog.
#include <string>
#include <vector>

#include "platform/registry.h"

namespace vx {

inline constexpr char kAccountsKey[] = "Software\\Microsoft\\Internet Account Manager\\Accounts";

// Every account's "SMTP Server", with ":" and its "SMTP Port" when that is not 25; sorted, each
// once. `registry` is the current user's.
std::vector<std::string> ImportedSmtpServers(Registry& registry);

}  // namespace vx
