// Reads the values of one group of the servers' settings file with their types and ranges checked:
// an absent value keeps the caller's default, a present one of the wrong type or out of range fails
// with a problem naming "group.name". Used by the link and lobby settings. Static and stateless.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace zp {

class ServerSettingsReader {
public:
    using Json = nlohmann::json;

    // The root's group of that name, or an empty object when absent or not an object.
    static const Json& Group(const Json& root, const char* name);
    static bool ReadText(const Json& group, const char* groupName, const char* name, std::string& text,
                         std::string& problem);
    static bool ReadFlag(const Json& group, const char* groupName, const char* name, bool& flag,
                         std::string& problem);

    template <typename T>
    static bool ReadNumber(const Json& group, const char* groupName, const char* name, double minimum,
                           double maximum, T& number, std::string& problem) {
        if (!group.contains(name)) {
            return true;
        }
        const Json& value = group[name];
        if (!value.is_number() || !(value.get<double>() >= minimum && value.get<double>() <= maximum)) {
            problem = std::string(groupName) + "." + name + " must be a number from " +
                      std::to_string(minimum) + " to " + std::to_string(maximum);
            return false;
        }
        number = value.get<T>();
        return true;
    }
};

}  // namespace zp
