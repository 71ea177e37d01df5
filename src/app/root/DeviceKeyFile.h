// The device key that enciphers the online secrets at rest (the password hash and the restore PIN):
// 32 random letters and digits, made on first need and kept in a file of its own beside the
// profile, readable and writable by the owner only. The composition root reads or makes it and
// hands it to PlayerIdentity::Install. Static and stateless.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zp {

class DeviceKeyFile {
public:
    static constexpr std::size_t d_KeyLength = 32;
    static constexpr const char* d_FileName = "identity.key";

    // The key in the file; a missing file is made with a new key (mode 0600). Nothing when the
    // file cannot be read or made, or holds no valid key (logged, the key never).
    static std::optional<std::string> ReadOrCreate(const std::filesystem::path& path);
    // d_KeyLength letters and digits.
    static bool IsValidKey(std::string_view key);
};

}  // namespace zp
