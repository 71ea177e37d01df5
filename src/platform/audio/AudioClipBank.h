// The application's sound clips by asset name: the scene data (or a test) registers them, the
// audio service finds them. A name nobody registered finds nothing, so it plays nothing.
// Process-wide, main thread.
#pragma once

#include "platform/audio/AudioClip.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace zp {

class AudioClipBank {
public:
    static void Register(std::shared_ptr<AudioClip> clip);
    static std::shared_ptr<AudioClip> Find(std::string_view name);
    static void Clear();

private:
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Clips();
};

}  // namespace zp
