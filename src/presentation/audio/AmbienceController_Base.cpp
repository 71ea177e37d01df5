#include "presentation/audio/AmbienceController_Base.h"

#include <utility>

namespace zp {

AmbienceController_Base::AmbienceController_Base(std::string ambienceClassName)
    : m_AmbienceClassName(std::move(ambienceClassName)) {}

void AmbienceController_Base::OnceOnlyInitialisation() {
    Record("OnceOnlyInitialisation");
}
void AmbienceController_Base::PreMatchStart() {
    Record("PreMatchStart");
}
void AmbienceController_Base::StartAmbience() {
    m_Running = true;
    Record("StartAmbience");
}
void AmbienceController_Base::MatchStart() {
    Record("MatchStart");
}
void AmbienceController_Base::PlayerStartTurn(float nearnessToMatchEndFrac) {
    (void)nearnessToMatchEndFrac;
    Record("PlayerStartTurn");
}
void AmbienceController_Base::PlayerEndTurn() {
    Record("PlayerEndTurn");
}
void AmbienceController_Base::GameSpecificEventTrigger(const std::string& eventName,
                                                       float nearnessToMatchEndFrac) {
    (void)nearnessToMatchEndFrac;
    Record("GameSpecificEventTrigger:" + eventName);
}
void AmbienceController_Base::SetMasterVolumeFrac(float masterVolumeFrac) {
    m_MasterVolumeFrac = masterVolumeFrac;
}
void AmbienceController_Base::PrepareForAmbienceStop() {
    Record("PrepareForAmbienceStop");
}
void AmbienceController_Base::StopAmbience() {
    m_Running = false;
    Record("StopAmbience");
}
void AmbienceController_Base::Tick() {}

}  // namespace zp
