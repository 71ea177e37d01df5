/*
 * Describes to the scene-file loader which fields the trophy room's components accept and how they
 * are filled. Register builds one field table per component type and adds it to the registry under
 * the type's name. Trophies need their own reader, because an entry mixes a plain number with
 * references to objects elsewhere in the scene. That reader checks an entry's fields against a
 * table, sizes the cabinet's lists, and leaves callbacks that fill the slots when the references
 * are resolved.
 */
#include "frontend_screens/trophies/TrophyContentLoaders.h"

#include "frontend_screens/trophies/Hall.h"
#include "frontend_screens/trophies/HudTileMoviePlayer.h"
#include "frontend_screens/trophies/TrophyCabinet.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "ui/text/TextureText2D3D.h"

#include <string>

namespace zp {

namespace {

// What a trophy entry may hold; the references are resolved by the cabinet's own reader.
struct TrophyRecord {
    // The only value the table stores; the strings of an entry are read again by ReadTrophies.
    int m_NotificationIconMeshIndex = 0;
};

// The custom readers discard what they read: calling ReadString and ReadArray just makes the node
// check its own type. The table is built once, on the first call.
const FieldTable<TrophyRecord>& TrophyRecordFields() {
    static const FieldTable<TrophyRecord> table = [] {
        FieldTable<TrophyRecord> t;
        const auto reference = [](const ContentNode& node, TrophyRecord&) { node.ReadString(); };
        t.Custom("m_TrophyTT", "string", true, reference)
            .Custom("m_TrophyIndentTT", "string", true, reference)
            .Custom("m_GameTypeTTs", "array", false,
                    [](const ContentNode& node, TrophyRecord&) {
                        for (std::size_t i = 0; i < node.ReadArray().size(); ++i) {
                            node.Element(i).ReadString();
                        }
                    })
            .Int("m_NotificationIconMeshIndex", &TrophyRecord::m_NotificationIconMeshIndex, true, 0, 1000);
        return t;
    }();
    return table;
}

// References can be resolved only through the context of the build in progress. Fail must not
// return, since the context is dereferenced right after it.
ComponentLoadContext& Context(const ContentNode& node) {
    ComponentLoadContext* context = ComponentLoadContext::Current();
    if (context == nullptr) {
        node.Fail("references are read only while a scene file is built");
    }
    return *context;
}

// Each entry's references land in its own slot of the cabinet's list, sized first, once the tree exists.
void ReadTrophies(const ContentNode& node, TrophyCabinet& cabinet) {
    ComponentLoadContext& context = Context(node);
    const std::size_t count = node.ReadArray().size();
    // The list gets its final size before any callback is made. The callbacks hold the cabinet by
    // reference and a slot by index, so the cabinet must stay in place and the list must not
    // shrink until they have run.
    cabinet.m_Trophies.assign(count, TrophyInfo{});
    for (std::size_t i = 0; i < count; ++i) {
        const ContentNode entry = node.Element(i);
        // Reading through the table covers the whole entry, so the reference fields are checked
        // here although only the icon index is taken from the result.
        cabinet.m_Trophies[i].m_NotificationIconMeshIndex =
            TrophyRecordFields().Read(entry).m_NotificationIconMeshIndex;
        // This request comes before those for the per-type objects, whose name check reads
        // m_TrophyTT.
        context.ResolveComponent<TextureText2D3D>(
            entry.Member("m_TrophyTT"),
            [&cabinet, i](TextureText2D3D& found) { cabinet.m_Trophies[i].m_TrophyTT = &found; });
        context.ResolveComponent<TextureText2D3D>(
            entry.Member("m_TrophyIndentTT"),
            [&cabinet, i](TextureText2D3D& found) { cabinet.m_Trophies[i].m_TrophyIndentTT = &found; });
        // A missing list leaves m_GameTypeTTs empty, which the cabinet takes as a trophy without
        // separate game types.
        if (!entry.ReadObject().contains("m_GameTypeTTs")) {
            continue;
        }
        const ContentNode list = entry.Member("m_GameTypeTTs");
        // Sized up front for the same reason as the outer list: callback j writes straight into
        // slot j.
        cabinet.m_Trophies[i].m_GameTypeTTs.assign(list.ReadArray().size(), Handle<TextureText2D3D>());
        for (std::size_t j = 0; j < list.ReadArray().size(); ++j) {
            const ContentNode element = list.Element(j);
            context.ResolveComponent<TextureText2D3D>(element, [&cabinet, i, j,
                                                                element](TextureText2D3D& found) {
                TrophyInfo& trophy = cabinet.m_Trophies[i];
                trophy.m_GameTypeTTs[j] = &found;
                // The per-type object's name is the achievement key "<trophy>_<type>[_Indent]".
                const TextureText2D3D* trophyTT = trophy.m_TrophyTT.Get();
                // With trophy "Trophy_A" the name must start with "Trophy_A_" and be longer than
                // those 9 characters, so "Trophy_A_Duel" passes while "Trophy_A_" and
                // "Trophy_B_Duel" fail. The cabinet cuts the type out of the name by the same
                // prefix length. The check is skipped while the trophy reference is empty.
                if (trophyTT != nullptr && (!found.GetName().starts_with(trophyTT->GetName() + "_") ||
                                            found.GetName().size() <= trophyTT->GetName().size() + 1)) {
                    element.Fail("a per-type object must be named \"" + trophyTT->GetName() + "_<type>\"");
                }
            });
        }
    }
}

}  // namespace

// The tables are function-local statics, built on the first call and kept until the program ends,
// so a registry may go on referring to them.
void TrophyContentLoaders::Register(ComponentLoaderRegistry& registry) {
    static const FieldTable<TrophyCabinet> cabinet = [] {
        using R = TrophyCabinet;
        FieldTable<R> t;
        t.Custom("m_Trophies", "array", true, ReadTrophies);
        SceneReferenceFields::Object(t, "m_AchievementNotificationTemplate",
                                     &R::m_AchievementNotificationTemplate);
        t.String("m_AchievementParticleEffect", &R::m_AchievementParticleEffect);
        return t;
    }();
    registry.Add<TrophyCabinet>(TrophyCabinet::d_TypeName, cabinet);

    static const FieldTable<Hall> hall = [] {
        FieldTable<Hall> t;
        t.Bool("m_bEnabled", &Hall::m_bEnabled).Int("m_DebugSetting", &Hall::m_DebugSetting, false, 0, 3);
        return t;
    }();
    registry.Add<Hall>(Hall::d_TypeName, hall);

    static const FieldTable<HudTileMoviePlayer> movie = [] {
        using R = HudTileMoviePlayer;
        FieldTable<R> t;
        SceneReferenceFields::Component(t, "m_Frame", &R::m_Frame, true);
        SceneReferenceFields::Component(t, "m_MovieTile", &R::m_MovieTile, true);
        return t;
    }();
    registry.Add<HudTileMoviePlayer>(HudTileMoviePlayer::d_TypeName, movie);
}

}  // namespace zp
