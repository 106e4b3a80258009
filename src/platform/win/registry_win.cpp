/*
 * Implements the Registry interface over the Win32 registry functions under one hive, with UTF-8
 * names widened on each call. Each method opens its own key through UniqueHKey, so no handle
 * outlives a call and nothing is kept between calls. Read queries a value's size, then its data,
 * and sorts REG_SZ, REG_EXPAND_SZ, REG_DWORD and REG_BINARY into RegValue; any other type stays
 * Other with its raw bytes. The writes go through WriteRaw, which creates the key on the way, and
 * deletion empties a key's subtree before removing the key.
 */
#include "platform/win/registry_win.h"

#include "core/utf.h"
#include "platform/win/handles_win.h"

namespace vx {

namespace {

HKEY RootOf(Hive hive) {
    // Any hive other than LocalMachine maps to the current user.
    return hive == Hive::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

UniqueHKey OpenKey(Hive hive, std::string_view key, REGSAM access) {
    UniqueHKey handle;
    if (RegOpenKeyExW(RootOf(hive), Widen(key).c_str(), 0, access, handle.put()) != ERROR_SUCCESS) {
        return UniqueHKey();
    }
    return handle;
}

// Deletes every subkey of an open key, depth-first, then the subkey itself.
bool DeleteSubKeys(HKEY parent) {
    bool ok = true;
    for (;;) {
        // A key name holds at most 255 characters, so 256 leaves room for the terminator.
        wchar_t name[256];
        DWORD length = 256;
        // Always take index 0: each pass removes the subkey found.
        if (RegEnumKeyExW(parent, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        UniqueHKey child;
        // A child that cannot be opened is not descended into; if it still has subkeys, the delete
        // below fails and ends the loop with false.
        if (RegOpenKeyExW(parent, name, 0, KEY_READ | KEY_WRITE, child.put()) == ERROR_SUCCESS) {
            // The recursion is evaluated first, so it runs even after an earlier child has failed.
            ok = DeleteSubKeys(child.get()) && ok;
            child.reset();
        }
        if (RegDeleteKeyW(parent, name) != ERROR_SUCCESS) return false;
    }
    return ok;
}

}  // namespace

std::optional<RegValue> WinRegistry::Read(std::string_view key, std::string_view name) {
    UniqueHKey handle = OpenKey(hive_, key, KEY_READ);
    if (!handle) return std::nullopt;
    const std::wstring wideName = Widen(name);
    DWORD type = 0;
    DWORD size = 0;
    // With no buffer, this first query learns only the type and the size in bytes.
    if (RegQueryValueExW(handle.get(), wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::vector<uint8_t> data;
    // The value may grow between the two calls; try again a few times.
    for (int attempt = 0; attempt < 4; ++attempt) {
        data.resize(size + 2);
        // On ERROR_MORE_DATA, got comes back holding the size the value has grown to, and the next
        // pass allocates that.
        DWORD got = size;
        LONG result = RegQueryValueExW(handle.get(), wideName.c_str(), nullptr, &type, data.data(), &got);
        if (result == ERROR_MORE_DATA) {
            size = got;
            continue;
        }
        if (result != ERROR_SUCCESS) return std::nullopt;
        data.resize(got);
        break;
    }
    RegValue value;
    value.bytes = data;
    switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ: {
            value.type = type == REG_SZ ? RegType::String : RegType::ExpandString;
            // The bytes are read as UTF-16 units, so a 10-byte value gives 5 characters; an odd
            // trailing byte is dropped by the division.
            std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
            // Stored strings may or may not carry their terminator.
            const size_t nul = text.find(L'\0');
            // A string written with its terminator, as WriteString writes one, would otherwise
            // carry the NUL into text.
            if (nul != std::wstring::npos) text.resize(nul);
            value.text = Narrow(text);
            value.bytes.clear();
            break;
        }
        case REG_DWORD:
            // A REG_DWORD of any length other than four bytes is kept as Other with its raw bytes
            // rather than read short.
            if (data.size() != sizeof(DWORD)) {
                value.type = RegType::Other;
                break;
            }
            value.type = RegType::Integer;
            // Assembled little-endian: the bytes 01 00 00 80 give 0x80000001, which the cast turns
            // negative.
            value.integer = static_cast<int32_t>(data[0] | (data[1] << 8) | (data[2] << 16) |
                                                 (static_cast<uint32_t>(data[3]) << 24));
            value.bytes.clear();
            break;
        case REG_BINARY:
            value.type = RegType::Binary;
            break;
        default:
            value.type = RegType::Other;
            break;
    }
    return value;
}

bool WinRegistry::KeyExists(std::string_view key) {
    return static_cast<bool>(OpenKey(hive_, key, KEY_READ));
}

bool WinRegistry::WriteRaw(std::string_view key, std::string_view name, unsigned long type, const void* data,
                           unsigned long size) {
    UniqueHKey handle;
    // RegCreateKeyExW opens the key when it is there and creates it, along with any missing
    // parents, when it is not.
    if (RegCreateKeyExW(RootOf(hive_), Widen(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, handle.put(), nullptr) != ERROR_SUCCESS) {
        return false;
    }
    return RegSetValueExW(handle.get(), Widen(name).c_str(), 0, type, static_cast<const BYTE*>(data), size) ==
           ERROR_SUCCESS;
}

bool WinRegistry::WriteString(std::string_view key, std::string_view name, std::string_view value) {
    const std::wstring wide = Widen(value);
    // The size is in bytes and counts the terminating NUL, so "ab" is written as 6 bytes.
    return WriteRaw(key, name, REG_SZ, wide.c_str(), static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

bool WinRegistry::WriteInteger(std::string_view key, std::string_view name, int32_t value) {
    // Stored as the unsigned bit pattern: -1 becomes 0xFFFFFFFF, which Read turns back into -1.
    const DWORD data = static_cast<DWORD>(value);
    return WriteRaw(key, name, REG_DWORD, &data, sizeof(data));
}

bool WinRegistry::WriteBinary(std::string_view key, std::string_view name,
                              const std::vector<uint8_t>& value) {
    return WriteRaw(key, name, REG_BINARY, value.data(), static_cast<DWORD>(value.size()));
}

bool WinRegistry::DeleteKeyTree(std::string_view key) {
    {
        UniqueHKey handle = OpenKey(hive_, key, KEY_READ | KEY_WRITE);
        if (!handle) return false;
        if (!DeleteSubKeys(handle.get())) return false;
    }
    // RegDeleteKeyW removes only a key without subkeys, which is why the subtree is emptied first.
    return RegDeleteKeyW(RootOf(hive_), Widen(key).c_str()) == ERROR_SUCCESS;
}

bool WinRegistry::MakeReadable(std::string_view key) {
    UniqueHKey handle;
    const LSTATUS status = RegOpenKeyExW(RootOf(hive_), Widen(key).c_str(), 0, KEY_READ, handle.put());
    // Any other outcome, an open that succeeds or a missing key, leaves the key as it is and
    // reports true.
    if (status != ERROR_ACCESS_DENIED) return true;
    // Its subkeys cannot be listed: a key with any stays. Deleting needs only the DELETE right.
    return RegDeleteKeyW(RootOf(hive_), Widen(key).c_str()) == ERROR_SUCCESS;
}

std::vector<std::string> WinRegistry::ValueNames(std::string_view key) {
    std::vector<std::string> names;
    UniqueHKey handle = OpenKey(hive_, key, KEY_READ);
    if (!handle) return names;
    for (DWORD index = 0;; ++index) {
        // 16384 characters cover the registry's longest value name plus its terminator. Any
        // enumeration error, not only the end of the list, stops the listing.
        wchar_t name[16384];
        DWORD length = 16384;
        if (RegEnumValueW(handle.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        // On return, length holds the name's character count without its terminator.
        names.push_back(Narrow(std::wstring_view(name, length)));
    }
    return names;
}

std::vector<std::string> WinRegistry::SubKeyNames(std::string_view key) {
    std::vector<std::string> names;
    UniqueHKey handle = OpenKey(hive_, key, KEY_READ);
    if (!handle) return names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumKeyExW(handle.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        names.push_back(Narrow(std::wstring_view(name, length)));
    }
    return names;
}

}  // namespace vx
