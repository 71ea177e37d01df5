// The menu controller's test world for the match launch and the results: the front-end fixture
// with the player's identity over its profile, the trophy list, the wallet, the global settings'
// break cue and breaking side as the test sets them, a review request, the root object's random
// generator and screen darkener, and the records the launch parks. Every slot it fills is
// restored afterwards, and the parked records and queued lobby reports are dropped.
#pragma once

#include "frontend/controller/frontend_fixture.h"

#include "app/globals/GlobalsGameServices.h"
#include "app/utils/RandomSimple.h"
#include "presentation/transitions/ScreenDarkener.h"
#include "profile/progress/Achievements.h"
#include "profile/progress/UserReview.h"
#include "profile/progress/WalletAndInventory.h"
#include "ui/popups/MessagePopUp.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace zp {
class GUISequencer;
}

namespace zp::test {

// The break cue and breaking side of the player as the profile and wallet would give them.
class LaunchGlobalsServices : public GlobalsGameServices {
public:
    std::optional<bool> GetProfileBool(std::string_view threadName, std::string_view name) override {
        (void)threadName;
        if (name == "Settings_Button_BreakSideToggle") {
            return m_BreakSideRight;
        }
        return std::nullopt;
    }
    bool WalletOwnsNonConsumable(std::string_view purchaseType) override {
        return purchaseType == GlobalsGame::d_BreakCuePurchaseType && m_BreakCueOwned;
    }

    bool m_BreakSideRight = false;
    bool m_BreakCueOwned = false;
};

class LaunchFixture : public FrontEndFixture {
protected:
    LaunchFixture() {
        Engine::ms_PlayerIdentity.Install(m_Profile);
        Engine::SetPlayerName("Ann Lee");

        m_SavedAchievements = Engine::ms_Achievements;
        Engine::ms_Achievements = std::make_shared<Achievements>(*m_Profile);
        std::vector<Achievements::AchievementInfo> trophies;
        const std::vector<std::string> gameTypes{"8Ball", "9Ball", "10Ball"};
        for (const char* name : {"Trophy_Singleplayer", "Trophy_OnlineMatch"}) {
            trophies.push_back({name, gameTypes, 0});
        }
        for (const char* name : {"Trophy_Multiplayer", "Trophy_Legend", "Trophy_OnlineTop100",
                                 "Trophy_OnlineTop100Major", "Trophy_Cleaner"}) {
            trophies.push_back({name, std::nullopt, 0});
        }
        for (int rank = 1; rank <= 9; ++rank) {
            trophies.push_back({"Trophy_Rank" + std::to_string(rank), std::nullopt, 0});
        }
        Engine::ms_Achievements->Init(std::move(trophies));

        m_SavedWallet = Engine::ms_WalletAndInventory;
        Engine::ms_WalletAndInventory = std::make_shared<WalletAndInventory>(*m_Profile);
        (void)m_Profile->SetPersistentDataFieldPostInit(PersistentDataCheckSumEntry(
            "NonConsumable", "kelvara.xpmultx2", std::string(PersistentDataCheckSumEntry::d_TypeString),
            "NotPurchased", false));

        auto services = std::make_unique<LaunchGlobalsServices>();
        m_Globals = services.get();
        GlobalsGame::InstallServices(std::move(services));

        m_SavedReview = Engine::ms_UserReview;
        Engine::ms_UserReview = &World().CreateObject("UserReview").AddComponent<UserReview>();

        m_SavedRandom = std::move(Engine::ms_Random);
        Engine::ms_Random = std::make_unique<RandomSimple>();
        Engine::ms_Random->SetSeed(RandomSimple::RandomSimpleSeed(12345u, 67890u));

        m_SavedPopUps = Engine::ms_MessagePopupHandler;
        m_SavedDarkener = Engine::ms_ScreenDarkener;
        Engine::ms_ScreenDarkener = nullptr;

        Engine::ms_GameStartInfoData.reset();
        Engine::ms_GUIControllerPersistentData.reset();
        GUIController::ms_LobbyReportsQueued.clear();
    }
    ~LaunchFixture() override {
        Engine::ms_SmokeTests_GUISequencer = nullptr;
        Engine::ms_MessagePopupHandler = m_SavedPopUps;
        Engine::ms_GameStartInfoData.reset();
        Engine::ms_GUIControllerPersistentData.reset();
        GUIController::ms_LobbyReportsQueued.clear();
        Engine::ms_ScreenDarkener = m_SavedDarkener;
        Engine::ms_Random = std::move(m_SavedRandom);
        Engine::ms_UserReview = m_SavedReview;
        GlobalsGame::InstallServices(nullptr);
        Engine::ms_WalletAndInventory = m_SavedWallet;
        Engine::ms_Achievements = m_SavedAchievements;
        Engine::ms_PlayerIdentity.Install({});
    }

    // While on, the player's seats are played by the computer, as in a scripted test.
    void SetScriptedTestRunning(bool running) {
        Engine::ms_SmokeTests_GUISequencer = running ? reinterpret_cast<GUISequencer*>(&m_SequencerStandIn) : nullptr;
    }
    void OwnDoubleXP() {
        Engine::ms_WalletAndInventory->NonConsumableSetPurchased("kelvara.xpmultx2",
                                                                 WalletAndInventory::EPurchaseTypes::eInGameCoins);
    }
    bool Has(const std::string& trophy, const std::optional<std::string>& gameType = std::nullopt) const {
        return Engine::ms_Achievements->HasAchievementBeenAchieved(trophy, gameType);
    }
    // The return record of a match, as the match controller leaves it.
    static void ParkReturnRecord(GameController::EGameEndedReturnCodes eCode,
                                 std::optional<std::map<std::string, std::string>> data) {
        ASSERT_TRUE(GlobalsGame::ReturnFromGameInfo(eCode, std::move(data)).StoreInEngine());
    }
    // A context as the launch parks it.
    static void ParkContext(const GUIController::PersistentData& context) {
        std::optional<std::vector<std::uint8_t>> bytes = EncodeRecord(context);
        ASSERT_TRUE(bytes.has_value());
        Engine::ms_GUIControllerPersistentData = std::move(bytes);
    }
    // A pop-up handler whose plain and OK boxes are kept as state only (nothing drawn).
    MessagePopUp& MakeStatePopUps() {
        m_PopUps = &World().CreateObject("MessagePopUpHandler").AddComponent<MessagePopUp>();
        m_PopUps->SetTemplate(MessagePopUpForm::EPopUpTypes::ePlain,
                              MessagePopUp::BoxTemplate{"m_MessageBoxPlainTemplate", {}, {}, {}, {}});
        m_PopUps->SetTemplate(MessagePopUpForm::EPopUpTypes::eWithOKButton,
                              MessagePopUp::BoxTemplate{"m_MessageBoxOKTemplate", {"PopupButtonOK"}, {}, {}, {}});
        Engine::ms_MessagePopupHandler = m_PopUps;
        return *m_PopUps;
    }
    // The first text of the modal box now shown; empty when none.
    std::string ModalBoxText() const {
        const MessagePopUp::BoxState* box = m_PopUps != nullptr ? m_PopUps->GetActiveModalBox() : nullptr;
        return box != nullptr && !box->m_Texts.empty() ? box->m_Texts.front().value_or("") : std::string();
    }
    bool Logged(const std::string& line) const {
        return std::find(m_FrontEndLog.begin(), m_FrontEndLog.end(), line) != m_FrontEndLog.end();
    }
    // The statistics events of that name, as "name key=value ...".
    std::vector<std::string> StatsEventsNamed(const std::string& name) const {
        std::vector<std::string> events;
        for (const std::string& event : m_StatsEvents) {
            if (event == name || event.rfind(name + " ", 0) == 0) {
                events.push_back(event);
            }
        }
        return events;
    }

    LaunchGlobalsServices* m_Globals = nullptr;
    MessagePopUp* m_PopUps = nullptr;

private:
    std::shared_ptr<Achievements> m_SavedAchievements;
    std::shared_ptr<WalletAndInventory> m_SavedWallet;
    UserReview* m_SavedReview = nullptr;
    std::unique_ptr<RandomSimple> m_SavedRandom;
    ScreenDarkener* m_SavedDarkener = nullptr;
    MessagePopUp* m_SavedPopUps = nullptr;
    int m_SequencerStandIn = 0;
};

}  // namespace zp::test
