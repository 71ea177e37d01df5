/*
 * Turns effect files into checked records, and records into particle systems in a scene. Load
 * lists the folder and passes each file to AddEffectFile, which reads it through the field tables,
 * checks what a single field rule cannot, and stores the effect along with the places where it
 * names sounds. BuildTemplate and AddSystems work later from such a record, using Apply to copy
 * its settings onto each component they create.
 */
#include "platform/particles/ParticleContent.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace zp {

namespace {

constexpr float d_LongestEffectInSeconds = 60.0f;

// [r, g, b, a], each from 0 to 1.
Color ReadColour(const ContentNode& node) {
    // The length is checked before the elements are read, so a short list is reported as a bad
    // colour. The code relies on Fail not returning.
    if (node.ReadArray().size() != 4) {
        node.Fail("expected a colour [r, g, b, a]");
    }
    float parts[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        parts[i] = node.Element(i).ReadFloat();
        if (parts[i] < 0.0f || parts[i] > 1.0f) {
            // Failing on the element rather than the whole array makes the error point at the one
            // bad component.
            node.Element(i).Fail("must be from 0 to 1");
        }
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

// One builder serves both tables, so the rules for the root system and its children cannot drift
// apart. Only a child takes a name, and must, since AddSystems names its scene object by it; the
// root object is named by the effect or already exists.
FieldTable<ParticleContent::SystemRecord> MakeSystemFields(bool child) {
    using R = ParticleContent::SystemRecord;
    FieldTable<R> t;
    if (child) {
        t.String("name", &R::m_Name, true);
    }
    // Only duration and lifetime are required; other fields left out keep the defaults of
    // SystemRecord. Lifetime, speed and size are pairs, and Apply reads their elements 0 and 1
    // without checking the size again.
    t.Float("duration", &R::m_Duration, true, 0.0f, d_LongestEffectInSeconds)
        .Bool("looping", &R::m_Looping)
        .Custom("bursts", "array", false,
                [](const ContentNode& node, R& record) {
                    record.m_Bursts.clear();
                    for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                        const ContentNode burst = node.Element(i);
                        // A burst is a pair such as [0.5, 20]: 20 particles half a second into the
                        // cycle.
                        if (burst.ReadArray().size() != 2) {
                            burst.Fail("expected a burst [time, count]");
                        }
                        const float time = burst.Element(0).ReadFloat();
                        const int count = burst.Element(1).ReadInt();
                        if (time < 0.0f || time > d_LongestEffectInSeconds) {
                            burst.Element(0).Fail("must be from 0 to " +
                                                  std::to_string(d_LongestEffectInSeconds));
                        }
                        if (count < 1 || count > 10000) {
                            burst.Element(1).Fail("must be from 1 to 10000");
                        }
                        record.m_Bursts.push_back({time, count});
                    }
                })
        .Float("rate", &R::m_Rate, false, 0.0f, 10000.0f)
        .FloatList("lifetime", &R::m_Lifetime, true, 2, 2, 0.0f, d_LongestEffectInSeconds)
        .Int("maxParticles", &R::m_MaxParticles, false, 1, 100000)
        .Int("seed", &R::m_Seed, false, 1)
        .FloatList("speed", &R::m_Speed, false, 2, 2, 0.0f, 1000.0f)
        .FloatList("size", &R::m_Size, false, 2, 2, 0.0f, 1000.0f)
        .Custom("startColor", "array", false,
                [](const ContentNode& node, R& record) { record.m_StartColor = ReadColour(node); })
        .Custom("endColor", "array", false,
                [](const ContentNode& node, R& record) { record.m_EndColor = ReadColour(node); })
        .Float("gravity", &R::m_Gravity, false, -1000.0f, 1000.0f);
    return t;
}

}  // namespace

const FieldTable<ParticleContent::SystemRecord>& ParticleContent::SystemFields() {
    // Built on the first call and shared from then on; initialisation of a function-local static
    // is thread-safe, and the reference stays valid until program exit.
    static const FieldTable<SystemRecord> table = MakeSystemFields(false);
    return table;
}

const FieldTable<ParticleContent::SystemRecord>& ParticleContent::ChildFields() {
    static const FieldTable<SystemRecord> table = MakeSystemFields(true);
    return table;
}

const FieldTable<ParticleContent::FireworksRecord>& ParticleContent::FireworksFields() {
    static const FieldTable<FireworksRecord> table = [] {
        FieldTable<FireworksRecord> t;
        t.StringList("m_ShootSounds", &FireworksRecord::m_ShootSounds)
            .StringList("m_ExplosionSounds", &FireworksRecord::m_ExplosionSounds)
            .StringList("m_CrackleSounds", &FireworksRecord::m_CrackleSounds);
        return t;
    }();
    return table;
}

const FieldTable<ParticleContent::EffectFile>& ParticleContent::EffectFileFields() {
    // Building this table calls SystemFields and ChildFields, so those statics are finished first
    // and destroyed after it.
    static const FieldTable<EffectFile> table = [] {
        FieldTable<EffectFile> t;
        t.FormatTag()
            .Note("about")
            .Record("system", &EffectFile::m_System, SystemFields(), true)
            .RecordList("children", &EffectFile::m_Children, ChildFields())
            .Int("m_NumParticleTemplatesToMake", &EffectFile::m_NumParticleTemplatesToMake, false, 1, 64)
            .String("m_SFXName", &EffectFile::m_SFXName)
            .Float("m_SFXVolume", &EffectFile::m_SFXVolume, false, 0.0f, 1.0f)
            .Custom("fireworks", "object", false, [](const ContentNode& node, EffectFile& effect) {
                // Records that the key was present, since an empty fireworks object would
                // otherwise look the same as none at all.
                effect.m_HasFireworks = true;
                FireworksFields().Read(node, effect.m_Fireworks);
            });
        return t;
    }();
    return table;
}

void ParticleContent::AddEffectFile(const ContentFile& file, const std::string& effectName) {
    const ContentNode root = file.GetRoot();
    // Checked before reading, so a repeated name is reported even if the second file has other
    // errors too.
    if (m_Effects.contains(effectName)) {
        root.Fail("effect \"" + effectName + "\" is defined twice");
    }
    const EffectFile read = EffectFileFields().Read(root);
    // Compares two elements of one field, which the range in the table cannot express: [1, 1]
    // passes, [3, 1] fails. Speed and size pairs get no such check; Emit blends between their ends
    // in either order.
    auto checkLifetime = [](const ContentNode& node, const SystemRecord& record) {
        if (record.m_Lifetime[0] > record.m_Lifetime[1]) {
            node.Member("lifetime").Fail("the shortest life comes first");
        }
    };
    checkLifetime(root.Member("system"), read.m_System);
    // When the file has no children this loop does not run, so the missing member is never asked
    // for. Index i means the same child in the JSON and in the record.
    for (std::size_t i = 0; i < read.m_Children.size(); ++i) {
        checkLifetime(root.Member("children").Element(i), read.m_Children[i]);
    }
    std::vector<SoundReference> sounds;
    // An empty name and "None" both mean the effect starts silently, so neither is listed for
    // checking against the clip sets.
    if (!read.m_SFXName.empty() && read.m_SFXName != "None") {
        sounds.push_back({file.GetFileName(), "/m_SFXName", read.m_SFXName});
    }
    // Builds the JSON path of each entry from its index: the second launch sound becomes
    // "/fireworks/m_ShootSounds/1". Without a fireworks object the lists are empty and add
    // nothing.
    const auto addList = [&](const char* field, const std::vector<std::string>& names) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            sounds.push_back(
                {file.GetFileName(), "/fireworks/" + std::string(field) + "/" + std::to_string(i), names[i]});
        }
    };
    addList("m_ShootSounds", read.m_Fireworks.m_ShootSounds);
    addList("m_ExplosionSounds", read.m_Fireworks.m_ExplosionSounds);
    addList("m_CrackleSounds", read.m_Fireworks.m_CrackleSounds);
    // The members change only from here on, after the checks that can fail; the sounds were
    // gathered in a local list for that reason.
    m_Effects.emplace(effectName, read);
    m_SoundReferences.insert(m_SoundReferences.end(), sounds.begin(), sounds.end());
}

ParticleContent ParticleContent::Load(const std::filesystem::path& dataFolder) {
    ParticleContent content;
    const std::string suffix = d_Suffix;
    for (const std::filesystem::path& path : ContentFile::ListFolder(dataFolder / "fx", d_Suffix)) {
        const std::string fileName = path.filename().string();
        // Cuts the whole suffix, where the path's stem would leave ".fx" behind: "Boom.fx.json"
        // has 12 characters, minus 8 leaves "Boom". This relies on ListFolder returning only names
        // that end in the suffix, as a shorter name would wrap the subtraction.
        content.AddEffectFile(ContentFile(path, d_Format),
                              fileName.substr(0, fileName.size() - suffix.size()));
    }
    return content;
}

// Copies settings only and leaves the clock, the live particles and the random state alone. A new
// seed therefore takes effect at the next Restart, or in a copy of the component.
void ParticleContent::Apply(const SystemRecord& record, ParticleSystem& system) {
    system.m_Duration = record.m_Duration;
    system.m_Looping = record.m_Looping;
    system.m_Bursts = record.m_Bursts;
    system.m_RateOverTime = record.m_Rate;
    system.m_LifetimeMin = record.m_Lifetime[0];
    system.m_LifetimeMax = record.m_Lifetime[1];
    system.m_MaxParticles = record.m_MaxParticles;
    // The field table accepts seeds from 1 up, so for a record read from a file the cast meets no
    // negative number.
    system.m_Seed = static_cast<std::uint32_t>(record.m_Seed);
    system.m_StartSpeedMin = record.m_Speed[0];
    system.m_StartSpeedMax = record.m_Speed[1];
    system.m_StartSizeMin = record.m_Size[0];
    system.m_StartSizeMax = record.m_Size[1];
    system.m_StartColor = record.m_StartColor;
    system.m_EndColor = record.m_EndColor;
    system.m_Gravity = record.m_Gravity;
}

SceneObject& ParticleContent::BuildTemplate(World& world, const std::string& effectName,
                                            const EffectFile& effect) {
    SceneObject& root = world.CreateTemplate(effectName);
    AddSystems(world, root, effect);
    return root;
}

// Records hold no children of their own, so an effect is one level deep. The returned root system
// can drive the whole effect, because Play, Stop and the like reach the child systems when called
// with withChildren set.
ParticleSystem& ParticleContent::AddSystems(World& world, SceneObject& root, const EffectFile& effect) {
    ParticleSystem& system = root.AddComponent<ParticleSystem>();
    Apply(effect.m_System, system);
    for (const SystemRecord& child : effect.m_Children) {
        // Under a template the children are templates too; under a live object, live.
        SceneObject& object = root.IsTemplate() ? world.CreateTemplate(child.m_Name) : world.CreateObject(child.m_Name);
        object.GetTransform().SetParent(&root.GetTransform(), false);
        // A system reports the layer of its own object for drawing, so each child needs the root's
        // layer to be drawn with it.
        object.SetLayer(root.GetLayer());
        Apply(child, object.AddComponent<ParticleSystem>());
    }
    return system;
}

}  // namespace zp
