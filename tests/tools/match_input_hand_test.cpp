// A person's match played headless by a hand of real mouse events through the platform's event queue
// (tests/tools/match_input_fixture.h): the positions are where the widgets stand on screen.
#include "tools/match_input_fixture.h"

#include "platform/render/Collider.h"
#include "profile/store/PersistentDataContainer.h"
#include "ui/buttons/MenuSlider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zp::test {
namespace {

using S = GameController::EGameControllerStates;

// Hand to hand the match opens with a message; a click on its OK button answers it and the breaker
// comes to the table.
TEST(MatchInputHand, AClickOnTheOpeningMessagesButtonAnswersIt) {
    MatchHand hand(MatchHand::EMatchModes::eMultiPlayerHandToHand, MatchHand::EGameTypes::e9Ball, {1u, 2u});
    hand.m_AnswersMessages = false;
    hand.Add("the opening message", MatchHand::WaitUntil([](GameController& c, Hud&) {
                 return c.GetState() == S::eModalGameStateMessageBoxOn;
             }));
    hand.Add("its fade-in", hand.Frames(40));
    hand.Add("a click on OK", hand.Tap([&hand](GameController&, Hud&) {
        const auto at = hand.PixelOf("PopupButtonOK");
        EXPECT_TRUE(at.has_value());
        return at.value_or(Vector2{});
    }));
    hand.Add("the breaker at the table", MatchHand::WaitUntil(MatchHand::PersonAiming));
    EXPECT_EQ(hand.Play(60L * 60L * 5L), harness::MatchDriver::EEnd::eFinished)
        << hand.GetProblem() << " (" << hand.StepsDone() << ")";
}

// The effects volume moved as a person moves it: a click on the settings button opens the fan-out, a
// click on its effects button opens the volume box, and its knob dragged left along the slider sets
// the volume; the profile keeps the slider's new value once the box has gone.
TEST(MatchInputHand, ASliderMovedThroughTheSettingsFanOutKeepsItsValueInTheProfile) {
    MatchHand hand(MatchHand::EMatchModes::eSinglePlayerAgainstCPU, MatchHand::EGameTypes::e9Ball, {1u, 2u});
    const auto slider = [&hand]() -> MenuSlider* {
        const auto sliders = hand.GetWorld().FindComponents<MenuSlider>();
        const auto named = std::find_if(sliders.begin(), sliders.end(),
                                        [](MenuSlider* s) { return s->GetName() == "MessageSlider00"; });
        return named != sliders.end() ? *named : nullptr;
    };
    int stored = -1;
    float shown = -1.0f;
    hand.Add("the person at the table", MatchHand::WaitUntil(MatchHand::PersonAiming));
    hand.Add("a moment", hand.Frames(20));
    hand.Add("a click on the settings button", hand.Tap([&hand](GameController&, Hud& hud) {
        const auto at = hand.PixelOf(hud.GetSettingsButton());
        EXPECT_TRUE(at.has_value()) << "the settings button is drawn";
        return at.value_or(Vector2{});
    }));
    hand.Add("the fan-out open", MatchHand::WaitUntil([](GameController&, Hud& hud) { return hud.IsSettingsFanOutOpen(); }));
    hand.Add("its buttons in place", hand.Frames(60));
    hand.Add("a click on the effects volume", hand.Tap([&hand](GameController&, Hud&) {
        return hand.PixelOf("ButtonSFXVol").value_or(Vector2{});
    }));
    hand.Add("the volume box", MatchHand::WaitUntil([&](GameController&, Hud&) { return slider() != nullptr; }));
    hand.Add("its fade-in", hand.Frames(40));
    // From the knob to a quarter of the way along the slider's touch area.
    hand.Add("the knob dragged left", hand.Drag(
                                          [&](GameController&, Hud&) {
                                              MenuSlider* s = slider();
                                              Transform* knob = s->GetTransform().Find("Knob");
                                              return hand.Pixel(*hand.CameraSeeing(s->GetSceneObject()),
                                                                knob->GetPosition());
                                          },
                                          [&](GameController&, Hud&) {
                                              MenuSlider* s = slider();
                                              const Bounds area = s->GetColliders().front()->GetBounds();
                                              const Vector3 point(area.GetMin().x + 0.25f * area.GetSize().x,
                                                                  area.center.y, area.center.z);
                                              return hand.Pixel(*hand.CameraSeeing(s->GetSceneObject()), point);
                                          },
                                          20));
    hand.Add("what the slider shows", MatchHand::WaitUntil([&](GameController&, Hud&) {
                 ISliderView::ESliderGrabStatus status{};
                 shown = slider()->GetPositionFrac(status);
                 return true;
             }));
    hand.Add("the box gone by itself", MatchHand::WaitUntil([&](GameController&, Hud&) {
                 if (slider() != nullptr) {
                     return false;
                 }
                 stored = Engine::ms_PersistentDataContainer->GetInt("Engine", "Settings_Slider_VolumeSFX", -1);
                 return true;
             }));
    EXPECT_EQ(hand.Play(60L * 60L * 5L), harness::MatchDriver::EEnd::eFinished)
        << hand.GetProblem() << " (" << hand.StepsDone() << ")";
    EXPECT_LT(shown, 0.5f) << "the knob went left of the shipped 80 %";
    EXPECT_EQ(stored, static_cast<int>(std::lround(shown * 100.0f))) << "the profile keeps what the slider shows";
}

// The two clicks of a shot on the middle of the shoot button, `barFrames` apart.
void AddShot(MatchHand& hand, const std::string& what, int barFrames) {
    const auto shootButton = [&hand](GameController&, Hud& hud) {
        const auto at = hand.PixelOf(hud.GetShootButton());
        EXPECT_TRUE(at.has_value()) << "the shoot button is drawn";
        return at.value_or(Vector2{});
    };
    hand.Add(what + ": the person aiming", MatchHand::WaitUntil(MatchHand::PersonAiming));
    hand.Add(what + ": a moment", hand.Frames(20));
    hand.Add(what + ": the first click", hand.Tap(shootButton));
    // The click takes 9 frames of the bar's run.
    hand.Add(what + ": the bar running", hand.Frames(barFrames - 9));
    hand.Add(what + ": the second click", hand.Tap(shootButton));
    hand.Add(what + ": the balls moving", MatchHand::WaitUntil([](GameController& c, Hud&) {
                 return c.GetState() == S::eGamePlayerPlayingBallsInMotion;
             }));
}

// After a foul the next person has ball in hand in the plan view: the cue ball pressed and dragged
// over the table with the mouse and let go stays where it was let go; a click on a pocket's touch
// area there chooses the pocket aimed at; back in the shooting view the shot is struck from the
// new place. (Seed 1,2 hand to hand: the break pots two balls and the breaker's next shot, as the
// display aims it, hits the wrong ball first.)
TEST(MatchInputHand, BallInHandIsDraggedAndDroppedAndAPocketChosenInThePlanView) {
    MatchHand hand(MatchHand::EMatchModes::eMultiPlayerHandToHand, MatchHand::EGameTypes::e9Ball, {1u, 2u});
    AddShot(hand, "the break", 60);
    AddShot(hand, "the foul", 30);
    Camera* camera = nullptr;
    const Vector3 target(0.6f, 0.0f, -2.6f);
    Vector3 before;
    Vector3 dropped;
    GameAITypes::EPockets aimedBefore = GameAITypes::EPockets::eNoPocket;
    GameAITypes::EPockets chosen = GameAITypes::EPockets::eNoPocket;
    hand.Add("ball in hand in the plan view", MatchHand::WaitUntil([&](GameController& c, Hud& h) {
                 return c.GetState() == S::eGamePlayerPlaying && c.IsBallInHandActive() &&
                        h.GetHudMode() == Hud::EHudMode::eHud_User_PlanView;
             }));
    hand.Add("the plan view's camera in place", hand.Frames(90));
    hand.Add("the cue ball dragged", hand.Drag(
                                         [&](GameController& c, Hud&) {
                                             camera = hand.FindCamera(GameController::d_CameraObjectName);
                                             before = c.GetCueBallPosition();
                                             return hand.Pixel(*camera, before);
                                         },
                                         [&](GameController& c, Hud&) {
                                             return hand.Pixel(*camera, Vector3(target.x, c.GetCueBallPosition().y,
                                                                                target.z));
                                         },
                                         30));
    hand.Add("the ball put down", MatchHand::WaitUntil([&](GameController& c, Hud&) {
                 dropped = c.GetCueBallPosition();
                 return !c.IsBallMoveByHandBallGrabbed();
             }));
    hand.Add("a moment", hand.Frames(10));
    hand.Add("a click on the head left pocket", hand.Tap([&](GameController& c, Hud&) {
        aimedBefore = c.GetAimingPocket();
        const auto at = hand.PixelOf("HeadLeft");
        EXPECT_TRUE(at.has_value()) << "the pocket's touch area";
        return at.value_or(Vector2{});
    }));
    hand.Add("the pocket taken", MatchHand::WaitUntil([&](GameController& c, Hud&) {
                 chosen = c.GetAimingPocket();
                 return chosen == GameAITypes::EPockets::eHeadLeft;
             }));
    hand.Add("back to the shooting view", hand.Tap([&hand](GameController&, Hud& hud) {
        return hand.PixelOf(hud.GetViewToggleButton()).value_or(Vector2{});
    }));
    AddShot(hand, "the shot from ball in hand", 40);
    EXPECT_EQ(hand.Play(60L * 60L * 5L), harness::MatchDriver::EEnd::eFinished)
        << hand.GetProblem() << " (" << hand.StepsDone() << ")";
    EXPECT_GT(std::hypot(before.x - target.x, before.z - target.z), 0.5f) << "the ball had somewhere to go";
    EXPECT_NEAR(dropped.x, target.x, 0.05f);
    EXPECT_NEAR(dropped.z, target.z, 0.05f);
    EXPECT_NE(aimedBefore, GameAITypes::EPockets::eHeadLeft) << "the display aimed elsewhere by itself";
    EXPECT_EQ(chosen, GameAITypes::EPockets::eHeadLeft);
    ASSERT_EQ(hand.GetStrikes().size(), 3u);
    EXPECT_NEAR(hand.GetStrikes()[2].m_CueBall.x, target.x, 0.05f) << "struck from where it was put";
    EXPECT_NEAR(hand.GetStrikes()[2].m_CueBall.z, target.z, 0.05f);
}

}  // namespace
}  // namespace zp::test
