// Downloaded data files held by name and age (Engine::ms_DataCache, made by the root object).
// Built so far: the empty cache; the data-cache issue completes fetching, ageing and look-up.
#pragma once

#include <string>

namespace zp {

class DataCache {
public:
    DataCache() = default;

    void SetGameName(std::string gameName) { m_GameName = std::move(gameName); }
    const std::string& GetGameName() const { return m_GameName; }
    // Nothing is held until downloads exist.
    bool Contains(const std::string& dataName) const {
        (void)dataName;
        return false;
    }

private:
    std::string m_GameName;
};

}  // namespace zp
