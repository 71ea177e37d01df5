// The animations the game ships as editor data: clips (data/anim/<ClipName>.clip.json: length,
// curves, events) and animator controllers (data/anim/<Name>.ctl.json: trigger parameters and
// layers of states and transitions, states naming their clips as "clip:<ClipName>"), read through
// field tables. Loading is all or nothing: an unknown field, a wrong kind, a repeated name, a
// transition on a trigger that is no parameter, a state or clip that does not exist is a
// ContentError naming the file and the JSON path. Made once by the composition root (or a test),
// which hands the controllers to the animators that name them.
#pragma once

#include "platform/anim/AnimatorController.h"
#include "platform/content/ContentFile.h"
#include "platform/content/FieldTable.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zp {

class AnimationContent {
public:
    static constexpr const char* d_ClipFormat = "zp-anim-clip/1";
    static constexpr const char* d_ControllerFormat = "zp-anim-controller/1";
    static constexpr const char* d_ClipSuffix = ".clip.json";
    static constexpr const char* d_ControllerSuffix = ".ctl.json";
    static constexpr const char* d_ClipPrefix = "clip:";
    static constexpr const char* d_AnyState = "Any";

    struct CurveRecord {
        std::string m_Path;
        std::string m_Prop;
        std::vector<std::pair<float, float>> m_Keys;
    };
    struct EventRecord {
        float m_Time = 0.0f;
        std::string m_Function;
        std::string m_Argument;
    };
    struct ClipFile {
        float m_Length = 0.0f;
        std::vector<CurveRecord> m_Curves;
        std::vector<EventRecord> m_Events;
    };
    struct StateRecord {
        std::string m_Name;
        std::string m_Tag;
        std::string m_Clip;
        bool m_Loop = false;
        std::string m_Next;
    };
    struct TransitionRecord {
        std::string m_From;
        std::string m_To;
        std::string m_Trigger;
    };
    struct LayerRecord {
        std::string m_Name;
        std::string m_Default;
        std::vector<StateRecord> m_States;
        std::vector<TransitionRecord> m_Transitions;
    };
    struct ControllerFile {
        std::vector<std::string> m_Parameters;
        std::vector<LayerRecord> m_Layers;
    };

    static const FieldTable<CurveRecord>& CurveFields();
    static const FieldTable<EventRecord>& EventFields();
    static const FieldTable<ClipFile>& ClipFileFields();
    static const FieldTable<StateRecord>& StateFields();
    static const FieldTable<TransitionRecord>& TransitionFields();
    static const FieldTable<LayerRecord>& LayerFields();
    static const FieldTable<ControllerFile>& ControllerFileFields();

    // Every clip, then every controller, under the data folder's "anim".
    static AnimationContent Load(const std::filesystem::path& dataFolder);
    // Throw as Load does and then leave the content as it was. Clips come before the controllers
    // that name them.
    void AddClipFile(const ContentFile& file, const std::string& clipName);
    void AddControllerFile(const ContentFile& file, const std::string& controllerName);

    // nullptr when there is none of that name.
    std::shared_ptr<AnimationClip> FindClip(const std::string& clipName) const;
    std::shared_ptr<AnimatorController> FindController(const std::string& controllerName) const;
    const std::map<std::string, std::shared_ptr<AnimatorController>>& GetControllers() const {
        return m_Controllers;
    }
    const std::map<std::string, std::shared_ptr<AnimationClip>>& GetClips() const { return m_Clips; }

    // "Name.clip.json" -> "Name" (the file's name without the suffix).
    static std::string StemOf(const std::filesystem::path& path, const std::string& suffix);

private:
    std::map<std::string, std::shared_ptr<AnimationClip>> m_Clips;
    std::map<std::string, std::shared_ptr<AnimatorController>> m_Controllers;
};

}  // namespace zp
