/*
 * Turns clip and controller files into shared runtime objects. Static field tables first read a
 * file into plain records and check each field by itself; AddClipFile and AddControllerFile then
 * check what spans several fields, such as references between states, and build the object. Clips
 * have to be added before the controllers that use them, since a state's clip is looked up while
 * its controller is built. Each object enters its map only as the last step, so a failure on the
 * way leaves both maps unchanged.
 */
#include "platform/anim/AnimationContent.h"

#include <algorithm>
#include <set>

namespace zp {

namespace {

// Shared upper limit for clip lengths, event times and key times.
constexpr float d_LongestClipInSeconds = 600.0f;

// Replaces the keys with the node's [time, value] pairs in file order; sorting is left to
// AnimationClip::AddCurve. Times are held to the general limit here, because the clip's own length
// is not known at this point. An empty array fails, so a curve read from a file has at least one
// value to give.
void ReadKeys(const ContentNode& node, std::vector<std::pair<float, float>>& keys) {
    keys.clear();
    for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
        const ContentNode key = node.Element(i);
        if (key.ReadArray().size() != 2) {
            key.Fail("expected a key [time, value]");
        }
        const float time = key.Element(0).ReadFloat();
        if (time < 0.0f || time > d_LongestClipInSeconds) {
            key.Element(0).Fail("must be from 0 to " + std::to_string(d_LongestClipInSeconds));
        }
        keys.emplace_back(time, key.Element(1).ReadFloat());
    }
    if (keys.empty()) {
        node.Fail("needs at least one key");
    }
}

}  // namespace

// The table is a function-local static, built by the lambda on the first call and shared by later
// ones. The other tables work the same way, and a table that nests another gets it by calling its
// function, so no order of static initialisation matters.
const FieldTable<AnimationContent::CurveRecord>& AnimationContent::CurveFields() {
    static const FieldTable<CurveRecord> table = [] {
        FieldTable<CurveRecord> t;
        t.String("path", &CurveRecord::m_Path)
            .Custom("prop", "string", true,
                    [](const ContentNode& node, CurveRecord& curve) {
                        curve.m_Prop = node.ReadString();
                        const std::string& prop = curve.m_Prop;
                        // True for a name ending in a dot and one axis letter. In
                        // "localPosition.x" the dot is the last character but one; the size test
                        // keeps that index within the string.
                        const bool axis = prop.size() > 2 && prop[prop.size() - 2] == '.' &&
                                          (prop.back() == 'x' || prop.back() == 'y' || prop.back() == 'z');
                        const bool transform =
                            prop.starts_with("localPosition.") || prop.starts_with("localScale.");
                        const std::size_t dot = prop.find('.');
                        // Transform properties need an axis, so "localPosition.w" fails. Other
                        // names need a first dot with text on both sides: "material._FillFrac"
                        // passes, while "material." and ".field" fail. Animator::ApplyClipCurves
                        // relies on these forms when it picks the setter.
                        if (transform ? !axis
                                      : (dot == std::string::npos || dot == 0 || dot + 1 == prop.size())) {
                            node.Fail(
                                "expected localPosition.<x|y|z>, localScale.<x|y|z>, material.<name> or "
                                "<Component>.<field>");
                        }
                    })
            .Custom("keys", "array", true,
                    [](const ContentNode& node, CurveRecord& curve) { ReadKeys(node, curve.m_Keys); });
        return t;
    }();
    return table;
}

const FieldTable<AnimationContent::EventRecord>& AnimationContent::EventFields() {
    static const FieldTable<EventRecord> table = [] {
        FieldTable<EventRecord> t;
        // This range is only the general limit; AddClipFile compares the time with the length of
        // its clip.
        t.Float("t", &EventRecord::m_Time, true, 0.0f, d_LongestClipInSeconds)
            .String("fn", &EventRecord::m_Function, true)
            .String("arg", &EventRecord::m_Argument);
        return t;
    }();
    return table;
}

const FieldTable<AnimationContent::ClipFile>& AnimationContent::ClipFileFields() {
    static const FieldTable<ClipFile> table = [] {
        FieldTable<ClipFile> t;
        t.FormatTag()
            .Note("about")
            .Float("length", &ClipFile::m_Length, true, 0.0f, d_LongestClipInSeconds)
            .RecordList("curves", &ClipFile::m_Curves, CurveFields())
            .RecordList("events", &ClipFile::m_Events, EventFields());
        return t;
    }();
    return table;
}

const FieldTable<AnimationContent::StateRecord>& AnimationContent::StateFields() {
    static const FieldTable<StateRecord> table = [] {
        FieldTable<StateRecord> t;
        t.String("name", &StateRecord::m_Name, true)
            .String("tag", &StateRecord::m_Tag)
            .Custom("clip", "string", false,
                    [](const ContentNode& node, StateRecord& state) {
                        state.m_Clip = node.ReadString();
                        // The prefix "clip:" is 5 characters long, so a size of 5 or less means no
                        // name follows it. AddControllerFile cuts off the same 5 characters. A
                        // state that leaves the field out keeps an empty string and plays no clip.
                        if (!state.m_Clip.starts_with(d_ClipPrefix) || state.m_Clip.size() <= 5) {
                            node.Fail("expected a clip reference \"clip:<name>\"");
                        }
                    })
            .Bool("loop", &StateRecord::m_Loop)
            .String("next", &StateRecord::m_Next);
        return t;
    }();
    return table;
}

const FieldTable<AnimationContent::TransitionRecord>& AnimationContent::TransitionFields() {
    static const FieldTable<TransitionRecord> table = [] {
        FieldTable<TransitionRecord> t;
        t.String("from", &TransitionRecord::m_From, true)
            .String("to", &TransitionRecord::m_To, true)
            .String("trigger", &TransitionRecord::m_Trigger, true);
        return t;
    }();
    return table;
}

const FieldTable<AnimationContent::LayerRecord>& AnimationContent::LayerFields() {
    static const FieldTable<LayerRecord> table = [] {
        FieldTable<LayerRecord> t;
        t.String("name", &LayerRecord::m_Name)
            .String("default", &LayerRecord::m_Default)
            .RecordList("states", &LayerRecord::m_States, StateFields(), true)
            .RecordList("transitions", &LayerRecord::m_Transitions, TransitionFields());
        return t;
    }();
    return table;
}

const FieldTable<AnimationContent::ControllerFile>& AnimationContent::ControllerFileFields() {
    static const FieldTable<ControllerFile> table = [] {
        FieldTable<ControllerFile> t;
        t.FormatTag()
            .Note("about")
            .StringList("parameters", &ControllerFile::m_Parameters)
            .RecordList("layers", &ControllerFile::m_Layers, LayerFields(), true);
        return t;
    }();
    return table;
}

// Cuts off the whole suffix where path::stem would drop only ".json": "Walk.clip.json" has 14
// characters, the suffix 10, and the first 4 give "Walk". A name without the suffix comes back
// whole.
std::string AnimationContent::StemOf(const std::filesystem::path& path, const std::string& suffix) {
    const std::string fileName = path.filename().string();
    return fileName.ends_with(suffix) ? fileName.substr(0, fileName.size() - suffix.size()) : fileName;
}

void AnimationContent::AddClipFile(const ContentFile& file, const std::string& clipName) {
    const ContentNode root = file.GetRoot();
    if (m_Clips.contains(clipName)) {
        root.Fail("clip \"" + clipName + "\" is defined twice");
    }
    const ClipFile read = ClipFileFields().Read(root);
    auto clip = std::make_shared<AnimationClip>(clipName, read.m_Length);
    for (std::size_t i = 0; i < read.m_Events.size(); ++i) {
        const EventRecord& event = read.m_Events[i];
        // An event exactly at the length is allowed, since playback sends events up to and
        // including the end. One beyond it could not be reached.
        if (event.m_Time > read.m_Length) {
            root.Member("events").Element(i).Member("t").Fail("is past the clip's length");
        }
        clip->AddEvent({event.m_Time, event.m_Function, event.m_Argument});
    }
    for (const CurveRecord& curve : read.m_Curves) {
        clip->AddCurve({curve.m_Path, curve.m_Prop, curve.m_Keys});
    }
    m_Clips.emplace(clipName, std::move(clip));
}

void AnimationContent::AddControllerFile(const ContentFile& file, const std::string& controllerName) {
    const ContentNode root = file.GetRoot();
    if (m_Controllers.contains(controllerName)) {
        root.Fail("controller \"" + controllerName + "\" is defined twice");
    }
    const ControllerFile read = ControllerFileFields().Read(root);
    auto controller = std::make_shared<AnimatorController>(controllerName);
    std::set<std::string> parameters;
    for (std::size_t i = 0; i < read.m_Parameters.size(); ++i) {
        // insert reports false in second when the name is already in the set, which is how a
        // repeated parameter is found. The set serves again below to check the triggers of
        // transitions.
        if (!parameters.insert(read.m_Parameters[i]).second) {
            root.Member("parameters")
                .Element(i)
                .Fail("parameter \"" + read.m_Parameters[i] + "\" is named twice");
        }
        controller->AddTrigger(read.m_Parameters[i]);
    }
    const ContentNode layers = root.Member("layers");
    for (std::size_t l = 0; l < read.m_Layers.size(); ++l) {
        const LayerRecord& record = read.m_Layers[l];
        const ContentNode layerNode = layers.Element(l);
        AnimatorLayer& layer = controller->AddLayer(record.m_Name);
        std::set<std::string> names;
        // All names are collected before any reference is checked, so a state may name one that
        // stands later in the list as its next.
        for (const StateRecord& state : record.m_States) {
            names.insert(state.m_Name);
        }
        // The set merges equal names: Idle, Walk, Idle give 2 names for 3 records. References go
        // by name, so a repeated one would be ambiguous.
        if (names.size() != record.m_States.size()) {
            layerNode.Member("states").Fail("two states share a name");
        }
        auto checkState = [&names](const ContentNode& node, const std::string& name) {
            if (!names.contains(name)) {
                node.Fail("no state \"" + name + "\" in this layer");
            }
        };
        // An empty default is accepted; Animator::SetController then begins with the layer's first
        // state.
        if (!record.m_Default.empty()) {
            checkState(layerNode.Member("default"), record.m_Default);
        }
        const ContentNode states = layerNode.Member("states");
        for (std::size_t s = 0; s < record.m_States.size(); ++s) {
            const StateRecord& state = record.m_States[s];
            std::shared_ptr<AnimationClip> clip;
            if (!state.m_Clip.empty()) {
                // "clip:Walk" looks up "Walk". The state shares the clip object held in m_Clips,
                // so an event added to that clip later shows in each state that uses it.
                clip = FindClip(state.m_Clip.substr(5));
                if (!clip) {
                    states.Element(s).Member("clip").Fail("no clip file makes \"" + state.m_Clip + "\"");
                }
            }
            if (!state.m_Next.empty()) {
                checkState(states.Element(s).Member("next"), state.m_Next);
            }
            layer.m_States.push_back({state.m_Name, state.m_Tag, clip, state.m_Loop, state.m_Next});
        }
        layer.m_DefaultState = record.m_Default;
        for (std::size_t t = 0; t < record.m_Transitions.size(); ++t) {
            const TransitionRecord& transition = record.m_Transitions[t];
            const ContentNode node = layerNode.Member("transitions").Element(t);
            // "Any" is not looked up among the states. It is stored below as an empty name, which
            // Animator::FireTransitions takes as a match for whatever state is current.
            if (transition.m_From != d_AnyState) {
                checkState(node.Member("from"), transition.m_From);
            }
            checkState(node.Member("to"), transition.m_To);
            // Animator::SetTrigger ignores names the controller does not declare, so a transition
            // on such a trigger could not fire.
            if (!parameters.contains(transition.m_Trigger)) {
                node.Member("trigger").Fail("\"" + transition.m_Trigger + "\" is not a parameter");
            }
            // The runtime transition takes from, trigger, to, while the record holds from, to,
            // trigger. All three are strings, so the compiler would not notice a swap.
            layer.m_Transitions.push_back(
                {transition.m_From == d_AnyState ? std::string() : transition.m_From, transition.m_Trigger,
                 transition.m_To});
        }
    }
    m_Controllers.emplace(controllerName, std::move(controller));
}

// Fills a local object and returns it only when both folders' worth of files have been read, so a
// failing file gives the caller no half-loaded content. The clip loop must stay first: controllers
// resolve their clip references as they are added.
AnimationContent AnimationContent::Load(const std::filesystem::path& dataFolder) {
    AnimationContent content;
    const std::filesystem::path folder = dataFolder / "anim";
    for (const std::filesystem::path& path : ContentFile::ListFolder(folder, d_ClipSuffix)) {
        content.AddClipFile(ContentFile(path, d_ClipFormat), StemOf(path, d_ClipSuffix));
    }
    for (const std::filesystem::path& path : ContentFile::ListFolder(folder, d_ControllerSuffix)) {
        content.AddControllerFile(ContentFile(path, d_ControllerFormat), StemOf(path, d_ControllerSuffix));
    }
    return content;
}

std::shared_ptr<AnimationClip> AnimationContent::FindClip(const std::string& clipName) const {
    const auto found = m_Clips.find(clipName);
    return found == m_Clips.end() ? nullptr : found->second;
}

std::shared_ptr<AnimatorController> AnimationContent::FindController(
    const std::string& controllerName) const {
    const auto found = m_Controllers.find(controllerName);
    return found == m_Controllers.end() ? nullptr : found->second;
}

}  // namespace zp
