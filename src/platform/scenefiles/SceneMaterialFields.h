// The material record that scene files write inline ({"name", "shader", "color", "renderQueue",
// "mainTexture", "floats"}) and the material made from it: one reading for every loader that takes
// a material, so a material reads and fails the same way everywhere. Stateless.
#pragma once

#include "platform/content/FieldTable.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

#include <map>
#include <memory>
#include <string>

namespace zp {

class SceneMaterialFields {
public:
    struct MaterialRecord {
        std::string m_Name;
        std::string m_Shader = "Unlit";
        Color m_Color = Color::White();
        int m_RenderQueue = Material::d_RenderQueueOpaque;
        std::string m_MainTexture;
        std::map<std::string, float> m_Floats;
    };

    static const FieldTable<MaterialRecord>& Fields();
    // The material of a record; an unnamed one takes defaultName.
    static std::shared_ptr<Material> Make(const MaterialRecord& record, const std::string& defaultName);
    // A table entry reading an inline material into a member.
    template <class T>
    static void InlineMaterial(FieldTable<T>& table, std::string name, std::shared_ptr<Material> T::*member,
                         bool required = false) {
        const std::string defaultName = name;
        table.Custom(std::move(name), "object", required, [member, defaultName](const ContentNode& node, T& record) {
            record.*member = Make(Fields().Read(node), defaultName);
        });
    }
};

}  // namespace zp
