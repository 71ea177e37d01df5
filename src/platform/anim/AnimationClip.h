// An animation clip: a name, a length in seconds and events at times along it, each naming the
// receiver method to call with a text. Clips are assets shared by every animator whose controller
// uses them; an event added at run time belongs to the clip itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zp {

struct AnimationEvent {
    float m_Time = 0.0f;
    std::string m_FunctionName;
    std::string m_StringParameter;
};

class AnimationClip {
public:
    AnimationClip(std::string name, float lengthInSeconds);

    const std::string& GetName() const { return m_Name; }
    float GetLength() const { return m_Length; }
    // Kept in time order; events at the same time fire in the order they were added.
    void AddEvent(AnimationEvent animationEvent);
    const std::vector<AnimationEvent>& GetEvents() const { return m_Events; }

private:
    std::string m_Name;
    float m_Length = 0.0f;
    std::vector<AnimationEvent> m_Events;
};

}  // namespace zp
