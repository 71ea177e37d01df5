// The audio content the game ships as editor data: the synthesised sounds (data/audio/synth/
// *.synth.json, each file a list of SynthSound descriptions) and the clip sets (data/audio/sets/
// <SetName>.set.json, each an AudioClipInfo list under "m_AudioClips"), read through field tables
// under the editor's field names. Loading is all or nothing: a missing folder or file, an unknown
// field, a wrong kind, a repeated asset or play name, or a set naming a sound no synth file makes
// is a ContentError naming the file and the JSON path. Made once at start-up by the composition
// root (or a test), which then synthesises the clips into the clip bank.
#pragma once

#include "platform/audio/AudioClipInfo.h"
#include "platform/audio/SynthSound.h"
#include "platform/content/ContentFile.h"
#include "platform/content/FieldTable.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zp {

class AudioContent {
public:
    static constexpr const char* d_SynthFormat = "zp-synth/1";
    static constexpr const char* d_SetFormat = "zp-audio-set/1";
    static constexpr const char* d_SynthSuffix = ".synth.json";
    static constexpr const char* d_SetSuffix = ".set.json";
    static constexpr const char* d_AssetPrefix = "snd:";

    struct SynthFile {
        std::vector<SynthSound> m_Sounds;
    };
    struct ClipSetFile {
        std::vector<AudioClipInfo> m_AudioClips;
    };

    static const FieldTable<SynthSound::Layer>& LayerFields();
    static const FieldTable<SynthSound>& SoundFields();
    static const FieldTable<SynthFile>& SynthFileFields();
    static const FieldTable<AudioClipInfo>& ClipInfoFields();
    static const FieldTable<ClipSetFile>& ClipSetFileFields();

    // Everything under the data folder's "audio/synth" and "audio/sets".
    static AudioContent Load(const std::filesystem::path& dataFolder);
    // Adds one file of each kind (the set is named by the file's stem); throws as Load does and
    // then leaves the content as it was.
    void AddSynthFile(const ContentFile& file);
    void AddClipSetFile(const ContentFile& file, const std::string& setName);
    // Every asset a set names must be synthesised; the first that is not is an error.
    void CheckReferences() const;

    const std::map<std::string, SynthSound>& GetSounds() const { return m_Sounds; }
    const std::map<std::string, std::vector<AudioClipInfo>>& GetClipSets() const { return m_ClipSets; }
    // The set of that name, empty when there is none.
    std::vector<AudioClipInfo> GetClipSet(const std::string& setName) const;

    // Registers every sound in the clip bank under its clip name, with its length; its samples are
    // rendered when first asked for.
    void RegisterClips() const;

    // "snd:click" -> "click".
    static std::string ClipNameOf(const std::string& assetReference);

private:
    struct Reference {
        std::string m_File;
        std::string m_JsonPath;
        std::string m_Asset;
    };

    std::map<std::string, SynthSound> m_Sounds;  // by clip name
    std::map<std::string, std::vector<AudioClipInfo>> m_ClipSets;
    std::vector<Reference> m_References;
};

}  // namespace zp
