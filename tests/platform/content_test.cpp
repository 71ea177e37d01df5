// The content formats: every shipped audio, animation and effect file loads and agrees with its schema, the
// schemas and the field tables name the same fields, and each kind of broken file gives one error naming the
// file and the JSON path, leaving nothing half loaded.
#include "platform/anim/AnimationContent.h"
#include "platform/audio/AudioClipBank.h"
#include "platform/audio/AudioContent.h"
#include "platform/audio/SoundSynthesiser.h"
#include "platform/content/ContentFile.h"
#include "platform/files/TextFile.h"
#include "platform/particles/ParticleContent.h"
#include "platform/scenefiles/SceneFile.h"
#include "platform/scenefiles/SceneFileBuild.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>

namespace zp {
namespace {

// ZP_SOURCE_DIR is a macro that the build has to define as a string; the tests read the shipped
// files below it.
const std::filesystem::path d_Data = std::filesystem::path(ZP_SOURCE_DIR) / "data";

// A missing file is recorded as a failure and read as an empty object. The caller's next at() then
// throws, which ends that test instead of comparing against nothing.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    const std::optional<std::string> text = TextFile::Read(path);
    EXPECT_TRUE(text.has_value()) << path;
    return nlohmann::json::parse(text.value_or("{}"));
}

// Compares one object level of a schema with one reader table in both directions: names, types,
// required fields and the refusal of extra fields. Nested objects are not followed, so each level
// needs its own call with its own table.
template <class T>
void ExpectSchemaMatchesTable(const nlohmann::json& schemaObject, const FieldTable<T>& table,
                              const std::string& where) {
    // The name is added to each failure message below, since one test makes many of these calls.
    SCOPED_TRACE(where);
    std::set<std::string> schemaNames;
    for (const auto& [name, property] : schemaObject.at("properties").items()) {
        schemaNames.insert(name);
        const auto* field = table.Find(name);
        // ASSERT leaves just this helper, so the caller still goes on to its remaining tables.
        ASSERT_NE(field, nullptr) << "the schema documents \"" << name << "\", which no reader takes";
        // A property that states no type counts as an object, and the table must then have that
        // kind for the field.
        const std::string type = property.value("type", std::string("object"));
        EXPECT_EQ(type, field->m_Kind) << name;
    }
    std::set<std::string> tableNames;
    std::set<std::string> tableRequired;
    for (const auto& field : table.GetFields()) {
        tableNames.insert(field.m_Name);
        if (field.m_Required) {
            tableRequired.insert(field.m_Name);
        }
    }
    // Comparing whole sets finds the opposite fault too: a field the reader takes but the schema
    // does not document.
    EXPECT_EQ(schemaNames, tableNames);
    // at() throws when the list is absent, so a schema level must state required even when it is
    // empty.
    const auto required = schemaObject.at("required").get<std::set<std::string>>();
    EXPECT_EQ(required, tableRequired);
    // The schema has to refuse unknown fields, as the readers do, or an editor would accept a
    // misspelt name that loading rejects.
    EXPECT_EQ(schemaObject.at("additionalProperties"), false);
}

// The root of a schema is checked against the file table and each entry under $defs against the
// table of that nested object. A new field must therefore be added to the schema and the table
// together. The format constant is compared as well, because a file valid under the schema would
// otherwise be refused for its format string.
TEST(ContentSchemas, EachSchemaNamesTheFieldsItsReaderTakes) {
    const nlohmann::json synth = ReadJson(d_Data / "schemas" / "synth.schema.json");
    ExpectSchemaMatchesTable(synth, AudioContent::SynthFileFields(), "synth file");
    ExpectSchemaMatchesTable(synth.at("$defs").at("sound"), AudioContent::SoundFields(), "synth sound");
    ExpectSchemaMatchesTable(synth.at("$defs").at("layer"), AudioContent::LayerFields(), "synth layer");
    const nlohmann::json set = ReadJson(d_Data / "schemas" / "audio-set.schema.json");
    ExpectSchemaMatchesTable(set, AudioContent::ClipSetFileFields(), "clip set file");
    ExpectSchemaMatchesTable(set.at("$defs").at("AudioClipInfo"), AudioContent::ClipInfoFields(),
                             "clip info");
    EXPECT_EQ(synth.at("properties").at("format").at("const"), AudioContent::d_SynthFormat);
    EXPECT_EQ(set.at("properties").at("format").at("const"), AudioContent::d_SetFormat);

    const nlohmann::json clip = ReadJson(d_Data / "schemas" / "anim-clip.schema.json");
    ExpectSchemaMatchesTable(clip, AnimationContent::ClipFileFields(), "clip file");
    ExpectSchemaMatchesTable(clip.at("$defs").at("curve"), AnimationContent::CurveFields(), "clip curve");
    ExpectSchemaMatchesTable(clip.at("$defs").at("event"), AnimationContent::EventFields(), "clip event");
    const nlohmann::json ctl = ReadJson(d_Data / "schemas" / "anim-controller.schema.json");
    ExpectSchemaMatchesTable(ctl, AnimationContent::ControllerFileFields(), "controller file");
    ExpectSchemaMatchesTable(ctl.at("$defs").at("layer"), AnimationContent::LayerFields(), "layer");
    ExpectSchemaMatchesTable(ctl.at("$defs").at("state"), AnimationContent::StateFields(), "state");
    ExpectSchemaMatchesTable(ctl.at("$defs").at("transition"), AnimationContent::TransitionFields(),
                             "transition");
    const nlohmann::json fx = ReadJson(d_Data / "schemas" / "fx.schema.json");
    ExpectSchemaMatchesTable(fx, ParticleContent::EffectFileFields(), "effect file");
    ExpectSchemaMatchesTable(fx.at("$defs").at("system"), ParticleContent::SystemFields(), "system");
    ExpectSchemaMatchesTable(fx.at("$defs").at("child"), ParticleContent::ChildFields(), "child system");
    ExpectSchemaMatchesTable(fx.at("$defs").at("fireworks"), ParticleContent::FireworksFields(), "fireworks");
    EXPECT_EQ(clip.at("properties").at("format").at("const"), AnimationContent::d_ClipFormat);
    EXPECT_EQ(ctl.at("properties").at("format").at("const"), AnimationContent::d_ControllerFormat);
    EXPECT_EQ(fx.at("properties").at("format").at("const"), ParticleContent::d_Format);

    // The scene and template files' own levels; their components' fields are the registry's (the
    // composition root's test checks those).
    const nlohmann::json scene = ReadJson(d_Data / "schemas" / "scene.schema.json");
    ExpectSchemaMatchesTable(scene, SceneFile::SceneFileFields(), "scene file");
    // The scene schema also describes template files, under $defs, with a format constant separate
    // from the scene's.
    ExpectSchemaMatchesTable(scene.at("$defs").at("template"), SceneFile::TemplateFileFields(), "template file");
    ExpectSchemaMatchesTable(scene.at("$defs").at("object"), SceneFileBuild::ObjectFields(), "object");
    EXPECT_EQ(scene.at("properties").at("format").at("const"), SceneFile::d_SceneFormat);
    EXPECT_EQ(scene.at("$defs").at("template").at("properties").at("format").at("const"), SceneFile::d_TemplateFormat);
}

// Loads all shipped animations, then checks what loading alone does not show: that the named
// controllers can come to an end and that no clip is left unused.
TEST(ContentShipped, EveryAnimationLoadsWithStopStatesAndItsClips) {
    AnimationContent content;
    ASSERT_NO_THROW(content = AnimationContent::Load(d_Data));
    for (const char* name : {"ShootButton", "Icon", "MenuButton", "ScoreBarHalf"}) {
        SCOPED_TRACE(name);
        const auto controller = content.FindController(name);
        ASSERT_NE(controller, nullptr);
        // Every animation a caller waits on can end: each layer has a state tagged "Stop".
        for (const AnimatorLayer& layer : controller->GetLayers()) {
            EXPECT_TRUE(std::any_of(layer.m_States.begin(), layer.m_States.end(),
                                    [](const AnimatorState& state) { return state.m_Tag == "Stop"; }));
        }
    }
    // Every clip is played by some controller, or by a legacy clip player that a shipped scene or
    // template names it for ("anim/<Name>.clip.json").
    std::set<std::string> played;
    // Clip use is gathered in two passes into one set, first from the controllers and then from
    // the scene files, before any clip is judged.
    for (const auto& [name, controller] : content.GetControllers()) {
        for (const auto& clip : controller->GetAnimationClips()) {
            played.insert(clip->GetName());
        }
    }
    for (const std::filesystem::path& file : SceneFile::ListShipped(d_Data)) {
        // A file that cannot be read counts as empty text and so names no clips.
        const std::string text = TextFile::Read(file).value_or("");
        for (const auto& [name, clip] : content.GetClips()) {
            // The search works on raw text. The quotes and the folder make it match a whole JSON
            // string, so a clip called Press is not counted as used because ButtonPress is.
            if (text.find("\"anim/" + name + AnimationContent::d_ClipSuffix + "\"") != std::string::npos) {
                played.insert(name);
            }
        }
    }
    for (const auto& [name, clip] : content.GetClips()) {
        EXPECT_TRUE(played.contains(name)) << name;
    }
    const auto press = content.FindClip("ButtonPress");
    ASSERT_NE(press, nullptr);
    // ASSERT stops the test before the indexing below if the count is wrong.
    ASSERT_EQ(press->GetEvents().size(), 2u);
    EXPECT_EQ(press->GetEvents()[0].m_FunctionName, "TriggerSFX_AnimController");
    EXPECT_EQ(press->GetEvents()[0].m_StringParameter, "ButtonPressStd");
    // The file writes Any for a transition from whichever state is current; the loaded form of
    // that is an empty name.
    EXPECT_EQ(content.FindController("Icon")->GetLayers()[0].m_Transitions[0].m_FromState, "");  // "Any"
}

// Effects refer to sounds by play name, and loading the effects does not involve the audio files,
// so this test joins the two. A misspelt sound name in an effect shows up here.
TEST(ContentShipped, EveryEffectLoadsAndItsSoundsArePlayNamesOfTheClipSets) {
    ParticleContent effects;
    ASSERT_NO_THROW(effects = ParticleContent::Load(d_Data));
    for (const char* name : {"StdStarBurstSmall", "GUIFireworks", "HudItemUsedRings", "GUITrophyAwarded"}) {
        EXPECT_TRUE(effects.GetEffects().contains(name)) << name;
    }
    EXPECT_TRUE(effects.GetEffects().at("GUIFireworks").m_HasFireworks);
    std::set<std::string> playNames;
    const AudioContent audio = AudioContent::Load(d_Data);
    // The names of all sets are pooled: a reference passes when at least one set has it, even if
    // another venue's set does not.
    for (const auto& [set, clips] : audio.GetClipSets()) {
        for (const AudioClipInfo& info : clips) {
            playNames.insert(info.m_PlayName);
        }
    }
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(effects.GetSoundReferences().empty());
    for (const auto& reference : effects.GetSoundReferences()) {
        EXPECT_TRUE(playNames.contains(reference.m_PlayName))
            << reference.m_File << ": " << reference.m_JsonPath << ": " << reference.m_PlayName;
    }
}

// Checks shipped audio from both ends: the listed sets must hold clips, and each synthesised sound
// must be used by some set and give a usable signal.
TEST(ContentShipped, EveryAudioFileLoadsAndEveryVenueHasItsSet) {
    AudioContent content;
    ASSERT_NO_THROW(content = AudioContent::Load(d_Data));
    for (const char* set :
         {"Global", "FrontEnd", "PrePenthouse", "PreChina", "PreGarageBig", "PreGarageBigDay", "PreGermany",
          "PrePoolClub", "PrePoolHall", "PreGamesRoom", "PreStadium_One"}) {
        EXPECT_FALSE(content.GetClipSet(set).empty()) << set;
    }
    // Every sound renders to something audible, and every one is used by some set.
    std::set<std::string> used;
    // A sound counts as used when it is a main clip or one of its alternatives.
    for (const auto& [name, clips] : content.GetClipSets()) {
        for (const AudioClipInfo& info : clips) {
            used.insert(info.m_ClipName);
            used.insert(info.m_AlternativeClipNames.begin(), info.m_AlternativeClipNames.end());
        }
    }
    for (const auto& [name, sound] : content.GetSounds()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(used.contains(name));
        // Every shipped sound is really rendered here, so a definition that loads but produces
        // silence is caught.
        const auto samples = SoundSynthesiser::Render(sound);
        ASSERT_FALSE(samples->m_Data.empty());
        float peak = 0.0f;
        for (const float value : samples->m_Data) {
            // The peak is taken from absolute values so that a negative swing counts. It must
            // exceed 0.01 to be audible and stay within 1.0, the full scale.
            peak = std::max(peak, std::fabs(value));
        }
        EXPECT_GT(peak, 0.01f);
        EXPECT_LE(peak, 1.0f);
    }
}

// Covers repeatable rendering and the registering of rendered clips in the bank, where they are
// found by sound name without the snd: prefix.
TEST(ContentShipped, SynthesisIsDeterministicAndRegistersClipsWithTheirLength) {
    AudioContent content = AudioContent::Load(d_Data);
    const SynthSound& click = content.GetSounds().at("click_std");
    // The samples of two separate renders are compared exactly, with no tolerance, so any random
    // source must restart the same way for each render.
    EXPECT_EQ(SoundSynthesiser::Render(click)->m_Data, SoundSynthesiser::Render(click)->m_Data);
    // The bank is reached through static calls and outlives content, so what is registered here
    // has to be removed at the end of the test.
    content.RegisterClips();
    const auto clip = AudioClipBank::Find("click_std");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->GetLength(), click.m_Length, 1e-3f);
    ASSERT_NE(clip->GetSamples(), nullptr);
    // A loop loses its blended tail, so it repeats without a seam.
    const SynthSound& loop = content.GetSounds().at("bar_background");
    const auto loopClip = AudioClipBank::Find("bar_background");
    EXPECT_LT(loopClip->GetLength(), loop.m_Length);
    // Length times sample rate must give the sample count to within half a sample, so the
    // shortened length matches the data actually kept.
    EXPECT_NEAR(loopClip->GetLength() * static_cast<float>(loop.m_Rate),
                static_cast<float>(loopClip->GetSamples()->m_Data.size()), 0.5f);
    // Empties the shared bank so that a later test does not find these clips.
    AudioClipBank::Clear();
}

// Runs the loading steps in their required order and turns the outcome into text: the error
// message, or loaded. CheckReferences comes last because a reference is dangling only when no
// synth file added so far makes the sound. An empty setText skips the clip set, for faults in the
// synth file alone. Other exception types are not caught and fail the test.
std::string LoadError(const std::string& synthText, const std::string& setText) {
    AudioContent content;
    try {
        content.AddSynthFile(ContentFile("ui.synth.json", synthText, AudioContent::d_SynthFormat));
        if (!setText.empty()) {
            content.AddClipSetFile(ContentFile("Global.set.json", setText, AudioContent::d_SetFormat),
                                   "Global");
        }
        content.CheckReferences();
    } catch (const ContentError& e) {
        return e.what();
    }
    return "loaded";
}

// Each row breaks one thing in otherwise valid text and names the file and JSON path expected in
// the message. Positions in a path count from zero, so /sounds/1/asset is the second sound.
TEST(ContentBroken, EachFaultGivesOneErrorWithFileAndPath) {
    const std::string goodSound =
        R"({"asset": "snd:click", "length": 0.1, "layers": [{"osc": "sine", "dur": 0.05}]})";
    const std::string goodSynth = R"({"format": "zp-synth/1", "sounds": [)" + goodSound + "]}";
    // Wraps clip entries in a valid set file, so a row spells out just the clips it is about.
    const auto set = [](const std::string& clips) {
        return R"({"format": "zp-audio-set/1", "m_AudioClips": [)" + clips + "]}";
    };
    // m_Error is the beginning of the expected message; what follows, such as the limits of a
    // range, is left open.
    struct Case {
        const char* m_Name;
        std::string m_Synth;
        std::string m_Set;
        std::string m_Error;
    };
    // The first row shows that the shared good text loads, so later errors come from the change in
    // the row. The unfinished text is 11 bytes long and its error is placed at byte 12, just past
    // the end. The huge exponent is a separate row because the JSON library reports a number out
    // of range with a different exception from a syntax error, and both must arrive as a
    // ContentError.
    const Case cases[] = {
        {"good", goodSynth, set(R"({"m_AudioClipPlayName": "Click", "m_AudioClipAsset": "snd:click"})"),
         "loaded"},
        {"not JSON", "{\"format\": ", "", "ui.synth.json: /: not JSON (at byte 12)"},
        {"number too large for any type", R"({"format": "zp-synth/1", "sounds": [], "x": 5e555555})", "",
         "ui.synth.json: /: not JSON ("},
        {"root not an object", "[1]", "", "ui.synth.json: /: expected an object"},
        {"wrong format", R"({"format": "zp-synth/2", "sounds": []})", "",
         "ui.synth.json: /format: expected \"zp-synth/1\""},
        {"missing required", R"({"format": "zp-synth/1"})", "", "ui.synth.json: /sounds: missing field"},
        {"unknown field", R"({"format": "zp-synth/1", "sounds": [], "sound": 1})", "",
         "ui.synth.json: /sound: unknown field"},
        {"wrong type deep",
         R"({"format": "zp-synth/1", "sounds": [{"asset": "snd:a", "length": 0.1, "layers": [{"osc": "sine", "dur": "long"}]}]})",
         "", "ui.synth.json: /sounds/0/layers/0/dur: expected a number"},
        {"bad enumerator",
         R"({"format": "zp-synth/1", "sounds": [{"asset": "snd:a", "length": 0.1, "layers": [{"osc": "organ", "dur": 1}]}]})",
         "", "ui.synth.json: /sounds/0/layers/0/osc: expected one of sine, square, saw, triangle, noise"},
        {"out of range",
         R"({"format": "zp-synth/1", "sounds": [{"asset": "snd:a", "length": 99, "layers": []}]})", "",
         "ui.synth.json: /sounds/0/length: must be from"},
        {"sweep of three",
         R"({"format": "zp-synth/1", "sounds": [{"asset": "snd:a", "length": 1, "layers": [{"osc": "sine", "dur": 1, "freq": [1, 2, 3]}]}]})",
         "", "ui.synth.json: /sounds/0/layers/0/freq: needs 1 to 2 numbers"},
        {"whole number wanted",
         R"({"format": "zp-synth/1", "sounds": [{"asset": "snd:a", "length": 1, "rate": 22050.5, "layers": []}]})",
         "", "ui.synth.json: /sounds/0/rate: expected a whole number"},
        {"asset without prefix",
         R"({"format": "zp-synth/1", "sounds": [{"asset": "click", "length": 1, "layers": []}]})", "",
         "ui.synth.json: /sounds/0/asset: expected a sound reference"},
        {"sound made twice", R"({"format": "zp-synth/1", "sounds": [)" + goodSound + "," + goodSound + "]}",
         "", "ui.synth.json: /sounds/1/asset: sound \"snd:click\" is made twice"},
        {"dangling reference", goodSynth,
         set(R"({"m_AudioClipPlayName": "Click", "m_AudioClipAsset": "snd:click", "m_AudioClipAlternatives": ["snd:clack"]})"),
         "Global.set.json: /m_AudioClips/0/m_AudioClipAlternatives/0: no synth file makes \"snd:clack\""},
        {"play name twice", goodSynth,
         set(R"({"m_AudioClipPlayName": "Click", "m_AudioClipAsset": "snd:click"}, {"m_AudioClipPlayName": "Click", "m_AudioClipAsset": "snd:click"})"),
         "Global.set.json: /m_AudioClips/1/m_AudioClipPlayName: play name \"Click\" is in the set twice"},
        {"volume above one", goodSynth,
         set(R"({"m_AudioClipPlayName": "Click", "m_AudioClipAsset": "snd:click", "m_VolumeFrac": 1.5})"),
         "Global.set.json: /m_AudioClips/0/m_VolumeFrac: must be from"},
        {"editor field misspelt", goodSynth,
         set(R"({"m_AudioClipPlayname": "Click", "m_AudioClipAsset": "snd:click"})"),
         "Global.set.json: /m_AudioClips/0/m_AudioClipPlayname: unknown field"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.m_Name);
        const std::string error = LoadError(testCase.m_Synth, testCase.m_Set);
        // EXPECT lets the remaining rows run after a mismatch, and the trace above names the row
        // that failed.
        EXPECT_TRUE(error.starts_with(testCase.m_Error)) << error;
    }
}

// The clip goes in before the controller because AddControllerFile resolves clip references at
// once; there is no later reference check as there is for audio. An empty controllerText tests the
// clip file alone.
std::string AnimationLoadError(const std::string& clipText, const std::string& controllerText) {
    AnimationContent content;
    try {
        content.AddClipFile(ContentFile("Pulse.clip.json", clipText, AnimationContent::d_ClipFormat),
                            "Pulse");
        if (!controllerText.empty()) {
            content.AddControllerFile(
                ContentFile("Button.ctl.json", controllerText, AnimationContent::d_ControllerFormat),
                "Button");
        }
    } catch (const ContentError& e) {
        return e.what();
    }
    return "loaded";
}

// Clip faults are reported against Pulse.clip.json and controller faults against Button.ctl.json,
// so a row also proves that the right one of the two files is blamed.
TEST(ContentBroken, EachAnimationFaultGivesOneErrorWithFileAndPath) {
    const std::string goodClip =
        R"({"format": "zp-anim-clip/1", "length": 0.5, "curves": [{"prop": "material._Fade", "keys": [[0, 0], [0.5, 1]]}], "events": [{"t": 0.1, "fn": "TriggerSFX_AnimController", "arg": "ButtonPressStd"}]})";
    // Builds a controller with a single layer and the parameters Go and Stop. A trigger must be
    // one of these two, which is why Start is refused.
    const auto controller = [](const std::string& layer) {
        return R"({"format": "zp-anim-controller/1", "parameters": ["Go", "Stop"], "layers": [)" + layer +
               "]}";
    };
    // A fragment without its enclosing braces, so that a row can add transitions or a default
    // state to the same layer.
    const std::string states =
        R"("states": [{"name": "Idle", "tag": "Stop"}, {"name": "Run", "clip": "clip:Pulse", "next": "Idle"}])";
    struct Case {
        const char* m_Name;
        std::string m_Clip;
        std::string m_Controller;
        std::string m_Error;
    };
    // Names are resolved within the layer: End and Rest fail because its states are just Idle and
    // Run. An event at 0.3 is refused in a clip of length 0.2. A repeated state name is reported
    // at the states list and not at one of its entries, unlike a repeated sound in the audio
    // files.
    const Case cases[] = {
        {"good", goodClip,
         controller("{" + states + R"(, "transitions": [{"from": "Any", "to": "Run", "trigger": "Go"}]})"),
         "loaded"},
        {"clip without length", R"({"format": "zp-anim-clip/1"})", "",
         "Pulse.clip.json: /length: missing field"},
        {"key of three",
         R"({"format": "zp-anim-clip/1", "length": 1, "curves": [{"prop": "localScale.x", "keys": [[0, 1, 2]]}]})",
         "", "Pulse.clip.json: /curves/0/keys/0: expected a key [time, value]"},
        {"no keys",
         R"({"format": "zp-anim-clip/1", "length": 1, "curves": [{"prop": "localScale.x", "keys": []}]})", "",
         "Pulse.clip.json: /curves/0/keys: needs at least one key"},
        {"bad axis",
         R"({"format": "zp-anim-clip/1", "length": 1, "curves": [{"prop": "localPosition.w", "keys": [[0, 1]]}]})",
         "", "Pulse.clip.json: /curves/0/prop: expected localPosition"},
        {"event past the end",
         R"({"format": "zp-anim-clip/1", "length": 0.2, "events": [{"t": 0.3, "fn": "Hook"}]})", "",
         "Pulse.clip.json: /events/0/t: is past the clip's length"},
        {"event without operation", R"({"format": "zp-anim-clip/1", "length": 0.2, "events": [{"t": 0.1}]})",
         "", "Pulse.clip.json: /events/0/fn: missing field"},
        {"missing clip", goodClip, controller(R"({"states": [{"name": "Run", "clip": "clip:Pulsar"}]})"),
         "Button.ctl.json: /layers/0/states/0/clip: no clip file makes \"clip:Pulsar\""},
        {"clip without prefix", goodClip, controller(R"({"states": [{"name": "Run", "clip": "Pulse"}]})"),
         "Button.ctl.json: /layers/0/states/0/clip: expected a clip reference"},
        {"trigger not a parameter", goodClip,
         controller("{" + states +
                    R"(, "transitions": [{"from": "Idle", "to": "Run", "trigger": "Start"}]})"),
         "Button.ctl.json: /layers/0/transitions/0/trigger: \"Start\" is not a parameter"},
        {"transition to nowhere", goodClip,
         controller("{" + states + R"(, "transitions": [{"from": "Idle", "to": "End", "trigger": "Go"}]})"),
         "Button.ctl.json: /layers/0/transitions/0/to: no state \"End\" in this layer"},
        {"unknown default", goodClip, controller("{" + states + R"(, "default": "Rest"})"),
         "Button.ctl.json: /layers/0/default: no state \"Rest\" in this layer"},
        {"state twice", goodClip, controller(R"({"states": [{"name": "Idle"}, {"name": "Idle"}]})"),
         "Button.ctl.json: /layers/0/states: two states share a name"},
        {"misspelt field", goodClip, controller(R"({"states": [{"name": "Idle", "tags": "Stop"}]})"),
         "Button.ctl.json: /layers/0/states/0/tags: unknown field"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.m_Name);
        const std::string error = AnimationLoadError(testCase.m_Clip, testCase.m_Controller);
        EXPECT_TRUE(error.starts_with(testCase.m_Error)) << error;
    }
}

// Effect files are added one at a time without a reference check, so these rows cover form and
// ranges within a single file. Sound names are compared with the clip sets in the shipped content
// test.
TEST(ContentBroken, EachEffectFaultGivesOneErrorWithFileAndPath) {
    struct Case {
        const char* m_Name;
        std::string m_Text;
        std::string m_Error;
    };
    // Paths go down into number pairs: /system/bursts/0/1 is the count of the first burst, whose 0
    // is below the minimum of 1, while a burst with one number is reported as a whole. The
    // lifetime pair [2, 1] has valid numbers in the wrong order.
    const Case cases[] = {
        {"good",
         R"({"format": "zp-fx/1", "system": {"duration": 0.1, "bursts": [[0, 4]], "lifetime": [0.2, 0.4]}})",
         "loaded"},
        {"no system", R"({"format": "zp-fx/1"})", "Burst.fx.json: /system: missing field"},
        {"burst of nothing",
         R"({"format": "zp-fx/1", "system": {"duration": 1, "bursts": [[0, 0]], "lifetime": [1, 1]}})",
         "Burst.fx.json: /system/bursts/0/1: must be from 1 to 10000"},
        {"burst half",
         R"({"format": "zp-fx/1", "system": {"duration": 1, "bursts": [[0]], "lifetime": [1, 1]}})",
         "Burst.fx.json: /system/bursts/0: expected a burst [time, count]"},
        {"lives reversed", R"({"format": "zp-fx/1", "system": {"duration": 1, "lifetime": [2, 1]}})",
         "Burst.fx.json: /system/lifetime: the shortest life comes first"},
        {"child without name",
         R"({"format": "zp-fx/1", "system": {"duration": 1, "lifetime": [1, 1]}, "children": [{"duration": 1, "lifetime": [1, 1]}]})",
         "Burst.fx.json: /children/0/name: missing field"},
        {"loud", R"({"format": "zp-fx/1", "system": {"duration": 1, "lifetime": [1, 1]}, "m_SFXVolume": 2})",
         "Burst.fx.json: /m_SFXVolume: must be from"},
        {"fireworks misspelt",
         R"({"format": "zp-fx/1", "system": {"duration": 1, "lifetime": [1, 1]}, "fireworks": {"m_ShootSound": []}})",
         "Burst.fx.json: /fireworks/m_ShootSound: unknown field"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.m_Name);
        // Keeps its value when nothing is thrown, so the good row can be compared in the same way
        // as the others.
        std::string error = "loaded";
        // A new object for each row, so that an effect loaded by one row cannot hide or cause a
        // failure in another.
        ParticleContent content;
        try {
            content.AddEffectFile(ContentFile("Burst.fx.json", testCase.m_Text, ParticleContent::d_Format),
                                  "Burst");
        } catch (const ContentError& e) {
            error = e.what();
            // The only file failed, so the content must still be empty; a partly read effect must
            // not be stored.
            EXPECT_TRUE(content.GetEffects().empty());
        }
        EXPECT_TRUE(error.starts_with(testCase.m_Error)) << error;
    }
}

// A missing file or folder must be an error and not an empty result. The second half checks that
// adding a file is all or nothing, using files whose first entry is good and whose second is
// broken.
TEST(ContentBroken, MissingFilesAndFoldersAreNamedAndAFailedFileLeavesNothing) {
    try {
        // This constructor takes a path and reads from disk, while the three-argument one used
        // elsewhere is given its text.
        ContentFile(d_Data / "audio" / "nothing.synth.json", AudioContent::d_SynthFormat);
        // Reached when nothing was thrown; without it a file that loaded would let the test pass.
        FAIL() << "a missing file loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.GetReason(), "no such file");
        // Just the end is compared, since the leading folders depend on where the source tree is.
        EXPECT_TRUE(e.GetFile().ends_with("nothing.synth.json"));
    }
    EXPECT_THROW(AudioContent::Load(d_Data / "no-such-folder"), ContentError);

    AudioContent content;
    // A valid file goes in first, so the count below also shows that a later failure does not
    // remove what was already loaded.
    content.AddSynthFile(ContentFile(
        "a.synth.json",
        R"({"format": "zp-synth/1", "sounds": [{"asset": "snd:a", "length": 0.1, "layers": []}]})",
        AudioContent::d_SynthFormat));
    // The second sound of this file is broken: its first must not stay behind.
    EXPECT_THROW(
        content.AddSynthFile(ContentFile(
            "b.synth.json",
            R"({"format": "zp-synth/1", "sounds": [{"asset": "snd:b", "length": 0.1, "layers": []}, {"asset": "snd:c"}]})",
            AudioContent::d_SynthFormat)),
        ContentError);
    // One sound means snd:a alone: snd:b was complete, but it was read from the file that failed
    // at its second sound.
    EXPECT_EQ(content.GetSounds().size(), 1u);
    EXPECT_THROW(
        content.AddClipSetFile(
            ContentFile(
                "S.set.json",
                R"({"format": "zp-audio-set/1", "m_AudioClips": [{"m_AudioClipPlayName": "A", "m_AudioClipAsset": "snd:a"}, {}]})",
                AudioContent::d_SetFormat),
            "S"),
        ContentError);
    // The set must not be listed at all, not even with its valid first clip or as an empty entry.
    EXPECT_TRUE(content.GetClipSets().empty());
}

}  // namespace
}  // namespace zp
