/*
 * Walks a parsed JSON document and reads typed values from it. Member and Element step down,
 * giving a new node with a longer pointer, and the Read methods check the kind before taking the
 * value. Wrong kinds, range errors and missing fields go through Fail, which adds the file and
 * pointer to the reason.
 */
#include "platform/content/ContentNode.h"

#include <cmath>
#include <limits>

namespace zp {

namespace {

// JSON pointer escaping: "~" and "/" inside a name.
std::string EscapePointerToken(std::string_view name) {
    // A field "a/b" becomes "a~1b", so it stays one step of the pointer.
    std::string escaped;
    for (const char c : name) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace

ContentNode ContentNode::Member(std::string_view name) const {
    const Json::object_t& object = ReadObject();
    const auto found = object.find(std::string(name));
    if (found == object.end()) {
        // This temporary node carries the missing field's path into the error. Fail does not
        // return, so found is valid below.
        ContentNode(*m_File, m_JsonPath + "/" + EscapePointerToken(name), *m_Value).Fail("missing field");
    }
    return {*m_File, m_JsonPath + "/" + EscapePointerToken(name), found->second};
}

ContentNode ContentNode::Element(std::size_t index) const {
    // The index must be below the array size; at() throws std::out_of_range otherwise, not a
    // ContentError.
    return {*m_File, m_JsonPath + "/" + std::to_string(index), ReadArray().at(index)};
}

void ContentNode::Fail(const std::string& reason) const {
    throw ContentError(*m_File, m_JsonPath, reason);
}

std::string ContentNode::ReadString() const {
    if (!m_Value->is_string()) {
        Fail("expected a string");
    }
    return m_Value->get<std::string>();
}

float ContentNode::ReadFloat() const {
    if (!m_Value->is_number()) {
        Fail("expected a number");
    }
    const double value = m_Value->get<double>();
    // Checked while still a double, because converting one beyond float range is undefined: 1e39
    // stops here.
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail("number out of range");
    }
    return static_cast<float>(value);
}

int ContentNode::ReadInt() const {
    // 3.0 is refused, since the parser stores it as floating point.
    if (!m_Value->is_number_integer()) {
        Fail("expected a whole number");
    }
    const auto value = m_Value->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        Fail("whole number out of range");
    }
    return static_cast<int>(value);
}

bool ContentNode::ReadBool() const {
    if (!m_Value->is_boolean()) {
        Fail("expected true or false");
    }
    return m_Value->get<bool>();
}

const ContentNode::Json::array_t& ContentNode::ReadArray() const {
    if (!m_Value->is_array()) {
        Fail("expected an array");
    }
    // A reference into the document, valid only while that lives.
    return m_Value->get_ref<const Json::array_t&>();
}

const ContentNode::Json::object_t& ContentNode::ReadObject() const {
    if (!m_Value->is_object()) {
        Fail("expected an object");
    }
    return m_Value->get_ref<const Json::object_t&>();
}

}  // namespace zp
