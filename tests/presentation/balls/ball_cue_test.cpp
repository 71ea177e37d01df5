// The cue view: laid along the aim line at the shot's elevation, pulled back by the power, the
// texture chosen for the shot and put on its material as "_Diffuse", and visibility only while on.
#include "app/root/Engine.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/DrawUniforms.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "profile/progress/WalletAndInventory.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/PersistentDataGame.h"
#include "presentation/balls/CueController.h"
#include "presentation/venue_fixture.h"

#include <cmath>
#include <memory>
#include <string>

namespace zp::test {
namespace {

// Puts a cue object into the fixture's world and gives the controller one distinct texture per
// ECueTextures entry, so a test can tell by pointer which texture reached the material. m_Cue is a
// plain pointer to a component that belongs to the scene object.
class CueTest : public VenueFixture {
protected:
    void SetUp() override {
        VenueFixture::SetUp();
        SceneObject& object = GetWorld().CreateObject("Cue");
        // The renderer, its material and the collider are in place before the controller is added,
        // so the controller can find them whenever it looks them up.
        object.AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<Material>("Cue", "Lit"));
        object.AddComponent<BoxCollider>();
        m_Cue = &object.AddComponent<CueController>();
        // The loop index is cast straight to ECueTextures, and the tests index m_Textures with the
        // same cast. The enum values therefore have to stay 0, 1 and 2, or the array and this
        // bound must change with them.
        for (int entry = 0; entry < 3; ++entry) {
            m_Textures[entry] = std::make_shared<Texture2D>("Cue" + std::to_string(entry), 1, 1);
            m_Cue->SetCueTexture(static_cast<CueController::ECueTextures>(entry), m_Textures[entry]);
        }
    }
    void TearDown() override {
        // The wallet sits in a static of Engine and would outlive the test. It is dropped here,
        // while the profile it was built on still exists.
        Engine::ms_WalletAndInventory.reset();
        VenueFixture::TearDown();
    }
    // A wallet in which the player owns the extreme tip, or not.
    void GiveWallet(bool ownsExtremeTip) {
        // Old objects go in reverse order of building: the wallet, then the profile it was made
        // from. The assignment below then replaces the store that the old profile was made from.
        Engine::ms_WalletAndInventory.reset();
        m_Profile.reset();
        m_Store = std::make_unique<MemoryPrefStore>();
        m_Profile = std::make_unique<PersistentDataContainer>(*m_Store);
        // Both sets of keys are defined before Init, so Init and the wallet work on a container
        // that already knows them.
        PersistentDataGame::DefineEngineKeys(*m_Profile);
        PersistentDataGame::DefineAllKeysAndSetDefaultValues(*m_Profile);
        m_Profile->Init();
        auto wallet = std::make_shared<WalletAndInventory>(*m_Profile);
        wallet->Init(true, 0, 0, 0, 0);
        // Without the purchase there is still a wallet, just one without the tip. That is a
        // different case from having no wallet at all, which the break cue test covers.
        if (ownsExtremeTip) {
            wallet->NonConsumableSetPurchased(CueController::d_ExtremeTipItemID,
                                              WalletAndInventory::EPurchaseTypes::eInGameCoins);
        }
        Engine::ms_WalletAndInventory = wallet;
    }
    // Reads the texture back from the renderer's shared material rather than from the controller,
    // so a choice that is reported but not applied makes the test fail.
    std::shared_ptr<Texture2D> Diffuse() const {
        return m_Cue->GetSceneObject().GetComponent<MeshRenderer>()->GetSharedMaterial()->GetTexture(
            DrawUniforms::d_DiffuseTex);
    }
    // Declared before m_Profile, which was built on it: members are destroyed in reverse order, so
    // the profile goes first.
    std::unique_ptr<MemoryPrefStore> m_Store;
    std::unique_ptr<PersistentDataContainer> m_Profile;
    CueController* m_Cue = nullptr;
    std::shared_ptr<Texture2D> m_Textures[3];
};

// The aim runs from z = -2 to z = 2, so the flat direction is +Z. With 8 degrees of elevation the
// height is sin(-8°) = -0.1392, and dividing by the length 1.0096 gives an axis of about (0,
// -0.1378, 0.9905).
TEST_F(CueTest, LiesAlongTheAimLineAndPullsBackWithThePower) {
    const Vector3 cue = OnBed(0.0f, -2.0f);
    m_Cue->SetPosition(cue, OnBed(0.0f, 2.0f), 8.0f);
    const Vector3 axis = m_Cue->GetCueLookVector();
    EXPECT_NEAR(axis.Magnitude(), 1.0f, 1e-5f);
    // The tip points down: the aim direction with sin(-elevation) as its height, then normalised.
    const Vector3 expectedAxis = Vector3(0.0f, std::sin(-8.0f * 0.017453292f), 1.0f).Normalized();
    EXPECT_NEAR((axis - expectedAxis).Magnitude(), 0.0f, 1e-6f);
    // A dot product above 0.99999 leaves the object's forward within about a quarter of a degree
    // of the axis.
    EXPECT_GT(Vector3::Dot(m_Cue->GetTransform().GetForward(), axis), 0.99999f);
    struct Case {
        float power;
        bool useCueAxis;
        float distance;
    };
    // The distance is 0.140625 at rest plus 2 for full power, so half power gives 0.140625 + 1 =
    // 1.140625.
    for (const Case c :
         {Case{0.0f, true, 0.140625f}, Case{1.0f, true, 2.140625f}, Case{0.5f, false, 1.140625f}}) {
        m_Cue->SetPullBack(c.power, c.useCueAxis);
        // The flag picks the line of the pull-back: the tilted cue axis, or the cue ball's line to
        // the aim point.
        const Vector3 along = c.useCueAxis ? axis : m_Cue->GetCueballToAimNorm();
        const Vector3 expected = cue - along * c.distance;
        EXPECT_NEAR((m_Cue->GetTransform().GetPosition() - expected).Magnitude(), 0.0f, 1e-5f) << c.power;
    }
}

TEST_F(CueTest, TheBreakCueWinsOnABreakAndOtherwiseTheNormalCue) {
    struct Case {
        bool breakShot;
        bool breakCue;
        CueController::ECueTextures texture;
    };
    // The break texture needs both flags; with either one false the normal cue is expected.
    const Case cases[] = {
        {true, true, CueController::ECueTextures::eBreak},
        {true, false, CueController::ECueTextures::eNormal},
        {false, true, CueController::ECueTextures::eNormal},  // no wallet: no extreme tip owned
    };
    for (const Case& c : cases) {
        m_Cue->SetBreakShot(c.breakShot, c.breakCue);
        m_Cue->TurnOnOffManually(true);
        EXPECT_EQ(m_Cue->GetTextureShown(), c.texture) << c.breakShot << c.breakCue;
        EXPECT_EQ(Diffuse(), m_Textures[static_cast<int>(c.texture)]) << c.breakShot << c.breakCue;
        // Switching off again makes the next row go through a fresh switch-on with its own flags,
        // instead of changing a cue that is already showing.
        m_Cue->TurnOnOffManually(false);
    }
}

// The break cue flag is true in all three rows, so the rows with no break also show that having
// the break cue does not hide the tip or replace the normal cue.
TEST_F(CueTest, TheExtremeTipShowsOutsideTheBreakWhenOwnedAndTheBreakCueStillWinsOnABreak) {
    struct Case {
        bool owned;
        bool breakShot;
        CueController::ECueTextures texture;
    };
    const Case cases[] = {
        {true, false, CueController::ECueTextures::eExtremeTip},
        {true, true, CueController::ECueTextures::eBreak},
        {false, false, CueController::ECueTextures::eNormal},
    };
    for (const Case& c : cases) {
        // A new wallet per row keeps a purchase from carrying over: the last row expects no tip
        // after two rows that owned it.
        GiveWallet(c.owned);
        m_Cue->SetBreakShot(c.breakShot, true);
        m_Cue->TurnOnOffManually(true);
        EXPECT_EQ(m_Cue->GetTextureShown(), c.texture) << c.owned << c.breakShot;
        EXPECT_EQ(Diffuse(), m_Textures[static_cast<int>(c.texture)]) << c.owned << c.breakShot;
        m_Cue->TurnOnOffManually(false);
    }
}

// The off state outranks SetVisible: a request to show made while off changes nothing. Turning the
// cue on then makes it fully visible without a further SetVisible call.
TEST_F(CueTest, ShowingIsIgnoredWhileTheCueIsOff) {
    auto* renderer = m_Cue->GetSceneObject().GetComponent<MeshRenderer>();
    auto* collider = m_Cue->GetSceneObject().GetComponent<BoxCollider>();
    m_Cue->TurnOnOffManually(false);
    m_Cue->SetVisible(true);
    EXPECT_FALSE(m_Cue->IsVisible());
    EXPECT_FALSE(renderer->IsEnabled());
    m_Cue->TurnOnOffManually(true);
    EXPECT_TRUE(m_Cue->GetIsFullyVisible());
    // Hiding a cue that is on has to switch off the collider along with the renderer, so that an
    // unseen cue does not stay touchable.
    m_Cue->SetVisible(false);
    EXPECT_FALSE(renderer->IsEnabled());
    EXPECT_FALSE(collider->IsEnabled());
    EXPECT_FALSE(m_Cue->HasCueBeenClicked());  // no touch service
}

}  // namespace
}  // namespace zp::test
