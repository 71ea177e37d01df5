// The enabled components of one kind in the order they were enabled: cameras and lights list
// themselves here from OnEnable and leave from OnDisable and their destructor. Process-wide, main
// thread.
#pragma once

#include <algorithm>
#include <vector>

namespace zp {

template <class T>
class EnabledComponents {
public:
    static const std::vector<T*>& Get() { return List(); }
    static void Add(T* component) {
        if (std::find(List().begin(), List().end(), component) == List().end()) {
            List().push_back(component);
        }
    }
    static void Remove(T* component) { std::erase(List(), component); }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> components;
        return components;
    }
};

}  // namespace zp
