/*
 * Connects the Achievements service to the objects that show a won trophy on screen.
 * InitAchievements runs once the service exists: it loads the definitions, installs the view and
 * passes on a notifier template. After that the view works on whichever notifier it is given: Bind
 * prepares it, Show fills and starts it, IsPlaying tells whether the slide is still running, and
 * SwitchOff hides it again. State per notifier is kept in the view, keyed by the object's address.
 */
#include "game/AchievementNotifierBinding.h"

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "profile/progress/Achievements.h"

#include <algorithm>
#include <memory>

namespace zp {

namespace {

// Looks at direct children only and returns the first exact match, or null if there is none.
SceneObject* FindChild(const SceneObject& parent, std::string_view name) {
    for (std::size_t i = 0; i < parent.GetChildCount(); ++i) {
        if (parent.GetChild(i).GetName() == name) {
            return &parent.GetChild(i);
        }
    }
    return nullptr;
}

}  // namespace

void AchievementNotifierBinding::Bind(SceneObject& notifier, std::function<void()> ping) {
    auto* controller = notifier.GetComponentInChildren<AnimatorControllerSimple>(true);
    if (controller == nullptr) {
        Log::Warning("Achievements: the notifier " + notifier.GetName() + " has no animation controller");
        return;
    }
    // A notifier can be bound again after it has been used, so the controller is initialised only
    // when that has not happened yet.
    if (!controller->IsInitialised()) {
        controller->Init();
    }
    // One ping per copy: the event is added when the copy is first bound, not at each borrowing.
    if (m_BoundCopies.insert(&notifier).second) {
        controller->AddAnimationEvent(std::string(Achievements::d_SfxName), std::string(d_ClipName),
                                      d_PingTimeInSeconds, std::move(ping), false);
    }
}

// A missing text child or controller is passed over silently; the icon index is recorded and the
// renderers are enabled in either case.
void AchievementNotifierBinding::Show(SceneObject& notifier, const std::string& text, int iconMeshIndex) {
    if (SceneObject* textChild = FindChild(notifier, d_TextChildName)) {
        if (auto* textMesh = textChild->GetComponent<TextMesh>()) {
            // The text arrives on one line with an escape character for line breaks, which is
            // swapped for real ones in a local copy.
            std::string lines = text;
            std::replace(lines.begin(), lines.end(), Engine::d_NewlineEscapeChar, '\n');
            textMesh->SetText(std::move(lines));
        }
    }
    m_IconMeshIndexes[&notifier] = iconMeshIndex;
    // Undoes SwitchOff, which disables these same renderers; without this a reused notifier would
    // play its slide unseen.
    for (MeshRenderer* renderer : notifier.GetComponentsInChildren<MeshRenderer>(true)) {
        renderer->SetEnabled(true);
    }
    if (auto* controller = notifier.GetComponentInChildren<AnimatorControllerSimple>(true)) {
        controller->Trigger(std::string(d_StartTrigger), false, -1, {}, {}, 0.0f);
    }
}

// A notifier without a controller counts as finished, so a caller waiting for the end is not held
// up.
bool AchievementNotifierBinding::IsPlaying(SceneObject& notifier) {
    auto* controller = notifier.GetComponentInChildren<AnimatorControllerSimple>(true);
    return controller != nullptr && controller->IsPlaying();
}

// Only the renderers are disabled. The notifier stays in m_BoundCopies, because its ping event is
// still attached and a later Bind must not add a second one.
void AchievementNotifierBinding::SwitchOff(SceneObject& notifier) {
    for (MeshRenderer* renderer : notifier.GetComponentsInChildren<MeshRenderer>(true)) {
        renderer->SetEnabled(false);
    }
    m_IconMeshIndexes.erase(&notifier);
}

void AchievementNotifierBinding::PlaySfxOneShot(std::string_view name) {
    if (Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->PlaySFXOneShot(std::string(name), 1.0f, -1, false, 1.0f);
    }
}

int AchievementNotifierBinding::GetIconMeshIndex(const SceneObject& notifier) const {
    const auto found = m_IconMeshIndexes.find(&notifier);
    return found != m_IconMeshIndexes.end() ? found->second : -1;
}

// The names used here are the ones Bind and Show rely on: the clip carries the ping event, the
// trigger starts the slide, and the text child is found by name. The ping at 0.41 s falls well
// inside the 2.5 s clip.
SceneObject& AchievementNotifierBinding::MakeTemplate(World& world) {
    SceneObject& notifier = world.CreateTemplate(std::string(d_TemplateName));
    // Idle (stopped) -> "Start" -> the slide -> Ended (stopped).
    auto controller = std::make_shared<AnimatorController>(std::string(d_TemplateName));
    auto clip = std::make_shared<AnimationClip>(std::string(d_ClipName), d_ClipLengthInSeconds);
    AnimatorLayer& layer = controller->AddLayer("Base");
    layer.m_States = {{"Idle", AnimatorControllerSimple::d_StopTag, nullptr, false, {}},
                      {"Slide", "", clip, false, "Ended"},
                      {"Ended", AnimatorControllerSimple::d_StopTag, nullptr, false, {}}};
    layer.m_Transitions = {{"", std::string(d_StartTrigger), "Slide"}, {"", "Stop", "Ended"}};
    controller->AddTrigger(std::string(d_StartTrigger));
    controller->AddTrigger("Stop");
    notifier.AddComponent<Animator>().SetController(controller);
    for (std::string_view childName : {d_TextChildName, d_IconChildName}) {
        SceneObject& child = world.CreateTemplate(std::string(childName));
        child.GetTransform().SetParent(&notifier.GetTransform(), false);
        child.AddComponent<MeshRenderer>();
        // Both children get a renderer, but only the text child gets the TextMesh that Show looks
        // for.
        if (childName == d_TextChildName) {
            child.AddComponent<TextMesh>();
        }
    }
    notifier.AddComponent<AnimatorControllerSimple>().m_TurnComponentsOnOff = true;
    return notifier;
}

void AchievementNotifierBinding::InitAchievements() {
    // Static, so the pointer given to SetNotifierView stays valid after this function returns.
    static AchievementNotifierBinding view;
    if (!Engine::ms_Achievements) {
        return;
    }
    const auto file = Achievements::ShippedDefinitionsFile();
    std::vector<std::string> problems;
    const auto definitions = file ? Achievements::LoadDefinitionsFile(*file, &problems) : std::nullopt;
    // Problems are logged even when the definitions load. The list can only have entries if a file
    // was found, so dereferencing file here is sound.
    for (const std::string& problem : problems) {
        Log::Warning("Achievements: " + file->string() + " " + problem);
    }
    if (!definitions) {
        Log::Warning("Achievements: no trophy definitions found; trophies are not granted");
        return;
    }
    // The view is installed before Init is called, and only once definitions are available.
    Engine::ms_Achievements->SetNotifierView(&view);
    SceneObject* notifierTemplate = nullptr;
    if (ObjectPool* pool = Engine::ms_ObjectPoolEngine) {
        World& world = pool->GetWorld();
        // Looking for an existing template first keeps a repeated call from making a second one.
        // Without an object pool the template stays null and Init still gets the definitions.
        notifierTemplate = world.FindObject(d_TemplateName, true);
        if (notifierTemplate == nullptr) {
            notifierTemplate = &MakeTemplate(world);
        }
    }
    Engine::ms_Achievements->Init(*definitions, notifierTemplate);
}

}  // namespace zp
