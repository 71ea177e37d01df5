/*
 * Reads sound descriptions and clip sets through field tables, checks them against each other and
 * turns the sounds into bank clips. Synth files fill the map of sounds, and set files fill the map
 * of sets plus a list of the references they made. That list is checked only after the files of
 * both folders are in. Registering then hands each sound to the clip bank with a function that
 * renders it later.
 */
#include "platform/audio/AudioContent.h"

#include "platform/audio/AudioClipBank.h"
#include "platform/audio/SoundSynthesiser.h"

#include <algorithm>
#include <set>

namespace zp {

namespace {

// Upper bound in seconds for a sound's length and for the times inside its layers.
constexpr float d_LongestSoundInSeconds = 30.0f;

// Stores the reference with its prefix still on, because error messages quote it in that form;
// ClipNameOf strips it later.
void ReadAssetReference(const ContentNode& node, std::string& out) {
    const std::string value = node.ReadString();
    // The 4 is the length of "snd:", so a bare prefix with no name after it is refused. It has to
    // change together with d_AssetPrefix.
    if (!value.starts_with(AudioContent::d_AssetPrefix) || value.size() <= 4) {
        node.Fail("expected a sound reference \"snd:<name>\"");
    }
    out = value;
}

}  // namespace

// The table is built on the first call and shared from then on. Each entry ties a JSON field name
// to a member, says whether it is required and bounds its value; a frequency, for instance, is one
// or two numbers from 1 to 20000.
const FieldTable<SynthSound::Layer>& AudioContent::LayerFields() {
    static const FieldTable<SynthSound::Layer> table = [] {
        FieldTable<SynthSound::Layer> t;
        t.Custom("osc", "string", true,
                 [](const ContentNode& node, SynthSound::Layer& layer) {
                     static const std::set<std::string> kinds{"sine", "square", "saw", "triangle", "noise"};
                     layer.m_Osc = node.ReadString();
                     // The kind is kept as text, so this set is what limits the names that reach
                     // the synthesiser from a file.
                     if (!kinds.contains(layer.m_Osc)) {
                         node.Fail("expected one of sine, square, saw, triangle, noise");
                     }
                 })
            .FloatList("freq", &SynthSound::Layer::m_Freq, false, 1, 2, 1.0f, 20000.0f)
            .Float("start", &SynthSound::Layer::m_Start, false, 0.0f, d_LongestSoundInSeconds)
            .Float("dur", &SynthSound::Layer::m_Dur, true, 0.0f, d_LongestSoundInSeconds)
            .FloatList("env", &SynthSound::Layer::m_Env, false, 2, 2, 0.0f, d_LongestSoundInSeconds)
            .Float("gain", &SynthSound::Layer::m_Gain, false, 0.0f, 4.0f)
            .Float("lowpass", &SynthSound::Layer::m_Lowpass, false, 0.0f, 20000.0f)
            .Float("highpass", &SynthSound::Layer::m_Highpass, false, 0.0f, 20000.0f)
            .FloatList("tremolo", &SynthSound::Layer::m_Tremolo, false, 2, 2, 0.0f, 100.0f)
            .Int("repeat", &SynthSound::Layer::m_Repeat, false, 1, 1000)
            .Float("every", &SynthSound::Layer::m_Every, false, 0.0f, d_LongestSoundInSeconds)
            .Float("jitter", &SynthSound::Layer::m_Jitter, false, 0.0f, 1.0f);
        return t;
    }();
    return table;
}

// Building this table calls LayerFields, so the layer table exists before the sound table that
// refers to it.
const FieldTable<SynthSound>& AudioContent::SoundFields() {
    static const FieldTable<SynthSound> table = [] {
        FieldTable<SynthSound> t;
        t.Custom("asset", "string", true,
                 [](const ContentNode& node, SynthSound& sound) { ReadAssetReference(node, sound.m_Asset); })
            .Float("length", &SynthSound::m_Length, true, 0.01f, d_LongestSoundInSeconds)
            .Int("rate", &SynthSound::m_Rate, false, 8000, 48000)
            .Int("seed", &SynthSound::m_Seed, false, 0)
            .Float("gain", &SynthSound::m_Gain, false, 0.0f, 4.0f)
            .Bool("loop", &SynthSound::m_Loop)
            .RecordList("layers", &SynthSound::m_Layers, LayerFields(), true);
        return t;
    }();
    return table;
}

const FieldTable<AudioContent::SynthFile>& AudioContent::SynthFileFields() {
    static const FieldTable<SynthFile> table = [] {
        FieldTable<SynthFile> t;
        t.FormatTag().Note("about").RecordList("sounds", &SynthFile::m_Sounds, SoundFields(), true);
        return t;
    }();
    return table;
}

const FieldTable<AudioClipInfo>& AudioContent::ClipInfoFields() {
    static const FieldTable<AudioClipInfo> table = [] {
        FieldTable<AudioClipInfo> t;
        t.String("m_AudioClipPlayName", &AudioClipInfo::m_PlayName, true)
            .Custom("m_AudioClipAsset", "string", true,
                    [](const ContentNode& node, AudioClipInfo& info) {
                        ReadAssetReference(node, info.m_ClipName);
                    })
            .Custom("m_AudioClipAlternatives", "array", false,
                    [](const ContentNode& node, AudioClipInfo& info) {
                        // Clearing first makes the list hold just this node's elements, whatever
                        // the record held before.
                        info.m_AlternativeClipNames.clear();
                        for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                            // Appends an empty string and fills it in place through the returned
                            // reference.
                            ReadAssetReference(node.Element(i), info.m_AlternativeClipNames.emplace_back());
                        }
                    })
            .Float("m_VolumeFrac", &AudioClipInfo::m_VolumeFrac, false, 0.0f, 1.0f);
        return t;
    }();
    return table;
}

const FieldTable<AudioContent::ClipSetFile>& AudioContent::ClipSetFileFields() {
    static const FieldTable<ClipSetFile> table = [] {
        FieldTable<ClipSetFile> t;
        t.FormatTag().Note("about").RecordList("m_AudioClips", &ClipSetFile::m_AudioClips, ClipInfoFields(),
                                               true);
        return t;
    }();
    return table;
}

// A name without the prefix comes back unchanged.
std::string AudioContent::ClipNameOf(const std::string& assetReference) {
    const std::string prefix = d_AssetPrefix;
    return assetReference.starts_with(prefix) ? assetReference.substr(prefix.size()) : assetReference;
}

// New sounds gather in a local map and join m_Sounds only after the whole file has passed, so a
// failure midway adds none of them.
void AudioContent::AddSynthFile(const ContentFile& file) {
    const ContentNode root = file.GetRoot();
    const SynthFile read = SynthFileFields().Read(root);
    std::map<std::string, SynthSound> added;
    for (std::size_t i = 0; i < read.m_Sounds.size(); ++i) {
        SynthSound sound = read.m_Sounds[i];
        std::string name = ClipNameOf(sound.m_Asset);
        // Looks in both maps: m_Sounds catches a repeat from an earlier file, added catches one
        // within this file.
        if (m_Sounds.contains(name) || added.contains(name)) {
            root.Member("sounds").Element(i).Member("asset").Fail("sound \"" + sound.m_Asset +
                                                                  "\" is made twice");
        }
        added.emplace(std::move(name), std::move(sound));
    }
    // The check above rules out shared keys, so merge moves every entry across.
    m_Sounds.merge(added);
}

// Works on local copies until the file has passed, then stores the set and its references
// together. The references must be kept because a set may name sounds that are not loaded yet.
void AudioContent::AddClipSetFile(const ContentFile& file, const std::string& setName) {
    const ContentNode root = file.GetRoot();
    if (m_ClipSets.contains(setName)) {
        root.Fail("clip set \"" + setName + "\" is defined twice");
    }
    ClipSetFile read = ClipSetFileFields().Read(root);
    std::set<std::string> playNames;
    std::vector<Reference> references;
    const ContentNode clips = root.Member("m_AudioClips");
    for (std::size_t i = 0; i < read.m_AudioClips.size(); ++i) {
        AudioClipInfo& info = read.m_AudioClips[i];
        const ContentNode entry = clips.Element(i);
        // insert reports false in second when the play name was already there. Play names need to
        // be unique only within one set.
        if (!playNames.insert(info.m_PlayName).second) {
            entry.Member("m_AudioClipPlayName")
                .Fail("play name \"" + info.m_PlayName + "\" is in the set twice");
        }
        // Recorded before the prefix is stripped on the next statement, so a later error can quote
        // the text as written and point to its place in the file. For the second alternative the
        // path ends in "/m_AudioClipAlternatives/1".
        references.push_back(
            {file.GetFileName(), entry.GetJsonPath() + "/m_AudioClipAsset", info.m_ClipName});
        info.m_ClipName = ClipNameOf(info.m_ClipName);
        for (std::size_t a = 0; a < info.m_AlternativeClipNames.size(); ++a) {
            references.push_back({file.GetFileName(),
                                  entry.GetJsonPath() + "/m_AudioClipAlternatives/" + std::to_string(a),
                                  info.m_AlternativeClipNames[a]});
            info.m_AlternativeClipNames[a] = ClipNameOf(info.m_AlternativeClipNames[a]);
        }
    }
    m_ClipSets.emplace(setName, std::move(read.m_AudioClips));
    m_References.insert(m_References.end(), references.begin(), references.end());
}

// Stops at the first unresolved reference, in the order the sets were added. Calling it before
// every synth file is in would reject sets whose sounds come later.
void AudioContent::CheckReferences() const {
    for (const Reference& reference : m_References) {
        if (!m_Sounds.contains(ClipNameOf(reference.m_Asset))) {
            throw ContentError(reference.m_File, reference.m_JsonPath,
                               "no synth file makes \"" + reference.m_Asset + "\"");
        }
    }
}

// Content is built in a local object, so an exception from any step gives the caller nothing half
// loaded. The reference check comes last because it needs every sound and every set.
AudioContent AudioContent::Load(const std::filesystem::path& dataFolder) {
    AudioContent content;
    for (const std::filesystem::path& path :
         ContentFile::ListFolder(dataFolder / "audio" / "synth", d_SynthSuffix)) {
        content.AddSynthFile(ContentFile(path, d_SynthFormat));
    }
    const std::string setSuffix = d_SetSuffix;
    for (const std::filesystem::path& path :
         ContentFile::ListFolder(dataFolder / "audio" / "sets", d_SetSuffix)) {
        // The set name is the file name less its suffix: "match.set.json" has 14 characters, the
        // suffix 9, which leaves "match". This relies on the listing returning only names that end
        // in the suffix.
        const std::string fileName = path.filename().string();
        content.AddClipSetFile(ContentFile(path, d_SetFormat),
                               fileName.substr(0, fileName.size() - setSuffix.size()));
    }
    content.CheckReferences();
    return content;
}

// Returns a copy, so changing the result leaves the stored set alone.
std::vector<AudioClipInfo> AudioContent::GetClipSet(const std::string& setName) const {
    const auto found = m_ClipSets.find(setName);
    return found == m_ClipSets.end() ? std::vector<AudioClipInfo>() : found->second;
}

// Each clip's maker captures its own copy of the sound, so the clips stay usable after this object
// is gone. A clip already in the bank under the same name is replaced.
void AudioContent::RegisterClips() const {
    for (const auto& [name, sound] : m_Sounds) {
        // The length comes from the number of samples rendering will give, not from m_Length, so
        // it is known without rendering: 12000 samples at rate 24000 make 0.5 seconds. The max
        // keeps a rate of 0 from dividing by zero.
        const float length = static_cast<float>(SoundSynthesiser::RenderedSampleCount(sound)) /
                             static_cast<float>(std::max(sound.m_Rate, 1));
        // Rendered when an output first plays it: a headless run never pays for the samples.
        AudioClipBank::Register(std::make_shared<AudioClip>(
            name, length, [sound = sound] { return SoundSynthesiser::Render(sound); }));
    }
}

}  // namespace zp
