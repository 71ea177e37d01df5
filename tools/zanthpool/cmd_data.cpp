// `zanthpool data fetch NAME...`: asks the data cache for each name in turn, as the menus do, from
// the web server the settings name, and prints what came (size, and whether from the cache or a
// download) or why nothing did (offline, a refused name, a failed download). The fetch times are
// kept in the profile, so --max-age is judged against the last fetch of any earlier run; the
// cache itself lives in memory, so only a name fetched earlier in the same run can come from it.
// Exit codes: 0 everything fetched, 1 something not fetched, 2 the command line or settings refused.
#include "Commands.h"
#include "ToolSettings.h"
#include "ToolProfile.h"
#include "game/EngineServiceBindings.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "app/utils/RandomSimple.h"
#include "app/utils/ZanthUtils.h"
#include "online/http/AssetServerRequestInfo.h"
#include "online/lobby/NetworkLobby.h"
#include "platform/codec/PrintableText.h"
#include "platform/log/Log.h"
#include "platform/net/NetworkReachability.h"
#include "platform/scene/World.h"
#include "platform/time/RealClock.h"
#include "platform/time/Time.h"
#include "profile/store/DataCache.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/PersistentDataGame.h"

#include <fmt/format.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zp::tool {
namespace {

using Ret = DataCache::ERequestDataRetVals;

// The command line parser writes into these fields through references, so the object must stay at
// one address from SetUpData until Run has read it.
struct DataFetchOptions {
    std::vector<std::string> m_Names;
    // -1 stands for no age limit. It is not accepted from the user, which is why m_MaxAgeOption is
    // kept to tell a typed -1 from the default.
    int m_MaxAge = -1;
    CLI::Option* m_MaxAgeOption = nullptr;  // given or not
    bool m_Force = false;
    std::string m_ProfileDir;
    std::string m_Settings;
    std::string m_Network = "auto";
    double m_TimeoutSeconds = 60.0;
};

constexpr int d_ExitFetched = 0;
constexpr int d_ExitNotFetched = 1;
constexpr int d_ExitRefused = 2;

// The services a fetch needs, set up for the command and taken down when it returns.
class FetchSession {
public:
    // Starts from a cleared Engine and then fills the slots a fetch uses. The profile gets its
    // keys before Init, in the same order as ProfileReader::Open with its start-up check.
    // Engine::ms_NetworkLobby only borrows the lobby, which belongs to m_World.
    explicit FetchSession(std::unique_ptr<SqlitePrefStore> store) : m_Store(std::move(store)) {
        Engine::ResetClassState();
        Log::MarkMainThread();
        Time::Reset(std::make_unique<RealClock>());
        Engine::ms_Random = std::make_unique<RandomSimple>();
        auto profile = std::make_shared<PersistentDataContainer>(*m_Store);
        PersistentDataGame::DefineEngineKeys(*profile);
        PersistentDataGame::DefineAllKeysAndSetDefaultValues(*profile);
        profile->Init();
        Engine::ms_PersistentDataContainer = std::move(profile);
        Engine::InstallServices(std::make_unique<EngineServiceBindings>());
        m_Lobby = &m_World.CreateObject("Engine").AddComponent<NetworkLobby>();
        Engine::ms_NetworkLobby = m_Lobby;
        m_Cache.Init(GlobalsGame::d_GameNameLowerCase);
    }
    // The body runs before the members are destroyed, so the Engine's lobby pointer and services
    // are cleared while the world, the cache and the store still exist. It also drops the network
    // override, which Run sets after construction.
    ~FetchSession() {
        Engine::ms_NetworkLobby = nullptr;
        Engine::InstallServices(nullptr);
        Engine::ResetClassState();
        NetworkReachability::SetOverride(std::nullopt);
        Time::Reset();
    }
    // A copy would tear down the shared Engine state a second time, under the session still using
    // it.
    FetchSession(const FetchSession&) = delete;
    FetchSession& operator=(const FetchSession&) = delete;

    DataCache& Cache() { return m_Cache; }

    // Frames on the real clock until the name's download has ended; false when the time ran out,
    // with why its last try failed (empty when none had) in lastFailure.
    bool WaitForDownload(const std::string& name, double timeoutSeconds, std::string& lastFailure) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        // True means that the download has ended, not that it succeeded: a failed one can also end
        // the wait, so FetchOne looks at GetData afterwards. The condition is tested before the
        // deadline, so a download that finishes in the last pass still counts.
        while (!(m_Cache.Contains(name) && m_Cache.IsCacheReady())) {
            if (std::chrono::steady_clock::now() >= deadline) {
                // Asked before the cancel drops the request, and its reason with it.
                lastFailure = DataCache::GetPendingFailure(name);
                // Without the cancel, the abandoned request would stay pending while the next
                // names are fetched. The game name must match the one given to m_Cache.Init.
                Engine::GetServices().AssetServerCancelDataRequest(
                    GlobalsGame::d_GameNameLowerCase, std::string(DataCache::d_ServerFolderName), name);
                return false;
            }
            // One pass of a small frame loop: the clock moves on first, then the routines resume,
            // then the lobby works on its asset requests. Nothing else drives them here, so a
            // download makes no progress outside this loop. The 5 ms sleep keeps the wait from
            // using a whole processor core.
            Time::BeginFrame();
            Engine::RefreshUpdateStartTimes();
            m_World.GetRoutines().ResumeFramePass();
            m_Lobby->AssetServerProcess();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

private:
    // Members are destroyed in reverse order, so the store, on which the profile container was
    // built, goes last.
    std::unique_ptr<SqlitePrefStore> m_Store;
    World m_World;
    NetworkLobby* m_Lobby = nullptr;
    DataCache m_Cache;
};

std::string Bytes(const std::vector<std::uint8_t>& data) {
    return fmt::format("{} byte{}", data.size(), data.size() == 1 ? "" : "s");
}

// ": " and the reason, made printable; nothing when there is none.
std::string Because(const std::string& reason) {
    return reason.empty() ? std::string() : ": " + PrintableText::Of(reason, 200);
}

std::string FailureOf(const DataCache& cache, const std::string& name) {
    // A name without an entry gives an empty reason, the same as an entry that has none.
    const DataCache::CacheEntry* entry = cache.FindEntry(name);
    return entry != nullptr ? entry->m_FailureReason : std::string();
}

// One name: the line printed and whether it was fetched.
bool FetchOne(FetchSession& session, const DataFetchOptions& options, const std::string& name,
              int& exitCode) {
    DataCache& cache = session.Cache();
    const std::string shown = PrintableText::Of(name, 60);
    // Read before RequestData, so the age describes the previous fetch and not the one about to
    // happen. A stamp of 1000 at epoch second 1090 prints "last fetched 90 s ago".
    const std::optional<std::int64_t> stamp = DataCache::GetTimeStamp(name);
    const std::string age =
        stamp ? fmt::format("last fetched {} s ago", ZanthUtils::CalcTimeEpochSeconds() - *stamp)
              : "never fetched before";
    const Ret answer = cache.RequestData(name, options.m_Force, options.m_MaxAge, false, "");
    std::string line;
    bool fetched = false;
    switch (answer) {
        case Ret::eNameRefused:
            line = fmt::format("not fetched: refused name (1 to {} letters, digits, '_' or '-')",
                               DataCache::d_MaxDataNameLength);
            // The only case that sets the exit code itself. The others just return false, and Run
            // turns that into d_ExitNotFetched.
            exitCode = d_ExitRefused;
            break;
        case Ret::eNoInternetAndNotInCache:
            line = "not fetched: offline, and no copy at hand";
            break;
        case Ret::eNoInternetInCache:
            // This answer and eSuccessUsingCachedData stand for data at hand, so GetData is
            // dereferenced without a test; the download case below has to test it.
            line = Bytes(*cache.GetData(name)) + ", from cache (offline)";
            fetched = true;
            break;
        case Ret::eSuccessUsingCachedData:
            line = Bytes(*cache.GetData(name)) + ", from cache (" + age + ")";
            fetched = true;
            break;
        case Ret::eDownloadFailed:
            // Reached when a name is repeated on the command line after its first try failed; the
            // reason comes from the entry that try left in the cache.
            line = "not fetched: its download failed earlier in this run" + Because(FailureOf(cache, name));
            break;
        case Ret::eSuccessRequestedNewData: {
            std::string lastFailure;
            // Three outcomes follow: the time ran out, the download ended with data, or it ended
            // without any. On a time-out the reason must come from lastFailure, which
            // WaitForDownload saved before cancelling the request.
            if (!session.WaitForDownload(name, options.m_TimeoutSeconds, lastFailure)) {
                line = fmt::format("not fetched: the download did not end within {} s",
                                   options.m_TimeoutSeconds);
                if (!lastFailure.empty()) {
                    line += "; its last try failed" + Because(lastFailure);
                }
            } else if (const std::vector<std::uint8_t>* data = cache.GetData(name)) {
                line = Bytes(*data) + ", from download (" + age + ")";
                fetched = true;
            } else {
                const std::string reason = FailureOf(cache, name);
                line = "not fetched: download failed" +
                       (reason.empty() ? std::string(" (no reason given)") : Because(reason));
            }
            break;
        }
    }
    std::cout << shown << ": " << line << "\n";
    return fetched;
}

int Run(const DataFetchOptions& options) {
    std::optional<NetworkReachability::EReachability> network;
    // The option and settings checks come before OpenToolProfile, so a refusal here creates no
    // directory and takes no lock.
    if (!ParseNetworkChoice(options.m_Network, network)) {
        std::cout << "data fetch: --network must be auto, online or offline\n";
        return d_ExitRefused;
    }
    // Tests whether the option was given, not just its value: "--max-age -1" is refused although
    // -1 is also the default.
    if (options.m_MaxAgeOption->count() > 0 && options.m_MaxAge < 0) {
        std::cout << "data fetch: --max-age must be 0 or more seconds\n";
        return d_ExitRefused;
    }
    if (!CheckTimeoutSeconds("data fetch", options.m_TimeoutSeconds)) {
        return d_ExitRefused;
    }
    if (!LoadToolSettings("data fetch", options.m_Settings)) {
        return d_ExitRefused;
    }
    const std::string first =
        AssetServerRequestInfo::GetServerBaseUrl(AssetServerRequestInfo::EServers::eZanthCom);
    const std::string second =
        AssetServerRequestInfo::GetServerBaseUrl(AssetServerRequestInfo::EServers::eZanthCoUk);
    // One server address is enough. If both are set, the line printed before the fetches names the
    // first.
    if (first.empty() && second.empty()) {
        std::cout << "data fetch: the settings name no web server (" << GlobalsGame::d_Setting_RemoteHost2
                  << ", " << GlobalsGame::d_Setting_RemoteHost1 << ")\n";
        return d_ExitRefused;
    }

    ToolProfile profile = OpenToolProfile(options.m_ProfileDir);
    if (!profile.m_Store) {
        std::cout << "data fetch: " << profile.m_Problem << "\n";
        // A profile that is locked or cannot be opened counts as not fetched, not as a refused
        // command line.
        return d_ExitNotFetched;
    }
    // Only the store moves into the session; the directory lock stays in profile. Since profile is
    // declared first, it is destroyed last, and the lock is held until the session has closed the
    // store.
    FetchSession session(std::move(profile.m_Store));
    NetworkReachability::SetOverride(network);
    std::cout << "data fetch: from " << PrintableText::Of(first.empty() ? second : first, 200) << "\n";
    int exitCode = d_ExitFetched;
    for (const std::string& name : options.m_Names) {
        // A failed name does not stop the later ones. The refused code wins in either order: a
        // failure and then a refused name gives 1, then 2, and a refused name followed by a
        // failure stays at 2.
        if (!FetchOne(session, options, name, exitCode) && exitCode == d_ExitFetched) {
            exitCode = d_ExitNotFetched;
        }
    }
    return exitCode;
}

}  // namespace

// Registers the options now and returns the function that runs the command later. The lambda's
// shared pointer keeps the options alive after this function returns, since the parser holds
// references into them.
std::function<int()> SetUpData(CLI::App& app) {
    auto options = std::make_shared<DataFetchOptions>();
    CLI::App* data = app.add_subcommand("data", "The data files of the asset server");
    data->require_subcommand(1);
    CLI::App* fetch =
        data->add_subcommand("fetch", "Fetch data files through the data cache, in the order given");
    fetch->add_option("NAME", options->m_Names, "Data file names, e.g. ChallPacksList (a name may repeat)")
        ->required();
    // The returned option belongs to the CLI::App, so the app must still exist when Run asks for
    // its count.
    options->m_MaxAgeOption = fetch->add_option(
        "--max-age", options->m_MaxAge,
        "Fetch again when the last fetch is at least S seconds old (default: no age limit)");
    fetch->add_flag("--force", options->m_Force, "Fetch again even when a copy is at hand");
    AddProfileDirOption(*fetch, options->m_ProfileDir,
                        "Directory of the profile that keeps the fetch times (created if missing)");
    fetch->add_option("--settings", options->m_Settings,
                      "Settings file (default: $ZANTHPOOL_SETTINGS, else the shipped data/settings.json)");
    fetch->add_option(
        "--network", options->m_Network, d_NetworkChoiceHelp);
    fetch->add_option("--timeout", options->m_TimeoutSeconds,
                      "Seconds to wait for each download (default 60)");
    return [options] { return Run(*options); };
}

}  // namespace zp::tool
