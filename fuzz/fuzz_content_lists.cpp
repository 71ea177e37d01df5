// The new-content counters on arbitrary downloaded lists: the challenge-pack list and the online
// competition list, read against a server date the input chooses. A list never crashes or throws,
// and a count is never negative once the data is there nor larger than the list's lines.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "QuietLog.h"
#include "app/globals/ButtonDotSystem.h"
#include "app/globals/GlobalsGame.h"
#include "app/globals/GlobalsGameServices.h"

namespace {

using zp::ButtonDotSystem;

// The data cache and the profile as the counters see them: one list, one date, the seen flags.
class ListServices : public zp::GlobalsGameServices {
public:
    std::optional<std::string> GetCachedDataText(const std::string& dataName) override {
        return dataName == m_DataName ? std::optional<std::string>(m_Text) : std::nullopt;
    }
    std::optional<std::chrono::sys_seconds> GetServerDate() override { return m_ServerDate; }
    void RegisterProfileBool(std::string_view threadName, std::string_view name) override {
        m_Seen.try_emplace(std::string(threadName) + "/" + std::string(name), false);
    }
    std::optional<bool> GetProfileBool(std::string_view threadName, std::string_view name) override {
        const auto found = m_Seen.find(std::string(threadName) + "/" + std::string(name));
        return found == m_Seen.end() ? std::nullopt : std::optional<bool>(found->second);
    }

    std::string m_DataName;
    std::string m_Text;
    std::chrono::sys_seconds m_ServerDate;
    std::map<std::string, bool> m_Seen;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    zp::fuzz::QuietLog();
    if (size < 3) {
        return 0;
    }
    // Days from 1990 on: placeholder years, the repeating activation date and far futures.
    const int days = data[0] | (data[1] << 8);
    const bool competitions = (data[2] & 1) != 0;
    const bool filtered = (data[2] & 2) != 0;
    auto services = std::make_unique<ListServices>();
    ListServices& list = *services;
    list.m_DataName =
        competitions ? ButtonDotSystem::d_OnlineCompsListDataName : ButtonDotSystem::d_ChallPacksListDataName;
    list.m_Text.assign(reinterpret_cast<const char*>(data + 3), size - 3);
    list.m_ServerDate = std::chrono::sys_days(std::chrono::year(1990) / 1 / 1) + std::chrono::days(days);
    zp::GlobalsGame::InstallServices(std::move(services));
    zp::GlobalsGame::ResetCalendarReports();

    ButtonDotSystem counter(competitions ? ButtonDotSystem::EDotCountTypes::eOnlineServerUnseen
                                         : ButtonDotSystem::EDotCountTypes::eChallengesServerUnseen,
                            std::string());
    const int count =
        counter.DotCountTryGet(filtered ? std::optional<std::string>("8Ball") : std::optional<std::string>());
    const auto lines = static_cast<int>(std::count(list.m_Text.begin(), list.m_Text.end(), '\n')) + 1;
    if (count < 0 || count > lines) {
        std::abort();
    }
    // A second count, with every item seen by then registered, gives the same answer.
    if (counter.DotCountTryGet(filtered ? std::optional<std::string>("8Ball")
                                        : std::optional<std::string>()) != count) {
        std::abort();
    }
    zp::GlobalsGame::InstallServices(nullptr);
    return 0;
}
