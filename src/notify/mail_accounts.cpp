/*
 * Collects the SMTP server of every mail account under the accounts key of the given registry, for
 * the settings dialog's server list. Accounts without a non-empty text server value are skipped. A
 * port other than 25 is appended as ":port", duplicates are dropped and the list is sorted.
 */
#include "notify/mail_accounts.h"

#include <algorithm>

namespace vx {

std::vector<std::string> ImportedSmtpServers(Registry& registry) {
    std::vector<std::string> servers;
    if (!registry.KeyExists(kAccountsKey)) return servers;
    for (const auto& account : registry.SubKeyNames(kAccountsKey)) {
        const std::string key = std::string(kAccountsKey) + "\\" + account;
        const auto server = registry.Read(key, "SMTP Server");
        if (!server || (server->type != RegType::String && server->type != RegType::ExpandString) || server->text.empty())
            continue;
        std::string entry = server->text;
        const auto port = registry.Read(key, "SMTP Port");
        if (port && port->type == RegType::Integer && port->integer != 25)
            entry += ":" + std::to_string(static_cast<uint32_t>(port->integer));
        if (std::find(servers.begin(), servers.end(), entry) == servers.end()) servers.push_back(entry);
    }
    std::sort(servers.begin(), servers.end());
    return servers;
}

}  // namespace vx
