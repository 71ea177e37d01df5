// The profile store's typed value operations as the root layer sees them. The profile store
// (PersistentDataContainer, one layer up) implements this; the root object's own code (the
// player's identity, the damage check) works through it, so the root layer never links the
// profile layer. Values are addressed by thread, name and player number (-1: a single value).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zp {

class PersistentDataAccess {
public:
    // Records one statistics event with one parameter (event name, parameter key, value).
    using EventRecorder = std::function<void(std::string_view, std::string_view, std::string_view)>;

    PersistentDataAccess() = default;
    PersistentDataAccess(const PersistentDataAccess&) = delete;
    PersistentDataAccess& operator=(const PersistentDataAccess&) = delete;
    virtual ~PersistentDataAccess() = default;

    // Reads never check checksums: an absent value reads as 0, false or the empty text.
    virtual std::string GetString(std::string_view threadName, std::string_view name,
                                  int playerNum) const = 0;
    virtual int32_t GetInt(std::string_view threadName, std::string_view name, int playerNum) const = 0;
    virtual bool GetBool(std::string_view threadName, std::string_view name, int playerNum) const = 0;

    // Writes store the value together with its checksum; false when the store refused the write.
    [[nodiscard]] virtual bool SetString(std::string_view threadName, std::string_view name, int playerNum,
                                         std::string_view text) = 0;
    [[nodiscard]] virtual bool SetInt(std::string_view threadName, std::string_view name, int playerNum,
                                      int32_t value) = 0;
    [[nodiscard]] virtual bool SetBool(std::string_view threadName, std::string_view name, int playerNum,
                                       bool value, bool allowCreation) = 0;

    // Whether a write found a damaged value since the last call; clears that report.
    virtual bool GetInvalidChecksumDetectedAndReset() = 0;
    // Deletes every entry of the preference store the profile lives in (the whole profile).
    [[nodiscard]] virtual bool DeleteAllPreferences() = 0;
};

}  // namespace zp
