/*
 * Lays out pooled keys, polls them each frame and edits the text of the current field. Awake sizes
 * the per-field lists and picks the pool; turning on clears the fields and builds the keys,
 * turning off hands them back. While on and not paused, Update first lets a touch pick the field,
 * then moves the cursor, then feeds each pressed key to ProcessKey, which edits m_Texts and shows
 * the result. Screens read the outcome through KeyboardEnded and KeyboardScan. The per-field lists
 * share one index, so limits, locks and touch areas follow the order of the fields.
 */
#include "ui/keyboard/Keyboard.h"

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "input/MouseTouch.h"
#include "input/TouchScreen.h"
#include "platform/log/Log.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/common/CommonGUI.h"
#include "ui/text/TextMeshWidthCalculator.h"
#include "ui/text/TextureText2D3D.h"

#include <algorithm>
#include <cctype>

namespace zp::ui {

namespace {

constexpr const char* d_LetterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr const char* d_NumericRows[] = {"123", "456", "789"};
constexpr int d_NumericLetterKeys = 10;
constexpr int d_LettersLetterKeys = 36;
constexpr float d_CursorFlashPeriodInSeconds = 2.0f * Keyboard::d_CursorFlashSpeedInSeconds;

// The sizes are compared first because std::equal would otherwise read past a shorter b;
// std::tolower is undefined for negative char values, hence the casts.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Members left out of this list start from their header defaults, so a copy holds none of the
// source's pool handles. A new scene field has to be added here too, or copies silently get its
// default.
Keyboard::Keyboard(const Keyboard& other)
    : CloneableComponent(other),
      IKeyboardView(other),
      ISwitchable(other),
      IPausable(other),
      m_Numeric(other.m_Numeric),
      m_MaxNumberOfCharacters(other.m_MaxNumberOfCharacters),
      m_MinNumberOfCharacters(other.m_MinNumberOfCharacters),
      m_MaxCharactersPerWord(other.m_MaxCharactersPerWord),
      m_PreKeyLetter(other.m_PreKeyLetter),
      m_PreKeyEnter(other.m_PreKeyEnter),
      m_PreKeySpace(other.m_PreKeySpace),
      m_PreKeyShift(other.m_PreKeyShift),
      m_PreKeyDelete(other.m_PreKeyDelete),
      m_TextBeingEnteredTT(other.m_TextBeingEnteredTT),
      m_TouchAreas(other.m_TouchAreas),
      m_CursorTT(other.m_CursorTT),
      m_PositionOfKeysTopCenter(other.m_PositionOfKeysTopCenter),
      m_KeyWidthInScreenFracs(other.m_KeyWidthInScreenFracs),
      m_RowSpacingsInScreenFracs(other.m_RowSpacingsInScreenFracs) {}

void Keyboard::RemapReferences(const CloneMap& map) {
    // The key templates stay where they are: they are templates, not parts of the keyboard.
    for (auto& field : m_TextBeingEnteredTT) {
        field = map.Map(field);
    }
    for (auto& area : m_TouchAreas) {
        area = map.Map(area);
    }
    m_CursorTT = map.Map(m_CursorTT);
}

// ---- Creation ----

void Keyboard::Awake() {
    m_ObjectPool = ChoosePool();
    PrimePool();
    const std::size_t fields = m_TextBeingEnteredTT.size();
    m_TextBeingEnteredIndex = 0;
    m_Keys.clear();
    m_ObjectPoolHandles.clear();
    m_bNoKeysPressed.assign(fields, true);
    m_CharsInLastWordCount.assign(fields, 0);
    m_FieldLocked.assign(fields, false);
    m_Texts.assign(fields, std::string());
    m_TouchScreenAreaRects.clear();
    for (const auto& area : m_TouchAreas) {
        const SceneObject* object = area.Get();
        // A missing touch area still takes a slot, as a zero rectangle, because StepTouch uses the
        // position in this list as the field index.
        m_TouchScreenAreaRects.push_back(object != nullptr ? CommonGUI::CalcClickableRect(object->GetTransform())
                                                           : Rect::Zero());
    }
    m_PauseController = PauseController();
    m_bScreenEnded = false;
    SetEnabled(false);
}

ObjectPool* Keyboard::ChoosePool() {
    const std::string path = ZanthUtils::GetSceneObjectHierarchy(GetSceneObject());
    if (path.starts_with(d_EngineObjectName)) {
        return Engine::GetObjectPoolEngine();
    }
    return Engine::GetObjectPoolScene();
}

void Keyboard::PrimePool() {
    ObjectPool* pool = m_ObjectPool.Get();
    if (pool == nullptr) {
        Log::Warning("Keyboard " + GetName() + ": no object pool for its keys");
        return;
    }
    const auto prime = [pool](const Handle<SceneObject>& keyTemplate, int count) {
        if (SceneObject* object = keyTemplate.Get()) {
            pool->AddToPoolIfLessThen(*object, count, false);
        }
    };
    if (m_Numeric) {
        prime(m_PreKeyLetter, d_NumericLetterKeys);
        prime(m_PreKeyDelete, 1);
    } else {
        prime(m_PreKeyLetter, d_LettersLetterKeys);
        prime(m_PreKeyEnter, 1);
        prime(m_PreKeySpace, 1);
        prime(m_PreKeyShift, 1);
        prime(m_PreKeyDelete, 1);
    }
}

// ---- Switching ----

void Keyboard::TurnOnOff(bool bOn, const std::string& parameters) {
    (void)parameters;
    // Awake must have run, since the loop below indexes lists that it sized. Turning off keeps the
    // typed texts readable; turning on clears texts and locks, so presets have to be set after it.
    // Limits from SetMaxCharacters survive both.
    for (const auto& field : m_TextBeingEnteredTT) {
        if (TextureText2D3D* text = field.Get()) {
            text->TurnOnOffManually(bOn);
        }
    }
    if (TextureText2D3D* cursor = m_CursorTT.Get()) {
        cursor->TurnOnOffManually(bOn);
    }
    m_bScreenEnded = false;
    m_On = bOn;
    SetEnabled(bOn);
    // A second turn-on would lay out a second set over the first and never give it back.
    ReleaseKeys();
    if (bOn) {
        for (int i = 0; i < GetNumberOfFields(); ++i) {
            m_bNoKeysPressed[static_cast<std::size_t>(i)] = true;
            m_FieldLocked[static_cast<std::size_t>(i)] = false;
            FieldText(i).clear();
            ShowFieldText(i);
        }
        m_LastKeyPressedText.reset();
        m_TextBeingEnteredIndex = 0;
        m_CapsFlag = true;
        m_CursorFlashCount = 0.0f;
        BuildLayout();
        if (FieldInRange(0)) {
            m_CharsInLastWordCount[0] = CountLastWord(FieldText(0));
        }
    }
}

// Keys are switched off before the pool is asked to take them back. Both lists are emptied at
// once, so a fading key is no longer polled and no handle is given back twice.
void Keyboard::ReleaseKeys() {
    ObjectPool* pool = m_ObjectPool.Get();
    for (const auto& key : m_Keys) {
        if (MenuButtonMesh* button = key.Get()) {
            button->TurnOnOff(false, std::string());
        }
    }
    if (pool != nullptr) {
        for (int handle : m_ObjectPoolHandles) {
            pool->ReleaseBackToPoolWhenOff(handle, d_KeyReleaseTimeoutInSeconds);
        }
    }
    m_Keys.clear();
    m_ObjectPoolHandles.clear();
}

void Keyboard::TurnOnOffManually(bool bOn) {
    TurnOnOff(bOn, std::string());
}

// ---- Layout ----

SceneObject* Keyboard::TemplateOf(EKeySizes kind) const {
    switch (kind) {
        case EKeySizes::eLetter:
            return m_PreKeyLetter.Get();
        case EKeySizes::eSpace:
            return m_PreKeySpace.Get();
        case EKeySizes::eEnter:
            return m_PreKeyEnter.Get();
        case EKeySizes::eShift:
            return m_PreKeyShift.Get();
        case EKeySizes::eDelete:
            return m_PreKeyDelete.Get();
    }
    return nullptr;
}

// Row heights count down from the top centre by the three spacings: with the defaults 0.2, then
// -0.13, -0.46 and -0.82.
void Keyboard::BuildLayout() {
    const Vector3& top = m_PositionOfKeysTopCenter;
    const float w = m_KeyWidthInScreenFracs;
    const float y1 = top.y;
    const float y2 = y1 - m_RowSpacingsInScreenFracs[0];
    const float y3 = y2 - m_RowSpacingsInScreenFracs[1];
    const float y4 = y3 - m_RowSpacingsInScreenFracs[2];
    // Three columns sit one pitch apart around the centre; 0 goes under 7 and delete under 9.
    if (m_Numeric) {
        AddRow(d_NumericRows[0], top.x - w, y1);
        AddRow(d_NumericRows[1], top.x - w, y2);
        AddRow(d_NumericRows[2], top.x - w, y3);
        AddKey(EKeySizes::eLetter, "0", top.x - w, y4);
        AddKey(EKeySizes::eDelete, std::string(), top.x + w, y4);
        return;
    }
    // A row of n keys starts (n - 1) / 2 pitches left of centre: 4.5 for ten keys, 4 for nine.
    // With w 0.33 and centre 0, Q lands at -1.485 and P at +1.485.
    AddRow(d_LetterRows[0], top.x - 4.5f * w, y1);
    AddRow(d_LetterRows[1], top.x - 4.0f * w, y2);
    // Seven letters and the delete key are centred together.
    AddRow(d_LetterRows[2], top.x - 3.5f * w, y3);
    AddKey(EKeySizes::eDelete, std::string(), top.x + 3.5f * w, y3);
    AddKey(EKeySizes::eSpace, d_LabelSpace, top.x, y4);
    AddKey(EKeySizes::eEnter, d_LabelEnter, top.x + 3.0f * w, y4);
    Relabel();
}

void Keyboard::AddRow(const std::string& characters, float startX, float y) {
    float x = startX;
    for (char c : characters) {
        AddKey(EKeySizes::eLetter, std::string(1, c), x, y);
        x += m_KeyWidthInScreenFracs;
    }
}

void Keyboard::AddKey(EKeySizes kind, const std::string& label, float x, float y) {
    ObjectPool* pool = m_ObjectPool.Get();
    SceneObject* keyTemplate = TemplateOf(kind);
    if (pool == nullptr || keyTemplate == nullptr) {
        return;
    }
    const int handle = pool->GetFromPool(keyTemplate->GetName(), &GetTransform(), true, true, false);
    SceneObject* object = pool->GetSceneObject(handle);
    if (object == nullptr) {
        Log::Warning("Keyboard " + GetName() + ": no key from the pool for " + keyTemplate->GetName());
        return;
    }
    auto* key = object->GetComponent<MenuButtonMesh>();
    if (key == nullptr) {
        // The handle is not in the list yet, so ReleaseKeys would never return it; it has to go
        // back here.
        pool->ReleaseBackToPool(handle);
        Log::Warning("Keyboard " + GetName() + ": key template " + keyTemplate->GetName() + " has no button");
        return;
    }
    m_ObjectPoolHandles.push_back(handle);
    m_Keys.emplace_back(key);
    if (!label.empty()) {
        key->SetText(label, 0);
    }
    object->GetTransform().SetLocalPosition({x, y, m_PositionOfKeysTopCenter.z});
    key->TurnOnOffManually(true, std::string());
}

// ProcessKey types the label a key shows, so changing the labels is what makes caps take effect on
// the typed text. Longer labels such as SPACE are left alone, and digits have no case to change.
void Keyboard::Relabel() {
    for (const auto& handle : m_Keys) {
        MenuButtonMesh* key = handle.Get();
        if (key == nullptr) {
            continue;
        }
        const std::optional<std::string> label = key->GetText(0);
        if (!label || label->size() != 1) {
            continue;
        }
        const auto c = static_cast<unsigned char>((*label)[0]);
        const char shown = static_cast<char>(m_CapsFlag ? std::toupper(c) : std::tolower(c));
        if (shown != (*label)[0]) {
            key->SetText(std::string(1, shown), 0);
        }
    }
}

// ---- Per-frame step ----

void Keyboard::Update() {
    if (!m_On || m_PauseController.GetIsPaused()) {
        return;
    }
    // Touch comes before the keys, so that keys pressed in the same frame go to the newly picked
    // field. The cursor follows a typed letter one frame later.
    StepTouch();
    StepCursor();
    // Every key pressed this frame, in key order; copied since a key may change the list.
    const std::vector<Handle<MenuButtonMesh>> keys = m_Keys;
    for (const auto& handle : keys) {
        MenuButtonMesh* key = handle.Get();
        if (key == nullptr || !key->HasButtonBeenPressed()) {
            continue;
        }
        std::string label;
        ProcessKey(*key, label);
        // Just the last key of a frame is kept: with two pressed together, both are processed but
        // KeyboardScan reports the second.
        m_LastKeyPressedText = label;
    }
}

void Keyboard::StepTouch() {
    TouchScreen* touchScreen = Engine::ms_TouchScreen.get();
    if (touchScreen == nullptr || touchScreen->GetNumberOfInContactTouches() < 1) {
        return;
    }
    // Areas are tried in order and the first touched one ends the search, even when its field is
    // locked: the touch then changes nothing, and an overlapping later area is not tried.
    for (std::size_t area = 0; area < m_TouchScreenAreaRects.size(); ++area) {
        for (int i = 0;; ++i) {
            const MouseTouch* touch = touchScreen->GetActiveMouseTouch(i);
            if (touch == nullptr) {
                break;
            }
            if (!touch->IsInContact() || !m_TouchScreenAreaRects[area].Contains(touch->position)) {
                continue;
            }
            const int field = static_cast<int>(area);
            if (FieldInRange(field) && !m_FieldLocked[area]) {
                m_TextBeingEnteredIndex = field;
            }
            return;
        }
    }
}

void Keyboard::StepCursor() {
    TextureText2D3D* cursor = m_CursorTT.Get();
    if (cursor == nullptr || !FieldInRange(m_TextBeingEnteredIndex)) {
        return;
    }
    TextureText2D3D* field = m_TextBeingEnteredTT[static_cast<std::size_t>(m_TextBeingEnteredIndex)].Get();
    if (field != nullptr) {
        float width = 0.0f;
        const TextMesh* mesh = field->GetTextMesh();
        if (mesh != nullptr && Engine::ms_TextMeshWidthCalculator != nullptr) {
            width = Engine::ms_TextMeshWidthCalculator->CalcTextWidthAsScreenWidthFrac(
                FieldText(m_TextBeingEnteredIndex), *mesh);
        }
        const Vector3 position = field->GetTransform().GetLocalPosition();
        // The width is a fraction of the screen width; times the aspect ratio times 2 it becomes
        // local units, for a screen two units high. At aspect 1.5 a width of 0.1 moves the cursor
        // 0.3 right.
        cursor->GetTransform().SetLocalPosition(
            {position.x + width * Engine::GetAspectRatioActual() * 2.0f, position.y, position.z});
    }
    m_CursorFlashCount += Engine::ms_TimeUpdateDeltaTime;
    if (m_CursorFlashCount >= d_CursorFlashPeriodInSeconds) {
        // Subtracting keeps the overshoot, so the beat does not drift: 0.61 becomes 0.01, in the
        // visible first half of the 0.6 second period.
        m_CursorFlashCount -= d_CursorFlashPeriodInSeconds;
    }
    cursor->SetVisible(m_CursorFlashCount < d_CursorFlashSpeedInSeconds);
}

// ---- Typing ----

void Keyboard::ProcessKey(MenuButtonMesh& key, std::string& labelOut) {
    std::string label = key.GetText(0).value_or(std::string());
    // Keys without text are told apart by name, so shift and delete keys must keep those markers.
    // Another unlabelled key types nothing, and Update records an empty label for it.
    if (label.empty()) {
        const std::string name = key.GetName();
        if (name.find(d_ShiftKeyNameMarker) != std::string::npos) {
            label = d_LabelShift;
        } else if (name.find(d_DeleteKeyNameMarker) != std::string::npos) {
            label = d_LabelDelete;
        } else {
            return;
        }
    }
    labelOut = label;
    const int f = m_TextBeingEnteredIndex;
    if (!FieldInRange(f)) {
        return;
    }
    const auto fi = static_cast<std::size_t>(f);
    std::string& text = FieldText(f);
    // A field with no entry counts as 0: a maximum of 0, in total or per word, lets no letter in,
    // while a minimum of 0 lets ENTER accept an empty text.
    const int maxLength = fi < m_MaxNumberOfCharacters.size() ? m_MaxNumberOfCharacters[fi] : 0;
    const int minLength = fi < m_MinNumberOfCharacters.size() ? m_MinNumberOfCharacters[fi] : 0;
    const int maxPerWord = fi < m_MaxCharactersPerWord.size() ? m_MaxCharactersPerWord[fi] : 0;
    const auto length = [&text] { return static_cast<int>(text.size()); };

    // A text put in beforehand is replaced by the first key typed; ENTER accepts it as it is.
    if (m_bNoKeysPressed[fi] && label != d_LabelEnter) {
        // DELETE, SHIFT and SPACE also wipe the text but leave the flag set; it takes a
        // one-character key to clear it.
        text.clear();
        m_CharsInLastWordCount[fi] = 0;
    }

    if (label == d_LabelDelete) {
        if (!text.empty()) {
            text.pop_back();
            // Recounted, since removing a space makes the word before it the last one: "AB C" goes
            // to "AB " with count 0, then to "AB" with count 2. Caps comes on for "AB " and off
            // for "AB".
            m_CharsInLastWordCount[fi] = CountLastWord(text);
            m_CapsFlag = text.empty() || text.back() == ' ';
            Relabel();
        }
    } else if (label == d_LabelShift) {
        m_CapsFlag = !m_CapsFlag;
        Relabel();
    } else if (label == d_LabelSpace) {
        // Refused at the start, after another space and at the maximum length. An accepted space
        // starts a new word, with its own count and a capital.
        if (length() < maxLength && length() != 0 && text.back() != ' ') {
            text.push_back(' ');
            m_CharsInLastWordCount[fi] = 0;
            m_CapsFlag = true;
            Relabel();
        }
    } else if (label == d_LabelEnter) {
        // Dots become spaces before trimming, and the minimum is checked on what remains: " J.R. "
        // turns into "J R", length 3. The trimmed text stays even when it is too short.
        std::replace(text.begin(), text.end(), '.', ' ');
        const std::size_t first = text.find_first_not_of(' ');
        text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
        m_CharsInLastWordCount[fi] = CountLastWord(text);
        if (length() >= minLength) {
            const int last = GetNumberOfFields() - 1;
            if (f == last) {
                m_bScreenEnded = true;
            } else {
                int next = f + 1;
                // Locked fields are passed over: with fields 0 to 2 and 1 locked, ENTER on 0 goes
                // to 2. The bound keeps the index valid.
                while (next < last && m_FieldLocked[static_cast<std::size_t>(next)]) {
                    ++next;
                }
                m_TextBeingEnteredIndex = next;
            }
        }
    } else if (label.size() == 1) {
        // Both limits must have room. With 3 per word and 6 in all, "ABC" refuses a fourth letter
        // until a space is typed.
        if (m_CharsInLastWordCount[fi] < maxPerWord && length() < maxLength) {
            text += label;
            ++m_CharsInLastWordCount[fi];
        }
        // Done even when the limits refused the character: from here on keys edit the text instead
        // of replacing it.
        m_bNoKeysPressed[fi] = false;
        m_CapsFlag = false;
        Relabel();
    }
    ShowFieldText(f);
}

// "AB CD" has its last space at 2, so 5 - 2 - 1 gives 2; a trailing space gives 0.
int Keyboard::CountLastWord(const std::string& text) {
    const std::size_t space = text.rfind(' ');
    return static_cast<int>(space == std::string::npos ? text.size() : text.size() - space - 1);
}

// ---- Fields ----

bool Keyboard::FieldInRange(int index) const {
    // The second size check covers calls before Awake, when fields may be listed but no texts
    // exist yet; the setters then do nothing.
    return index >= 0 && index < GetNumberOfFields() && static_cast<std::size_t>(index) < m_Texts.size();
}

std::string& Keyboard::FieldText(int index) {
    return m_Texts[static_cast<std::size_t>(index)];
}

void Keyboard::ShowFieldText(int index) {
    if (TextureText2D3D* field = m_TextBeingEnteredTT[static_cast<std::size_t>(index)].Get()) {
        field->SetText(FieldText(index), false);
    }
}

// ---- IKeyboardView ----

std::string Keyboard::GetName() const {
    return GetSceneObject().GetName();
}

std::string Keyboard::KeyboardGetTypedText(int index) const {
    return FieldInRange(index) ? m_Texts[static_cast<std::size_t>(index)] : std::string();
}

bool Keyboard::KeyboardEnded() {
    const bool ended = m_bScreenEnded;
    m_bScreenEnded = false;
    return ended;
}

std::optional<std::string> Keyboard::KeyboardScan() {
    std::optional<std::string> last = std::move(m_LastKeyPressedText);
    // Moving from an optional leaves it holding a moved-from string, so without the reset the next
    // call would report a key again.
    m_LastKeyPressedText.reset();
    return last;
}

void Keyboard::SetTypedText(const std::string& text, int index) {
    if (!FieldInRange(index)) {
        return;
    }
    // Not held to the limits: a longer text stays, and letters are refused until it is shortened.
    // The first-key flag is left alone, so text set before typing is replaced by the first key,
    // while text set later is added to.
    FieldText(index) = text;
    m_CharsInLastWordCount[static_cast<std::size_t>(index)] = CountLastWord(text);
    ShowFieldText(index);
}

void Keyboard::SetMaxCharacters(int maxCharactersAllowed, int index) {
    if (!FieldInRange(index)) {
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    if (m_MaxNumberOfCharacters.size() <= i) {
        m_MaxNumberOfCharacters.resize(i + 1, 0);
    }
    m_MaxNumberOfCharacters[i] = maxCharactersAllowed;
}

void Keyboard::SetCursorField(int index) {
    if (FieldInRange(index) && !m_FieldLocked[static_cast<std::size_t>(index)]) {
        m_TextBeingEnteredIndex = index;
    }
}

void Keyboard::SetFieldLockedState(int index, bool lockedFlag) {
    if (FieldInRange(index)) {
        m_FieldLocked[static_cast<std::size_t>(index)] = lockedFlag;
    }
}

void Keyboard::Pause(const std::string& requestersName, bool pauseOn) {
    m_PauseController.Pause(requestersName, pauseOn);
    for (const auto& handle : m_Keys) {
        if (MenuButtonMesh* key = handle.Get()) {
            static_cast<IButtonView*>(key)->Pause(requestersName, pauseOn);
        }
    }
}

// Finds a letter whichever case it shows. The key belongs to the pool, so the pointer should not
// be kept once the keyboard is switched again.
IButtonView* Keyboard::GetButtonFromText(const std::string& buttonText) {
    for (const auto& handle : m_Keys) {
        MenuButtonMesh* key = handle.Get();
        if (key == nullptr) {
            continue;
        }
        const std::optional<std::string> label = key->GetText(0);
        if (label && !label->empty() && EqualsIgnoringCase(*label, buttonText)) {
            return key;
        }
    }
    return nullptr;
}

Vector3 Keyboard::GetPositionLocal() const {
    return GetTransform().GetLocalPosition();
}

void Keyboard::SetPositionLocal(const Vector3& localPosition) {
    GetTransform().SetLocalPosition(localPosition);
}

}  // namespace zp::ui
