/*
 * Ties an ambience controller's life to the enable, update and disable calls of a scene component.
 * The class name picks the controller's type, and the editor data is handed over before it starts.
 * The saved music volume is read at enable, so a later change to the setting is not picked up here
 * until the next enable.
 */
#include "presentation/audio/AmbienceControllerHost.h"

#include "app/root/Engine.h"
#include "presentation/audio/AmbienceController_Base.h"
#include "presentation/audio/AmbienceController_Stadium.h"
#include "profile/store/PersistentDataContainer.h"

namespace zp {

namespace {

// The music volume the player chose, as the venue loader reads it.
float MusicVolumeFrac() {
    std::int32_t percentage = 100;
    if (const PersistentDataContainer* store = Engine::ms_PersistentDataContainer.get()) {
        if (!store->TryGetInt("Engine", "Settings_Slider_VolumeMusic", -1, percentage)) {
            // A missing store or setting counts as full volume; a stored 65 gives 0.65.
            percentage = 100;
        }
    }
    return static_cast<float>(percentage) * 0.01f;
}

}  // namespace

AmbienceControllerHost::AmbienceControllerHost() = default;
// Defined here, where AmbienceController_Base is a complete type, because the unique_ptr must be
// able to delete it.
AmbienceControllerHost::~AmbienceControllerHost() = default;

AmbienceControllerHost::AmbienceControllerHost(const AmbienceControllerHost& other)
    : CloneableComponent<AmbienceControllerHost>(other),
      m_AmbienceClassName(other.m_AmbienceClassName),
      m_AmbienceLoopName(other.m_AmbienceLoopName),
      m_VolumeModifierFrac(other.m_VolumeModifierFrac) {}

void AmbienceControllerHost::OnEnable() {
    if (m_AmbienceClassName == "AmbienceController_Stadium") {
        m_Controller = std::make_unique<AmbienceController_Stadium>();
    } else {
        m_Controller = std::make_unique<AmbienceController_Base>(m_AmbienceClassName);
    }
    m_Controller->OnceOnlyInitialisation();
    m_Controller->SetAmbienceLoopName(m_AmbienceLoopName);
    // Set before the master volume, because SetMasterVolumeFrac sends the product of the two to
    // the music channel at once.
    m_Controller->SetVolumeModifier(m_VolumeModifierFrac);
    m_Controller->SetMasterVolumeFrac(MusicVolumeFrac());
    m_Controller->StartAmbience();
}

void AmbienceControllerHost::Update() {
    if (m_Controller) {
        m_Controller->Tick();
    }
}

void AmbienceControllerHost::OnDisable() {
    if (m_Controller) {
        m_Controller->StopAmbience();
        m_Controller.reset();
    }
}

}  // namespace zp
