// `zanthpool badges`: the four new-content counts of a profile, as the menu badges would show them:
// the built-in challenge packs (the shipped list), the downloaded packs, the online competitions
// and the trophies not yet seen. The downloaded kinds need the data cache's lists and the server's
// date, which live only in a running game: without them a count is -1, "not counted yet".
#include "Commands.h"
#include "ProfileReader.h"
#include "game/AchievementNotifierBinding.h"
#include "game/GlobalsGameServiceBindings.h"

#include "app/globals/ButtonDotSystem.h"
#include "app/globals/GameSettings.h"
#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "platform/codec/PrintableText.h"
#include "profile/progress/Achievements.h"

#include <iostream>
#include <memory>
#include <string>

namespace zp::tool {
namespace {

// The root object's slots the counters reach, filled for the command and emptied when it returns.
class BadgeSession {
public:
    explicit BadgeSession(const std::shared_ptr<PersistentDataContainer>& profile) {
        Engine::ms_PersistentDataContainer = profile;
        Engine::ms_Achievements = std::make_shared<Achievements>();
        AchievementNotifierBinding::InitAchievements();
        GlobalsGame::InstallServices(std::make_unique<GlobalsGameServiceBindings>());
    }
    ~BadgeSession() {
        GlobalsGame::InstallServices(nullptr);
        Engine::ms_Achievements.reset();
        Engine::ms_PersistentDataContainer.reset();
    }
    BadgeSession(const BadgeSession&) = delete;
    BadgeSession& operator=(const BadgeSession&) = delete;
};

int Run(const std::string& profileDir) {
    ProfileReader reader;
    std::string problem;
    if (!reader.Open(profileDir, problem, true)) {
        std::cout << "badges: " << problem << "\n";
        return 1;
    }
    std::string packList;
    std::vector<std::string> packData;
    if (!GlobalsGame::ReadShippedChallPacks(
            GameSettings::ShippedDataFolder() / GlobalsGame::d_ChallPacksFolderName, packList, packData)) {
        std::cout << "badges: no shipped challenge packs\n";
    }
    BadgeSession session(reader.SharedProfile());
    if (!Engine::ms_Achievements->IsInitialised()) {
        std::cout << "badges: no trophy definitions\n";
    }
    using EType = ButtonDotSystem::EDotCountTypes;
    const std::pair<const char*, EType> counters[] = {
        {"built-in challenge packs", EType::eChallengesLocalUnseen},
        {"downloaded challenge packs", EType::eChallengesServerUnseen},
        {"online competitions", EType::eOnlineServerUnseen},
        {"trophies", EType::eAchievementsUnseen},
    };
    for (const auto& [label, type] : counters) {
        ButtonDotSystem counter(type, packList);
        const int count = counter.DotCountTryGet();
        std::cout << label << ": " << count;
        if (count == ButtonDotSystem::d_DotCountDirty) {
            std::cout << " (not counted: "
                      << (type == EType::eAchievementsUnseen
                              ? "no trophies"
                              : "needs the downloaded list and the server's date")
                      << ")";
        }
        std::cout << "\n";
    }
    std::cout << "badges: new items in " << PrintableText::Of(reader.Directory().string(), 200) << "\n";
    return 0;
}

}  // namespace

std::function<int()> SetUpBadges(CLI::App& app) {
    auto profileDir = std::make_shared<std::string>();
    CLI::App* command = app.add_subcommand("badges", "Print the four new-content counts of a profile");
    AddProfileDirOption(*command, *profileDir, "Profile directory (default: the player's own)");
    return [profileDir] { return Run(*profileDir); };
}

}  // namespace zp::tool
