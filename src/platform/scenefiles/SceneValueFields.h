// Field-table entries for the values scene files write as arrays and names: colours [r, g, b, a],
// vectors [x, y, z], and enumerators by their names. Shared by every layer's component loaders so
// that one kind of value reads and fails the same way everywhere.
#pragma once

#include "platform/content/FieldTable.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <string>
#include <utility>
#include <vector>

namespace zp {

class SceneValueFields {
public:
    static Color ReadColour(const ContentNode& node);
    static Vector3 ReadVector3(const ContentNode& node);

    template <class T>
    static void Colour(FieldTable<T>& table, std::string name, Color T::*member, bool required = false) {
        table.Custom(std::move(name), "array", required,
                     [member](const ContentNode& node, T& record) { record.*member = ReadColour(node); });
    }
    template <class T>
    static void Vector(FieldTable<T>& table, std::string name, Vector3 T::*member, bool required = false) {
        table.Custom(std::move(name), "array", required,
                     [member](const ContentNode& node, T& record) { record.*member = ReadVector3(node); });
    }
    // An enumerator by name: the names in value order.
    template <class T, class E>
    static void Enum(FieldTable<T>& table, std::string name, E T::*member,
                     std::vector<std::pair<std::string, E>> names, bool required = false) {
        table.Custom(std::move(name), "string", required, [member, names](const ContentNode& node, T& record) {
            const std::string text = node.ReadString();
            std::string known;
            for (const auto& [enumeratorName, value] : names) {
                if (enumeratorName == text) {
                    record.*member = value;
                    return;
                }
                known += (known.empty() ? "" : ", ") + enumeratorName;
            }
            node.Fail("expected one of " + known);
        });
    }
};

}  // namespace zp
