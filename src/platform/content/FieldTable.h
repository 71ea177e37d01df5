// Binds the fields of a JSON object to the members of a record by a table: one entry a field, under
// the name the editor data uses, with its kind and whether it must be there. Reading fails, naming
// the file and the JSON path, on an unknown field, a wrong kind, a value out of range or a missing
// required field; an absent optional field keeps the record's default. Each content format builds
// its tables once (a static) and reads whole files through them; the schema test reads the same
// tables, so the documented schema and the enforcement cannot drift apart.
#pragma once

#include "platform/content/ContentNode.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zp {

template <class T>
class FieldTable {
public:
    struct Field {
        std::string m_Name;
        std::string
            m_Kind;  // the JSON Schema type: "string", "number", "integer", "boolean", "array", "object"
        bool m_Required = false;
        std::function<void(const ContentNode&, T&)> m_Read;
    };

    FieldTable& String(std::string name, std::string T::*member, bool required = false) {
        return Custom(std::move(name), "string", required,
                      [member](const ContentNode& node, T& record) { record.*member = node.ReadString(); });
    }
    FieldTable& Float(std::string name, float T::*member, bool required = false,
                      float minimum = std::numeric_limits<float>::lowest(),
                      float maximum = std::numeric_limits<float>::max()) {
        return Custom(std::move(name), "number", required,
                      [member, minimum, maximum](const ContentNode& node, T& record) {
                          record.*member = ReadFloatIn(node, minimum, maximum);
                      });
    }
    FieldTable& Int(std::string name, int T::*member, bool required = false,
                    int minimum = std::numeric_limits<int>::min(),
                    int maximum = std::numeric_limits<int>::max()) {
        return Custom(
            std::move(name), "integer", required,
            [member, minimum, maximum](const ContentNode& node, T& record) {
                const int value = node.ReadInt();
                if (value < minimum || value > maximum) {
                    node.Fail("must be from " + std::to_string(minimum) + " to " + std::to_string(maximum));
                }
                record.*member = value;
            });
    }
    FieldTable& Bool(std::string name, bool T::*member, bool required = false) {
        return Custom(std::move(name), "boolean", required,
                      [member](const ContentNode& node, T& record) { record.*member = node.ReadBool(); });
    }
    FieldTable& StringList(std::string name, std::vector<std::string> T::*member, bool required = false) {
        return Custom(std::move(name), "array", required, [member](const ContentNode& node, T& record) {
            std::vector<std::string> values;
            for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                values.push_back(node.Element(i).ReadString());
            }
            record.*member = std::move(values);
        });
    }
    FieldTable& FloatList(std::string name, std::vector<float> T::*member, bool required = false,
                          std::size_t minimumCount = 0,
                          std::size_t maximumCount = std::numeric_limits<std::size_t>::max(),
                          float minimum = std::numeric_limits<float>::lowest(),
                          float maximum = std::numeric_limits<float>::max()) {
        return Custom(std::move(name), "array", required, [=](const ContentNode& node, T& record) {
            const std::size_t count = node.ReadArray().size();
            if (count < minimumCount || count > maximumCount) {
                node.Fail(minimumCount == maximumCount ? "needs " + std::to_string(minimumCount) + " numbers"
                                                       : "needs " + std::to_string(minimumCount) + " to " +
                                                             std::to_string(maximumCount) + " numbers");
            }
            std::vector<float> values;
            for (std::size_t i = 0; i < count; ++i) {
                values.push_back(ReadFloatIn(node.Element(i), minimum, maximum));
            }
            record.*member = std::move(values);
        });
    }
    template <class U>
    FieldTable& Record(std::string name, U T::*member, const FieldTable<U>& table, bool required = false) {
        return Custom(
            std::move(name), "object", required,
            [member, &table](const ContentNode& node, T& record) { table.Read(node, record.*member); });
    }
    template <class U>
    FieldTable& RecordList(std::string name, std::vector<U> T::*member, const FieldTable<U>& table,
                           bool required = false) {
        return Custom(std::move(name), "array", required,
                      [member, &table](const ContentNode& node, T& record) {
                          std::vector<U> values;
                          for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                              values.push_back(table.Read(node.Element(i)));
                          }
                          record.*member = std::move(values);
                      });
    }
    // A field read by its own code (an enumerator name, a reference with a prefix ...).
    FieldTable& Custom(std::string name, std::string kind, bool required,
                       std::function<void(const ContentNode&, T&)> read) {
        m_Fields.push_back({std::move(name), std::move(kind), required, std::move(read)});
        return *this;
    }
    // The file's "format" tag, required; ContentFile has checked its value already.
    FieldTable& FormatTag() {
        return Custom("format", "string", true, [](const ContentNode& node, T&) { node.ReadString(); });
    }
    // A field that documents the file and is not read ("about").
    FieldTable& Note(std::string name) {
        return Custom(std::move(name), "string", false,
                      [](const ContentNode& node, T&) { node.ReadString(); });
    }

    void Read(const ContentNode& node, T& record) const { Read(node, record, {}); }
    // The same, passing over the named fields, which another reader owns (a scene file's "type").
    void Read(const ContentNode& node, T& record, std::initializer_list<std::string_view> ignored) const {
        const auto& object = node.ReadObject();
        for (const auto& [name, value] : object) {
            (void)value;
            if (std::find(ignored.begin(), ignored.end(), name) != ignored.end()) {
                continue;
            }
            if (Find(name) == nullptr) {
                node.Member(name).Fail("unknown field");
            }
        }
        for (const Field& field : m_Fields) {
            if (object.contains(field.m_Name)) {
                field.m_Read(node.Member(field.m_Name), record);
            } else if (field.m_Required) {
                node.Member(field.m_Name);  // fails, naming the missing field
            }
        }
    }
    T Read(const ContentNode& node) const {
        T record{};
        Read(node, record);
        return record;
    }

    const std::vector<Field>& GetFields() const { return m_Fields; }
    const Field* Find(const std::string& name) const {
        for (const Field& field : m_Fields) {
            if (field.m_Name == name) {
                return &field;
            }
        }
        return nullptr;
    }

private:
    static float ReadFloatIn(const ContentNode& node, float minimum, float maximum) {
        const float value = node.ReadFloat();
        if (value < minimum || value > maximum) {
            node.Fail("must be from " + std::to_string(minimum) + " to " + std::to_string(maximum));
        }
        return value;
    }

    std::vector<Field> m_Fields;
};

}  // namespace zp
