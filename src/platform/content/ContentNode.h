// One value of a content file being read, with the file's name and its JSON pointer, so that every
// error can say where it is. Made by ContentFile and by the field tables as they walk down; it
// refers to the parsed document, which outlives it.
#pragma once

#include "platform/content/ContentError.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace zp {

class ContentNode {
public:
    using Json = nlohmann::json;

    ContentNode(const std::string& file, std::string jsonPath, const Json& value)
        : m_File(&file), m_JsonPath(std::move(jsonPath)), m_Value(&value) {}

    const Json& GetValue() const { return *m_Value; }
    const std::string& GetFile() const { return *m_File; }
    const std::string& GetJsonPath() const { return m_JsonPath; }

    ContentNode Member(std::string_view name) const;
    ContentNode Element(std::size_t index) const;

    [[noreturn]] void Fail(const std::string& reason) const;
    // Each checks the kind of value and fails with the expected kind otherwise.
    std::string ReadString() const;
    float ReadFloat() const;
    int ReadInt() const;
    bool ReadBool() const;
    const Json::array_t& ReadArray() const;
    const Json::object_t& ReadObject() const;

private:
    const std::string* m_File;
    std::string m_JsonPath;
    const Json* m_Value;
};

}  // namespace zp
