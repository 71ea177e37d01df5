/*
 * Sets up the game-specific state at start-up, turns the loaded settings into web addresses and
 * keys, reads the built-in challenge packs, and reports pauses to the server. Awake runs
 * CreationStep, which fills class-wide statics from the instance's scene data through the
 * installed services; Start then settles the mouse mode, and Tick repeats the pause report and the
 * help system's step. The services must be installed and the feature switches set before Awake,
 * because CreationStep reads both. Settings-derived values are cached and rebuilt when the
 * settings generation changes, so callers fetch them again instead of keeping copies.
 */
#include "app/globals/GlobalsGame.h"

#include "app/root/EngineServices.h"
#include "app/utils/ZanthUtils.h"
#include "platform/codec/TextSplit.h"
#include "platform/files/TextFile.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace zp {

std::string GlobalsGame::ms_ScreenName_MainMenu;
std::string GlobalsGame::ms_ScreenName_Online_MainMenu;
bool GlobalsGame::ms_ChalkBoostsActive = false;
std::string GlobalsGame::ms_ChallPacksListLocal;
std::vector<GlobalsGame::ChallPackDataLocalForm> GlobalsGame::ms_ChallPacksLocal;
std::unique_ptr<ButtonDotSystem> GlobalsGame::ms_ButtonDotSystem_Chall_Local;
std::unique_ptr<ButtonDotSystem> GlobalsGame::ms_ButtonDotSystem_Chall_Server;
std::unique_ptr<ButtonDotSystem> GlobalsGame::ms_ButtonDotSystem_Achievements;
std::unique_ptr<ButtonDotSystem> GlobalsGame::ms_ButtonDotSystem_OnlineComps_Server;
std::shared_ptr<HelpSystemPool> GlobalsGame::ms_HelpSystem;
GlobalsGame* GlobalsGame::ms_Instance = nullptr;
std::unique_ptr<GlobalsGameServices> GlobalsGame::ms_Services;

namespace {

// These names address values kept in the player's profile. Changing one makes a choice saved under
// the old name unreachable.
const char* const d_ProfileThreadGlobal = "Global";
const char* const d_ProfileMouseModeSet = "MouseModeSet";
const char* const d_ProfileMouseMode = "MouseMode";

// Values derived from the settings, rebuilt when the installed settings change.
template <class T>
struct SettingsDerived {
    // The generation the value was built from. It means nothing until m_Built is true: a
    // generation of 0 would otherwise match this initial 0 and pass off the empty value as built.
    std::uint64_t m_Generation = 0;
    bool m_Built = false;
    T m_Value{};
};

std::string SettingOrEmpty(const GameSettings& settings, const char* key) {
    return settings.GetString(key).value_or(std::string());
}

// A key of the wrong length would only fail later, deep in a decryption; better an empty key and
// a warning that names the setting (never the value).
std::string KeySetting(const GameSettings& settings, const char* key, std::size_t length) {
    const std::optional<std::string> value = settings.GetString(key);
    if (!value) {
        // TextProblem separates a missing setting from one of the wrong type, so the log tells
        // which of the two to correct.
        Log::Warning(fmt::format("Settings: {} {}", key, settings.TextProblem(key).value_or("is not set")));
        return {};
    }
    // The length is counted in bytes, so a character outside ASCII counts more than once in UTF-8.
    // Longer text is refused too, not cut to fit.
    if (value->size() != length) {
        Log::Warning(fmt::format("Settings: {} must be {} characters; it is not used", key, length));
        return {};
    }
    return *value;
}

std::string Trim(std::string_view text) {
    // The cast matters: std::isspace has undefined behaviour for a negative char, which a byte
    // above 127 can be.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin])) {
        ++begin;
    }
    // For text that is all white space, begin has already reached end, so this loop stops at once
    // and the result is empty.
    while (end > begin && isSpace(text[end - 1])) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

}  // namespace

// --- Services and class-wide state ---

void GlobalsGame::InstallServices(std::unique_ptr<GlobalsGameServices> services) {
    ms_Services = std::move(services);
}

GlobalsGameServices& GlobalsGame::GetServices() {
    // Stands in while nothing is installed, so callers get a valid reference without a null check.
    // A reference to installed services dies when InstallServices replaces them, so fetch it
    // afresh for each use.
    static GlobalsGameServices empty;
    return ms_Services ? *ms_Services : empty;
}

// Leaves the installed services and the Engine feature switches as they are; a second run that
// needs others must set them itself. Clearing ms_Instance does not destroy the component.
void GlobalsGame::ResetClassState() {
    ms_ScreenName_MainMenu.clear();
    ms_ScreenName_Online_MainMenu.clear();
    ms_ChalkBoostsActive = false;
    ms_ChallPacksListLocal.clear();
    ms_ChallPacksLocal.clear();
    ResetCalendarReports();
    ms_ButtonDotSystem_Chall_Local.reset();
    ms_ButtonDotSystem_Chall_Server.reset();
    ms_ButtonDotSystem_Achievements.reset();
    ms_ButtonDotSystem_OnlineComps_Server.reset();
    ms_HelpSystem.reset();
    ms_Instance = nullptr;
}

// Call this before the component awakes: CreationStep reads the challenge and achievement switches
// once to decide which counters to make, so turning one on later creates no counter.
void GlobalsGame::SetActiveFeaturesFromVersionNumber() {
    Engine::ms_MainPanelActiveOnMainMenu = true;
    Engine::ms_AchivementsActive = true;
    Engine::ms_ShopActive = true;
    Engine::ms_TicketsActive = true;
    Engine::ms_CoinsActive = true;
    Engine::ms_ChallengesActive = true;
    Engine::ms_SinglePlayerActive = true;
    Engine::ms_NameBuilderActive = true;
    ms_ChalkBoostsActive = true;
    ms_ScreenName_MainMenu = "MainMenu";
    ms_ScreenName_Online_MainMenu = "Online_MainMenu";
}

// --- Web pages, keys and the maintenance exemption ---

GlobalsGame::WebPages GlobalsGame::BuildWebPages(const GameSettings& settings) {
    const std::string h1 = SettingOrEmpty(settings, d_Setting_RemoteHost1);
    const std::string h2 = SettingOrEmpty(settings, d_Setting_RemoteHost2);
    // The suffix belongs to the test hosts only. With a local host X the date page becomes
    // X/zanthlobby/ZanthLobby/getdate.php, while remote host X gives X/ZanthLobby/getdate.php.
    const std::string local = SettingOrEmpty(settings, d_Setting_LocalTestHost) + d_TestHostBaseSuffix;
    const std::string lan = SettingOrEmpty(settings, d_Setting_LanTestHost) + d_TestHostBaseSuffix;

    WebPages pages;
    pages.d_ServerInfoUrls_Remote = {h2 + d_ServerInfoPagePath, h1 + d_ServerInfoPagePath};
    // A test setup has one host, so both entries are the same. This keeps the array as long as the
    // remote one, and index 0 or 1 works for either.
    pages.d_ServerInfoUrls_Localhost = {local + d_ServerInfoPagePath, local + d_ServerInfoPagePath};
    pages.d_ServerInfoUrls_LocalhostIP = {lan + d_ServerInfoPagePath, lan + d_ServerInfoPagePath};
    pages.d_GetDateOnServerPHP_Remote = h1 + d_GetDateOnServerPagePath;
    pages.d_GetDateOnServerPHP_Localhost = local + d_GetDateOnServerPagePath;
    pages.d_GetDateOnServerPHP_LocalhostIP = lan + d_GetDateOnServerPagePath;
    pages.d_CrashLogServerPHP_Remote = h1 + d_CrashLogPagePath;
    pages.d_CrashLogServerPHP_Localhost = local + d_CrashLogPagePath;
    pages.d_CrashLogServerPHP_LocalhostIP = lan + d_CrashLogPagePath;
    pages.d_StatsServerPHP_Remote = h1 + d_StatsPagePath;
    pages.d_StatsServerPHP_Localhost = local + d_StatsPagePath;
    pages.d_StatsServerPHP_LocalhostIP = lan + d_StatsPagePath;
    return pages;
}

// Each key is checked on its own: a bad one is left empty and the others remain usable. The hash
// prefix goes through the same length check.
GlobalsGame::ServerKeys GlobalsGame::BuildServerKeys(const GameSettings& settings) {
    ServerKeys keys;
    keys.d_ServerInfoDecryptionKey =
        KeySetting(settings, d_Setting_ServerInfoDecryptionKey, ServerKeys::d_ServerInfoDecryptionKeyLength);
    keys.d_GetDateOnServerDecryptionKey =
        KeySetting(settings, d_Setting_GetDateOnServerDecryptionKey, ServerKeys::d_KeyLength);
    keys.d_StatsKey = KeySetting(settings, d_Setting_StatsKey, ServerKeys::d_KeyLength);
    keys.d_CrashLogKey = KeySetting(settings, d_Setting_CrashLogKey, ServerKeys::d_KeyLength);
    keys.d_DisplayNameKey = KeySetting(settings, d_Setting_DisplayNameKey, ServerKeys::d_KeyLength);
    keys.d_OnlinePINKey = KeySetting(settings, d_Setting_OnlinePINKey, ServerKeys::d_KeyLength);
    keys.d_PasswordKey = KeySetting(settings, d_Setting_PasswordKey, ServerKeys::d_KeyLength);
    keys.d_PasswordHashPrefix =
        KeySetting(settings, d_Setting_PasswordHashPrefix, ServerKeys::d_PasswordHashPrefixLength);
    return keys;
}

std::string GlobalsGame::BuildServerMaintenenceIgnoreUniqueIDs(const GameSettings& settings) {
    const std::string value = SettingOrEmpty(settings, d_Setting_ServerMaintenenceIgnoreUniqueIDs);
    if (value.empty()) {
        return {};
    }
    // Exactly one id is accepted, despite the plural name. A list such as "123456,654321" has 13
    // characters and is refused whole, so neither id is exempt.
    const bool sixDigits = value.size() == 6 && std::all_of(value.begin(), value.end(), [](char c) {
                               return std::isdigit(static_cast<unsigned char>(c)) != 0;
                           });
    if (!sixDigits) {
        Log::Warning(fmt::format("Settings: {} must be a six-digit online id; no id is exempt",
                                 d_Setting_ServerMaintenenceIgnoreUniqueIDs));
        return {};
    }
    return value;
}

// The returned reference keeps its address, but a rebuild after new settings changes the contents
// behind it. The rebuild takes no lock, so this and the two getters below are for the main thread.
const GlobalsGame::WebPages& GlobalsGame::GetWebPages() {
    static SettingsDerived<WebPages> cache;
    // Must come before the generation is read: the first look-up may load the file, and installing
    // it raises the generation.
    const GameSettings& settings = GameSettings::GetLoaded();
    if (!cache.m_Built || cache.m_Generation != GameSettings::GetGeneration()) {
        cache.m_Value = BuildWebPages(settings);
        cache.m_Generation = GameSettings::GetGeneration();
        cache.m_Built = true;
    }
    return cache.m_Value;
}

// Caching also limits the log: a missing or wrong key is warned about once per settings
// generation, not on each call.
const GlobalsGame::ServerKeys& GlobalsGame::GetServerKeys() {
    static SettingsDerived<ServerKeys> cache;
    const GameSettings& settings = GameSettings::GetLoaded();
    if (!cache.m_Built || cache.m_Generation != GameSettings::GetGeneration()) {
        cache.m_Value = BuildServerKeys(settings);
        cache.m_Generation = GameSettings::GetGeneration();
        cache.m_Built = true;
    }
    return cache.m_Value;
}

const std::string& GlobalsGame::GetServerMaintenenceIgnoreUniqueIDs() {
    static SettingsDerived<std::string> cache;
    const GameSettings& settings = GameSettings::GetLoaded();
    if (!cache.m_Built || cache.m_Generation != GameSettings::GetGeneration()) {
        cache.m_Value = BuildServerMaintenenceIgnoreUniqueIDs(settings);
        cache.m_Generation = GameSettings::GetGeneration();
        cache.m_Built = true;
    }
    return cache.m_Value;
}

bool GlobalsGame::IsExemptFromServerMaintenance(std::string_view onlineUniqueId) {
    const std::string& exempt = GetServerMaintenenceIgnoreUniqueIDs();
    // Without the empty check, a player with an empty online id would equal an unset exemption and
    // be let past the lock.
    return !exempt.empty() && onlineUniqueId == exempt;
}

// --- Built-in challenge packs ---

namespace {

// The list text trimmed, without carriage returns, split at line feeds; empty for a blank text.
std::vector<std::string> ChallPackListLines(std::string_view listText) {
    // Trimming first drops the line feed that usually ends the file, which would otherwise leave
    // an empty last piece to be taken for a pack.
    std::string lines = Trim(listText);
    lines.erase(std::remove(lines.begin(), lines.end(), '\r'), lines.end());
    std::vector<std::string> result;
    if (!lines.empty()) {
        for (const std::string_view line : TextSplit::Split(lines, '\n')) {
            // Copies each piece, because the views point into the local text, which is gone after
            // the return.
            result.emplace_back(line);
        }
    }
    return result;
}

}  // namespace

std::optional<std::string> GlobalsGame::GetChallPackKey(std::string_view listLine) {
    const std::vector<std::string_view> fields = TextSplit::Split(listLine, ',');
    // Field 11 needs at least 12 fields, which also guarantees that field 1 exists. The full 16
    // are not required.
    if (fields.size() <= d_ChallPackListVersionField) {
        return std::nullopt;
    }
    const std::string_view version = fields[d_ChallPackListVersionField];
    // Name "Break" with version "3" gives "Break3"; with version "-1" it gives just "Break".
    return std::string(fields[1]) + (version == "-1" ? std::string() : std::string(version));
}

void GlobalsGame::ChallPacksDataLocal_Load(const std::string& listText,
                                           const std::vector<std::string>& dataTexts) {
    // The text is kept exactly as given, untrimmed; CreationStep later hands it to the local
    // challenge counter.
    ms_ChallPacksListLocal = listText;
    ms_ChallPacksLocal.clear();

    std::size_t index = 0;
    for (const std::string& line : ChallPackListLines(listText)) {
        const std::vector<std::string_view> fields = TextSplit::Split(line, ',');
        if (fields.size() <= d_ChallPackListVersionField) {
            // Kept, so that the lines and the data texts still correspond; its name is what it has.
            Log::Warning(fmt::format("Built-in challenge pack line {} has {} fields of {}", index + 1,
                                     fields.size(), d_ChallPackListNumFields));
        }
        // Unlike the pack key, this name keeps a version of "-1": "Break" becomes "Break-1" here,
        // but "Break" in GetChallPackKey. Do not use one where the other is expected.
        const std::string name =
            std::string(fields.size() > 1 ? fields[1] : std::string_view()) +
            std::string(fields.size() > d_ChallPackListVersionField ? fields[d_ChallPackListVersionField]
                                                                    : std::string_view());
        // Lines and texts are paired by position. With three lines and two texts the third pack
        // gets empty data; surplus texts are ignored.
        const std::string data =
            index < dataTexts.size() ? ZanthUtils::TidyChallengePackData(dataTexts[index]) : "";
        if (index >= dataTexts.size()) {
            Log::Warning(fmt::format("Built-in challenge pack {} has no data", name));
        }
        ms_ChallPacksLocal.emplace_back(name, line, data);
        ++index;
    }
}

bool GlobalsGame::ReadShippedChallPacks(const std::filesystem::path& packFolder, std::string& listText,
                                        std::vector<std::string>& dataTexts) {
    // Both outputs are cleared before anything can fail, so a caller that ignores the result does
    // not keep an earlier list.
    listText.clear();
    dataTexts.clear();
    const auto readFile = [](const std::filesystem::path& file) { return TextFile::Read(file); };
    const std::filesystem::path listFile = packFolder / d_ChallPacksListFileName;
    std::optional<std::string> list = readFile(listFile);
    if (!list) {
        Log::Warning("Built-in challenge packs: no list at " + listFile.string());
        return false;
    }
    for (const std::string& line : ChallPackListLines(*list)) {
        const std::optional<std::string> key = GetChallPackKey(line);
        // The key becomes a file name: letters, digits, '_' and '-' only.
        const bool safe = key && !key->empty() && std::all_of(key->begin(), key->end(), [](char c) {
                              return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
                          });
        std::optional<std::string> data;
        // A key with a dot or a slash is never joined to the path, so the file name stays inside
        // the pack folder. For the key "Break3" the file is Chall_Break3.txt.
        if (safe) {
            data = readFile(packFolder / ("Chall_" + *key + ".txt"));
        }
        if (!data) {
            // A line without a key is shown by its first 40 characters, which keeps the log entry
            // short.
            Log::Warning(fmt::format("Built-in challenge pack \"{}\": no data file",
                                     key.value_or(line.substr(0, 40))));
        }
        // An entry is added even when the data is missing. Skipping it would shift every later
        // text onto the wrong list line.
        dataTexts.push_back(data.value_or(""));
    }
    listText = std::move(*list);
    return true;
}

// --- Life cycle ---

void GlobalsGame::Awake() {
    // Set before the creation step, so code called from that step can already find the instance. A
    // later instance replaces an earlier one.
    ms_Instance = this;
    CreationStep();
}

// The order matters: the pack list is loaded before the local counter that takes it, and the
// profile store opens before the wallet, which needs to know whether this is a first run. A
// missing camera controller or help spotlight is only logged, and the remaining steps still run.
void GlobalsGame::CreationStep() {
    GlobalsGameServices& services = GetServices();

    // 1. Pause state, and survival across scene loads.
    m_NetworkPauseStateServerSentTo = Engine::EChainServerTypes::eGameServer;
    m_ApplicationPausedFlag = false;
    m_NetworkPauseStatusFlag = false;
    SceneObject& root = GetTransform().GetRoot().GetSceneObject();
    // The top of the hierarchy is marked, not just this object, and only if it is not in the
    // persistent scene already.
    if (root.GetParent() == nullptr && &root.GetScene() != &GetWorld().GetPersistentScene()) {
        GetWorld().MarkPersistent(root);
    }
    // 2. The built-in challenge packs.
    ChallPacksDataLocal_Load(m_ChallPacksListLocal, m_ChallPacksDataLocal);
    // 3. The texture and data caches, named for the game.
    services.InitTextureCache(d_TextureCacheId, d_GameNameLowerCase, m_TextureCachePreloadResourceDirs,
                              m_TextureCachePreloadTextures);
    services.SetDataCacheGameName(d_GameNameLowerCase);
    // 4. The game's sound effects.
    services.LoadSFXAudioClips(m_GameSpecificAudioClips);
    // 5. Camera animations about the origin, unrotated, unscaled.
    if (!services.InitCameraAnimations(m_CameraAnimationInfos, Vector3(0.0f, 0.0f, 0.0f), false,
                                       Vector3(1.0f, 1.0f, 1.0f))) {
        Log::Warning("GlobalsGame: no camera animation controller; camera animations are not available");
    }
    // 6. to 8. The game's profile keys, the profile store, the wallet.
    services.DefineGameProfileKeys();
    const bool firstRun = services.InitPersistentData();
    services.InitWallet(firstRun, d_WalletStartCoins, d_WalletStartTickets, d_WalletStartChalkBoosts,
                        d_WalletStartGoldenChalks);
    // 9. The help system on the engine's help spotlight.
    ms_HelpSystem = services.MakeHelpSystem(m_HelpSystemAnimatorController, m_HelpSystemColourTable);
    if (!ms_HelpSystem) {
        Log::Warning("GlobalsGame: no help spotlight; help messages are not available");
    }
    // 10. The new-content counters, each dirty.
    ms_ButtonDotSystem_OnlineComps_Server = std::make_unique<ButtonDotSystem>(
        ButtonDotSystem::EDotCountTypes::eOnlineServerUnseen, std::string());
    // Emptied first, so running this step again with a feature switched off leaves no counter from
    // before. The online counter above depends on no switch.
    ms_ButtonDotSystem_Chall_Local.reset();
    ms_ButtonDotSystem_Chall_Server.reset();
    ms_ButtonDotSystem_Achievements.reset();
    if (Engine::ms_ChallengesActive) {
        ms_ButtonDotSystem_Chall_Local = std::make_unique<ButtonDotSystem>(
            ButtonDotSystem::EDotCountTypes::eChallengesLocalUnseen, ms_ChallPacksListLocal);
        ms_ButtonDotSystem_Chall_Server = std::make_unique<ButtonDotSystem>(
            ButtonDotSystem::EDotCountTypes::eChallengesServerUnseen, std::string());
    }
    if (Engine::ms_AchivementsActive) {
        ms_ButtonDotSystem_Achievements = std::make_unique<ButtonDotSystem>(
            ButtonDotSystem::EDotCountTypes::eAchievementsUnseen, std::string());
    }
}

void GlobalsGame::Start() {
    StartStep();
}

void GlobalsGame::StartStep() {
    using EMouseModes = GlobalsGameServices::EMouseModes;
    GlobalsGameServices& services = GetServices();
    const EMouseModes mode = services.GetMouseMode();
    // With no active mouse mode the stored values are left untouched.
    if (mode == EMouseModes::eInActive) {
        return;
    }
    // MouseModeSet says whether the player has chosen; MouseMode holds the choice, true for the
    // track pad. A value missing from the profile counts as false, so a new profile takes the
    // other branch.
    if (services.GetProfileBool(d_ProfileThreadGlobal, d_ProfileMouseModeSet).value_or(false)) {
        const bool trackPad =
            services.GetProfileBool(d_ProfileThreadGlobal, d_ProfileMouseMode).value_or(false);
        services.SetMouseMode(trackPad ? EMouseModes::eTrackPadWithTap : EMouseModes::eNormal);
    } else {
        // Remember the device's own mode without making the player's choice.
        services.SetProfileBool(d_ProfileThreadGlobal, d_ProfileMouseMode,
                                mode == EMouseModes::eTrackPadWithTap, false);
    }
}

void GlobalsGame::OnDestroy() {
    // An older instance may be destroyed after a newer one has awoken; the test keeps it from
    // clearing the newer one's pointer.
    if (ms_Instance == this) {
        ms_Instance = nullptr;
    }
}

void GlobalsGame::OnApplicationPause(bool pausedFlag) {
    // The flag is stored first because the report reads it. Reporting at once avoids waiting for
    // the next Tick.
    m_ApplicationPausedFlag = pausedFlag;
    NetworkPauseStatusProcess();
}

void GlobalsGame::Tick(float timeDeltaInSeconds) {
    (void)timeDeltaInSeconds;
    NetworkPauseStatusProcess();
    Engine::GetServices().TickHelpSystem();
}

void GlobalsGame::NetworkPauseStatusProcess() {
    if (Engine::ms_NetworkBase == nullptr) {
        return;
    }
    const Engine::EChainServerTypes serverType = Engine::GetChainServerType();
    // Both the state and the server must match what was last reported. Moving from the game server
    // to a chain server while running therefore sends one "False" message, as the new server has
    // been told nothing yet.
    if (m_ApplicationPausedFlag == m_NetworkPauseStatusFlag &&
        m_NetworkPauseStateServerSentTo == serverType) {
        return;
    }
    NetworkBase* link = Engine::GetChainServer();
    EngineServices& services = Engine::GetServices();
    // Leaving here without touching the sent state is what causes the retry on the next Tick. If a
    // pause begins and ends before the link is ready, the flags match again and no message is
    // sent. The null test must stay first, since the other two use the link.
    if (link == nullptr ||
        services.GetLinkState(*link) != EngineServices::ELinkState::eFullyConnectedWithEncryption ||
        services.IsLinkConnectionInvalid(*link)) {
        return;
    }
    services.SendControlMessageToServer(
        *link, {"PeerWentIntoBackground", m_ApplicationPausedFlag ? "True" : "False", "False"});
    // Recorded only after the send. Recording earlier, before the link checks, would lose the
    // report for good whenever the link was not ready.
    m_NetworkPauseStatusFlag = m_ApplicationPausedFlag;
    m_NetworkPauseStateServerSentTo = serverType;
}

}  // namespace zp
