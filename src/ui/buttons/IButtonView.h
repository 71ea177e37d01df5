// What screens and controllers drive a mesh button through: switching, the one-shot press query,
// pictures and texts by number, colours, pausing, cameos. Implemented by MenuButtonMesh and its
// variants on their scene objects; a holder never owns the button.
#pragma once

#include "app/utils/PauseController.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "ui/buttons/ButtonVisibilityOverrides.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/text/EButtonBrightnessChannels.h"
#include "ui/text/IPausable.h"
#include "ui/text/ISwitchable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class Camera;
class Material;
class Texture2D;

class IButtonView : public ISwitchable, public IPausable {
public:
    // What a cameo animation calls when it reaches its stop state: (layer, data text).
    using CameoCallback = AnimatorControllerSimple::ReachedStopTagCallback;

    virtual ~IButtonView() = default;

    void TurnOnOff(bool bOn, const std::string& parameterString) override = 0;
    virtual void Release() = 0;
    virtual bool IsCompletelyOff() const = 0;
    virtual void SetName(const std::string& buttonName) = 0;
    virtual std::string GetName() const = 0;
    virtual void SetNewMarker(int numNew) = 0;
    virtual bool HasButtonBeenPressed() = 0;
    virtual void SetClickableState(bool clickableFlag, bool greyOut) = 0;
    virtual void SetWindowCamera(Camera* windowCamera) = 0;
    virtual void SetTexture(std::shared_ptr<Texture2D> texture, int textureIndex, int materialInTextureIndex) = 0;
    virtual void SetTextureVisible(int textureIndex, ButtonVisibilityOverrides visibilityOverride) = 0;
    virtual void SetMesh(int meshIndex, int textureIndex) = 0;
    virtual void SetText(const std::string& sText, int textIndex) = 0;
    virtual void SetTextVisible(int textIndex, ButtonVisibilityOverrides visibilityOverride) = 0;
    // Null (no value) when the index is out of range or the entry has no main text mesh.
    virtual std::optional<std::string> GetText(int textIndex) const = 0;
    virtual std::vector<std::shared_ptr<Material>> GetTextureMaterials(int textureIndex) = 0;
    virtual void SetMaterial(int indexIntoMaterialTable, int textureIndex, int materialInTextureIndex) = 0;
    virtual void SetMaterialColour(int indexIntoColourTable, int textureIndex, int materialInTextureIndex) = 0;
    virtual void SetBrightness(float brightnessFrac, EButtonBrightnessChannels channel) = 0;
    void Pause(const std::string& requestersName, bool pauseFlag) override = 0;
    virtual void Pause(const PauseController& pauseControllerToCopy) = 0;
    virtual void Press(float pressPosXFrac, float pressPosYFrac) = 0;
    virtual void SetVisible(bool visibleFlag) = 0;
    virtual void SetTurnOnTriggerName(const std::string& triggerName) = 0;
    virtual void CameoTrigger(const std::string& triggerName, bool pauseAllowed, int layerToWaitForIdleOn,
                              CameoCallback callback, const std::string& callbackData,
                              float startDelayInSeconds) = 0;
    virtual void SetAutoPressTimeout(float timeoutInSeconds) = 0;
    virtual Vector3 GetPositionLocal() const = 0;
    virtual void SetPositionLocal(const Vector3& localPosition) = 0;
    virtual void SetAutoUngrey(float timeInSeconds) = 0;
    virtual void SetTextScaleModifier(const Vector2& localScaleMultiplier, int textIndex) = 0;
    virtual void ResetTextScaleModifier(int textIndex) = 0;
    virtual void SetTexturePositionOffset(const Vector3& localPositionOffset, int textureIndex) = 0;
    virtual void ResetTexturePositionOffset(int textureIndex) = 0;
    virtual void SetTextureScaleModifier(float localScaleMultiplier, int textureIndex) = 0;
    virtual void ResetTextureScaleModifier(int textureIndex) = 0;
    // The toggle state of toggles; nothing on a plain button.
    virtual void SetOnOff(bool bOn) = 0;
    virtual void SetTurnOnParticleEffects(const std::vector<int>& particleEffectInfoIndexes) = 0;
};

}  // namespace zp
