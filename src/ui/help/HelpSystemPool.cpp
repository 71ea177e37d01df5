/*
 * Supplies the scheduler with a fixed table of helps and a handler for each, all of which end in
 * the same spotlight view. A request passes from its handler through ShowRow, which finds the
 * table row, to HelpTrigger_Spotlight, which starts the view and pauses the game. Dismissal
 * returns through HelpEndedCallback, which informs the scheduler and then lifts the pause. The
 * view, the display, the pause function and the ended callback are static, so the handlers can be
 * plain functions. SetGameMode has to supply the display before the helps that need it can show.
 */
#include "ui/help/HelpSystemPool.h"

#include "app/root/Engine.h"
#include "platform/codec/NumberText.h"
#include "ui/help/HelpSystemSpotlight.h"
#include "ui/help/IHelpSystemHudView.h"

#include <optional>
#include <string_view>
#include <utility>

namespace zp {

// Shared by the whole class: constructing another help set replaces the view for the earlier one
// too.
Handle<HelpSystemSpotlight> HelpSystemPool::ms_HelpSystemView;
IHelpSystemHudView* HelpSystemPool::ms_GameHud = nullptr;
HelpSystemPool::PauseGameCallback HelpSystemPool::ms_PauseGameCallout;
// One slot is enough because the scheduler shows one help at a time.
HelpSystem::EndedCallback HelpSystemPool::ms_HelpEndedCallback;

namespace {

constexpr float d_16By9 = 16.0f / 9.0f;

}  // namespace

// The row order must match the handler list in the constructor, and names must differ because
// ShowRow takes the first match. Rows may share an overlay: the three ID_ShootButton helps look
// the same but have separate counts. A row left out would compile and leave a null name, from
// which no string may be built.
const std::array<HelpSystemPool::HelpRow, HelpSystemPool::d_NumHelps>& HelpSystemPool::GetHelpRows() {
    using P = EHelpGotItButtonPositions;
    static const std::array<HelpRow, d_NumHelps> rows = {{
        {"ID_ChalkBoosts", 2, 0.0f, "ChalkBoosts", 4, P::eTopLeft, false},
        {"ID_ShootButton", 1, 0.5f, "ShootButton", 4, P::eTopLeft, true},
        {"ID_ShootButton1", 1, 0.5f, "ShootButton", 4, P::eTopLeft, true},
        {"ID_ShootButton_PressHereToShoot", 1, 0.5f, "ShootButton", 4, P::eTopLeft, true},
        {"ID_ChallengeLives", 1, 0.0f, "ChallengeLives", 0, P::eBottomLeft, false},
        {"ID_ChallengeAgainstTheClock", 1, 0.0f, "ChallengeAgainstTheClock", 0, P::eBottomLeft, false},
        {"ID_ShotClock", 1, 0.0f, "ShotClock", 0, P::eBottomLeft, false},
        {"ID_BreakShot", 1, 1.0f, "BreakShot", 4, P::eTopLeft, true},
        {"ID_BreakShot1", 1, 1.0f, "BreakShot", 4, P::eTopLeft, true},
        {"ID_BallHighlightSuccess", 1, 1.0f, "AutoAimGreen", 1, P::eTopLeft, true},
        {"ID_BallHighlightChalkable", 1, 1.0f, "AutoAimOrange", 2, P::eTopLeft, true},
        {"ID_BallHighlightFailure", 1, 1.0f, "AutoAimRed", 3, P::eTopLeft, false},
        {"ID_BallInHand", 2, 1.0f, "BallInHandTextAbove", 4, P::eTopLeft, false},
    }};
    return rows;
}

HelpSystemPool::HelpSystemPool(HelpSystemSpotlight* helpSystemSpotlight) {
    ms_HelpSystemView = helpSystemSpotlight;
    using Handler = bool (*)(const HelpMessageInfo&, const std::string&, EndedCallback);
    // Paired with the rows by position alone, so a row that is inserted or moved needs the same
    // change here. A handler missing at the end would be a null pointer, which Show takes as a
    // help that cannot be shown.
    static constexpr std::array<Handler, d_NumHelps> handlers = {
        &HelpTriggerPool_ChalkBoosts,
        &HelpTriggerPool_ShootButton,
        &HelpTriggerPool_ShootButton,
        &HelpTriggerPool_ShootButton,
        &HelpTriggerPool_ChallengeLives,
        &HelpTriggerPool_ChallengeAgainstTheClock,
        &HelpTriggerPool_ShotClock,
        &HelpTriggerPool_BreakShot,
        &HelpTriggerPool_BreakShot,
        &HelpTriggerPool_AimHighlightSuccess,
        &HelpTriggerPool_AimHighlightChalkable,
        &HelpTriggerPool_AimHighlightFailed,
        &HelpTriggerPool_BallInHand,
    };
    for (std::size_t i = 0; i < GetHelpRows().size(); ++i) {
        const HelpRow& row = GetHelpRows()[i];
        m_HelpMessageInfos.emplace_back(row.m_Name, row.m_RepeatCount, row.m_TriggerDelayInSeconds, handlers[i]);
    }
}

void HelpSystemPool::SetGameMode(IHelpSystemHudView* gameHud, PauseGameCallback pauseGameCallback) {
    // Kept as a plain pointer and not owned, so Release must run before the display is destroyed.
    ms_GameHud = gameHud;
    ms_PauseGameCallout = std::move(pauseGameCallback);
}

void HelpSystemPool::Release() {
    // The view and the ended callback are kept: a help dismissed after this still reports to the
    // scheduler, but no resume call is made.
    ms_GameHud = nullptr;
    ms_PauseGameCallout = nullptr;
}

bool HelpSystemPool::HelpTrigger_Spotlight(const std::string& overlayTriggerName, int textColourIndex,
                                           const Vector3& positionOffset1, const Vector3& positionOffset2,
                                           const Vector3& positionOffset3,
                                           EHelpGotItButtonPositions gotItButtonPosition,
                                           EndedCallback helpEndedCallback) {
    // The handle is asked anew for each help. Without a view the false result tells the scheduler
    // that nothing was shown, and the game is not paused.
    HelpSystemSpotlight* view = ms_HelpSystemView.Get();
    if (view == nullptr) {
        return false;
    }
    // Stored before the view starts, so the callback is in place whenever the view reports the
    // end.
    ms_HelpEndedCallback = std::move(helpEndedCallback);
    view->Trigger(overlayTriggerName, textColourIndex, positionOffset1, positionOffset2,
                               positionOffset3, CalcGotItButtonPositionInScreenFracs(gotItButtonPosition),
                               [] { HelpEndedCallback(); });
    if (ms_PauseGameCallout) {
        ms_PauseGameCallout(d_PauseRequesterName, true);
    }
    return true;
}

void HelpSystemPool::HelpEndedCallback() {
    // Taken first: the scheduler's callback may show the next help, which keeps its own.
    const EndedCallback ended = std::move(ms_HelpEndedCallback);
    // A moved-from std::function may still hold something, so the slot is emptied explicitly. A
    // second call then finds no callback to run.
    ms_HelpEndedCallback = nullptr;
    if (ended) {
        ended();
    }
    if (ms_PauseGameCallout) {
        ms_PauseGameCallout(d_PauseRequesterName, false);
    }
}

// At 4:3, f is 0.75 and an offset of -0.355 gives -0.355 + 0.26625 = -0.08875. On screens wider
// than 16:9 f exceeds 1 and the sign turns: at 2:1 the result is about +0.044.
Vector3 HelpSystemPool::GetYOffsetAdjustDueToAspectRatio(float yOffsetAt16By9) {
    const float f = Engine::GetAspectRatioActual() / d_16By9;
    return Vector3(0.0f, yOffsetAt16By9 - f * yOffsetAt16By9, 0.0f);
}

Vector3 HelpSystemPool::CalcGotItButtonPositionInScreenFracs(EHelpGotItButtonPositions position) {
    switch (position) {
        case EHelpGotItButtonPositions::eTopLeft:
            return Vector3(-0.61f, 0.6f, 0.0f);
        case EHelpGotItButtonPositions::eBottomLeft:
            return Vector3(-0.61f, -0.655f, 0.0f);
    }
    return Vector3(0.706f, -0.655f, 0.0f);
}

// The help's name picks the row, so one handler can serve several helps. An unknown name returns
// false and nothing is shown.
bool HelpSystemPool::ShowRow(const HelpMessageInfo& info, const Vector3& firstOffset, EndedCallback ended,
                             const char* overlayTriggerOverride) {
    for (const HelpRow& row : GetHelpRows()) {
        if (info.MessageTypeName != row.m_Name) {
            continue;
        }
        const Vector3 second =
            row.m_AspectOffset ? GetYOffsetAdjustDueToAspectRatio(d_AspectYOffsetAt16By9) : Vector3::Zero();
        // An override replaces only the overlay name; colour, button place and aspect shift still
        // come from the row.
        return HelpTrigger_Spotlight(overlayTriggerOverride != nullptr ? overlayTriggerOverride : row.m_OverlayTrigger,
                                     row.m_TextColourIndex, firstOffset, second, Vector3::Zero(), row.m_GotItButton,
                                     std::move(ended));
    }
    return false;
}

// The output is written only on success, so callers must not use it after a false result.
bool HelpSystemPool::DataToHudSpace(const std::string& data, Vector3& hudSpacePos) {
    if (ms_GameHud == nullptr) {
        return false;
    }
    std::array<float, 3> values{};
    std::string_view rest(data);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t colon = rest.find(':');
        // A colon must follow each of the first two numbers and none may follow the third: "1:2:3"
        // passes, while "1:2" fails at the second number and "1:2:3:4" at the third.
        if ((colon == std::string_view::npos) != (i == values.size() - 1)) {
            return false;
        }
        const std::optional<float> value = NumberText::ParseFloat(rest.substr(0, colon));
        if (!value) {
            return false;
        }
        values[i] = *value;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    hudSpacePos = ms_GameHud->ConvertWorldPosToOrthoHudSpace(Vector3(values[0], values[1], values[2]));
    return true;
}

bool HelpSystemPool::HelpTriggerPool_ChalkBoosts(const HelpMessageInfo& info, const std::string&, EndedCallback ended) {
    return ShowRow(info, Vector3::Zero(), std::move(ended));
}

// Serves three rows of the table, told apart in ShowRow by the name in info.
bool HelpSystemPool::HelpTriggerPool_ShootButton(const HelpMessageInfo& info, const std::string&, EndedCallback ended) {
    return ShowRow(info, Vector3::Zero(), std::move(ended));
}

bool HelpSystemPool::HelpTriggerPool_ChallengeLives(const HelpMessageInfo& info, const std::string&,
                                                    EndedCallback ended) {
    return ShowRow(info, Vector3::Zero(), std::move(ended));
}

bool HelpSystemPool::HelpTriggerPool_ChallengeAgainstTheClock(const HelpMessageInfo& info, const std::string&,
                                                              EndedCallback ended) {
    return ShowRow(info, Vector3::Zero(), std::move(ended));
}

bool HelpSystemPool::HelpTriggerPool_ShotClock(const HelpMessageInfo& info, const std::string&, EndedCallback ended) {
    return ShowRow(info, Vector3::Zero(), std::move(ended));
}

// Serves both break shot rows in the same way.
bool HelpSystemPool::HelpTriggerPool_BreakShot(const HelpMessageInfo& info, const std::string&, EndedCallback ended) {
    return ShowRow(info, Vector3::Zero(), std::move(ended));
}

bool HelpSystemPool::HelpTriggerPool_BallInHand(const HelpMessageInfo& info, const std::string& data,
                                                EndedCallback ended) {
    Vector3 ball;
    if (!DataToHudSpace(data, ball)) {
        return false;
    }
    // A ball high on the screen has its text below it.
    const char* trigger = ball.y > d_BallInHandTextBelowAboveY ? "BallInHandTextBelow" : "BallInHandTextAbove";
    // The override is always given, so the overlay named in this help's row is not used. A ball at
    // exactly 0.3 keeps its text above.
    return ShowRow(info, Vector3(ball.x - 1000.0f, ball.y, 0.0f), std::move(ended), trigger);
}

bool HelpSystemPool::HelpTriggerPool_AimHighlightSuccess(const HelpMessageInfo& info, const std::string& data,
                                                         EndedCallback ended) {
    // Tested when the help is about to show, not when it was asked for, since the mode may change
    // during the delay. Refusing drops the request but costs no showing.
    if (ms_GameHud == nullptr || !ms_GameHud->IsHudModeUserShooting()) {
        return false;
    }
    Vector3 ball;
    if (!DataToHudSpace(data, ball)) {
        return false;
    }
    // The first offset follows the ball, while the row adds the aspect shift as the second.
    return ShowRow(info, Vector3(ball.x - 1000.0f, ball.y, 0.0f), std::move(ended));
}

// Ignores the request's text, so unlike the success help it cannot fail on a malformed position.
bool HelpSystemPool::HelpTriggerPool_AimHighlightChalkable(const HelpMessageInfo& info, const std::string&,
                                                           EndedCallback ended) {
    if (ms_GameHud == nullptr || !ms_GameHud->IsHudModeUserShooting()) {
        return false;
    }
    return ShowRow(info, Vector3::Zero(), std::move(ended));
}

bool HelpSystemPool::HelpTriggerPool_AimHighlightFailed(const HelpMessageInfo& info, const std::string&,
                                                        EndedCallback ended) {
    if (ms_GameHud == nullptr || !ms_GameHud->IsHudModeUserShooting()) {
        return false;
    }
    // This row has no aspect shift, so all three offsets are zero and the overlay alone decides
    // the place.
    return ShowRow(info, Vector3::Zero(), std::move(ended));
}

}  // namespace zp
