// What the game server's lobby runs with: where its database and the name lists are, how slow the
// stored password hash is, the rate limits, the test mode, the standard info texts and the keys (the
// display-name and PIN keys it shares with the game, and its own key for PINs at rest). Read from the
// settings file (the "lobby" group and the "keys" group) by zanthpool-server, or filled in by tests.
// A plain value owned by the lobby that uses it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class LobbySettings {
public:
    // ":memory:" keeps everything in memory (tests). A relative path is taken from the settings
    // file's folder by the command that loads it.
    std::string m_DatabasePath = "lobby.sqlite3";
    // The three name-part lists, the same file the game's name builder reads.
    std::string m_NamePackPath = "names/NamePack01.csv";
    // PBKDF2-HMAC-SHA256 rounds over the client's password hash.
    int m_HashIterations = 100000;

    // Per source address, "CreateUniqueID" calls an hour.
    int m_CreateUniqueIdPerSourcePerHour = 3;
    // Per connection, name-exists checks a second.
    int m_NameCheckPerSecond = 10;
    // Per account, "SetDisplayName" and "GetPIN" calls an hour.
    int m_SetDisplayNamePerHour = 10;
    int m_GetPinPerHour = 10;
    // Wrong restore PINs an hour, per name and per source, before that name or source is locked
    // for the rest of the hour.
    int m_WrongPinsPerHour = 5;
    // Per connection, lobby requests a second and the burst allowed above that rate.
    double m_ControlPerSecond = 20.0;
    double m_ControlBurst = 60.0;
    // Bytes of one request field; the trophy list may be longer.
    std::size_t m_MaxFieldBytes = 256;
    std::size_t m_MaxTrophyListBytes = 2048;

    // Moderation requests are honoured only in test mode, and only for the bot accounts.
    bool m_TestMode = false;
    std::vector<std::string> m_BotUniqueIds;

    // The number of players "GetDisplayNameValid" reports; negative: the connections it holds. At
    // 100 or more the game looks for a chain server.
    int m_ReportedPlayersConnected = -1;

    // "GetStandardInfo".
    std::string m_DisclaimerText = "Zanth Pool online play is provided as is.";
    std::string m_DisclaimerContact = "support@zanthgames.com";

    // 16 or 32 characters each. The first two are shared with the game ("keys" group).
    std::string m_DisplayNameKey;
    std::string m_OnlinePinKey;
    std::string m_PinAtRestKey;

    // The settings file's values; nothing (and the reason in problem) when it cannot be read, a
    // value has the wrong type or lies out of range, or a key is missing or of the wrong length.
    // Absent values keep their defaults.
    static std::optional<LobbySettings> Parse(const std::string& jsonText, std::string& problem);
    // Empty when every key has a usable length; else the name of the first bad one.
    std::string CheckKeys() const;
};

}  // namespace zp
