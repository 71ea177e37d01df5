// The class-wide list of live fitting callbacks of one adjuster class, which the root object walks
// when the screen size changes. Each adjuster class owns one as a static; an adjuster adds its
// entry when created and removes it when destroyed. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace zp {

class OrthoAdjusterRegistry {
public:
    // Takes firstTimeFlag, returns whether the fitting succeeded.
    using Callback = std::function<bool(bool)>;
    using EntryId = std::uint64_t;

    EntryId Add(Callback callback);
    // Safe during a walk: the entry is emptied at once and dropped after the walk.
    void Remove(EntryId id);
    // Calls every entry listed when the walk starts, each with firstTimeFlag false. An entry removed
    // during the walk (a callback that destroys another adjuster) is not called; entries added
    // during the walk wait for the next one.
    void RecalcAll();

    std::size_t GetNumEntries() const;
    // Walks since start-up.
    int GetRecalcCount() const { return m_RecalcCount; }

private:
    struct Entry {
        EntryId m_Id = 0;
        Callback m_Callback;
    };

    std::vector<Entry> m_Entries;
    EntryId m_NextId = 1;
    int m_WalkDepth = 0;
    int m_RecalcCount = 0;
};

}  // namespace zp
