// What screens and controllers drive a decoration through: its numbered pictures and texts, their
// colours and meshes, its animator and its switching. Implemented by MenuDecoration on its scene
// object; a holder never owns it.
#pragma once

#include "platform/math/Color.h"
#include "ui/text/ISwitchable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class Texture2D;
class TextureText2D3D;

class IDecorationView : public ISwitchable {
public:
    ~IDecorationView() override = default;

    virtual std::string GetName() const = 0;
    virtual void SetTextureOnOffManually(int textureIndex, bool bOn) = 0;
    virtual void SetTexture(std::shared_ptr<Texture2D> texture, int textureIndex, int materialIndex,
                            const std::string& shaderSamplerName) = 0;
    virtual void SetTexture(int textureTableIndex, int textureIndex, int materialIndex,
                            const std::string& shaderSamplerName) = 0;
    virtual void SetTexureMesh(int textureIndex, int meshIndex) = 0;
    virtual void SetTexureMeshFromName(int textureIndex, const std::string& meshName) = 0;
    virtual void SetTexureMaterial(int textureIndex, int materialIndex) = 0;
    virtual void SetTextureVisible(int textureIndex, bool visibleFlag) = 0;
    virtual TextureText2D3D* GetTextureTT(int textureIndex) const = 0;
    virtual TextureText2D3D* GetTextTT(int textIndex) const = 0;
    // No text (nullopt) leaves the mesh as it is.
    virtual void SetText(const std::optional<std::string>& text, int textIndex, bool allowCRsToBeAdded) = 0;
    virtual void SetText(const std::vector<std::string>& texts, bool allowCRsToBeAdded) = 0;
    virtual void AnimatorTrigger(const std::string& triggerName) = 0;
    virtual void SetTextColour(const Color& colour) = 0;
    virtual void SetTextColour(const Color& colour, int textIndex) = 0;
    virtual void TurnOnOffManually(bool bOn) = 0;
    virtual bool IsCompletelyOff() const = 0;
    virtual void Release() = 0;
};

}  // namespace zp
