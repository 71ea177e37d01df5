/*
 * Keeps callbacks in the order they were added and runs them by index, so that a callback may add
 * or remove entries while a walk is in progress. Removal then only blanks an entry, and the end of
 * the walk erases the blanks.
 */
#include "app/fitting/OrthoAdjusterRegistry.h"

#include <algorithm>

namespace zp {

OrthoAdjusterRegistry::EntryId OrthoAdjusterRegistry::Add(Callback callback) {
    // Ids start at 1 and are not reused, which lets an adjuster hold 0 to mean that it has no
    // entry.
    const EntryId id = m_NextId++;
    m_Entries.push_back(Entry{id, std::move(callback)});
    return id;
}

void OrthoAdjusterRegistry::Remove(EntryId id) {
    auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [id](const Entry& e) { return e.m_Id == id; });
    if (it == m_Entries.end()) {
        return;
    }
    if (m_WalkDepth > 0) {
        // Erasing would shift the entries under the walk's index.
        it->m_Callback = nullptr;
    } else {
        m_Entries.erase(it);
    }
}

void OrthoAdjusterRegistry::RecalcAll() {
    ++m_RecalcCount;
    // A depth rather than a flag, because a callback may start another walk. Only the outermost
    // one may erase, as the outer loops still hold indexes into the list.
    ++m_WalkDepth;
    const std::size_t count = m_Entries.size();
    for (std::size_t i = 0; i < count && i < m_Entries.size(); ++i) {
        if (!m_Entries[i].m_Callback) {
            continue;
        }
        // A copy, so the callback may remove its own entry while it runs.
        const Callback callback = m_Entries[i].m_Callback;
        callback(false);
    }
    --m_WalkDepth;
    if (m_WalkDepth == 0) {
        std::erase_if(m_Entries, [](const Entry& e) { return !e.m_Callback; });
    }
}

std::size_t OrthoAdjusterRegistry::GetNumEntries() const {
    return static_cast<std::size_t>(
        std::count_if(m_Entries.begin(), m_Entries.end(), [](const Entry& e) { return bool(e.m_Callback); }));
}

}  // namespace zp
