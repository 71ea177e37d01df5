/*
 * Runs a mesh button: finds its pictures, texts and colliders by object name, switches and fades
 * it, turns touches, joypad shortcuts and timers into presses, and paints alpha and brightness.
 * Awake builds the tables and leaves the component disabled; turning on enables it, and Tick then
 * drives slide, timers, click scan, fade and painting until the finished fade-out disables it.
 * Press records a press, which callers collect by polling HasButtonBeenPressed. The alpha and
 * brightness setters store values that the next Tick paints from the recorded original colours.
 * SetDefinition swaps in a pooled object tree and rebuilds the same tables.
 */
#include "ui/buttons/MenuButtonMesh.h"

#include "app/pools/MaterialPool.h"
#include "app/pools/MeshPool.h"
#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "app/utils/RandomSimple.h"
#include "app/utils/ZanthUtils.h"
#include "platform/anim/AnimationClip.h"
#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"
#include "platform/anim/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "ui/buttons/MenuButtonNewMarker.h"
#include "ui/buttons/MenuJoypadMarker.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/effects/ParticleEffectHandler.h"
#include "ui/text/TextMeshWidthCalculator.h"

#include <algorithm>
#include <cctype>

namespace zp {

namespace {

float Now() { return Engine::ms_TimeUpdateStartTime; }

std::string ToLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Compares object pointers, so an ignore-list entry leaves out that one object; its children are
// still judged by their own names.
bool InList(const std::vector<SceneObject*>& list, const SceneObject* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

// A pooled mesh held by the pool for the scene's life: the mesh holder only borrows it.
std::shared_ptr<Mesh> Borrowed(Mesh* mesh) { return std::shared_ptr<Mesh>(std::shared_ptr<Mesh>(), mesh); }

}  // namespace

MenuButtonMesh::MenuButtonMesh() {
    m_BrightnessFracs.fill(1.0f);
    m_BrightnessFracsSet.fill(d_NotAppliedYet);
}

// Copies the button's settings and scene references but not its running state, such as the part
// tables, pool pointers and fade values; Awake builds those for the clone. The list is written by
// hand, so a new setting has to be added here or clones lose it. The copied references still point
// at the source's objects until RemapReferences runs.
MenuButtonMesh::MenuButtonMesh(const MenuButtonMesh& other)
    : CloneableComponent<MenuButtonMesh>(other),
      IButtonView(other),
      AnimationTarget(other),
      m_ManualTurnOnOff(other.m_ManualTurnOnOff),
      m_ButtonNewMarker(other.m_ButtonNewMarker),
      m_JoypadMarker(other.m_JoypadMarker),
      m_JoypadButton(other.m_JoypadButton),
      m_IgnoreList(other.m_IgnoreList),
      m_PressedDelayInSeconds(other.m_PressedDelayInSeconds),
      m_SFXPressedName(other.m_SFXPressedName),
      m_TextMaxWidthTable(other.m_TextMaxWidthTable),
      m_CantBePausedFlag(other.m_CantBePausedFlag),
      m_AutoUngreyDelayInSeconds(other.m_AutoUngreyDelayInSeconds),
      m_Hide(other.m_Hide),
      m_GreyOutAlphaFrac(other.m_GreyOutAlphaFrac),
      m_GreyOutColourFrac(other.m_GreyOutColourFrac),
      m_GreyOutOnPaused(other.m_GreyOutOnPaused),
      m_SetMaterialTable(other.m_SetMaterialTable),
      m_SetColourTable(other.m_SetColourTable),
      m_AutoClickTime(other.m_AutoClickTime),
      m_AutoClickTimeDebug(other.m_AutoClickTimeDebug),
      m_AutoClickTimeDebugEditorRandomise(other.m_AutoClickTimeDebugEditorRandomise),
      m_AutoFade(other.m_AutoFade),
      m_TurnOnAnimation(other.m_TurnOnAnimation),
      m_TurnOffAnimation(other.m_TurnOffAnimation),
      m_PressedAnimation(other.m_PressedAnimation),
      m_ReleasedAnimation(other.m_ReleasedAnimation),
      m_TurnOnTriggerName(other.m_TurnOnTriggerName),
      m_TurnOffTriggerName(other.m_TurnOffTriggerName),
      m_PressedTriggerName(other.m_PressedTriggerName),
      m_ReleasedTriggerName(other.m_ReleasedTriggerName),
      m_ParticleTriggerInfos(other.m_ParticleTriggerInfos),
      m_TurnOnParticleTriggerInfosIndexes(other.m_TurnOnParticleTriggerInfosIndexes),
      m_SlideOnFracFromAnimator(other.m_SlideOnFracFromAnimator),
      m_SlideOnFromTop(other.m_SlideOnFromTop),
      m_SlideOnStartValue(other.m_SlideOnStartValue),
      m_SlideOnEndValue(other.m_SlideOnEndValue),
      m_MeshesToSwapIn(other.m_MeshesToSwapIn),
      m_DevBuildsOnly(other.m_DevBuildsOnly) {
    m_BrightnessFracs.fill(1.0f);
    m_BrightnessFracsSet.fill(d_NotAppliedYet);
}

MenuButtonMesh::~MenuButtonMesh() = default;

// Covers the scene references taken over by the copy constructor, including those inside the
// ignore list, the wrap table and the particle table. One left out would have the clone act on the
// source button's object.
void MenuButtonMesh::RemapReferences(const CloneMap& map) {
    m_ButtonNewMarker = map.Map(m_ButtonNewMarker);
    m_JoypadMarker = map.Map(m_JoypadMarker);
    for (SceneObject*& object : m_IgnoreList) {
        object = map.Map(object);
    }
    for (TextMaxWidthInfo& info : m_TextMaxWidthTable) {
        info.m_RendererToWrapTextTo = map.Map(info.m_RendererToWrapTextTo);
    }
    for (ParticleTriggerInfo& info : m_ParticleTriggerInfos) {
        info.m_PositionGO = map.Map(info.m_PositionGO);
    }
}

// --- Creation ---

void MenuButtonMesh::Awake() {
    // A button whose object path starts with GameEngine uses the engine's pools, others the
    // scene's. The pools are chosen first because the mesh and material steps below, and later
    // SetMesh, SetMaterial and SetDefinition, rely on them.
    if (ZanthUtils::GetSceneObjectHierarchy(GetSceneObject()).starts_with("GameEngine")) {
        m_ObjectPool = Engine::ms_ObjectPoolEngine;
        m_MeshPool = Engine::ms_MeshPoolEngine;
        m_MaterialPool = Engine::ms_MaterialPoolEngine;
    } else {
        m_ObjectPool = Engine::GetObjectPoolScene();
        m_MeshPool = Engine::GetMeshPoolScene();
        m_MaterialPool = Engine::GetMaterialPoolScene();
    }
    m_PauseController = PauseController();
    m_VisibilityRequiredWhenButtonIsOn = true;
    if (m_MeshPool != nullptr) {
        for (const std::shared_ptr<Mesh>& mesh : m_MeshesToSwapIn) {
            if (mesh) {
                m_MeshPool->CreateMeshInstance(*mesh);
            }
        }
    }
    m_SetMaterialTablePoolHandles.clear();
    if (m_MaterialPool != nullptr) {
        for (const std::shared_ptr<Material>& material : m_SetMaterialTable) {
            if (material) {
                m_SetMaterialTablePoolHandles.push_back(m_MaterialPool->CreateMaterialInstance(*material));
            }
        }
    }

    m_MaterialColourTableIndexCurrent = -1;
    m_TextMaterialColourTableIndexCurrent = -1;
    // Must be -1 before the part tables are built, so that GetCurrentRoot gives the button's own
    // object and not a pooled definition.
    m_DefinitionObjectHandle = -1;
    InitialiseTexturesAndRenderers();
    InitialiseText();
    m_SlideOnOffPositionOriginal = GetTransform().GetLocalPosition();
    CreateDefinitionLookupTables();

    m_AutoUngreyActive = false;
    m_AutoUngreySetManually = false;
    m_ClickableFlag = true;
    m_GreyedOutFlag = false;
    m_ButtonHeldFlag = false;
    m_ButtonPressed = false;
    m_ButtonName.clear();
    m_FadeState = EFadeStates::eOff;
    m_fFadeCurr = 0.0f;
    m_fFadeDest = 0.0f;
    m_OneShotWaitingForRelease = false;
    m_TurnOnTriggerNameOriginal.reset();
    m_TurnOnParticleTriggerInfoIndexesOriginal.reset();
    m_BrightnessFracs.fill(1.0f);
    m_BrightnessFracsSet.fill(d_NotAppliedYet);
    m_MasterAlpha = 1.0f;
    m_AlphaFracSet = d_NotAppliedYet;

    // The tables and factors are in place by now, so the forced paint can give the parts their
    // starting colours. With m_AutoFade the fade value of 0 makes them fully transparent.
    ApplyAlphaAndBrightnessToDisplay(true);
    ShowParts(false);
    SetCollidersEnabled(false);
    // A disabled component gets no Update, so the button rests until TurnOnOffInternal enables it.
    // IsCompletelyOff reports this same state.
    SetEnabled(false);
    m_OnFlag = false;
    m_ParticlesTriggeredList.clear();
    m_CreatedFlag = true;
    Init();
}

void MenuButtonMesh::Update() { Tick(); }

void MenuButtonMesh::OnDestroy() {
    if (Engine::ms_TouchScreen && m_Camera.Get() != nullptr) {
        Engine::ms_TouchScreen->TouchCameraRemove(m_Camera.Get());
    }
}

// Gives the tree the part tables are built from: the pooled definition while one is held and can
// be found, else the button's own object. The result is not null, so callers dereference it
// directly.
SceneObject* MenuButtonMesh::GetCurrentRoot() const {
    if (m_DefinitionObjectHandle >= 0 && m_ObjectPool != nullptr) {
        if (SceneObject* definition = m_ObjectPool->GetSceneObject(m_DefinitionObjectHandle)) {
            return definition;
        }
    }
    return &GetSceneObject();
}

// Rebuilds the picture table, the collider list and the animation lists from the current root. It
// runs in Awake and again in SetDefinition, so what the former root supplied is disabled or
// stopped before the lists are replaced. Calls such as SetTexture address a picture by its
// position in the sorted list, which need not equal the number in the object's name.
void MenuButtonMesh::InitialiseTexturesAndRenderers() {
    SceneObject& root = *GetCurrentRoot();
    std::vector<TextureInfo> infos;
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>()) {
        SceneObject& object = renderer->GetSceneObject();
        if (InList(m_IgnoreList, &object) || !object.GetName().starts_with(d_TextureNamePrefix)) {
            continue;
        }
        int index = 0;
        if (!ZanthUtils::GetNumberAfterString(object.GetName(), d_TextureNamePrefix, index)) {
            index = 0;
        }
        MeshFilter* filter = object.GetComponent<MeshFilter>();
        auto existing = std::find_if(infos.begin(), infos.end(),
                                     [index](const TextureInfo& info) { return info.m_Index == index; });
        // Two objects with the same number share one entry, and the renderer, filter and mesh of
        // the later one take over.
        if (existing != infos.end()) {
            existing->m_MeshRenderer = Handle<MeshRenderer>(renderer);
            existing->m_MeshFilter = Handle<MeshFilter>(filter);
            existing->m_Mesh = filter != nullptr ? filter->GetSharedMesh() : nullptr;
            continue;
        }
        TextureInfo info;
        info.m_MeshRenderer = Handle<MeshRenderer>(renderer);
        info.m_MeshFilter = Handle<MeshFilter>(filter);
        info.m_Mesh = filter != nullptr ? filter->GetSharedMesh() : nullptr;
        info.m_Index = index;
        // One colour is kept per material slot, white for an empty slot, so that index i here
        // stays matched to material i when the parts are painted.
        for (const std::shared_ptr<Material>& material : renderer->GetMaterials()) {
            info.m_MaterialsOriginalColours.push_back(material ? material->m_Color : Color::White());
        }
        info.m_TexturePositionOriginal = object.GetTransform().GetLocalPosition();
        info.m_TextureScaleOriginal = object.GetTransform().GetLocalScale();
        infos.push_back(std::move(info));
    }
    std::stable_sort(infos.begin(), infos.end(), CompareTextureInfo);
    m_TextureInfos = std::move(infos);

    // The old colliders are switched off while they can still be reached, since
    // SetCollidersEnabled works on the new list afterwards.
    for (const Handle<Collider>& collider : m_Colliders) {
        if (Collider* live = collider.Get()) {
            live->SetEnabled(false);
        }
    }
    m_Colliders.clear();
    // The touch area consists of the colliders on the button's own object, which are used under a
    // definition too, plus those on the picture objects.
    for (Collider* collider : GetSceneObject().GetComponents<Collider>()) {
        m_Colliders.emplace_back(collider);
    }
    for (const TextureInfo& info : m_TextureInfos) {
        if (MeshRenderer* renderer = info.m_MeshRenderer.Get()) {
            if (Collider* collider = renderer->GetSceneObject().GetComponent<Collider>()) {
                m_Colliders.emplace_back(collider);
            }
        }
    }

    for (const Handle<AnimatorControllerSimple>& cameo : m_CameoAnimatorControllers) {
        if (AnimatorControllerSimple* live = cameo.Get()) {
            live->Stop();
        }
    }
    for (const Handle<Animation>& animation : m_AnimationComponents) {
        if (Animation* live = animation.Get()) {
            live->SetEnabled(false);
        }
    }
    m_AnimationComponents.clear();
    for (Animation* animation : root.GetComponentsInChildren<Animation>()) {
        animation->SetEnabled(true);
        m_AnimationComponents.emplace_back(animation);
    }
    m_CameoAnimatorControllers.clear();
    for (AnimatorControllerSimple* cameo : root.GetComponentsInChildren<AnimatorControllerSimple>()) {
        m_CameoAnimatorControllers.emplace_back(cameo);
    }
}

// Builds the text table as the picture table is built, but pairs the meshes: those with the same
// number share an entry, one as the main text and one as its shadow. The first mesh found for a
// number supplies the original text, which Release puts back.
void MenuButtonMesh::InitialiseText() {
    SceneObject& root = *GetCurrentRoot();
    std::vector<TextInfo> infos;
    for (TextMesh* textMesh : root.GetComponentsInChildren<TextMesh>()) {
        SceneObject& object = textMesh->GetSceneObject();
        if (InList(m_IgnoreList, &object) || !object.GetName().starts_with(d_TextNamePrefix)) {
            continue;
        }
        int index = 0;
        if (!ZanthUtils::GetNumberAfterString(object.GetName(), d_TextNamePrefix, index)) {
            index = 0;
        }
        const bool shadow = ToLower(object.GetName()).find(d_ShadowNameMarker) != std::string::npos;
        MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
        std::shared_ptr<Material> material = renderer != nullptr ? renderer->GetMaterial() : nullptr;
        // Each mesh keeps the colour it was made with, whether it opens the entry or joins it.
        const Color colour = material ? material->m_Color : Color::White();
        auto existing = std::find_if(infos.begin(), infos.end(),
                                     [index](const TextInfo& info) { return info.m_Index == index; });
        TextInfo* info = nullptr;
        if (existing != infos.end()) {
            info = &*existing;
        } else {
            infos.emplace_back();
            info = &infos.back();
            info->m_Index = index;
            info->m_ButtonTextOriginal = textMesh->GetText();
            info->m_ButtonTextCurrent = textMesh->GetText();
        }
        if (shadow) {
            info->m_ButtonTextMeshShadow = Handle<TextMesh>(textMesh);
            info->m_ButtonTextMeshShadowRenderer = Handle<MeshRenderer>(renderer);
            info->m_MaterialsOriginalColorTextShadow = colour;
        } else {
            info->m_ButtonTextMesh = Handle<TextMesh>(textMesh);
            info->m_ButtonTextMeshRenderer = Handle<MeshRenderer>(renderer);
            info->m_MaterialsOriginalColorText = colour;
            info->m_TextScaleOriginal = object.GetTransform().GetLocalScale();
            info->m_HasTextScaleOriginal = true;
        }
    }
    std::stable_sort(infos.begin(), infos.end(), CompareTextInfo);
    m_TextInfos = std::move(infos);
}

// Maps object names to objects and renderers for SetDefinition. When two objects share a name, the
// later one in the collected tree replaces the earlier, so a name that callers use should be
// unique within its definition.
void MenuButtonMesh::CreateDefinitionLookupTables() {
    SceneObject& root = *GetCurrentRoot();
    m_SceneObjectNameToMeshRendererTable.clear();
    m_SceneObjectNameToSceneObjectTable.clear();
    std::vector<SceneObject*> tree;
    root.CollectTree(tree, true);
    for (SceneObject* object : tree) {
        m_SceneObjectNameToSceneObjectTable[object->GetName()] = Handle<SceneObject>(object);
        if (MeshRenderer* renderer = object->GetComponent<MeshRenderer>()) {
            m_SceneObjectNameToMeshRendererTable[object->GetName()] = Handle<MeshRenderer>(renderer);
        }
    }
}

// --- Look-ups with bound checks ---

MenuButtonMesh::TextureInfo* MenuButtonMesh::TextureAt(int textureIndex) {
    // Valid positions run from 0 to size minus 1: with three pictures, 2 gives the last one, while
    // 3 and -1 give null. The setters turn that null into a silent no-op, so a wrong index from a
    // clip or a screen changes nothing.
    if (textureIndex < 0 || textureIndex >= static_cast<int>(m_TextureInfos.size())) {
        return nullptr;
    }
    return &m_TextureInfos[static_cast<std::size_t>(textureIndex)];
}
const MenuButtonMesh::TextureInfo* MenuButtonMesh::TextureAt(int textureIndex) const {
    return const_cast<MenuButtonMesh*>(this)->TextureAt(textureIndex);
}
MenuButtonMesh::TextInfo* MenuButtonMesh::TextAt(int textIndex) {
    if (textIndex < 0 || textIndex >= static_cast<int>(m_TextInfos.size())) {
        return nullptr;
    }
    return &m_TextInfos[static_cast<std::size_t>(textIndex)];
}
const MenuButtonMesh::TextInfo* MenuButtonMesh::TextAt(int textIndex) const {
    return const_cast<MenuButtonMesh*>(this)->TextAt(textIndex);
}

// Resolves a picture and a material position to a material, or to null when either is out of range
// or the renderer is gone. A non-null result also proves that TextureAt(textureIndex) is non-null,
// and callers rely on this when they dereference it without a test.
std::shared_ptr<Material> MenuButtonMesh::MaterialSlot(int textureIndex, int materialInTextureIndex) {
    TextureInfo* info = TextureAt(textureIndex);
    MeshRenderer* renderer = info != nullptr ? info->m_MeshRenderer.Get() : nullptr;
    if (renderer == nullptr) {
        return nullptr;
    }
    const auto& materials = renderer->GetMaterials();
    if (materialInTextureIndex < 0 || materialInTextureIndex >= static_cast<int>(materials.size())) {
        return nullptr;
    }
    return materials[static_cast<std::size_t>(materialInTextureIndex)];
}

// --- Display ---

void MenuButtonMesh::SetTexture(std::shared_ptr<Texture2D> texture, int textureIndex, int materialInTextureIndex) {
    if (!texture) {
        return;
    }
    if (std::shared_ptr<Material> material = MaterialSlot(textureIndex, materialInTextureIndex)) {
        material->SetTexture(Material::d_MainTex, std::move(texture));
    }
}

// Points the picture at the pool's instance of a mesh from m_MeshesToSwapIn. TextureInfo::m_Mesh
// keeps the mesh found when the table was built, which Release restores.
void MenuButtonMesh::SetMesh(int meshIndex, int textureIndex) {
    TextureInfo* info = TextureAt(textureIndex);
    if (info == nullptr || meshIndex < 0 || meshIndex >= static_cast<int>(m_MeshesToSwapIn.size()) ||
        !m_MeshesToSwapIn[static_cast<std::size_t>(meshIndex)] || m_MeshPool == nullptr) {
        return;
    }
    MeshFilter* filter = info->m_MeshFilter.Get();
    Mesh* pooled = m_MeshPool->GetMeshInstance(*m_MeshesToSwapIn[static_cast<std::size_t>(meshIndex)]);
    if (filter != nullptr && pooled != nullptr) {
        filter->SetSharedMesh(Borrowed(pooled));
    }
}

// Copies the pooled material's contents into the renderer's own slot instead of replacing the
// slot, so pointers to that material stay good. The original colour is updated as well, because
// painting multiplies from it and would bring the old colour back.
void MenuButtonMesh::SetMaterial(int indexIntoMaterialTable, int textureIndex, int materialInTextureIndex) {
    if (indexIntoMaterialTable < 0 || indexIntoMaterialTable >= static_cast<int>(m_SetMaterialTablePoolHandles.size()) ||
        m_MaterialPool == nullptr) {
        return;
    }
    Material* pooled =
        m_MaterialPool->GetMaterialInstance(m_SetMaterialTablePoolHandles[static_cast<std::size_t>(indexIntoMaterialTable)]);
    std::shared_ptr<Material> slot = MaterialSlot(textureIndex, materialInTextureIndex);
    if (pooled == nullptr || !slot) {
        return;
    }
    *slot = *pooled;
    TextureInfo& info = *TextureAt(textureIndex);
    if (materialInTextureIndex < static_cast<int>(info.m_MaterialsOriginalColours.size())) {
        info.m_MaterialsOriginalColours[static_cast<std::size_t>(materialInTextureIndex)] = pooled->m_Color;
    }
    ApplyAlphaAndBrightnessToDisplay(true);
}

void MenuButtonMesh::SetMaterialColour(int indexIntoColourTable, int textureIndex, int materialInTextureIndex) {
    if (indexIntoColourTable == m_MaterialColourTableIndexCurrent || indexIntoColourTable < 0 ||
        indexIntoColourTable >= static_cast<int>(m_SetColourTable.size())) {
        return;
    }
    m_MaterialColourTableIndexCurrent = indexIntoColourTable;
    std::shared_ptr<Material> slot = MaterialSlot(textureIndex, materialInTextureIndex);
    if (!slot) {
        return;
    }
    const Color& colour = m_SetColourTable[static_cast<std::size_t>(indexIntoColourTable)];
    slot->m_Color = colour;
    TextureInfo& info = *TextureAt(textureIndex);
    if (materialInTextureIndex < static_cast<int>(info.m_MaterialsOriginalColours.size())) {
        info.m_MaterialsOriginalColours[static_cast<std::size_t>(materialInTextureIndex)] = colour;
    }
    ApplyAlphaAndBrightnessToDisplay(true);
}

void MenuButtonMesh::SetMaterialColour(const Color& colour, int textureIndex, int materialInTextureIndex) {
    // A plain colour change cancels a timed one still running, which would otherwise paint over it
    // at its next step. The flag belongs to the whole button, so a change running on another
    // picture ends too.
    m_MaterialColourChange_Active = false;
    std::shared_ptr<Material> slot = MaterialSlot(textureIndex, materialInTextureIndex);
    if (!slot) {
        return;
    }
    // The paint below overwrites this with the base colour times brightness and alpha, so it is
    // the entry in m_MaterialsOriginalColours that makes the new colour last.
    slot->m_Color = colour;
    TextureInfo& info = *TextureAt(textureIndex);
    if (materialInTextureIndex < static_cast<int>(info.m_MaterialsOriginalColours.size())) {
        info.m_MaterialsOriginalColours[static_cast<std::size_t>(materialInTextureIndex)] = colour;
    }
    ApplyAlphaAndBrightnessToDisplay(true);
}

// Starts a gradual change that AdvanceMaterialColourChange carries on. There is one set of change
// fields, so a new call replaces a running change. With 0.5 seconds the reciprocal is 2, and a
// frame of 0.1 seconds then adds 0.2 to the fraction, which makes about five frames. A time of
// zero or less does not reach the division.
void MenuButtonMesh::SetMaterialColour(const Color& colour, float changeTimeInSeconds, int textureIndex,
                                       int materialInTextureIndex) {
    std::shared_ptr<Material> slot = MaterialSlot(textureIndex, materialInTextureIndex);
    if (!slot) {
        return;
    }
    if (changeTimeInSeconds <= 0.0f) {
        // No time to spread the change over: it is the plain colour change.
        SetMaterialColour(colour, textureIndex, materialInTextureIndex);
        return;
    }
    m_MaterialColourChange_Start = slot->m_Color;
    m_MaterialColourChange_Dest = colour;
    m_MaterialColourChange_TextureIndex = textureIndex;
    m_MaterialColourChange_MaterialInTextureIndex = materialInTextureIndex;
    m_MaterialColourChange_Frac = 0.0f;
    m_MaterialColourChange_ChangeTimeInSecondsRecip = 1.0f / changeTimeInSeconds;
    m_MaterialColourChange_Active = true;
}

// Moves the change on by one frame's time and stores the blended colour as the slot's base, so the
// painting that follows applies brightness and alpha to it. The fraction is cut off at 1, so the
// last step lands on the destination colour.
void MenuButtonMesh::AdvanceMaterialColourChange() {
    m_MaterialColourChange_Frac += m_MaterialColourChange_ChangeTimeInSecondsRecip * Engine::ms_TimeUpdateDeltaTime;
    if (m_MaterialColourChange_Frac >= 1.0f) {
        m_MaterialColourChange_Frac = 1.0f;
        m_MaterialColourChange_Active = false;
    }
    std::shared_ptr<Material> slot =
        MaterialSlot(m_MaterialColourChange_TextureIndex, m_MaterialColourChange_MaterialInTextureIndex);
    // The picture may have been replaced since the change began; without a slot the change ends
    // instead of being tried again each frame.
    if (!slot) {
        m_MaterialColourChange_Active = false;
        return;
    }
    const Color colour =
        Color::Lerp(m_MaterialColourChange_Start, m_MaterialColourChange_Dest, m_MaterialColourChange_Frac);
    slot->m_Color = colour;
    TextureInfo& info = *TextureAt(m_MaterialColourChange_TextureIndex);
    const auto slotIndex = static_cast<std::size_t>(m_MaterialColourChange_MaterialInTextureIndex);
    if (slotIndex < info.m_MaterialsOriginalColours.size()) {
        info.m_MaterialsOriginalColours[slotIndex] = colour;
    }
}

void MenuButtonMesh::SetTextColourFromTable(int indexIntoColourTable, int textIndex) {
    if (indexIntoColourTable == m_TextMaterialColourTableIndexCurrent || indexIntoColourTable < 0 ||
        indexIntoColourTable >= static_cast<int>(m_SetColourTable.size())) {
        return;
    }
    m_TextMaterialColourTableIndexCurrent = indexIntoColourTable;
    const TextInfo* info = TextAt(textIndex);
    if (info == nullptr) {
        return;
    }
    if (TextMesh* mesh = info->m_ButtonTextMesh.Get()) {
        mesh->SetColor(m_SetColourTable[static_cast<std::size_t>(indexIntoColourTable)]);
    }
}

// Stores the value; the next Tick compares it with the applied alpha and repaints if it differs.
// SetBrightness works the same way for one channel.
void MenuButtonMesh::SetMasterAlphaFrac(float alphaFrac) { m_MasterAlpha = alphaFrac; }

void MenuButtonMesh::SetBrightness(float brightnessFrac, EButtonBrightnessChannels channel) {
    const int index = static_cast<int>(channel);
    if (index < 0 || index >= d_NumBrightnessChannels) {
        return;
    }
    m_BrightnessFracs[static_cast<std::size_t>(index)] = brightnessFrac;
}

// An index outside the channels gives the combined brightness of the last paint, grey-out
// included, so a caller can pass -1 to read the product.
float MenuButtonMesh::GetBrightnessFrac(int brightnessIndex) const {
    if (brightnessIndex < 0 || brightnessIndex >= d_NumBrightnessChannels) {
        return m_BrightnessCombinedFrac;
    }
    return m_BrightnessFracs[static_cast<std::size_t>(brightnessIndex)];
}

bool MenuButtonMesh::IsGreyOutLookActive() const {
    return m_GreyedOutFlag || (m_GreyOutOnPaused && m_PauseController.GetIsPaused());
}

// Multiplies the wanted factors and paints them onto the materials. Colours are worked out from
// the recorded originals, not from what a material shows now, so repeated painting does not darken
// the button step by step. With master alpha 0.8, grey alpha 0.5 and a fade at 0.5, the alpha is
// 0.8 times 0.5 times 0.5, which is 0.2.
void MenuButtonMesh::ApplyAlphaAndBrightnessToDisplay(bool forceFlag) {
    const bool greyLook = IsGreyOutLookActive();
    float alpha = m_MasterAlpha;
    if (greyLook) {
        alpha *= m_GreyOutAlphaFrac;
    }
    if (m_AutoFade) {
        alpha *= m_fFadeCurr;
    }
    bool changed = forceFlag;
    if (forceFlag || alpha != m_AlphaFracSet) {
        m_AlphaFracSet = alpha;
        changed = true;
    }
    for (int i = 0; i < d_NumBrightnessChannels; ++i) {
        const auto c = static_cast<std::size_t>(i);
        if (forceFlag || m_BrightnessFracs[c] != m_BrightnessFracsSet[c]) {
            m_BrightnessFracsSet[c] = m_BrightnessFracs[c];
            changed = true;
        }
    }
    // A running colour change repaints even if no factor moved; otherwise an unchanged frame stops
    // here and leaves the materials alone.
    if (m_MaterialColourChange_Active) {
        AdvanceMaterialColourChange();
    } else if (!changed) {
        return;
    }
    float brightness = 1.0f;
    // The channels multiply, so a single channel at 0 makes the pictures and texts black whatever
    // the others hold.
    for (float channel : m_BrightnessFracsSet) {
        brightness *= channel;
    }
    if (greyLook) {
        brightness *= m_GreyOutColourFrac;
    }
    m_BrightnessCombinedFrac = brightness;
    const float a = m_AlphaFracSet;
    for (TextureInfo& info : m_TextureInfos) {
        MeshRenderer* renderer = info.m_MeshRenderer.Get();
        if (renderer == nullptr) {
            continue;
        }
        const auto& materials = renderer->GetMaterials();
        const std::size_t count = std::min(materials.size(), info.m_MaterialsOriginalColours.size());
        for (std::size_t i = 0; i < count; ++i) {
            if (materials[i]) {
                const Color& base = info.m_MaterialsOriginalColours[i];
                materials[i]->m_Color = Color(base.r * brightness, base.g * brightness, base.b * brightness, base.a * a);
            }
        }
    }
    auto paintText = [brightness, a](const Handle<TextMesh>& mesh, const Handle<MeshRenderer>& rendererHandle,
                                     const Color& original) {
        MeshRenderer* renderer = rendererHandle.Get();
        if (mesh.Get() == nullptr || renderer == nullptr) {
            return;
        }
        if (std::shared_ptr<Material> material = renderer->GetMaterial()) {
            // Text alpha is the button's alone: the texts' own alpha is not used.
            material->m_Color = Color(original.r * brightness, original.g * brightness, original.b * brightness, a);
        }
    };
    for (const TextInfo& info : m_TextInfos) {
        paintText(info.m_ButtonTextMesh, info.m_ButtonTextMeshRenderer, info.m_MaterialsOriginalColorText);
        if (info.m_ButtonTextMesh.Get() != nullptr) {
            paintText(info.m_ButtonTextMeshShadow, info.m_ButtonTextMeshShadowRenderer,
                      info.m_MaterialsOriginalColorTextShadow);
        }
    }
}

// Compares with the text last asked for and not with the mesh, because the mesh holds the form
// with line breaks. The same finished string goes to the text and its shadow so that they match.
// m_ButtonTextCurrent keeps the raw text, with # still in it.
void MenuButtonMesh::SetText(const std::string& sText, int textIndex) {
    TextInfo* info = TextAt(textIndex);
    if (info == nullptr || sText == info->m_ButtonTextCurrent) {
        return;
    }
    info->m_ButtonTextCurrent = sText;
    std::string shown = sText;
    // Without a wrap table, # is the line break. With one, the entries for this index wrap the
    // text instead, and several such entries work in turn on each other's result.
    if (!m_TextMaxWidthTable.empty()) {
        TextMesh* mesh = info->m_ButtonTextMesh.Get();
        for (const TextMaxWidthInfo& widthInfo : m_TextMaxWidthTable) {
            MeshRenderer* wrapRenderer = widthInfo.m_RendererToWrapTextTo.Get();
            if (widthInfo.m_TextIndex != textIndex || mesh == nullptr || wrapRenderer == nullptr ||
                !Engine::ms_TextMeshWidthCalculator) {
                continue;
            }
            // With an extent of 2, a reciprocal aspect of 0.5 and an adjustment of 0.9, the width
            // limit is 0.9.
            const float maxWidth =
                wrapRenderer->GetBounds().extents.x * Engine::GetAspectRatioActualRecip() * widthInfo.m_AdjustmentFrac;
            int numLines = 0;
            shown = Engine::ms_TextMeshWidthCalculator->AddCRsToString(shown, maxWidth, *mesh, numLines);
        }
    } else {
        std::replace(shown.begin(), shown.end(), '#', Engine::d_NewLineChar);
    }
    if (TextMesh* mesh = info->m_ButtonTextMesh.Get()) {
        mesh->SetText(shown);
    }
    if (TextMesh* shadow = info->m_ButtonTextMeshShadow.Get()) {
        shadow->SetText(shown);
    }
}

// Reads the mesh, so the result contains the line breaks put in by SetText and may differ from the
// string passed there.
std::optional<std::string> MenuButtonMesh::GetText(int textIndex) const {
    const TextInfo* info = TextAt(textIndex);
    const TextMesh* mesh = info != nullptr ? info->m_ButtonTextMesh.Get() : nullptr;
    if (mesh == nullptr) {
        return std::nullopt;
    }
    return mesh->GetText();
}

std::vector<std::shared_ptr<Material>> MenuButtonMesh::GetTextureMaterials(int textureIndex) {
    TextureInfo* info = TextureAt(textureIndex);
    MeshRenderer* renderer = info != nullptr ? info->m_MeshRenderer.Get() : nullptr;
    if (renderer == nullptr) {
        return {};
    }
    return renderer->GetMaterials();
}

// A picture shows when three conditions hold together: the caller's flag, the button-wide
// m_VisibilityRequiredWhenButtonIsOn, and no invisible override on the part. They are stored
// apart, so undoing one does not lose the others.
void MenuButtonMesh::ApplyTextureVisibility(const TextureInfo& info, bool showFlag) const {
    if (MeshRenderer* renderer = info.m_MeshRenderer.Get()) {
        renderer->SetEnabled(showFlag && m_VisibilityRequiredWhenButtonIsOn &&
                             info.m_VisibilityOverride != ButtonVisibilityOverrides::eInvisibleWhenOn);
    }
}

void MenuButtonMesh::ApplyTextVisibility(const TextInfo& info, bool showFlag) const {
    const bool shown = showFlag && m_VisibilityRequiredWhenButtonIsOn &&
                       info.m_VisibilityOverride != ButtonVisibilityOverrides::eInvisibleWhenOn;
    if (MeshRenderer* renderer = info.m_ButtonTextMeshRenderer.Get()) {
        renderer->SetEnabled(shown);
    }
    if (MeshRenderer* renderer = info.m_ButtonTextMeshShadowRenderer.Get()) {
        renderer->SetEnabled(shown);
    }
}

void MenuButtonMesh::ShowParts(bool showFlag) {
    for (const TextureInfo& info : m_TextureInfos) {
        ApplyTextureVisibility(info, showFlag);
    }
    for (const TextInfo& info : m_TextInfos) {
        ApplyTextVisibility(info, showFlag);
    }
}

void MenuButtonMesh::SetCollidersEnabled(bool enabledFlag) {
    for (const Handle<Collider>& collider : m_Colliders) {
        if (Collider* live = collider.Get()) {
            live->SetEnabled(enabledFlag);
        }
    }
}

void MenuButtonMesh::SetTextureVisible(int textureIndex, ButtonVisibilityOverrides visibilityOverride) {
    TextureInfo* info = TextureAt(textureIndex);
    if (info == nullptr) {
        return;
    }
    info->m_VisibilityOverride = visibilityOverride;
    ApplyTextureVisibility(*info, m_OnFlag);
}

void MenuButtonMesh::SetTextVisible(int textIndex, ButtonVisibilityOverrides visibilityOverride) {
    TextInfo* info = TextAt(textIndex);
    if (info == nullptr || info->m_VisibilityOverride == visibilityOverride) {
        return;
    }
    info->m_VisibilityOverride = visibilityOverride;
    ApplyTextVisibility(*info, m_OnFlag);
}

void MenuButtonMesh::SetVisible(bool visibleFlag) { SetVisibleInternal(visibleFlag, false); }

// Hides or shows a button without switching it off: the component stays enabled, so its fade and
// timers go on. forceFlag serves turning on, where the wanted value is already true but the parts
// and colliders still have to be enabled.
void MenuButtonMesh::SetVisibleInternal(bool visibleFlag, bool forceFlag) {
    if (!forceFlag && visibleFlag == m_VisibilityRequiredWhenButtonIsOn) {
        return;
    }
    m_VisibilityRequiredWhenButtonIsOn = visibleFlag;
    MenuJoypadMarker* glyph = m_JoypadMarker.Get();
    if (visibleFlag) {
        // One scan is skipped after showing, and clearing m_CanBePressedFlag below means that a
        // scan without touch or shortcut must come first. A finger already resting there therefore
        // does not press the button.
        m_WaitForCollidersToSettleCnt = 1;
        if (m_OnFlag) {
            ShowParts(true);
            if (glyph != nullptr) {
                glyph->SetVisibilty(true);
            }
            SetCollidersEnabled(true);
        }
    } else {
        ShowParts(false);
        SetCollidersEnabled(false);
        if (glyph != nullptr) {
            glyph->SetVisibilty(false);
        }
    }
    m_CanBePressedFlag = false;
}

// Multiplies the recorded scale, so a second call replaces the first: 1.5 and then 2 gives twice
// the original width, not three times.
void MenuButtonMesh::SetTextScaleModifier(const Vector2& localScaleMultiplier, int textIndex) {
    const TextInfo* info = TextAt(textIndex);
    TextMesh* mesh = info != nullptr ? info->m_ButtonTextMesh.Get() : nullptr;
    if (mesh == nullptr) {
        return;
    }
    mesh->GetTransform().SetLocalScale(Vector3(info->m_TextScaleOriginal.x * localScaleMultiplier.x,
                                               info->m_TextScaleOriginal.y * localScaleMultiplier.y, 0.0f));
}

void MenuButtonMesh::ResetTextScaleModifier(int textIndex) {
    const TextInfo* info = TextAt(textIndex);
    TextMesh* mesh = info != nullptr ? info->m_ButtonTextMesh.Get() : nullptr;
    if (mesh != nullptr && info->m_HasTextScaleOriginal) {
        mesh->GetTransform().SetLocalScale(info->m_TextScaleOriginal);
    }
}

// The offset is added to the recorded position, so it does not build up over calls. A transform
// from GetTextureTransform implies a valid index, which is why TextureAt is not tested again.
void MenuButtonMesh::SetTexturePositionOffset(const Vector3& localPositionOffset, int textureIndex) {
    if (Transform* transform = GetTextureTransform(textureIndex)) {
        transform->SetLocalPosition(TextureAt(textureIndex)->m_TexturePositionOriginal + localPositionOffset);
    }
}

void MenuButtonMesh::ResetTexturePositionOffset(int textureIndex) {
    if (Transform* transform = GetTextureTransform(textureIndex)) {
        transform->SetLocalPosition(TextureAt(textureIndex)->m_TexturePositionOriginal);
    }
}

void MenuButtonMesh::SetTextureScaleModifier(float localScaleMultiplier, int textureIndex) {
    if (Transform* transform = GetTextureTransform(textureIndex)) {
        transform->SetLocalScale(TextureAt(textureIndex)->m_TextureScaleOriginal * localScaleMultiplier);
    }
}

void MenuButtonMesh::ResetTextureScaleModifier(int textureIndex) {
    if (Transform* transform = GetTextureTransform(textureIndex)) {
        transform->SetLocalScale(TextureAt(textureIndex)->m_TextureScaleOriginal);
    }
}

Transform* MenuButtonMesh::GetTextTransform(int textIndex) const {
    const TextInfo* info = TextAt(textIndex);
    MeshRenderer* renderer = info != nullptr ? info->m_ButtonTextMeshRenderer.Get() : nullptr;
    return renderer != nullptr ? &renderer->GetTransform() : nullptr;
}

Transform* MenuButtonMesh::GetTextureTransform(int textureIndex) const {
    const TextureInfo* info = TextureAt(textureIndex);
    MeshRenderer* renderer = info != nullptr ? info->m_MeshRenderer.Get() : nullptr;
    return renderer != nullptr ? &renderer->GetTransform() : nullptr;
}

Vector3 MenuButtonMesh::GetPositionLocal() const { return GetTransform().GetLocalPosition(); }
void MenuButtonMesh::SetPositionLocal(const Vector3& localPosition) { GetTransform().SetLocalPosition(localPosition); }
Vector3 MenuButtonMesh::GetScaleLocal() const { return GetTransform().GetLocalScale(); }
void MenuButtonMesh::SetScaleLocal(const Vector3& localScale) { GetTransform().SetLocalScale(localScale); }

void MenuButtonMesh::SetName(const std::string& buttonName) { m_ButtonName = buttonName; }

std::string MenuButtonMesh::GetName() const {
    if (!m_ButtonName.empty()) {
        return m_ButtonName;
    }
    if (m_DefinitionObjectHandle >= 0) {
        return GetCurrentRoot()->GetName();
    }
    return GetSceneObject().GetName();
}

void MenuButtonMesh::SetNewMarker(int numNew) {
    if (MenuButtonNewMarker* badge = m_ButtonNewMarker.Get()) {
        badge->SetNewMarkerNum(numNew);
    }
}

// Replaces the button's look with a pooled object tree under the button's transform. The order
// matters: the old tree goes back, a new one is fetched, the tables are rebuilt from it, and only
// then are textures, hidden objects, text and visibility applied. If the pool gives no object, the
// handle stays at -1, the parts stay hidden, and the same name can be tried again.
void MenuButtonMesh::SetDefinition(const std::string& definitionName,
                                   const std::map<std::string, std::shared_ptr<Texture2D>>* texturesByObjectName,
                                   const std::vector<std::string>* objectNamesToTurnOff) {
    if (m_DefinitionObjectHandle >= 0) {
        // Asking for the definition already in use returns here, so the textures and turn-off
        // names of such a call are not applied.
        if (definitionName == m_DefinitionNameCurrent) {
            return;
        }
        if (m_ObjectPool != nullptr) {
            m_ObjectPool->ReleaseBackToPool(m_DefinitionObjectHandle);
        }
        m_DefinitionObjectHandle = -1;
    }
    ShowParts(false);
    SetCollidersEnabled(false);
    const int handle =
        m_ObjectPool != nullptr ? m_ObjectPool->GetFromPool(definitionName, &GetTransform(), true, true, false) : -1;
    if (handle < 0) {
        return;
    }
    m_DefinitionObjectHandle = handle;
    // Text 0 is read before InitialiseText rebuilds the table, so the main text carries over to
    // the new definition. If the old look had no main text there is no value, and the definition's
    // own text stays.
    const std::optional<std::string> text0 = GetText(0);
    CreateDefinitionLookupTables();
    InitialiseTexturesAndRenderers();
    InitialiseText();
    if (texturesByObjectName != nullptr) {
        for (const auto& [objectName, texture] : *texturesByObjectName) {
            auto found = m_SceneObjectNameToMeshRendererTable.find(objectName);
            if (found == m_SceneObjectNameToMeshRendererTable.end()) {
                continue;
            }
            if (MeshRenderer* renderer = found->second.Get()) {
                if (std::shared_ptr<Material> material = renderer->GetMaterial()) {
                    material->SetTexture(Material::d_MainTex, texture);
                }
            }
        }
    }
    if (objectNamesToTurnOff != nullptr) {
        for (const std::string& objectName : *objectNamesToTurnOff) {
            auto found = m_SceneObjectNameToSceneObjectTable.find(objectName);
            if (found != m_SceneObjectNameToSceneObjectTable.end()) {
                if (SceneObject* object = found->second.Get()) {
                    object->SetActive(false);
                }
            }
        }
    }
    if (text0.has_value()) {
        SetText(*text0, 0);
    }
    ApplyAlphaAndBrightnessToDisplay(true);
    ShowParts(m_OnFlag);
    SetCollidersEnabled(m_OnFlag);
    m_DefinitionNameCurrent = definitionName;
}

// Puts back texts, meshes, the turn-on trigger and the turn-on particles, shows the button's parts
// again as a whole and cancels the auto press and ungrey settings, so that changes by one screen
// do not reach the next. It does not turn the button off.
void MenuButtonMesh::Release() {
    for (std::size_t i = 0; i < m_TextInfos.size(); ++i) {
        SetText(m_TextInfos[i].m_ButtonTextOriginal, static_cast<int>(i));
    }
    if (!m_MeshesToSwapIn.empty()) {
        for (const TextureInfo& info : m_TextureInfos) {
            if (MeshFilter* filter = info.m_MeshFilter.Get()) {
                filter->SetSharedMesh(info.m_Mesh);
            }
        }
    }
    CameoStop(std::nullopt);
    if (m_TurnOnTriggerNameOriginal.has_value()) {
        m_TurnOnTriggerName = *m_TurnOnTriggerNameOriginal;
        m_TurnOnTriggerNameOriginal.reset();
    }
    if (m_TurnOnParticleTriggerInfoIndexesOriginal.has_value()) {
        m_TurnOnParticleTriggerInfosIndexes = *m_TurnOnParticleTriggerInfoIndexesOriginal;
        m_TurnOnParticleTriggerInfoIndexesOriginal.reset();
    }
    m_VisibilityRequiredWhenButtonIsOn = true;
    m_AutoUngreyActive = false;
    m_AutoUngreySetManually = false;
    m_AutoClickTime = -1.0f;
}

// --- Switching ---

void MenuButtonMesh::TurnOnOff(bool bOn, const std::string& parameterString) {
    // m_ManualTurnOnOff shuts out the general ISwitchable call, so a screen that switches its
    // widgets as a group leaves this button alone; TurnOnOffManually still works.
    if (m_ManualTurnOnOff) {
        return;
    }
    TurnOnOffInternal(bOn, parameterString);
}

void MenuButtonMesh::TurnOnOffManually(bool bOn, const std::string& parameterString) {
    TurnOnOffInternal(bOn, parameterString);
}

// True once the fade-out has finished, not as soon as turning off is asked for, since ProcessFade
// disables the component at the end.
bool MenuButtonMesh::IsCompletelyOff() const { return !IsEnabled(); }

// Both switching calls end here. Turning on starts the fade, clips and particles and sets up the
// grey-out; turning off starts the way out, which ProcessFade completes. TurnOnOffVirtual runs
// even when the state does not change, while the steps after it are then skipped.
void MenuButtonMesh::TurnOnOffInternal(bool bOn, const std::string& parameterString) {
    if (bOn && m_DevBuildsOnly && !ms_DevelopmentBuild) {
        return;
    }
    // Cleared before TurnOnOffVirtual, so an override that sets it there has the last word.
    m_ButtonCanBeHeldFlag = false;
    TurnOnOffVirtual(bOn, parameterString);
    if (bOn == m_OnFlag) {
        return;
    }
    m_OnFlag = bOn;
    // With m_Hide the state is recorded but the component is not enabled here, so the button
    // neither shows nor takes presses.
    if (m_Hide) {
        return;
    }
    if (bOn) {
        // A negative fraction means no slide, so a value left from an earlier turn-on does not
        // move the button before the animation writes a new one.
        m_SlideOnFracFromAnimator = -1.0f;
        SetEnabled(true);
        m_FadeState = EFadeStates::eComingOn;
        if (m_AutoFade) {
            // m_fFadeCurr is not reset, so a button turned on halfway through its fade-out rises
            // from where it is, say 0.4, instead of jumping to 0.
            m_fFadeDest = 1.0f;
            m_fFadeStep = d_FadeInStepPerSecond;
        }
        PlayClip(m_TurnOnAnimation);
        if (!m_TurnOnTriggerName.empty()) {
            CameoTrigger(m_TurnOnTriggerName, false, -1, {}, {}, 0.0f);
        }
        for (int index : m_TurnOnParticleTriggerInfosIndexes) {
            TriggerParticlesAndOrSFX(index);
        }
        ShowParts(true);
        m_AutoUngreyActive = false;
        // While the delay runs the button is grey and cannot be clicked. With a delay of 2 at time
        // 10, Tick frees it in the first frame after 12.
        if (m_AutoUngreyDelayInSeconds != 0.0f) {
            m_ClickableFlag = false;
            m_GreyedOutFlag = true;
            m_AutoUngreyTimeInSeconds = Now() + m_AutoUngreyDelayInSeconds;
            m_AutoUngreyActive = true;
        }
        // Without a configured delay, the end time is the one stored by SetAutoUngrey, which
        // counts from that call and not from turning on.
        if (m_AutoUngreySetManually) {
            m_ClickableFlag = false;
            m_GreyedOutFlag = true;
            m_AutoUngreyActive = true;
        }
        m_AutoClickTimeForClick = -1.0f;
        m_CanBePressedFlag = false;
        if (m_VisibilityRequiredWhenButtonIsOn) {
            // Forced, because the flag is already true and the call would otherwise return at
            // once. It needs m_OnFlag, set above, to show the glyph and enable the colliders, and
            // it restarts the wait for a free touch.
            SetVisibleInternal(true, true);
            SetCollidersEnabled(true);
        }
    } else {
        if (Engine::ms_TouchScreen && m_Camera.Get() != nullptr) {
            Engine::ms_TouchScreen->TouchCameraRemove(m_Camera.Get());
        }
        m_FadeState = EFadeStates::eGoingOff;
        m_AutoUngreyActive = false;
        if (m_AutoFade) {
            m_fFadeDest = 0.0f;
            m_fFadeStep = d_FadeOutStepPerSecond;
        }
        StopTriggeredParticles();
        PlayClip(m_TurnOffAnimation);
        if (!m_TurnOffTriggerName.empty()) {
            CameoTrigger(m_TurnOffTriggerName, false, -1, {}, {}, 0.0f);
        }
        m_PauseController.Clear();
    }
    if (MenuButtonNewMarker* badge = m_ButtonNewMarker.Get()) {
        badge->TurnOnOffManually(bOn);
    }
    if (MenuJoypadMarker* glyph = m_JoypadMarker.Get()) {
        glyph->TurnOnOffManually(bOn);
    }
    // A press not yet collected is dropped by a switch in either direction, so a caller must poll
    // HasButtonBeenPressed before switching.
    m_ButtonHeldFlag = false;
    m_ButtonPressed = false;
}

void MenuButtonMesh::StopTriggeredParticles() {
    for (Pair<ParticleEffectHandler*, int>& triggered : m_ParticlesTriggeredList) {
        if (triggered.First() != nullptr) {
            triggered.First()->StopEffect(triggered.Second());
        }
    }
    m_ParticlesTriggeredList.clear();
}

void MenuButtonMesh::PlayClip(const std::shared_ptr<AnimationClip>& clip) {
    if (!clip) {
        return;
    }
    for (const Handle<Animation>& animation : m_AnimationComponents) {
        if (Animation* live = animation.Get(); live != nullptr && live->GetClip(clip->GetName())) {
            live->Play(clip->GetName());
        }
    }
}

// ProcessFade waits on this when there is no auto fade. A looping clip or cameo would keep it true
// and hold the button in its coming-on or going-off state.
bool MenuButtonMesh::AnyAnimationPlaying() const {
    for (const Handle<Animation>& animation : m_AnimationComponents) {
        if (Animation* live = animation.Get(); live != nullptr && live->IsPlaying()) {
            return true;
        }
    }
    for (const Handle<AnimatorControllerSimple>& cameo : m_CameoAnimatorControllers) {
        if (AnimatorControllerSimple* live = cameo.Get(); live != nullptr && live->IsPlaying()) {
            return true;
        }
    }
    return false;
}

void MenuButtonMesh::StopAllAnimations() {
    for (const Handle<Animation>& animation : m_AnimationComponents) {
        if (Animation* live = animation.Get()) {
            live->Stop();
        }
    }
    for (const Handle<AnimatorControllerSimple>& cameo : m_CameoAnimatorControllers) {
        if (AnimatorControllerSimple* live = cameo.Get()) {
            live->Stop();
        }
    }
}

// --- The per-frame step ---

bool MenuButtonMesh::IsButtonClickable() const {
    // Clicks are taken already while the button is coming on, but not once it is going off, even
    // though the colliders stay enabled until the fade ends.
    return m_ClickableFlag && (m_FadeState == EFadeStates::eComingOn || m_FadeState == EFadeStates::eOn) &&
           IsEnabled();
}

// A pause stops the auto press and the click scan; slide, ungrey, fade and painting go on.
// Painting comes last so that it picks up changes made earlier in the same frame.
void MenuButtonMesh::Tick() {
    if (m_SlideOnFracFromAnimator >= 0.0f) {
        ProcessSlideOnOff();
    }
    const bool paused = m_PauseController.GetIsPaused();
    if (!paused) {
        // Negative means not armed. The timer is set once the button is fully on and clickable;
        // firing returns it to -1, so a button that stays on is armed again in the next frame.
        if (m_AutoClickTimeForClick < 0.0f) {
            if (m_FadeState == EFadeStates::eOn && m_fFadeStep > 0.0f && m_fFadeCurr == m_fFadeDest &&
                IsButtonClickable()) {
                if (m_AutoClickTime > 0.0f) {
                    m_AutoClickTimeForClick = Now() + m_AutoClickTime;
                }
                // In a smoke test the debug time replaces the normal one. In an editor run it can
                // also move by one second either way: with 3, the press comes after about 2 or 4
                // seconds.
                if (Engine::GetSmokeTestActive() && m_AutoClickTimeDebug > 0.0f) {
                    m_AutoClickTimeForClick = Now() + m_AutoClickTimeDebug;
                    if (ms_EditorHost && m_AutoClickTimeDebugEditorRandomise && Engine::ms_Random) {
                        m_AutoClickTimeForClick += Engine::ms_Random->GetNextFloat() > 0.5f ? 1.0f : -1.0f;
                    }
                }
            }
        }
        if (m_AutoClickTimeForClick >= 0.0f && IsButtonClickable() && Now() > m_AutoClickTimeForClick) {
            Press(0.0f, 0.0f);
            m_AutoClickTimeForClick = -1.0f;
        }
        ScanButtonForClick();
    }
    if (m_AutoUngreyActive && Now() > m_AutoUngreyTimeInSeconds) {
        m_AutoUngreyActive = false;
        m_ClickableFlag = true;
        m_GreyedOutFlag = false;
    }
    if (m_FadeState == EFadeStates::eComingOn || m_FadeState == EFadeStates::eGoingOff) {
        ProcessFade();
    }
    ApplyAlphaAndBrightnessToDisplay(false);
}

// Collects the touches on the button's colliders and hands them to ScanButtonForClickVirtual. A
// frame stopped by the clickable test or the settling count leaves the held flag as it was.
void MenuButtonMesh::ScanButtonForClick() {
    if (!IsButtonClickable()) {
        return;
    }
    if (m_WaitForCollidersToSettleCnt > 0) {
        --m_WaitForCollidersToSettleCnt;
        return;
    }
    m_TouchClickInfos.clear();
    if (Engine::ms_TouchScreen) {
        std::vector<const Collider*> colliders;
        colliders.reserve(m_Colliders.size());
        for (const Handle<Collider>& collider : m_Colliders) {
            if (const Collider* live = collider.Get()) {
                colliders.push_back(live);
            }
        }
        m_TouchClickInfos = Engine::ms_TouchScreen->MouseButtonClicked(colliders, 0, !m_ButtonCanBeHeldFlag, true,
                                                                       !m_ButtonCanBeHeldFlag);
    }
    m_ButtonHeldFlag = !m_TouchClickInfos.empty();
    // Runs after the held flag is set from the touches, because it may set that flag itself, and
    // before the release test, so that a shortcut is also followed by the released animation.
    const bool shortcut = CheckShortcutButtons();
    if (m_ButtonHeldFlag) {
        m_OneShotWaitingForRelease = true;
    } else if (m_OneShotWaitingForRelease) {
        m_OneShotWaitingForRelease = false;
        PlayClip(m_ReleasedAnimation);
        if (!m_ReleasedTriggerName.empty()) {
            CameoTrigger(m_ReleasedTriggerName, false, -1, {}, {}, 0.0f);
        }
    }
    ScanButtonForClickVirtual(m_TouchClickInfos, shortcut);
}

// Touches miss a hidden button because its colliders are off; the shortcut needs no collider, so
// visibility is tested here.
bool MenuButtonMesh::CheckShortcutButtons() {
    JoypadManager* joypad = Engine::ms_JoypadManager.get();
    if (!m_VisibilityRequiredWhenButtonIsOn || m_JoypadButton == JoypadManager::EJoypadButtons::eNone ||
        joypad == nullptr || joypad->GetDeviceTypeLastUsed() == JoypadManager::EDeviceTypes::eNone ||
        !joypad->GetButtonDown(m_JoypadButton)) {
        return false;
    }
    m_ButtonHeldFlag = true;
    return true;
}

void MenuButtonMesh::ScanButtonForClickVirtual(const std::vector<TouchScreen::TouchClickInfo>& touchClickInfos,
                                               bool shortcutButtonPressed) {
    StdClick(touchClickInfos, shortcutButtonPressed);
}

// Turns held touches into single presses. m_CanBePressedFlag falls with a press and rises in a
// scan with no touch or shortcut, so a finger kept down presses once. While a press waits to be
// collected no other is taken, unless the button can be held.
void MenuButtonMesh::StdClick(const std::vector<TouchScreen::TouchClickInfo>& touchClickInfos,
                              bool shortcutButtonPressed) {
    if (m_ButtonPressed && !m_ButtonCanBeHeldFlag) {
        return;
    }
    if (touchClickInfos.empty() && !shortcutButtonPressed) {
        m_CanBePressedFlag = true;
        return;
    }
    if (!touchClickInfos.empty() && m_CanBePressedFlag) {
        m_CanBePressedFlag = false;
        Press(touchClickInfos.front().xFrac, touchClickInfos.front().yFrac);
    }
    // When touch and shortcut come together, the touch has just cleared the flag, so one press
    // results. A shortcut has no position of its own and reports 0.5 and 0.5.
    if (shortcutButtonPressed && m_CanBePressedFlag) {
        m_CanBePressedFlag = false;
        Press(0.5f, 0.5f);
    }
}

// Places the button between the start and end values by the animated fraction, without an upper
// limit: from -10 to 0, a fraction of 0.25 gives -7.5. From the top, the value is added to the
// original height and the current x and z stay; otherwise it is the local x itself, and the
// original y and z are set.
void MenuButtonMesh::ProcessSlideOnOff() {
    const float v = m_SlideOnStartValue + (m_SlideOnEndValue - m_SlideOnStartValue) * m_SlideOnFracFromAnimator;
    Transform& transform = GetTransform();
    const Vector3 current = transform.GetLocalPosition();
    if (m_SlideOnFromTop) {
        transform.SetLocalPosition(Vector3(current.x, v + m_SlideOnOffPositionOriginal.y, current.z));
    } else {
        transform.SetLocalPosition(Vector3(v, m_SlideOnOffPositionOriginal.y, m_SlideOnOffPositionOriginal.z));
    }
}

// Takes the button from coming on to on, or from going off to off. With m_AutoFade the fade value
// decides; without it the button waits until no animation or cameo is playing.
void MenuButtonMesh::ProcessFade() {
    auto finishOff = [this] {
        ShowParts(false);
        SetCollidersEnabled(false);
        SetEnabled(false);
    };
    if (m_AutoFade) {
        // With a step of, say, 4 per second and frames of 0.1 seconds, the value goes 0.4, 0.8 and
        // then 1.2, which is cut back to 1 and ends the fade. Fading out mirrors this with a
        // negative step.
        m_fFadeCurr += m_fFadeStep * Engine::ms_TimeUpdateDeltaTime;
        if (m_fFadeStep > 0.0f) {
            if (m_fFadeCurr >= m_fFadeDest) {
                m_fFadeCurr = m_fFadeDest;
                m_FadeState = EFadeStates::eOn;
            }
        } else if (m_fFadeStep < 0.0f && m_fFadeCurr <= m_fFadeDest) {
            m_FadeState = EFadeStates::eOff;
            m_fFadeCurr = m_fFadeDest;
            if (m_fFadeDest == 0.0f) {
                StopAllAnimations();
                finishOff();
            }
        }
        return;
    }
    if (AnyAnimationPlaying()) {
        return;
    }
    if (m_FadeState == EFadeStates::eGoingOff) {
        m_FadeState = EFadeStates::eOff;
        finishOff();
    } else if (m_FadeState == EFadeStates::eComingOn) {
        m_FadeState = EFadeStates::eOn;
    }
}

// --- Presses ---

void MenuButtonMesh::Press(float pressPosXFrac, float pressPosYFrac) {
    // Refuses a button that is off or going off but does not look at m_ClickableFlag. The scan and
    // the auto press test that before calling, so a screen that calls Press directly can press a
    // greyed-out button.
    if (!IsEnabled() || m_FadeState == EFadeStates::eOff || m_FadeState == EFadeStates::eGoingOff) {
        return;
    }
    m_ButtonPressed = true;
    m_ButtonPressedXFrac = pressPosXFrac;
    m_ButtonPressedYFrac = pressPosYFrac;
    // A press at time 10 with a delay of 0.5 is reported by HasButtonBeenPressed from 10.5 on;
    // sound and animation start at once.
    m_ButtonPressedTime = m_PressedDelayInSeconds > 0.0f ? Now() + m_PressedDelayInSeconds : Now();
    if (Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->PlaySFXOneShot(m_SFXPressedName, 1.0f, -1, false, 1.0f);
    }
    PlayClip(m_PressedAnimation);
    if (!m_PressedTriggerName.empty()) {
        CameoTrigger(m_PressedTriggerName, false, -1, {}, {}, 0.0f);
    }
}

// Reading a due press clears it, so it is seen once; a second poller in the same frame gets false.
bool MenuButtonMesh::HasButtonBeenPressed() {
    if (m_ButtonPressed && m_ButtonPressedTime <= Now()) {
        m_ButtonPressed = false;
        return true;
    }
    return false;
}

// Becoming clickable skips one scan and then asks for a scan without touch, so a finger held down
// during the change does not press. Grey applies to an unclickable button only: clickable and
// greyOut both true leaves it in full colour.
void MenuButtonMesh::SetClickableState(bool clickableFlag, bool greyOut) {
    if (clickableFlag && !m_ClickableFlag) {
        m_CanBePressedFlag = false;
        m_WaitForCollidersToSettleCnt = 1;
    }
    m_GreyedOutFlag = greyOut && !clickableFlag;
    m_ClickableFlag = clickableFlag;
    if (MenuJoypadMarker* glyph = m_JoypadMarker.Get()) {
        const float frac = clickableFlag ? 1.0f : 0.5f;
        glyph->SetBrightness(frac);
        glyph->SetMasterAlpha(frac);
    }
}

// The button registers one camera at a time: the former is removed before the new one is added.
// Null is ignored and leaves the former camera in place.
void MenuButtonMesh::SetWindowCamera(Camera* windowCamera) {
    if (windowCamera == nullptr) {
        return;
    }
    if (Engine::ms_TouchScreen) {
        if (m_Camera.Get() != nullptr) {
            Engine::ms_TouchScreen->TouchCameraRemove(m_Camera.Get());
        }
        Engine::ms_TouchScreen->TouchCameraAdd(windowCamera, windowCamera->GetCullingMask());
    }
    m_Camera = Handle<Camera>(windowCamera);
}

// Unless the button is off, the press is armed directly. For an off button the time is stored in
// m_AutoClickTime, because turning on resets the running timer; Tick arms it once the button is
// fully on.
void MenuButtonMesh::SetAutoPressTimeout(float timeoutInSeconds) {
    if (m_FadeState != EFadeStates::eOff) {
        m_AutoClickTimeForClick = Now() + timeoutInSeconds;
    } else {
        m_AutoClickTime = timeoutInSeconds;
    }
}

// Makes the next turn-on start greyed out. The time runs from this call: with 3 seconds asked for
// at time 10, no configured delay and turning on at 12, the button is grey for about 1 second.
// Zero or less withdraws the request.
void MenuButtonMesh::SetAutoUngrey(float timeInSeconds) {
    if (timeInSeconds > 0.0f) {
        m_AutoUngreyTimeInSeconds = Now() + timeInSeconds;
        m_AutoUngreySetManually = true;
    } else {
        m_AutoUngreySetManually = false;
    }
}

// Saves the configured name on the first change only, so that a second change does not replace it
// with the first override before Release restores it.
void MenuButtonMesh::SetTurnOnTriggerName(const std::string& triggerName) {
    if (!m_TurnOnTriggerNameOriginal.has_value()) {
        m_TurnOnTriggerNameOriginal = m_TurnOnTriggerName;
    }
    m_TurnOnTriggerName = triggerName;
}

// Adds to the configured list rather than replacing it, and repeated calls keep adding until
// Release puts the saved list back.
void MenuButtonMesh::SetTurnOnParticleEffects(const std::vector<int>& particleEffectInfoIndexes) {
    if (!m_TurnOnParticleTriggerInfoIndexesOriginal.has_value()) {
        m_TurnOnParticleTriggerInfoIndexesOriginal = m_TurnOnParticleTriggerInfosIndexes;
    }
    m_TurnOnParticleTriggerInfosIndexes.insert(m_TurnOnParticleTriggerInfosIndexes.end(),
                                               particleEffectInfoIndexes.begin(), particleEffectInfoIndexes.end());
}

void MenuButtonMesh::SetOnOff(bool bOn) { (void)bOn; }

// --- Pausing, cameos, particles ---

void MenuButtonMesh::Pause(const std::string& requestersName, bool pauseFlag) {
    if (m_CantBePausedFlag) {
        return;
    }
    m_PauseController.Pause(requestersName, pauseFlag);
    for (const Handle<AnimatorControllerSimple>& cameo : m_CameoAnimatorControllers) {
        if (AnimatorControllerSimple* live = cameo.Get()) {
            live->Pause(requestersName, pauseFlag);
        }
    }
}

void MenuButtonMesh::Pause(const PauseController& pauseControllerToCopy) {
    m_PauseController.Clear();
    // A copy: the given controller may be this button's own.
    const auto names = pauseControllerToCopy.GetRequestersNames();
    const bool paused = pauseControllerToCopy.GetIsPaused();
    for (const std::string& name : names) {
        Pause(name, paused);
    }
}

void MenuButtonMesh::CameoTrigger(const std::string& triggerName, bool pauseAllowed, int layerToWaitForIdleOn,
                                  CameoCallback callback, const std::string& callbackData,
                                  float startDelayInSeconds) {
    CameoTrigger(std::vector<std::string>{triggerName}, pauseAllowed, layerToWaitForIdleOn, std::move(callback),
                 callbackData, startDelayInSeconds);
}

// The callback is passed to each live controller, so with several cameos on a button it may be
// called more than once.
void MenuButtonMesh::CameoTrigger(const std::vector<std::string>& triggerNames, bool pauseAllowed,
                                  int layerToWaitForIdleOn, CameoCallback callback, const std::string& callbackData,
                                  float startDelayInSeconds) {
    for (const Handle<AnimatorControllerSimple>& cameo : m_CameoAnimatorControllers) {
        if (AnimatorControllerSimple* live = cameo.Get()) {
            live->Trigger(triggerNames, pauseAllowed, layerToWaitForIdleOn, callback, callbackData,
                          startDelayInSeconds);
        }
    }
}

bool MenuButtonMesh::CameoGetActive() const {
    for (const Handle<AnimatorControllerSimple>& cameo : m_CameoAnimatorControllers) {
        if (AnimatorControllerSimple* live = cameo.Get(); live != nullptr && live->GetActive()) {
            return true;
        }
    }
    return false;
}

void MenuButtonMesh::CameoStop(const std::optional<std::vector<int>>& layersToStopList) {
    for (const Handle<AnimatorControllerSimple>& cameo : m_CameoAnimatorControllers) {
        if (AnimatorControllerSimple* live = cameo.Get()) {
            live->Stop(layersToStopList);
        }
    }
}

// Starts the effect at an index of m_ParticleTriggerInfos; a bad index, an empty effect name or an
// absent handler does nothing. An effect is remembered for turning off only if it started and has
// m_StopOnTurnOff set, so others are left running.
void MenuButtonMesh::TriggerParticlesAndOrSFX(int particleTableIndex) {
    if (particleTableIndex < 0 || particleTableIndex >= static_cast<int>(m_ParticleTriggerInfos.size())) {
        return;
    }
    const ParticleTriggerInfo& info = m_ParticleTriggerInfos[static_cast<std::size_t>(particleTableIndex)];
    if (info.m_ParticleEffectName.empty()) {
        return;
    }
    ParticleEffectHandler* handler = info.m_eParticleEffectHandlerToUse == EParticleEffectHandlerTypes::eEngine
                                         ? Engine::ms_ParticleEffectHandlerEngine
                                         : Engine::GetParticleEffectHandlerScene();
    if (handler == nullptr) {
        return;
    }
    const int handle = handler->StartEffect(info.m_ParticleEffectName, info.m_PositionGO.Get(), info.m_ZOffset, 0.0f);
    if (handle >= 0 && info.m_StopOnTurnOff) {
        m_ParticlesTriggeredList.emplace_back(handler, handle);
    }
}

// --- Clip-event hooks ---

std::vector<int> MenuButtonMesh::ParseNumberList(const std::string& numbersCS) {
    std::vector<int> numbers;
    // Fields that are not numbers are dropped: 1,x,3 gives 1 and 3.
    for (std::string_view field : TextSplit::Split(numbersCS, ',')) {
        if (std::optional<std::int32_t> number = NumberText::ParseInt(field)) {
            numbers.push_back(*number);
        }
    }
    return numbers;
}

void MenuButtonMesh::SetTexturesVisible_AnimCallback(const std::string& textureNumbersCS) {
    for (int number : ParseNumberList(textureNumbersCS)) {
        SetTextureVisible(number, ButtonVisibilityOverrides::eVisibleWhenOn);
    }
}

void MenuButtonMesh::SetTexturesInvisible_AnimCallback(const std::string& textureNumbersCS) {
    for (int number : ParseNumberList(textureNumbersCS)) {
        SetTextureVisible(number, ButtonVisibilityOverrides::eInvisibleWhenOn);
    }
}

void MenuButtonMesh::SetTextsVisible_AnimCallback(const std::string& textNumbersCS) {
    for (int number : ParseNumberList(textNumbersCS)) {
        SetTextVisible(number, ButtonVisibilityOverrides::eVisibleWhenOn);
    }
}

void MenuButtonMesh::SetTextsInvisible_AnimCallback(const std::string& textNumbersCS) {
    for (int number : ParseNumberList(textNumbersCS)) {
        SetTextVisible(number, ButtonVisibilityOverrides::eInvisibleWhenOn);
    }
}

void MenuButtonMesh::SetText_AnimCallback(const std::string& textNumberAndText) {
    const std::vector<std::string_view> fields = TextSplit::Split(textNumberAndText, ',');
    std::optional<std::int32_t> number = NumberText::ParseInt(fields.front());
    // Clip data with no text field or a text number that does not parse changes nothing.
    if (!number.has_value() || fields.size() < 2) {
        return;
    }
    // The second field alone is used, so a text containing a comma is cut there: 2,Yes,No sets
    // text 2 to Yes.
    SetText(std::string(fields[1]), *number);
}

void MenuButtonMesh::SetTextureMesh_AnimCallback(const std::string& textureNumberAndMeshNumber) {
    const std::vector<std::string_view> fields = TextSplit::Split(textureNumberAndMeshNumber, ',');
    if (fields.size() < 2) {
        return;
    }
    std::optional<std::int32_t> textureNumber = NumberText::ParseInt(fields[0]);
    std::optional<std::int32_t> meshNumber = NumberText::ParseInt(fields[1]);
    if (textureNumber.has_value() && meshNumber.has_value()) {
        // Clip data names the picture first and the mesh second, the reverse of SetMesh: 1,3 puts
        // mesh 3 on picture 1.
        SetMesh(*meshNumber, *textureNumber);
    }
}

// Maps an operation name from clip data to its method. False tells the caller that the name is not
// handled here, so a new hook needs a branch in this chain as well as its method.
bool MenuButtonMesh::CallAnimationOperation(std::string_view operation, const std::string& argument) {
    if (operation == "SetTexturesVisible_AnimCallback") {
        SetTexturesVisible_AnimCallback(argument);
    } else if (operation == "SetTexturesInvisible_AnimCallback") {
        SetTexturesInvisible_AnimCallback(argument);
    } else if (operation == "SetTextsVisible_AnimCallback") {
        SetTextsVisible_AnimCallback(argument);
    } else if (operation == "SetTextsInvisible_AnimCallback") {
        SetTextsInvisible_AnimCallback(argument);
    } else if (operation == "SetText_AnimCallback") {
        SetText_AnimCallback(argument);
    } else if (operation == "SetTextureMesh_AnimCallback") {
        SetTextureMesh_AnimCallback(argument);
    } else {
        return false;
    }
    return true;
}

// Stores the value, and the next Tick moves the button if it is 0 or more. Other field names
// return false and change nothing.
bool MenuButtonMesh::SetAnimatedField(std::string_view field, float value) {
    if (field != d_SlideFieldName) {
        return false;
    }
    m_SlideOnFracFromAnimator = value;
    return true;
}

}  // namespace zp
