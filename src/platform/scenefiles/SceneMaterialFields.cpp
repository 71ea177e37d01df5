/*
 * Reads an inline material record and makes a Material from it. Fields checks and fills the
 * record, Make turns it into a new Material, and InlineMaterial chains the two for a loader's
 * table. Each Make call creates its own object, so identical records do not share a material.
 */
#include "platform/scenefiles/SceneMaterialFields.h"

#include "platform/render/DrawUniforms.h"
#include "platform/scenefiles/SceneValueFields.h"

namespace zp {

const FieldTable<SceneMaterialFields::MaterialRecord>& SceneMaterialFields::Fields() {
    static const FieldTable<MaterialRecord> table = [] {
        using R = MaterialRecord;
        FieldTable<R> t;
        t.String("name", &R::m_Name)
            .Custom("shader", "string", false,
                    [](const ContentNode& node, R& record) {
                        // ShaderKindFromName answering eStandard counts as an unknown name here,
                        // so Unlit, Lit and Text are compared by hand first. Another kind that
                        // function recognises is accepted without a change, but the message lists
                        // the names as fixed text.
                        record.m_Shader = node.ReadString();
                        // The renderer's own shader kinds (DrawUniforms) are named as well.
                        if (record.m_Shader != "Unlit" && record.m_Shader != "Lit" && record.m_Shader != "Text" &&
                            DrawUniforms::ShaderKindFromName(record.m_Shader) ==
                                DrawUniforms::EShaderKind::eStandard) {
                            node.Fail("expected one of Unlit, Lit, Text, ShootButtonFace, HelpSpotlight, BGCrossFade");
                        }
                    })
            .Int("renderQueue", &R::m_RenderQueue, false, 0, 5000)
            .String("mainTexture", &R::m_MainTexture)
            .Custom("floats", "object", false, [](const ContentNode& node, R& record) {
                for (const auto& [name, value] : node.ReadObject()) {
                    (void)value;
                    // Float names are not checked against the shader; any name with a number as
                    // its value is kept.
                    record.m_Floats[name] = node.Member(name).ReadFloat();
                }
            });
        SceneValueFields::Colour(t, "color", &R::m_Color);
        return t;
    }();
    return table;
}

std::shared_ptr<Material> SceneMaterialFields::Make(const MaterialRecord& record, const std::string& defaultName) {
    // Through InlineMaterial the default is the field's own name, so an unnamed record under
    // "material" yields a material called "material".
    auto material = std::make_shared<Material>(record.m_Name.empty() ? defaultName : record.m_Name, record.m_Shader);
    material->m_Color = record.m_Color;
    material->m_RenderQueue = record.m_RenderQueue;
    // An empty texture name adds no entry to the texture map.
    if (!record.m_MainTexture.empty()) {
        material->m_Textures[Material::d_MainTex] = record.m_MainTexture;
    }
    for (const auto& [name, value] : record.m_Floats) {
        material->SetFloat(name, value);
    }
    return material;
}

}  // namespace zp
