/*
 * Edits a list of control names by applying adjustments one after another, so order matters:
 * "-key*" followed by "key1" leaves "key1" in the list, while the reverse order removes it.
 */
#include "platform/input/ControlNameList.h"

#include <algorithm>

namespace zp::ControlNameList {

std::vector<std::string> Apply(std::vector<std::string> names, const std::vector<std::string>& adjustments) {
    for (const std::string& adjustment : adjustments) {
        if (adjustment.empty()) {
            continue;
        }
        if (adjustment.front() == '-') {
            std::string pattern = adjustment.substr(1);
            // "-key*" becomes the prefix "key". "-*" leaves an empty prefix, which matches every
            // name.
            bool prefix = !pattern.empty() && pattern.back() == '*';
            if (prefix) {
                pattern.pop_back();
            }
            std::erase_if(names, [&](const std::string& name) {
                return prefix ? name.compare(0, pattern.size(), pattern) == 0 : name == pattern;
            });
        } else if (std::find(names.begin(), names.end(), adjustment) == names.end()) {
            names.push_back(adjustment);
        }
    }
    return names;
}

}  // namespace zp::ControlNameList
