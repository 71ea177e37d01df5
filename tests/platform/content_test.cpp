// The content format: every shipped audio file loads and agrees with its schema, the schemas and
// the field tables name the same fields, and each kind of broken file gives one error naming the
// file and the JSON path, leaving nothing half loaded.
#include "platform/audio/AudioClipBank.h"
#include "platform/audio/AudioContent.h"
#include "platform/audio/SoundSynthesiser.h"
#include "platform/content/ContentFile.h"
#include "platform/files/TextFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>

namespace zp {
namespace {

const std::filesystem::path d_Data = std::filesystem::path(ZP_SOURCE_DIR) / "data";

nlohmann::json ReadJson(const std::filesystem::path& path) {
    const std::optional<std::string> text = TextFile::Read(path);
    EXPECT_TRUE(text.has_value()) << path;
    return nlohmann::json::parse(text.value_or("{}"));
}

template <class T>
void ExpectSchemaMatchesTable(const nlohmann::json& schemaObject, const FieldTable<T>& table,
                              const std::string& where) {
    SCOPED_TRACE(where);
    std::set<std::string> schemaNames;
    for (const auto& [name, property] : schemaObject.at("properties").items()) {
        schemaNames.insert(name);
        const auto* field = table.Find(name);
        ASSERT_NE(field, nullptr) << "the schema documents \"" << name << "\", which no reader takes";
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
    EXPECT_EQ(schemaNames, tableNames);
    const auto required = schemaObject.at("required").get<std::set<std::string>>();
    EXPECT_EQ(required, tableRequired);
    EXPECT_EQ(schemaObject.at("additionalProperties"), false);
}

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
}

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
    for (const auto& [name, clips] : content.GetClipSets()) {
        for (const AudioClipInfo& info : clips) {
            used.insert(info.m_ClipName);
            used.insert(info.m_AlternativeClipNames.begin(), info.m_AlternativeClipNames.end());
        }
    }
    for (const auto& [name, sound] : content.GetSounds()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(used.contains(name));
        const auto samples = SoundSynthesiser::Render(sound);
        ASSERT_FALSE(samples->m_Data.empty());
        float peak = 0.0f;
        for (const float value : samples->m_Data) {
            peak = std::max(peak, std::fabs(value));
        }
        EXPECT_GT(peak, 0.01f);
        EXPECT_LE(peak, 1.0f);
    }
}

TEST(ContentShipped, SynthesisIsDeterministicAndRegistersClipsWithTheirLength) {
    AudioContent content = AudioContent::Load(d_Data);
    const SynthSound& click = content.GetSounds().at("click_std");
    EXPECT_EQ(SoundSynthesiser::Render(click)->m_Data, SoundSynthesiser::Render(click)->m_Data);
    content.RegisterClips();
    const auto clip = AudioClipBank::Find("click_std");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->GetLength(), click.m_Length, 1e-3f);
    ASSERT_NE(clip->GetSamples(), nullptr);
    // A loop loses its blended tail, so it repeats without a seam.
    const SynthSound& loop = content.GetSounds().at("bar_background");
    const auto loopClip = AudioClipBank::Find("bar_background");
    EXPECT_LT(loopClip->GetLength(), loop.m_Length);
    EXPECT_NEAR(loopClip->GetLength() * static_cast<float>(loop.m_Rate),
                static_cast<float>(loopClip->GetSamples()->m_Data.size()), 0.5f);
    AudioClipBank::Clear();
}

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

TEST(ContentBroken, EachFaultGivesOneErrorWithFileAndPath) {
    const std::string goodSound =
        R"({"asset": "snd:click", "length": 0.1, "layers": [{"osc": "sine", "dur": 0.05}]})";
    const std::string goodSynth = R"({"format": "zp-synth/1", "sounds": [)" + goodSound + "]}";
    const auto set = [](const std::string& clips) {
        return R"({"format": "zp-audio-set/1", "m_AudioClips": [)" + clips + "]}";
    };
    struct Case {
        const char* m_Name;
        std::string m_Synth;
        std::string m_Set;
        std::string m_Error;
    };
    const Case cases[] = {
        {"good", goodSynth, set(R"({"m_AudioClipPlayName": "Click", "m_AudioClipAsset": "snd:click"})"),
         "loaded"},
        {"not JSON", "{\"format\": ", "", "ui.synth.json: /: not JSON (at byte 12)"},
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
        EXPECT_TRUE(error.starts_with(testCase.m_Error)) << error;
    }
}

TEST(ContentBroken, MissingFilesAndFoldersAreNamedAndAFailedFileLeavesNothing) {
    try {
        ContentFile(d_Data / "audio" / "nothing.synth.json", AudioContent::d_SynthFormat);
        FAIL() << "a missing file loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.GetReason(), "no such file");
        EXPECT_TRUE(e.GetFile().ends_with("nothing.synth.json"));
    }
    EXPECT_THROW(AudioContent::Load(d_Data / "no-such-folder"), ContentError);

    AudioContent content;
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
    EXPECT_EQ(content.GetSounds().size(), 1u);
    EXPECT_THROW(
        content.AddClipSetFile(
            ContentFile(
                "S.set.json",
                R"({"format": "zp-audio-set/1", "m_AudioClips": [{"m_AudioClipPlayName": "A", "m_AudioClipAsset": "snd:a"}, {}]})",
                AudioContent::d_SetFormat),
            "S"),
        ContentError);
    EXPECT_TRUE(content.GetClipSets().empty());
}

}  // namespace
}  // namespace zp
