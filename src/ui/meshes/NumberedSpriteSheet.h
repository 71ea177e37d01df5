// A sprite sheet made by code: frames in rows, each filled with a colour of its own and showing
// its number in large pixel digits, so a movie's frame can be told by eye and by a screenshot's
// colour. The gallery's movies and the tests play it; registered among the built-in resources by
// the scene component of the same name. A component on any object of the scene.
#pragma once

#include "platform/math/Color32.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>

namespace zp {

class Texture;

class NumberedSpriteSheet : public CloneableComponent<NumberedSpriteSheet> {
public:
    static constexpr int d_MaxFramesAcross = 16;
    static constexpr int d_MaxFramePixels = 256;

    NumberedSpriteSheet() = default;
    NumberedSpriteSheet(const NumberedSpriteSheet& other) = default;

    // The sheet: framesAcross × framesDown frames of framePixels square, frame 0 at the top left.
    static std::shared_ptr<Texture> Make(const std::string& name, int framesAcross, int framesDown, int framePixels);
    // Frame n's background; the digits are drawn in black over it.
    static Color32 FrameColour(int frameNumber);
    // Makes the sheet and registers it under m_ResourcePath.
    void RegisterSheet() const;

    // Editor data.
    std::string m_ResourcePath = "Movies/NumberedSheet";
    int m_FramesAcross = 4;
    int m_FramesDown = 4;
    int m_FramePixels = 64;

protected:
    void Awake() override { RegisterSheet(); }
};

}  // namespace zp
