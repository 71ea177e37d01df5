/*
 * Moves awarded points from the profile into a bar that counts up over several frames. AddXPPoints
 * books an award as pending and stores it; TriggerAward turns pending points into the bar's
 * target; Update then moves the shown value to that target, taking off a full bar and calling back
 * whenever it passes the required points. An award that can't be shown goes through ApplyAtOnce
 * instead. Throughout, the stored current points equal target plus pending, so each step that
 * changes one of them has to keep that sum right before StoreCurrent runs.
 */
#include "presentation/counters/HudXP.h"

#include "app/root/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/routines/RoutineWaits.h"
#include "platform/scene/Transform.h"
#include "profile/progress/WalletAndInventory.h"
#include "profile/store/PersistentDataContainer.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/effects/ParticleEffectHandler.h"
#include "ui/text/TextureText2D3D.h"

#include <cmath>
#include <utility>

namespace zp {

// Copies the scene data and the enable flag only. A clone starts switched off with no points
// pending, no callback and no given store, and Awake fills its cached pointers and values afresh.
HudXP::HudXP(const HudXP& other)
    : CloneableComponent(other),
      ISwitchable(other),
      AnimationTarget(other),
      m_PersistentDataThread(other.m_PersistentDataThread),
      m_PersistentDataName_PointsCurrent(other.m_PersistentDataName_PointsCurrent),
      m_PersistentDataName_PointsRequired(other.m_PersistentDataName_PointsRequired),
      m_PersistentDataName_PointsTotal(other.m_PersistentDataName_PointsTotal),
      m_BarTT(other.m_BarTT),
      m_BarFillTT(other.m_BarFillTT),
      m_TextXP(other.m_TextXP),
      m_TextXPNumber(other.m_TextXPNumber),
      m_XPHighlightRing(other.m_XPHighlightRing),
      m_XPHighlightBar(other.m_XPHighlightBar),
      m_XPAddParticleEffectName(other.m_XPAddParticleEffectName),
      m_XPAddShortParticleEffectName(other.m_XPAddShortParticleEffectName),
      m_XPTextureTT(other.m_XPTextureTT),
      m_XPTextTT(other.m_XPTextTT),
      m_Enabled(other.m_Enabled) {}

// Each text handle of the scene data must be in this list, or a clone would keep pointing at the
// original's element.
void HudXP::RemapReferences(const CloneMap& map) {
    for (Handle<TextureText2D3D>* handle :
         {&m_BarTT, &m_BarFillTT, &m_TextXP, &m_TextXPNumber, &m_XPHighlightRing, &m_XPHighlightBar,
          &m_XPTextureTT, &m_XPTextTT}) {
        *handle = map.Map(*handle);
    }
}

// ---- Creation and the stored values ----

void HudXP::Awake() {
    m_AnimatorController = GetComponent<AnimatorControllerSimple>();
    // Resolved once, so a handle changed after Awake does not reach this array. The highlights and
    // the mark are left out because switching the bar on must not light them.
    m_TextureTextsXP = {m_BarTT.Get(), m_BarFillTT.Get(), m_TextXP.Get(), m_TextXPNumber.Get()};
    const WalletAndInventory* wallet = Engine::ms_WalletAndInventory.get();
    m_XPMultiplierActive =
        wallet != nullptr && wallet->NonConsumableCheckForPurchaseType(d_XPMultiplierItemID) !=
                                 WalletAndInventory::EPurchaseTypes::eNotPurchased;
    // The fields are registered before they are read, so that the store knows them when their
    // values are asked for.
    RegisterStoredValues();
    ReadStoredValues();
}

PersistentDataContainer* HudXP::Store() const {
    return m_PersistentDataGiven != nullptr ? m_PersistentDataGiven
                                            : Engine::ms_PersistentDataContainer.get();
}

void HudXP::RegisterStoredValues() {
    PersistentDataContainer* store = Store();
    if (store == nullptr || m_PersistentDataThread.empty()) {
        return;
    }
    const std::string type(PersistentDataCheckSumEntry::d_TypeInt);
    for (const auto& [name, defaultValue] :
         {std::pair<const std::string&, const char*>{m_PersistentDataName_PointsCurrent,
                                                     d_PointsCurrentDefault},
          {m_PersistentDataName_PointsTotal, d_PointsTotalDefault},
          {m_PersistentDataName_PointsRequired, d_PointsRequiredDefault}}) {
        if (!name.empty()) {
            store->SetPersistentDataFieldPostInit(
                PersistentDataCheckSumEntry(m_PersistentDataThread, name, type, defaultValue, false));
        }
    }
}

int HudXP::ReadValue(const std::string& name, int fallback) const {
    const PersistentDataContainer* store = Store();
    int32_t value = fallback;
    // Without a store, with an empty name or after a failed read, the caller's fallback comes
    // back, whatever the call left in value.
    if (store == nullptr || name.empty() || !store->TryGetInt(m_PersistentDataThread, name, -1, value)) {
        return fallback;
    }
    return value;
}

void HudXP::StoreValue(const std::string& name, int value) {
    PersistentDataContainer* store = Store();
    if (store == nullptr || name.empty()) {
        return;
    }
    if (!store->SetInt(m_PersistentDataThread, name, value)) {
        Log::Warning("the experience points could not be stored (" + name + ")");
    }
}

void HudXP::StoreCurrent() {
    // With a target of 300 and 50 points pending, 350 is stored; a reload during the delay
    // therefore still has the award.
    StoreValue(m_PersistentDataName_PointsCurrent, m_XPPointsDest + m_XPPointsPending);
}

// The reverse of StoreCurrent: 350 stored with 50 pending gives a target of 300. The fallback
// includes the pending points as well, so the subtraction leaves the target unchanged when nothing
// can be read.
void HudXP::ReadStoredValues() {
    // What is stored but still to be counted stays out of the bar until its award starts.
    m_XPPointsDest =
        ReadValue(m_PersistentDataName_PointsCurrent, m_XPPointsDest + m_XPPointsPending) - m_XPPointsPending;
    m_XPPointsCurrent = static_cast<float>(m_XPPointsDest);
    m_XPPointsRequired = ReadValue(m_PersistentDataName_PointsRequired, m_XPPointsRequired);
    m_XPPointsTotal = ReadValue(m_PersistentDataName_PointsTotal, m_XPPointsTotal);
}

// ---- Switching ----

void HudXP::SwitchMark(bool bOn) {
    for (TextureText2D3D* tt : {m_XPTextureTT.Get(), m_XPTextTT.Get()}) {
        if (tt != nullptr) {
            tt->TurnOnOffManually(bOn);
        }
    }
}

void HudXP::TurnOnOffManually(bool bOn) {
    if (bOn) {
        // Turning on again would throw away a running count.
        if (!m_Enabled || m_OnOffCurrent) {
            return;
        }
        m_OnOffCurrent = true;
        // Reading sets the shown points to the target, which would make a running count jump to
        // its end.
        if (!m_XPChangeActive) {
            ReadStoredValues();
        }
        Redraw();
        // Passing the flag rather than true also puts the mark out when the item is not owned.
        SwitchMark(m_XPMultiplierActive);
        for (TextureText2D3D* tt : m_TextureTextsXP) {
            if (tt != nullptr) {
                tt->TurnOnOffManually(true);
            }
        }
        return;
    }
    // The count itself is not stopped: Update doesn't look at this flag, so a started award goes
    // on counting while the bar is off.
    m_OnOffCurrent = false;
    SwitchMark(false);
    if (TextureText2D3D* ring = m_XPHighlightRing.Get()) {
        ring->TurnOnOffManually(false);
    }
    if (m_AnimatorController != nullptr) {
        m_AnimatorController->Stop();
    }
    for (TextureText2D3D* tt : m_TextureTextsXP) {
        if (tt != nullptr) {
            tt->TurnOnOffManually(false);
        }
    }
}

void HudXP::TurnOnOff(bool bOn, const std::string& commaSeperatedGameSpecificParameterString) {
    (void)commaSeperatedGameSpecificParameterString;
    TurnOnOffManually(bOn);
}

void HudXP::SetVisible(bool visibleFlag) {
    for (TextureText2D3D* tt : m_TextureTextsXP) {
        if (tt != nullptr) {
            tt->SetVisible(visibleFlag);
        }
    }
}

// ---- Values ----

void HudXP::SetPointsCurrent(int points) {
    // A new value replaces every award still waiting to be counted.
    if (m_AddRoutine.IsValid()) {
        // The routine has to stop before the pending points are cleared; if it resumed later,
        // TriggerAward would take its points off a pending count that no longer holds them.
        StopRoutine(m_AddRoutine);
        m_AddRoutine = {};
    }
    m_XPPointsPending = 0;
    m_XPChangeActive = false;
    m_XPPointsDest = points;
    m_XPPointsCurrent = static_cast<float>(points);
    // Pending is zero by now, so exactly the given points are stored.
    StoreCurrent();
}

void HudXP::SetPointsRequired(int points) {
    m_XPPointsRequired = points;
    StoreValue(m_PersistentDataName_PointsRequired, points);
}

Vector3 HudXP::GetPosition() const {
    return IsAwake() ? GetTransform().GetPosition() : Vector3();
}

void HudXP::Redraw() {
    if (TextureText2D3D* number = m_TextXPNumber.Get()) {
        // Halves round up.
        number->SetText(std::to_string(static_cast<long long>(std::floor(m_XPPointsCurrent + 0.5f))));
    }
    if (TextureText2D3D* fill = m_BarFillTT.Get()) {
        if (const std::shared_ptr<Material> material = fill->GetMaterial()) {
            // 125 of 500 points gives 0.25. Required points of zero or less show an empty bar
            // instead of dividing by zero.
            const float frac =
                m_XPPointsRequired > 0 ? m_XPPointsCurrent / static_cast<float>(m_XPPointsRequired) : 0.0f;
            material->SetFloat(d_FillFracName, frac);
        }
    }
}

// ---- Awards ----

bool HudXP::IsShown() const {
    return m_Enabled && m_OnOffCurrent && IsActiveAndEnabled();
}

void HudXP::AddXPPoints(int pointsToAdd, ReachedDestinationCallback reachedDestinationCallback,
                        bool useShortVersion, float delayTillStartInSeconds) {
    // There is one callback and one length flag for the whole bar, so a new award also replaces
    // those of an award still waiting or counting.
    m_ReachedDestinationCallback = std::move(reachedDestinationCallback);
    m_ShortVersionFlag = useShortVersion;
    // The profile first: whatever happens to the bar, the points are the player's.
    m_XPPointsTotal = ReadValue(m_PersistentDataName_PointsTotal, m_XPPointsTotal) + pointsToAdd;
    StoreValue(m_PersistentDataName_PointsTotal, m_XPPointsTotal);
    // The bar need not be on for the delay to start, since it may be turned on meanwhile;
    // TriggerAward checks again when the delay ends.
    const bool canWait = delayTillStartInSeconds > 0.0f && m_Enabled && IsActiveAndEnabled();
    if (!canWait && !IsShown()) {
        // False, because only the total has been stored so far and the current points don't hold
        // this award yet.
        ApplyAtOnce(pointsToAdd, false);
        return;
    }
    // An award without delay passes through pending too. From a target of 300, 50 points make
    // pending 50 and store 350; TriggerAward then makes the target 350 and pending 0, and the
    // stored sum stays the same.
    m_XPPointsPending += pointsToAdd;
    StoreCurrent();
    if (canWait) {
        m_AddRoutine = StartRoutine(AddXPRoutine(pointsToAdd, delayTillStartInSeconds));
        return;
    }
    TriggerAward(pointsToAdd);
}

Routine HudXP::AddXPRoutine(int pointsToAdd, float delayTillStartInSeconds) {
    co_await WaitForSeconds(delayTillStartInSeconds);
    TriggerAward(pointsToAdd);
}

void HudXP::ApplyAtOnce(int pointsToAdd, bool alreadyStored) {
    if (m_XPChangeActive) {
        // Counting another award: the bar's own value takes them.
        m_XPPointsDest += pointsToAdd;
    } else {
        // The stored value holds what is still waiting, and these points when stored already.
        m_XPPointsDest = ReadValue(m_PersistentDataName_PointsCurrent, m_XPPointsDest + m_XPPointsPending) -
                         m_XPPointsPending;
        if (!alreadyStored) {
            m_XPPointsDest += pointsToAdd;
        }
    }
    // Each full bar calls back (the rank goes up there and the next required points are set).
    while (m_XPPointsRequired > 0 && m_XPPointsDest > m_XPPointsRequired) {
        // With 500 required, a target of 530 becomes 30 with one callback, while exactly 500 stays
        // as a full bar. The remainder is stored before the callback, which may set new required
        // points; the loop condition then uses those.
        m_XPPointsDest -= m_XPPointsRequired;
        StoreCurrent();
        if (m_ReachedDestinationCallback) {
            // A copy is called because the callback may start another award, which would replace
            // the member while it is still running.
            const ReachedDestinationCallback callback = m_ReachedDestinationCallback;
            callback();
        }
    }
    // Only an idle bar jumps to the new value; a running count keeps what it shows.
    if (!m_XPChangeActive) {
        m_XPPointsCurrent = static_cast<float>(m_XPPointsDest);
    }
    StoreCurrent();
    Redraw();
}

void HudXP::TriggerAward(int pointsToAdd) {
    // Taken off before either path. ApplyAtOnce subtracts the remaining pending points from the
    // stored value, so 350 stored with pending down from 50 to 0 gives a target of 350, this award
    // included.
    m_XPPointsPending -= pointsToAdd;
    if (!IsShown()) {
        ApplyAtOnce(pointsToAdd, true);
        return;
    }
    m_XPPointsDest += pointsToAdd;
    StoreCurrent();
    // An award of 100 counts 40 points a second, or about 67 in the short version. Points left
    // over from an earlier count go on at this new pace.
    m_XPPointsStep =
        static_cast<float>(pointsToAdd) * (m_ShortVersionFlag ? d_StepFracShort : d_StepFracNormal);
    // An award that arrives during a count holds that count for the same delay, as Update waits
    // for this time.
    m_XPAddStartTime = Engine::ms_TimeUpdateStartTime + d_CountStartDelayInSeconds;
    // The ring goes out again through XPAddBigRingEndCallout, called by a clip event, or when the
    // bar is turned off.
    if (TextureText2D3D* ring = m_XPHighlightRing.Get()) {
        ring->TurnOnOffManually(true);
    }
    if (ParticleEffectHandler* handler = Engine::GetParticleEffectHandlerScene()) {
        handler->StartEffect(m_ShortVersionFlag ? m_XPAddShortParticleEffectName : m_XPAddParticleEffectName,
                             &GetTransform(), d_ParticleZOffset, 0.0f);
    }
    if (m_AnimatorController != nullptr) {
        m_AnimatorController->Trigger(
            m_ShortVersionFlag ? d_TriggerShortFlash : d_TriggerFlash, false, 0,
            [this](int layer, const std::string& dataStr) { XPAddEndedAnimCallback(layer, dataStr); });
    }
    m_XPChangeActive = true;
}

void HudXP::Update() {
    if (!m_XPChangeActive || Engine::ms_TimeUpdateStartTime < m_XPAddStartTime) {
        return;
    }
    m_XPPointsCurrent += Engine::ms_TimeUpdateDeltaTime * m_XPPointsStep;
    const float target = static_cast<float>(m_XPPointsDest);
    const bool reached = m_XPPointsCurrent >= target;
    if (reached) {
        // Clamping removes the overshoot of the last frame, so the count ends exactly on the
        // whole-number target.
        m_XPPointsCurrent = target;
    }
    // Passing the required points: a full bar (a target exactly on them stays a full bar).
    if (m_XPPointsRequired > 0 && m_XPPointsCurrent > static_cast<float>(m_XPPointsRequired)) {
        // Target and shown points drop by the same amount, so the distance left is unchanged: 501
        // shown on the way to 530, with 500 required, becomes 1 on the way to 30. At most one full
        // bar is taken off per frame, and the count stays active so that the next frame carries
        // on, even if the target was reached in this one.
        m_XPPointsDest -= m_XPPointsRequired;
        m_XPPointsCurrent -= static_cast<float>(m_XPPointsRequired);
        StoreCurrent();
        if (m_ReachedDestinationCallback) {
            // Copied for the same reason as in ApplyAtOnce. The Redraw below comes after the call,
            // so it uses any required points set there.
            const ReachedDestinationCallback callback = m_ReachedDestinationCallback;
            callback();
        }
    } else if (reached) {
        StoreCurrent();
        m_XPChangeActive = false;
    }
    Redraw();
}

// ---- The double-experience mark and the animation events ----

void HudXP::XPMultiplierSetActive(bool bOnOff) {
    m_XPMultiplierActive = bOnOff;
    if (!bOnOff) {
        if (m_AnimatorController != nullptr) {
            // The mark stays lit during this animation; its clip event calls
            // XPMultiplierEndedCallback, which puts it out.
            m_AnimatorController->Trigger(d_TriggerMultiplierEnd, false);
        }
        return;
    }
    // While the bar is off only the flag is kept, and the next turn-on shows the mark from it.
    if (m_OnOffCurrent) {
        if (m_AnimatorController != nullptr) {
            m_AnimatorController->Trigger(d_TriggerMultiplierBought, false);
        }
        SwitchMark(true);
    }
}

void HudXP::XPMultiplierEndedCallback() {
    SwitchMark(false);
}

void HudXP::XPAddPulseStartAnimCallout() {
    if (TextureText2D3D* bar = m_XPHighlightBar.Get()) {
        bar->TurnOnOffManually(true);
    }
    if (MusicAnd2DSFX* sounds = Engine::ms_MusicAnd2DSFX) {
        sounds->PlaySFXOneShot(d_SoundAddPart1, 1.0f, -1, false, 1.0f);
        // The loop gets its stop time here, chosen by the award's length, as no other method of
        // the bar ends it.
        sounds->PlayMusicAsSFX(
            d_SoundAddLoop, 1.0f, d_SoundLoopFadeInSeconds, true, d_SoundLoopMusicChannel,
            m_ShortVersionFlag ? d_SoundLoopStopAfterShortInSeconds : d_SoundLoopStopAfterNormalInSeconds,
            d_SoundLoopStopFadeInSeconds);
    }
}

void HudXP::XPAddBigRingEndCallout() {
    if (TextureText2D3D* ring = m_XPHighlightRing.Get()) {
        ring->TurnOnOffManually(false);
    }
}

// Handed to the animator by TriggerAward, it puts out the highlight bar that the pulse start lit.
void HudXP::XPAddEndedAnimCallback(int layer, const std::string& dataStr) {
    (void)layer;
    (void)dataStr;
    if (TextureText2D3D* bar = m_XPHighlightBar.Get()) {
        bar->TurnOnOffManually(false);
    }
}

// Names must match exactly, and an unknown one returns false. The award animation's end is not
// listed because it arrives through the trigger's callback.
bool HudXP::CallAnimationOperation(std::string_view operation, const std::string& argument) {
    (void)argument;
    if (operation == "XPAddPulseStartAnimCallout") {
        XPAddPulseStartAnimCallout();
    } else if (operation == "XPAddBigRingEndCallout") {
        XPAddBigRingEndCallout();
    } else if (operation == "XPMultiplierEndedCallback") {
        XPMultiplierEndedCallback();
    } else {
        return false;
    }
    return true;
}

}  // namespace zp
