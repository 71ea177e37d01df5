// The registry of component loaders of the scene and template files: a component's type name as the
// files write it ("Camera", "ParticleEffectHandler", ...) -> the loader that adds that component to
// the object being built and reads its fields through a FieldTable. Each layer registers its own
// components through a function of its own that the composition root calls; the scene files are
// read against the one registry it fills. Registering a name twice is a programming fault
// (std::logic_error). Filled once at start-up, then only read; main thread only.
#pragma once

#include "platform/content/FieldTable.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scene/SceneObject.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class ComponentLoaderRegistry {
public:
    // The field every component entry carries beside its own fields.
    static constexpr const char* d_TypeField = "type";

    // One field a loader reads, for the schema test: the name and its JSON Schema kind.
    struct FieldInfo {
        std::string m_Name;
        std::string m_Kind;
        bool m_Required = false;
    };
    using Loader = std::function<void(ComponentLoadContext& context)>;
    struct Entry {
        std::string m_TypeName;
        Loader m_Load;
        std::vector<FieldInfo> m_Fields;  // "type" not included
    };

    // A loader of its own (it adds the component and reads the node through context.ReadFields).
    void Add(std::string typeName, Loader loader, std::vector<FieldInfo> fields);

    // The common form: adds T to the object and reads its fields with the table (which the caller
    // keeps alive, a static), then runs the optional finishing step (defaults that depend on the
    // fields, content looked up by name through the context).
    template <class T>
    void Add(std::string typeName, const FieldTable<T>& fields,
             std::function<void(ComponentLoadContext&, T&)> finish = nullptr) {
        Add(
            std::move(typeName),
            [&fields, finish](ComponentLoadContext& context) {
                T& component = context.GetObject().template AddComponent<T>();
                context.ReadFields(fields, component);
                if (finish) {
                    finish(context, component);
                }
            },
            FieldsOf(fields));
    }

    const Entry* Find(std::string_view typeName) const;
    const std::map<std::string, Entry, std::less<>>& GetEntries() const { return m_Entries; }

    template <class T>
    static std::vector<FieldInfo> FieldsOf(const FieldTable<T>& table) {
        std::vector<FieldInfo> fields;
        for (const auto& field : table.GetFields()) {
            fields.push_back({field.m_Name, field.m_Kind, field.m_Required});
        }
        return fields;
    }

private:
    std::map<std::string, Entry, std::less<>> m_Entries;
};

}  // namespace zp
