// A person's match played headless by a hand of real mouse events through the platform's event queue
// (tests/tools/match_input_fixture.h): the positions are where the widgets stand on screen.
#include "tools/match_input_fixture.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zp::test
