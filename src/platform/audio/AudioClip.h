// A sound clip: the asset name it is known by and its length in seconds. Clips are shared assets;
// the clip bank hands them out by name.
#pragma once

#include <string>

namespace zp {

class AudioClip {
public:
    AudioClip(std::string name, float lengthInSeconds);

    const std::string& GetName() const { return m_Name; }
    float GetLength() const { return m_Length; }

private:
    std::string m_Name;
    float m_Length = 0.0f;
};

}  // namespace zp
