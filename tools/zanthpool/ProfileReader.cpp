/*
 * Opens a profile with OpenToolProfile and lays a PersistentDataContainer over its store;
 * m_ToolProfile keeps that store and the directory lock alive beside it.
 */
#include "ProfileReader.h"

#include "platform/files/StoragePaths.h"
#include "profile/store/PersistentDataGame.h"

namespace zp::tool {

bool ProfileReader::Open(const std::string& profileDir, std::string& problem, bool startUpCheck) {
    m_ToolProfile = OpenToolProfile(profileDir);
    if (!m_ToolProfile.m_Store) {
        problem = m_ToolProfile.m_Problem;
        return false;
    }
    // Read after OpenToolProfile, which may have moved the storage root.
    m_Directory = StoragePaths::PersistentDataPath();
    m_Profile = std::make_shared<PersistentDataContainer>(*m_ToolProfile.m_Store);
    if (startUpCheck) {
        PersistentDataGame::DefineEngineKeys(*m_Profile);
        PersistentDataGame::DefineAllKeysAndSetDefaultValues(*m_Profile);
        m_Profile->Init();
    }
    return true;
}

}  // namespace zp::tool
