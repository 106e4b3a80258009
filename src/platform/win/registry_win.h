/*
 * Declares a Registry implementation that is bound to one hive for its whole life. The public
 * methods override the interface, and a private writer takes a raw type code, a data pointer and a
 * byte count.
 */
#pragma once
// The Windows registry behind the Registry interface, on one hive, in the view of the
// program's own bitness.
#include "platform/registry.h"

namespace vx {

enum class Hive { CurrentUser, LocalMachine };

class WinRegistry : public Registry {
public:
    // Defaults to the current user's hive. No shown member changes hive_ after this, so each
    // object works on one hive only.
    explicit WinRegistry(Hive hive = Hive::CurrentUser) : hive_(hive) {}

    std::optional<RegValue> Read(std::string_view key, std::string_view name) override;
    bool KeyExists(std::string_view key) override;
    bool WriteString(std::string_view key, std::string_view name, std::string_view value) override;
    bool WriteInteger(std::string_view key, std::string_view name, int32_t value) override;
    bool WriteBinary(std::string_view key, std::string_view name, const std::vector<uint8_t>& value) override;
    bool DeleteKeyTree(std::string_view key) override;
    std::vector<std::string> ValueNames(std::string_view key) override;
    std::vector<std::string> SubKeyNames(std::string_view key) override;
    bool MakeReadable(std::string_view key) override;

private:
    // Writes one value given as a registry type code plus untyped bytes, with `size` counted in
    // bytes.
    bool WriteRaw(std::string_view key, std::string_view name, unsigned long type, const void* data,
                  unsigned long size);
    Hive hive_;
};

}  // namespace vx
