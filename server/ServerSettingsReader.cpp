/*
 * Looks up one group of a JSON settings tree and copies checked values out of it. Callers take a
 * group first, then read each name; a failed read leaves the output untouched and sets the
 * problem.
 */
#include "ServerSettingsReader.h"

namespace zp {

const ServerSettingsReader::Json& ServerSettingsReader::Group(const Json& root, const char* name) {
    static const Json d_Empty = Json::object();
    // The contains test must come first, as operator[] on a const object needs the key to exist.
    // The result refers into root, which must outlive it.
    return root.is_object() && root.contains(name) && root[name].is_object() ? root[name] : d_Empty;
}

bool ServerSettingsReader::ReadText(const Json& group, const char* groupName, const char* name,
                                    std::string& text, std::string& problem) {
    if (!group.contains(name)) {
        return true;
    }
    if (!group[name].is_string()) {
        problem = std::string(groupName) + "." + name + " must be text";
        return false;
    }
    text = group[name].get<std::string>();
    return true;
}

bool ServerSettingsReader::ReadFlag(const Json& group, const char* groupName, const char* name, bool& flag,
                                    std::string& problem) {
    if (!group.contains(name)) {
        return true;
    }
    if (!group[name].is_boolean()) {
        problem = std::string(groupName) + "." + name + " must be true or false";
        return false;
    }
    flag = group[name].get<bool>();
    return true;
}

}  // namespace zp
