/*
 * Stores component loaders under their type names and looks them up, refusing an empty or repeated
 * name so that no loader replaces another.
 */
#include "platform/scenefiles/ComponentLoaderRegistry.h"

#include <stdexcept>

namespace zp {

void ComponentLoaderRegistry::Add(std::string typeName, Loader loader, std::vector<FieldInfo> fields) {
    if (typeName.empty() || m_Entries.contains(typeName)) {
        throw std::logic_error("component type \"" + typeName + "\" registered twice or without a name");
    }
    // The entry copies typeName here because the next line moves the name into the map key.
    Entry entry{typeName, std::move(loader), std::move(fields)};
    m_Entries.emplace(std::move(typeName), std::move(entry));
}

const ComponentLoaderRegistry::Entry* ComponentLoaderRegistry::Find(std::string_view typeName) const {
    const auto found = m_Entries.find(typeName);
    return found == m_Entries.end() ? nullptr : &found->second;
}

}  // namespace zp
