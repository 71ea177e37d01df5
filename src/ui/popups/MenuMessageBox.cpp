/*
 * Gathers the parts of a message box from its child objects, records where they were laid out, and
 * lays the box out again for each requested size. Init does the gathering and must come before any
 * sizing, so Awake, SetText, SetSize and TurnOnOff run it if it has not run yet. SetText wraps a
 * text to the width of the background, writes it into the field and its shadow, and then scales
 * the box. Each scaling starts from the recorded originals, so sizes replace one another instead
 * of adding up. The button, slider and keyboard methods find their part by name and pass the call
 * on.
 */
#include "ui/popups/MenuMessageBox.h"

#include "app/root/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"
#include "profile/textures/TextureCache.h"
#include "ui/buttons/IButtonView.h"
#include "ui/buttons/ISliderView.h"
#include "ui/keyboard/IKeyboardView.h"
#include "ui/text/TextMeshWidthCalculator.h"
#include "ui/text/TextureText2D3D.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace zp {

namespace {

bool IsDigit(char c) {
    // isdigit is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The two digits right after the prefix, or -1 when the name does not start with prefix + two digits.
int NumberAfterPrefix(const std::string& name, const std::string& prefix) {
    // The length is checked first so that both digit reads stay inside the name. Only two digits
    // count, and whatever follows them is ignored: with the prefix "MessageText",
    // "MessageText07Left" gives 7 and "MessageText123" gives 12, while "MessageText7" gives -1.
    if (name.size() < prefix.size() + 2 || name.compare(0, prefix.size(), prefix) != 0 ||
        !IsDigit(name[prefix.size()]) || !IsDigit(name[prefix.size() + 1])) {
        return -1;
    }
    return (name[prefix.size()] - '0') * 10 + (name[prefix.size() + 1] - '0');
}

bool IsShadowName(const std::string& name) {
    return name.find(MenuMessageBox::d_ShadowMarker) != std::string::npos;
}

// An index outside the list gives null instead of an error, so callers need one null check for a
// wrong index and an empty handle alike.
template <class T>
T* At(const std::vector<Handle<T>>& handles, int index) {
    if (index < 0 || index >= static_cast<int>(handles.size())) {
        return nullptr;
    }
    return handles[static_cast<std::size_t>(index)].Get();
}

Vector3 ScaledXY(const Vector3& original, float x, float y) {
    // z is taken over unscaled, so a part keeps its depth whatever size the box has.
    return Vector3(original.x * x, original.y * y, original.z);
}

float HalfWidth(const MeshRenderer* renderer) {
    // A missing renderer counts as zero width, which FitWidthToText treats as nothing to fit to.
    return renderer != nullptr ? renderer->GetBounds().extents.x : 0.0f;
}

}  // namespace

// Takes over only the links to the texture and text parts. The button, slider and keyboard tables
// and the recorded layout are left out, because they belong to the source's children; the copy's
// own Init fills them.
MenuMessageBox::MenuMessageBox(const MenuMessageBox& other)
    : CloneableComponent<MenuMessageBox>(other),
      IMessageBoxView(other),
      ISwitchable(other),
      m_PositioningHolderTT(other.m_PositioningHolderTT),
      m_BgTT(other.m_BgTT),
      m_BGTintMaterialIndex(other.m_BGTintMaterialIndex),
      m_BannerTTs(other.m_BannerTTs),
      m_MessageTextureTTs(other.m_MessageTextureTTs),
      m_MessageTextTTs(other.m_MessageTextTTs),
      m_MessageTextShadowTTs(other.m_MessageTextShadowTTs) {}

// Turns the copied links, which still name the source's parts, into links to the copy's own. This
// has to happen before Init: Init keeps lists that are already filled and records positions and
// scales from whatever they point at.
void MenuMessageBox::RemapReferences(const CloneMap& map) {
    m_PositioningHolderTT = map.Map(m_PositioningHolderTT);
    m_BgTT = map.Map(m_BgTT);
    for (auto* list : {&m_BannerTTs, &m_MessageTextureTTs, &m_MessageTextTTs, &m_MessageTextShadowTTs}) {
        for (Handle<TextureText2D3D>& handle : *list) {
            handle = map.Map(handle);
        }
    }
}

void MenuMessageBox::Awake() {
    // An earlier SetText, SetSize or TurnOnOff may have run Init already. A second run after a
    // resize would record the scaled layout as the original one, and later sizes would then build
    // on it.
    if (!m_InitDone) {
        Init();
    }
}

void MenuMessageBox::Init() {
    // Set before the work starts, so a call that comes back into this box through one of the
    // checks on this flag does not start a second Init.
    m_InitDone = true;
    const std::vector<TextureText2D3D*> children = GetComponentsInChildren<TextureText2D3D>();
    auto toHandles = [](const std::vector<TextureText2D3D*>& tts) {
        return std::vector<Handle<TextureText2D3D>>(tts.begin(), tts.end());
    };
    // A list that is already filled, as in a copy, is kept. The search by name serves only an
    // empty one.
    if (m_MessageTextureTTs.empty()) {
        m_MessageTextureTTs = toHandles(GetTTs(children, d_TexturePrefix));
    }
    if (m_MessageTextTTs.empty()) {
        m_MessageTextTTs = toHandles(GetTTs(children, d_TextPrefix));
    }
    if (m_MessageTextShadowTTs.empty()) {
        // Needs the text list to be complete, because the shadow list gets exactly one slot per
        // text field, and index i must mean the same field in both.
        m_MessageTextShadowTTs = toHandles(GetShadowTTs(children, d_TextPrefix, GetNumTextTTs()));
    }
    // A missing background or text field is only logged. The box goes on working, since each later
    // use of them checks for null.
    if (!m_BgTT) {
        Log::Warning("MenuMessageBox " + GetName() + ": no background");
    }
    if (m_MessageTextTTs.empty()) {
        Log::Warning("MenuMessageBox " + GetName() + ": no \"MessageText\" field");
    }

    // The two lists are filled side by side, because ApplyScale pairs a button with its original
    // position by index.
    m_ButtonViews.clear();
    m_ButtonLocalPositionsOriginals.clear();
    for (IButtonView* button : GetComponentsInChildren<IButtonView>()) {
        // rfind with position 0 tests only the start of the name. A child button without the
        // prefix stays out of the list, so this box neither moves, switches nor finds it.
        if (button->GetName().rfind(d_ButtonPrefix, 0) == 0) {
            m_ButtonViews.push_back(button);
            m_ButtonLocalPositionsOriginals.push_back(button->GetPositionLocal());
        }
    }
    m_SliderNameToInfoLookupTable.clear();
    for (ISliderView* slider : GetComponentsInChildren<ISliderView>()) {
        const std::string name = slider->GetName();
        // GetSlider searches the table that is being filled, so the first slider of a name wins. A
        // later one of the same name is not moved or switched with the box.
        if (GetSlider(name) != nullptr) {
            Log::Warning("MenuMessageBox " + GetName() + ": a second slider named " + name + " is left out");
            continue;
        }
        m_SliderNameToInfoLookupTable.emplace_back(name, SliderInfo(slider, slider->GetPositionLocal()));
    }
    m_KeyboardNameToInfoLookupTable.clear();
    for (IKeyboardView* keyboard : GetComponentsInChildren<IKeyboardView>()) {
        const std::string name = keyboard->GetName();
        // The same rule as for sliders: the first keyboard of a name is kept, since the name is
        // the only way to address it.
        if (GetKeyboard(name) != nullptr) {
            Log::Warning("MenuMessageBox " + GetName() + ": a second keyboard named " + name +
                         " is left out");
            continue;
        }
        m_KeyboardNameToInfoLookupTable.emplace_back(name,
                                                     KeyboardInfo(keyboard, keyboard->GetPositionLocal()));
    }

    // From here on the present layout is recorded as the reference for every size, so nothing may
    // have scaled the parts before this point.
    if (TextureText2D3D* bg = m_BgTT.Get()) {
        m_BgScaleOriginal = bg->GetScaleLocal();
    }
    m_TexturePosOriginals.clear();
    m_TextureScaleOriginals.clear();
    for (const Handle<TextureText2D3D>& handle : m_MessageTextureTTs) {
        const TextureText2D3D* tt = handle.Get();
        // The recorded lists run parallel to the part lists. An empty handle therefore gets a
        // placeholder, since skipping it would shift the originals of all the parts after it.
        m_TexturePosOriginals.push_back(tt != nullptr ? tt->GetPositionLocal() : Vector3());
        m_TextureScaleOriginals.push_back(tt != nullptr ? tt->GetScaleLocal() : Vector3(1.0f, 1.0f, 1.0f));
    }
    m_TextPosOriginals.clear();
    m_TextScaleOriginals.clear();
    for (const Handle<TextureText2D3D>& handle : m_MessageTextTTs) {
        const TextureText2D3D* tt = handle.Get();
        m_TextPosOriginals.push_back(tt != nullptr ? tt->GetPositionLocal() : Vector3());
        m_TextScaleOriginals.push_back(tt != nullptr ? tt->GetScaleLocal() : Vector3(1.0f, 1.0f, 1.0f));
    }
    m_BannerPosOriginals.clear();
    // Banners are known only through their links, with no search by name. Their positions are
    // enough, because ApplyScale moves banners but does not scale them.
    for (const Handle<TextureText2D3D>& handle : m_BannerTTs) {
        const TextureText2D3D* tt = handle.Get();
        m_BannerPosOriginals.push_back(tt != nullptr ? tt->GetPositionLocal() : Vector3());
    }
    // Init ends with the component disabled whichever call started it, and TurnOnOff does not
    // enable it again.
    SetEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Finding the parts

std::vector<TextureText2D3D*> MenuMessageBox::GetTTs(const std::vector<TextureText2D3D*>& ttsToSearch,
                                                     const std::string& nameStartsWith) {
    std::vector<TextureText2D3D*> found;
    for (TextureText2D3D* tt : ttsToSearch) {
        const std::string name = tt->GetName();
        // A shadow carries the same prefix and number as its text, so it has to be told apart by
        // its marker. Otherwise it would take a slot among the texts and shift the indexes of
        // those behind it.
        if (NumberAfterPrefix(name, nameStartsWith) >= 0 && !IsShadowName(name)) {
            found.push_back(tt);
        }
    }
    // The sorted place, not the number in the name, becomes the index that callers use: fields
    // numbered 00, 01 and 03 get the indexes 0, 1 and 2. Parts with equal names keep the order in
    // which they were found.
    std::stable_sort(found.begin(), found.end(), &MenuMessageBox::CompareTTName);
    return found;
}

std::vector<TextureText2D3D*> MenuMessageBox::GetShadowTTs(const std::vector<TextureText2D3D*>& ttsToSearch,
                                                           const std::string& nameStartsWith,
                                                           int numEntriesToShadow) {
    // Starts with an empty slot for each text field, so a field without a shadow simply keeps
    // null. A negative count is raised to 0, because the cast to an unsigned size would otherwise
    // ask for a huge list.
    std::vector<TextureText2D3D*> shadows(static_cast<std::size_t>(std::max(numEntriesToShadow, 0)), nullptr);
    for (TextureText2D3D* tt : ttsToSearch) {
        const std::string name = tt->GetName();
        // The slot comes from the number in the shadow's name, whereas a text's index is its
        // sorted place. The two agree as long as the text fields are numbered from 00 without
        // gaps.
        const int index = NumberAfterPrefix(name, nameStartsWith);
        if (index < 0 || !IsShadowName(name)) {
            continue;
        }
        if (index >= numEntriesToShadow) {
            // A shadow of a text field the box does not have shadows nothing.
            Log::Warning("MenuMessageBox: shadow " + name + " has no text field to follow");
            continue;
        }
        // If two shadows carry the same number, the one found later takes the slot.
        shadows[static_cast<std::size_t>(index)] = tt;
    }
    return shadows;
}

bool MenuMessageBox::CompareTTName(const TextureText2D3D* a, const TextureText2D3D* b) {
    // Comparing the names as text gives number order because the number has two digits: "02" sorts
    // before "10", where a bare "2" would sort after it.
    return a->GetName() < b->GetName();
}

TextureText2D3D* MenuMessageBox::GetTextTT(int textIndex) const {
    return At(m_MessageTextTTs, textIndex);
}

TextureText2D3D* MenuMessageBox::GetTextShadowTT(int textIndex) const {
    // Null is an ordinary answer here, as a text field need not have a shadow.
    return At(m_MessageTextShadowTTs, textIndex);
}

TextureText2D3D* MenuMessageBox::GetTextureTT(int textureIndex) const {
    return At(m_MessageTextureTTs, textureIndex);
}

TextureText2D3D* MenuMessageBox::GetBannerTT(int bannerIndex) const {
    return At(m_BannerTTs, bannerIndex);
}

// Walks the entries in the order in which Init found the sliders, which is also the order of
// GetSliderNames and of the changed list.
ISliderView* MenuMessageBox::GetSlider(const std::string& sliderName) const {
    for (const auto& [name, info] : m_SliderNameToInfoLookupTable) {
        if (name == sliderName) {
            return info.m_SliderView;
        }
    }
    return nullptr;
}

IKeyboardView* MenuMessageBox::GetKeyboard(const std::string& keyboardName) const {
    for (const auto& [name, info] : m_KeyboardNameToInfoLookupTable) {
        if (name == keyboardName) {
            return info.m_KeyboardView;
        }
    }
    return nullptr;
}

std::vector<std::string> MenuMessageBox::GetSliderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_SliderNameToInfoLookupTable) {
        names.push_back(entry.first);
    }
    return names;
}

std::vector<std::string> MenuMessageBox::GetKeyboardNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_KeyboardNameToInfoLookupTable) {
        names.push_back(entry.first);
    }
    return names;
}

std::string MenuMessageBox::GetName() const {
    return GetSceneObject().GetName();
}

// ---------------------------------------------------------------------------------------------
// Banners

void MenuMessageBox::SetBannerTexturesOrMeshIndexes(const std::vector<BannerSetTextureInfo>& textureNames) {
    if (m_BannerTTs.empty()) {
        return;
    }
    const std::string meshPrefix = d_UseMeshIndexPrefix;
    // Entry i goes to banner i. Entries beyond the last banner have no effect, because the setters
    // find no part for them, and banners beyond the last entry keep what they show.
    for (std::size_t i = 0; i < textureNames.size(); ++i) {
        const BannerSetTextureInfo& info = textureNames[i];
        const int index = static_cast<int>(i);
        if (!info.m_TextureName) {
            // An entry without a name clears the banner with a null texture. It passes material
            // index -1 here, not the entry's own index.
            SetBannerTexture(nullptr, index, -1, {}, info.m_TurnOnParticleTriggerInfoIndexToAdd);
            continue;
        }
        const std::string& name = *info.m_TextureName;
        if (name.rfind(meshPrefix, 0) == 0) {
            const char* first = name.data() + meshPrefix.size();
            const char* last = name.data() + name.size();
            int meshIndex = 0;
            const auto [end, error] = std::from_chars(first, last, meshIndex);
            // Both checks are needed: the error code catches a rest that does not begin with a
            // number, and the end check catches characters left over. After the prefix, "3" is
            // taken, while "3x" and nothing at all are logged and leave the banner as it was.
            if (error != std::errc() || end != last) {
                Log::Warning("MenuMessageBox " + GetName() + ": banner mesh index not a number: " + name);
                continue;
            }
            SetBannerTexureMesh(index, meshIndex);
            continue;
        }
        TextureCache* cache = Engine::GetTextureCacheScene();
        if (cache == nullptr) {
            continue;
        }
        std::shared_ptr<Texture> texture;
        // A name that the cache lacks, or a scene without a cache, leaves the banner's present
        // picture in place without a log entry.
        if (cache->TryGetTexture(name, texture)) {
            SetBannerTexture(Texture2D::CopyOf(*texture), index, info.m_MaterialIndex, {},
                             info.m_TurnOnParticleTriggerInfoIndexToAdd);
        }
    }
}

void MenuMessageBox::SetBannerTexture(std::shared_ptr<Texture2D> texture, int textureIndex, int materialIndex,
                                      const std::string& shaderSamplerName,
                                      std::optional<std::vector<int>> turnOnParticleTriggerInfoIndexToAdd) {
    if (TextureText2D3D* banner = GetBannerTT(textureIndex)) {
        banner->SetTexture(std::move(texture), materialIndex, shaderSamplerName,
                           std::move(turnOnParticleTriggerInfoIndexToAdd));
    }
}

void MenuMessageBox::SetBannerTexureMesh(int textureIndex, int meshIndex) {
    if (TextureText2D3D* banner = GetBannerTT(textureIndex)) {
        banner->SetMesh(meshIndex);
    }
}

void MenuMessageBox::SetBannerTTsVisible(const std::optional<std::vector<bool>>& visibleFlags) {
    if (m_BannerTTs.empty()) {
        return;
    }
    // No value means hide all, which differs from an empty list: the loop below then runs zero
    // times and changes nothing.
    if (!visibleFlags) {
        for (int i = 0; i < GetNumBannerTTs(); ++i) {
            SetBannerTextureVisible(i, false);
        }
        return;
    }
    for (std::size_t i = 0; i < visibleFlags->size(); ++i) {
        SetBannerTextureVisible(static_cast<int>(i), (*visibleFlags)[i]);
    }
}

void MenuMessageBox::SetBannerTextureVisible(int textureIndex, bool visible) {
    if (TextureText2D3D* banner = GetBannerTT(textureIndex)) {
        banner->SetVisible(visible);
    }
}

// ---------------------------------------------------------------------------------------------
// Texts and sizes

void MenuMessageBox::SetText(const std::optional<std::string>& text, EMessageBoxSizes eBoxSize,
                             float usableWidthFrac, int textIndex, float textScaleFrac) {
    // A text may arrive before the box wakes. Without Init there would be no fields to write to
    // and no original scales to start from.
    if (!m_InitDone) {
        Init();
    }
    TextureText2D3D* field = GetTextTT(textIndex);
    // The field check also protects the index into m_TextScaleOriginals below, since that list has
    // one entry per text field. Returning here leaves the size of the box untouched too.
    if (!text || field == nullptr) {
        return;
    }
    std::string lines = *text;
    std::replace(lines.begin(), lines.end(), '#', Engine::d_NewLineChar);
    const Vector3& scaleOriginal = m_TextScaleOriginals[static_cast<std::size_t>(textIndex)];
    // With eDontAlter this scale stays on the field. A size that goes on to ApplyScale has the
    // field scaled again from its original and the size's own text factor.
    field->SetScaleLocal(scaleOriginal * textScaleFrac);

    EMessageBoxSizes sizeToApply = eBoxSize;
    std::string wrapped = lines;
    // eAutoSize lets the line count choose the size and wraps the text on the way. eAutoXSize
    // keeps the lines as given, because there the box follows the text. The other sizes,
    // eDontAlter included, only need the wrapping, so the line count is dropped.
    if (eBoxSize == EMessageBoxSizes::eAutoSize) {
        sizeToApply = CalcAutoSize(lines, usableWidthFrac, wrapped, textIndex);
    } else if (eBoxSize != EMessageBoxSizes::eAutoXSize) {
        GetNumLinesOfText(lines, eBoxSize, usableWidthFrac, wrapped, textIndex);
    }
    // The text has to be in the field before FitWidthToText, which measures the field's text
    // renderer.
    SetTextIntoField(wrapped, textIndex);

    if (eBoxSize == EMessageBoxSizes::eDontAlter) {
        return;
    }
    if (eBoxSize == EMessageBoxSizes::eAutoXSize) {
        FitWidthToText(textIndex, usableWidthFrac);
        return;
    }
    // Wrapping has already put the box at this size in order to measure it; for eAutoSize the last
    // size tried is the one chosen. SetSize applies the same factors again and records them as the
    // current ones.
    SetSize(sizeToApply);
}

void MenuMessageBox::SetText(const std::optional<std::string>& text, float usableWidthFrac, int textIndex,
                             float textScaleFrac) {
    SetText(text, EMessageBoxSizes::eDontAlter, usableWidthFrac, textIndex, textScaleFrac);
}

void MenuMessageBox::SetText(const std::vector<std::optional<std::string>>& texts, EMessageBoxSizes eBoxSize,
                             float usableWidthFrac, float textScaleFrac) {
    // The texts go in one after another, and unless the size is eDontAlter each one sizes the
    // whole box. The last entry that has both a text and a field therefore decides the final size.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SetText(texts[i], eBoxSize, usableWidthFrac, static_cast<int>(i), textScaleFrac);
    }
}

void MenuMessageBox::SetText(const std::vector<std::optional<std::string>>& texts, float usableWidthFrac,
                             float textScaleFrac) {
    SetText(texts, EMessageBoxSizes::eDontAlter, usableWidthFrac, textScaleFrac);
}

void MenuMessageBox::SetTextIntoField(const std::string& text, int textIndex) {
    if (TextureText2D3D* field = GetTextTT(textIndex)) {
        field->SetText(text, true);
    }
    // The shadow gets the text already wrapped for its field, so both break their lines at the
    // same places.
    if (TextureText2D3D* shadow = GetTextShadowTT(textIndex)) {
        shadow->SetText(text, true);
    }
}

MenuMessageBox::EMessageBoxSizes MenuMessageBox::CalcAutoSize(const std::string& text, float usableWidthFrac,
                                                              std::string& textWithCRs, int textIndex) {
    // Tries the sizes from small to large and takes the first that holds its lines: up to 3, 5, 8
    // and 10. Each try wraps the text afresh, so textWithCRs ends up matching the size returned. A
    // text of 5 lines fails the first try, gives 5 lines again at eSmall5Lines, whose box is just
    // as wide, and stops there because 5 is below 6.
    if (GetNumLinesOfText(text, EMessageBoxSizes::eSmall3Lines, usableWidthFrac, textWithCRs, textIndex) <
        4) {
        return EMessageBoxSizes::eSmall3Lines;
    }
    if (GetNumLinesOfText(text, EMessageBoxSizes::eSmall5Lines, usableWidthFrac, textWithCRs, textIndex) <
        6) {
        return EMessageBoxSizes::eSmall5Lines;
    }
    if (GetNumLinesOfText(text, EMessageBoxSizes::eMedium, usableWidthFrac, textWithCRs, textIndex) < 9) {
        return EMessageBoxSizes::eMedium;
    }
    if (GetNumLinesOfText(text, EMessageBoxSizes::eLarge, usableWidthFrac, textWithCRs, textIndex) < 11) {
        return EMessageBoxSizes::eLarge;
    }
    // The last size has no limit. It is taken however many lines result, and the call is made only
    // for its wrapping.
    GetNumLinesOfText(text, EMessageBoxSizes::eLargeSmallText, usableWidthFrac, textWithCRs, textIndex);
    return EMessageBoxSizes::eLargeSmallText;
}

void MenuMessageBox::FitWidthToText(int textIndex, float usableWidthFrac) {
    TextureText2D3D* bg = m_BgTT.Get();
    TextureText2D3D* field = GetTextTT(textIndex);
    if (bg == nullptr || field == nullptr) {
        return;
    }
    // The background is measured at its original scale. Otherwise the factor of an earlier fit
    // would be part of the width, and the new factor would come out too small or too large.
    bg->SetScaleLocal(m_BgScaleOriginal);
    const float textHalfWidth = HalfWidth(field->GetTextMeshRenderer());
    const float bgHalfWidth = HalfWidth(bg->GetMeshRenderer());
    float boxX = 1.0f;
    // Keeps a division by zero and a text width that is infinite or not a number out of the
    // factor, which would carry them into the position of every part.
    if (bgHalfWidth > 0.0f && usableWidthFrac > 0.0f && std::isfinite(textHalfWidth)) {
        // With a text half-width of 0.6, a background half-width of 0.5 and a usable share of 0.8
        // the factor is 0.6 / 0.5 / 0.8 = 1.5. The background then has a half-width of 0.75, and
        // the text fills 80 percent of it.
        boxX = textHalfWidth / bgHalfWidth / usableWidthFrac;
    } else {
        // A background without width or no usable share leaves nothing to fit to: keep the layout.
        Log::Warning("MenuMessageBox " + GetName() +
                     ": width not fitted (no background width or usable share)");
    }
    // Only the width follows the text. The height factor stays 1, so a text with many lines does
    // not make the box taller in this mode.
    m_ScaleFactorBox = Vector2(boxX, 1.0f);
    m_ScaleFactorText = 1.0f;
    m_TextLineSpacingFrac = d_LineSpacingFracDefault;
    m_SizeApplied = EMessageBoxSizes::eAutoXSize;
    ApplyScale(m_ScaleFactorBox, m_ScaleFactorText, m_TextLineSpacingFrac);
}

MenuMessageBox::ScaleFactors MenuMessageBox::CalcScaleFactors(EMessageBoxSizes eBoxSize) {
    // The factors multiply the recorded layout, not the current one: a background laid out at 2 by
    // 1 becomes 2.9 by 1.45 with eMedium. A size without a case of its own keeps the defaults of
    // ScaleFactors.
    ScaleFactors factors;
    switch (eBoxSize) {
        case EMessageBoxSizes::eXSize100Percent_YSize80Percent:
            factors.m_Box = Vector2(1.0f, 0.8f);
            break;
        case EMessageBoxSizes::eXSize100Percent_YSize85Percent:
            factors.m_Box = Vector2(1.0f, 0.85f);
            break;
        case EMessageBoxSizes::eSmall1Line:
        case EMessageBoxSizes::eSmall3Lines:
            factors.m_Box = Vector2(1.0f, 0.7f);
            break;
        case EMessageBoxSizes::eSmall5Lines:
            factors.m_Box = Vector2(1.0f, 1.0f);
            break;
        case EMessageBoxSizes::eMedium1Line:
            factors.m_Box = Vector2(1.45f, 1.0f);
            break;
        case EMessageBoxSizes::eMedium:
            factors.m_Box = Vector2(1.45f, 1.45f);
            break;
        case EMessageBoxSizes::eLarge:
            factors.m_Box = Vector2(1.7f, 1.7f);
            break;
        // The box is as big as for eLarge. The extra room for lines comes from text at 0.8 of its
        // scale and from this size's own line spacing.
        case EMessageBoxSizes::eLargeSmallText:
            factors.m_Box = Vector2(1.7f, 1.7f);
            factors.m_Text = 0.8f;
            factors.m_LineSpacingFrac = 0.725f;
            break;
        default:
            break;
    }
    return factors;
}

void MenuMessageBox::CalcScaleFactors(EMessageBoxSizes eBoxSize, Vector2& scaleFactorBox,
                                      float& scaleFactorText, float& lineSpacingFrac) const {
    const ScaleFactors factors = CalcScaleFactors(eBoxSize);
    scaleFactorBox = factors.m_Box;
    scaleFactorText = factors.m_Text;
    lineSpacingFrac = factors.m_LineSpacingFrac;
}

void MenuMessageBox::SetSize(EMessageBoxSizes eBoxSize) {
    if (!m_InitDone) {
        Init();
    }
    // A size without factors of its own, such as eDontAlter, would put the box at the default
    // factors here. That is why SetText returns before this call when the size is to stay.
    CalcScaleFactors(eBoxSize, m_ScaleFactorBox, m_ScaleFactorText, m_TextLineSpacingFrac);
    m_SizeApplied = eBoxSize;
    ApplyScale(m_ScaleFactorBox, m_ScaleFactorText, m_TextLineSpacingFrac);
}

void MenuMessageBox::ApplyScale(const Vector2& scaleFactorBox, float scaleFactorText,
                                float textLineSpacingFrac) {
    // Computes each part from its recorded original, so repeating a call changes nothing and any
    // size can follow any other. A button laid out at x 2 stands at 3.4 with eLarge and at 2 again
    // with eSmall5Lines. Buttons, sliders, keyboards and banners are moved but keep their own
    // scale. A position that other code gave a part in the meantime is overwritten.
    const float bx = scaleFactorBox.x;
    const float by = scaleFactorBox.y;
    if (TextureText2D3D* bg = m_BgTT.Get()) {
        bg->SetScaleLocal(ScaledXY(m_BgScaleOriginal, bx, by));
    }
    for (std::size_t i = 0; i < m_MessageTextureTTs.size(); ++i) {
        if (TextureText2D3D* tt = m_MessageTextureTTs[i].Get()) {
            tt->SetPositionLocal(ScaledXY(m_TexturePosOriginals[i], bx, by));
            // Pictures keep their proportions: both axes follow the box's width.
            tt->SetScaleLocal(ScaledXY(m_TextureScaleOriginals[i], bx, bx));
            tt->SetTextLineSpacingFrac(textLineSpacingFrac);
        }
    }
    for (std::size_t i = 0; i < m_MessageTextTTs.size(); ++i) {
        if (TextureText2D3D* tt = m_MessageTextTTs[i].Get()) {
            tt->SetPositionLocal(ScaledXY(m_TextPosOriginals[i], bx, by));
            // The letters do not stretch with the box. Both axes take the text factor, and only
            // the position above follows the box.
            tt->SetScaleLocal(ScaledXY(m_TextScaleOriginals[i], scaleFactorText, scaleFactorText));
            tt->SetTextLineSpacingFrac(textLineSpacingFrac);
        }
        // The shadow follows its text's place and size as its child, but its lines are its own:
        // spaced otherwise, they would stand apart from the text's from the second line on.
        if (TextureText2D3D* shadow = GetTextShadowTT(static_cast<int>(i))) {
            shadow->SetTextLineSpacingFrac(textLineSpacingFrac);
        }
    }
    for (std::size_t i = 0; i < m_ButtonViews.size(); ++i) {
        m_ButtonViews[i]->SetPositionLocal(ScaledXY(m_ButtonLocalPositionsOriginals[i], bx, by));
    }
    for (auto& [name, info] : m_SliderNameToInfoLookupTable) {
        info.m_SliderView->SetPositionLocal(ScaledXY(info.m_OriginalPos, bx, by));
    }
    for (auto& [name, info] : m_KeyboardNameToInfoLookupTable) {
        info.m_KeyboardView->SetPositionLocal(ScaledXY(info.m_OriginalPos, bx, by));
    }
    for (std::size_t i = 0; i < m_BannerTTs.size(); ++i) {
        if (TextureText2D3D* tt = m_BannerTTs[i].Get()) {
            tt->SetPositionLocal(ScaledXY(m_BannerPosOriginals[i], bx, by));
        }
    }
}

float MenuMessageBox::GetLineWidthAsAMeshScale(EMessageBoxSizes eBoxSize) {
    // The width is read from the background as it stands, so the size has to be applied first.
    // This moves and scales the whole box and is not undone; callers that try several sizes leave
    // the box at the last one. With eDontAlter the box is measured as it is.
    if (eBoxSize != EMessageBoxSizes::eDontAlter) {
        const ScaleFactors factors = CalcScaleFactors(eBoxSize);
        ApplyScale(factors.m_Box, factors.m_Text, factors.m_LineSpacingFrac);
    }
    const TextureText2D3D* bg = m_BgTT.Get();
    // Without a background the width is 0.
    return HalfWidth(bg != nullptr ? bg->GetMeshRenderer() : nullptr) * Engine::GetAspectRatioActualRecip();
}

int MenuMessageBox::GetNumLinesOfText(const std::string& text, EMessageBoxSizes eBoxSize,
                                      float usableWidthFrac, std::string& textWithCRs, int textIndex) {
    // The width is asked for before the field is checked, so the size is applied to the box even
    // when there is no text to count. The usable share then narrows the line: a width of 0.5 with
    // a share of 0.9 wraps at 0.45.
    const float lineWidth = GetLineWidthAsAMeshScale(eBoxSize) * usableWidthFrac;
    const TextureText2D3D* field = GetTextTT(textIndex);
    if (field == nullptr || field->GetTextMesh() == nullptr) {
        // Without a mesh to measure, the text is handed back unwrapped with 0 lines. CalcAutoSize
        // then settles on eSmall3Lines, since 0 is below 4.
        textWithCRs = text;
        return 0;
    }
    int lines = 0;
    textWithCRs = TextMeshWidthCalculator::Shared().AddCRsToString(text, lineWidth, *field->GetTextMesh(), lines);
    return lines;
}

// ---------------------------------------------------------------------------------------------
// Colours and switching

void MenuMessageBox::SetBGColour(const Color& bgColour) {
    if (TextureText2D3D* bg = m_BgTT.Get()) {
        bg->SetColour(m_BGTintMaterialIndex, bgColour);
    }
}

void MenuMessageBox::SetTextColour(const Color& textColour) {
    // Only the text list is walked, so the shadows keep their own colour.
    for (const Handle<TextureText2D3D>& handle : m_MessageTextTTs) {
        if (TextureText2D3D* tt = handle.Get()) {
            tt->SetColour(textColour);
        }
    }
}

void MenuMessageBox::SetTextColour(const Color& textColour, int textIndex) {
    if (TextureText2D3D* tt = GetTextTT(textIndex)) {
        tt->SetColour(textColour);
    }
}

std::vector<TextureText2D3D*> MenuMessageBox::GetPartTTs() const {
    // Collects the parts that exist and drops empty handles, so callers can use the pointers
    // unchecked. The positioning holder is left out: TurnOnOff switches it separately, and
    // IsCompletelyOff does not wait for it.
    std::vector<TextureText2D3D*> parts;
    auto add = [&parts](TextureText2D3D* tt) {
        if (tt != nullptr) {
            parts.push_back(tt);
        }
    };
    add(m_BgTT.Get());
    for (auto* list : {&m_BannerTTs, &m_MessageTextureTTs, &m_MessageTextTTs, &m_MessageTextShadowTTs}) {
        for (const Handle<TextureText2D3D>& handle : *list) {
            add(handle.Get());
        }
    }
    return parts;
}

void MenuMessageBox::TurnOnOff(bool bOn, const std::string& commaSeperatedGameSpecificParameterString) {
    (void)commaSeperatedGameSpecificParameterString;
    // Switching may come before Awake, and without Init the button, slider and keyboard lists
    // would be empty and those parts would be left as they were. The parameter string is not
    // passed on to the parts.
    if (!m_InitDone) {
        Init();
    }
    if (TextureText2D3D* holder = m_PositioningHolderTT.Get()) {
        holder->TurnOnOffManually(bOn);
    }
    for (TextureText2D3D* tt : GetPartTTs()) {
        tt->TurnOnOffManually(bOn);
    }
    // Buttons are switched through their ordinary TurnOnOff, whereas the other parts take the
    // manual switch.
    for (IButtonView* button : m_ButtonViews) {
        button->TurnOnOff(bOn, {});
    }
    for (auto& [name, info] : m_SliderNameToInfoLookupTable) {
        info.m_SliderView->TurnOnOffManually(bOn);
    }
    for (auto& [name, info] : m_KeyboardNameToInfoLookupTable) {
        info.m_KeyboardView->TurnOnOffManually(bOn);
    }
}

void MenuMessageBox::TurnOnOffManual(bool onFlag) {
    TurnOnOff(onFlag, {});
}

bool MenuMessageBox::IsCompletelyOff() const {
    // One part that is not yet off is enough for false. Sliders, keyboards and the positioning
    // holder are not asked, and a box with no parts or buttons counts as off.
    for (const TextureText2D3D* tt : GetPartTTs()) {
        if (!tt->IsCompletelyOff()) {
            return false;
        }
    }
    return std::all_of(m_ButtonViews.begin(), m_ButtonViews.end(),
                       [](const IButtonView* button) { return button->IsCompletelyOff(); });
}

void MenuMessageBox::Release() {
    // Disables the box and passes the release on to its buttons only. The part lists and the
    // recorded layout stay as they are, so Init does not run again afterwards.
    SetEnabled(false);
    for (IButtonView* button : m_ButtonViews) {
        button->Release();
    }
}

// ---------------------------------------------------------------------------------------------
// Buttons

IButtonView* MenuMessageBox::FindFirstButton(const std::string& buttonName) const {
    // Names need not be unique, and the order is the one in which Init found the buttons. Only
    // buttons with the box's name prefix are listed, so another child button is not found even by
    // its exact name.
    for (IButtonView* button : m_ButtonViews) {
        if (button->GetName() == buttonName) {
            return button;
        }
    }
    return nullptr;
}

std::vector<IButtonView*> MenuMessageBox::FindEveryButton(const std::string& buttonName) const {
    // Serves the settings that must reach all buttons sharing a name. A name that matches none
    // gives an empty list, and the callers' loops then do nothing.
    std::vector<IButtonView*> found;
    for (IButtonView* button : m_ButtonViews) {
        if (button->GetName() == buttonName) {
            found.push_back(button);
        }
    }
    return found;
}

void MenuMessageBox::SetButtonText(const std::string& buttonName, const std::string& buttonText,
                                   int textIndex) {
    if (IButtonView* button = FindFirstButton(buttonName)) {
        button->SetText(buttonText, textIndex);
    }
}

bool MenuMessageBox::PressButton(const std::string& buttonName) {
    IButtonView* button = FindFirstButton(buttonName);
    if (button == nullptr) {
        return false;
    }
    button->Press(0.5f, 0.5f);
    return true;
}

std::optional<std::string> MenuMessageBox::GetPressedButtonName() {
    for (IButtonView* button : m_ButtonViews) {
        // The search stops at the first press: if the second and the fourth button were pressed,
        // the second is returned and the fourth is not asked in this call. As asking uses the
        // press up, a caller should keep the answer and not ask again.
        if (button->HasButtonBeenPressed()) {
            return button->GetName();
        }
    }
    return std::nullopt;
}

void MenuMessageBox::SetButtonVisible(const std::string& buttonName, bool visibleFlag) {
    if (IButtonView* button = FindFirstButton(buttonName)) {
        button->SetVisible(visibleFlag);
    }
}

void MenuMessageBox::SetButtonTextureVisibility(const std::string& buttonName, int textureIndex,
                                                ButtonVisibilityOverrides buttonVisibilityOverride) {
    if (IButtonView* button = FindFirstButton(buttonName)) {
        button->SetTextureVisible(textureIndex, buttonVisibilityOverride);
    }
}

void MenuMessageBox::SetButtonTextVisibility(const std::string& buttonName, int textIndex,
                                             ButtonVisibilityOverrides buttonVisibilityOverride) {
    if (IButtonView* button = FindFirstButton(buttonName)) {
        button->SetTextVisible(textIndex, buttonVisibilityOverride);
    }
}

void MenuMessageBox::SetButtonClickable(const std::string& buttonName, bool clickableFlag) {
    if (IButtonView* button = FindFirstButton(buttonName)) {
        button->SetClickableState(clickableFlag, true);
    }
}

void MenuMessageBox::SetButtonMesh(const std::string& buttonName, int meshIndex, int textureIndex) {
    if (IButtonView* button = FindFirstButton(buttonName)) {
        button->SetMesh(meshIndex, textureIndex);
    }
}

void MenuMessageBox::SetButtonTurnOnTrigger(const std::string& buttonName,
                                            const std::string& turnOnTriggerName) {
    if (IButtonView* button = FindFirstButton(buttonName)) {
        button->SetTurnOnTriggerName(turnOnTriggerName);
    }
}

void MenuMessageBox::SetButtonAutoUngreyTime(float timeInSeconds) {
    for (IButtonView* button : m_ButtonViews) {
        button->SetAutoUngrey(timeInSeconds);
    }
}

void MenuMessageBox::SetButtonAutoClickTime(const std::string& buttonName, float timeInSeconds) {
    for (IButtonView* button : FindEveryButton(buttonName)) {
        button->SetAutoPressTimeout(timeInSeconds);
    }
}

void MenuMessageBox::SetButtonTurnOnParticleEffects(const std::string& buttonName,
                                                    const std::vector<int>& particleEffectNames) {
    for (IButtonView* button : FindEveryButton(buttonName)) {
        button->SetTurnOnParticleEffects(particleEffectNames);
    }
}

// ---------------------------------------------------------------------------------------------
// Sliders and keyboards

void MenuMessageBox::SliderSetPersistentDataBinding(const std::string& sliderName,
                                                    const std::string& threadName, const std::string& name,
                                                    int playerNum) {
    if (ISliderView* slider = GetSlider(sliderName)) {
        slider->SetPersistentDataBinding(threadName, name, playerNum);
    }
}

void MenuMessageBox::SliderSetMeshIndex(const std::string& sliderName, int meshIndex) {
    if (ISliderView* slider = GetSlider(sliderName)) {
        slider->SetSliderMeshIndex(meshIndex);
    }
}

std::optional<std::vector<SliderChangedInfo>> MenuMessageBox::SliderGetSlidersChangedList() {
    std::optional<std::vector<SliderChangedInfo>> changed;
    for (const auto& [name, info] : m_SliderNameToInfoLookupTable) {
        // GetPositionFrac hands back the grab status through this variable along with the
        // position, so both come from the same call. A slider that nobody is touching is skipped
        // whatever its position.
        auto status = ISliderView::ESliderGrabStatus::eNone;
        const float positionFrac = info.m_SliderView->GetPositionFrac(status);
        if (status == ISliderView::ESliderGrabStatus::eNone) {
            continue;
        }
        // The list is made only when the first slider qualifies, so a caller that gets a list can
        // rely on at least one entry.
        if (!changed) {
            changed.emplace();
            changed->reserve(1);
        }
        changed->emplace_back(name, status, positionFrac);
    }
    return changed;
}

std::optional<std::vector<KeyboardTextChangedInfo>> MenuMessageBox::KeyboardGetKeyboardTextChangedList() {
    if (m_KeyboardNameToInfoLookupTable.empty()) {
        return std::nullopt;
    }
    std::vector<KeyboardTextChangedInfo> texts;
    texts.reserve(1);
    for (const auto& [name, info] : m_KeyboardNameToInfoLookupTable) {
        // Only field 0 is read, so text typed into a further field of the keyboard does not show
        // up here. The present text is reported without comparing it to an earlier one; spotting a
        // change is left to the caller.
        texts.emplace_back(name, info.m_KeyboardView->KeyboardGetTypedText(0));
    }
    return texts;
}

void MenuMessageBox::KeyboardSetMaxCharacters(const std::string& keyboardName, int maxCharacters,
                                              int textIndex) {
    if (IKeyboardView* keyboard = GetKeyboard(keyboardName)) {
        keyboard->SetMaxCharacters(maxCharacters, textIndex);
    }
}

}  // namespace zp
