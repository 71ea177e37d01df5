/*
 * Keeps a random letter-and-digit key in a file. ReadOrCreate returns the key of an existing file
 * if IsValidKey accepts it; otherwise, with no file there, MakeKey draws one and WriteAll stores
 * it. Each failure is logged and gives nullopt, and an existing file with an invalid key is left
 * as it is, not replaced.
 */
#include "app/root/DeviceKeyFile.h"

#include "platform/crypto/SecureRandom.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/TextFile.h"
#include "platform/log/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fmt/format.h>

namespace zp {

namespace {

constexpr std::string_view d_KeyAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::optional<std::string> MakeKey() {
    std::string key;
    key.reserve(DeviceKeyFile::d_KeyLength);
    // Bytes at or above the largest multiple of the alphabet's size are drawn again, so every
    // character is equally likely.
    constexpr unsigned d_Limit = 256 - 256 % d_KeyAlphabet.size();
    while (key.size() < DeviceKeyFile::d_KeyLength) {
        std::array<uint8_t, 64> bytes{};
        if (!SecureRandom::Fill(bytes)) {
            return std::nullopt;
        }
        for (uint8_t byte : bytes) {
            // The alphabet has 62 characters, so d_Limit is 256 - 8 = 248: byte 247 gives index
            // 61, the last character, and 248 to 255 are skipped. Bytes left over once the key is
            // full are dropped.
            if (byte < d_Limit && key.size() < DeviceKeyFile::d_KeyLength) {
                key += d_KeyAlphabet[byte % d_KeyAlphabet.size()];
            }
        }
    }
    return key;
}

// One write may take only part of the text, so the written prefix is cut off and the rest tried
// again. An interrupted call is repeated; a result of 0 counts as failure, so the loop cannot
// spin.
bool WriteAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool DeviceKeyFile::IsValidKey(std::string_view key) {
    // The length must match exactly, so a key followed by a line break is rejected.
    return key.size() == d_KeyLength && key.find_first_not_of(d_KeyAlphabet) == std::string_view::npos;
}

std::optional<std::string> DeviceKeyFile::ReadOrCreate(const std::filesystem::path& path) {
    std::error_code error;
    // A check that fails also reads as "no file"; the exclusive open below then still refuses to
    // replace one.
    if (std::filesystem::exists(path, error)) {
        const std::optional<std::string> text = TextFile::Read(path);
        if (!text || !IsValidKey(*text)) {
            Log::Warning(fmt::format("Identity: the device key file '{}' holds no valid key", path.string()));
            return std::nullopt;
        }
        // A file made by an older build, or copied in, is closed to everyone but the owner.
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace, error);
        return text;
    }
    const std::optional<std::string> key = MakeKey();
    if (!key) {
        Log::Warning("Identity: no device key could be drawn");
        return std::nullopt;
    }
    // Made with its final mode in one step, and never over a file that appeared meanwhile.
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (file.Get() < 0) {
        Log::Warning(fmt::format("Identity: the device key file '{}' cannot be made ({})", path.string(),
                                 std::strerror(errno)));
        return std::nullopt;
    }
    if (!WriteAll(file.Get(), *key) || ::fsync(file.Get()) != 0) {
        Log::Warning(fmt::format("Identity: the device key file '{}' cannot be written", path.string()));
        (void)::close(file.Release());
        // A partly written file left behind would fail IsValidKey on every later call, and no new
        // key would be made.
        std::filesystem::remove(path, error);
        return std::nullopt;
    }
    return key;
}

}  // namespace zp
