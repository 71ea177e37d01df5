// An animation clip: a name, a length in seconds, events at times along it, each naming the
// operation to call with a text, and curves that drive a value of an object under the animated one
// (a transform axis, a material float or a component's field). Clips are assets shared by every animator
// whose controller uses them; an event added at run time belongs to the clip itself.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zp {

struct AnimationEvent {
    float m_Time = 0.0f;
    std::string m_FunctionName;
    std::string m_StringParameter;
};

// A curve: where ("" = the animated object, else a child path), what ("localPosition.x",
// "localScale.y", "material._FillFrac", "TextureText2D3D.m_AnimationScaleFactor") and its keys
// (time, value), read linearly between keys and held beyond the ends.
struct AnimationCurve {
    std::string m_Path;
    std::string m_Property;
    std::vector<std::pair<float, float>> m_Keys;

    float Evaluate(float time) const;
};

class AnimationClip {
public:
    AnimationClip(std::string name, float lengthInSeconds);

    const std::string& GetName() const { return m_Name; }
    float GetLength() const { return m_Length; }
    // Kept in time order; events at the same time fire in the order they were added.
    void AddEvent(AnimationEvent animationEvent);
    const std::vector<AnimationEvent>& GetEvents() const { return m_Events; }
    // Keys are sorted by time on adding.
    void AddCurve(AnimationCurve curve);
    const std::vector<AnimationCurve>& GetCurves() const { return m_Curves; }

private:
    std::string m_Name;
    float m_Length = 0.0f;
    std::vector<AnimationEvent> m_Events;
    std::vector<AnimationCurve> m_Curves;
};

}  // namespace zp
