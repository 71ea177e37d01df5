#include "ProfileReader.h"

#include "platform/codec/PrintableText.h"
#include "platform/files/StoragePaths.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"

#include <system_error>

namespace zp::tool {

bool ProfileReader::Open(const std::string& profileDir, std::string& problem) {
    std::error_code error;
    m_Directory = profileDir.empty() ? StoragePaths::PersistentDataPath()
                                     : std::filesystem::absolute(profileDir, error);
    const std::string shown = PrintableText::Of(m_Directory.string(), 200);
    const std::filesystem::path file = m_Directory / d_PreferencesFileName;
    m_HasStore = std::filesystem::is_regular_file(file, error);
    if (m_HasStore) {
        // A running game keeps values in memory and writes them later: read only what it does not hold.
        DirectoryLock::Result locked = DirectoryLock::TryLock(m_Directory);
        if (!locked.m_Lock) {
            problem = "profile directory '" + shown + "' is locked: " + locked.m_Problem;
            return false;
        }
        m_Lock = std::move(locked.m_Lock);
        SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(file);
        if (!opened.m_Store) {
            problem = "preferences in '" + shown + "' cannot be opened: " + opened.m_Error;
            return false;
        }
        m_Store = std::move(opened.m_Store);
    } else {
        m_Store = std::make_unique<MemoryPrefStore>();
    }
    m_Profile = std::make_unique<PersistentDataContainer>(*m_Store);
    return true;
}

}  // namespace zp::tool
