/*
 * Tells the component registry how to fill the HUD counters from scene data. For each counter type
 * a field table pairs a name with the member that receives the value, and the table is added to
 * the registry under the type's d_TypeName. The tables are function-level statics, built on the
 * first call and reused after that. Register is the single entry point and must run before
 * anything looks these types up in the registry.
 */
#include "presentation/counters/CounterContentLoaders.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneValueFields.h"
#include "presentation/counters/HudChalkBoosts.h"
#include "presentation/counters/HudCoins.h"
#include "presentation/counters/HudFlashingIcon.h"
#include "presentation/counters/HudGoldenChalks.h"
#include "presentation/counters/HudLives.h"
#include "presentation/counters/HudTickets.h"
#include "presentation/counters/HudXP.h"
#include "ui/text/EffectControllerSimple.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

namespace {

// The compiler checks the member pointers but not the quoted names: a misspelt name still builds,
// so a renamed member needs its string looked at separately, with the scene data in mind.
void RegisterCoins(ComponentLoaderRegistry& registry) {
    static const FieldTable<HudCoins> table = [] {
        using R = HudCoins;
        FieldTable<R> t;
        // The main text is the one reference here passed with the extra true argument; its shadow
        // and the other widgets leave it at the default.
        SceneReferenceFields::Component(t, "m_MainTextTT", &R::m_MainTextTT, true);
        SceneReferenceFields::Component(t, "m_MainTextShadowTT", &R::m_MainTextShadowTT);
        SceneReferenceFields::Component(t, "m_CoinStackTT", &R::m_CoinStackTT);
        SceneReferenceFields::Component(t, "m_FloatingTextTT", &R::m_FloatingTextTT);
        // Subtracting and adding have separate colours, just as coins used and coins earned have
        // separate particle systems below. Both pairs share a type, so swapping two members would
        // compile unnoticed.
        SceneValueFields::Colour(t, "m_FloatingTextSubtractColor", &R::m_FloatingTextSubtractColor);
        SceneValueFields::Colour(t, "m_FloatingTextAddColor", &R::m_FloatingTextAddColor);
        SceneReferenceFields::Component(t, "m_CoinsUsedParticleSystem", &R::m_CoinsUsedParticleSystem);
        SceneReferenceFields::Component(t, "m_CoinsEarnedParticleSystem", &R::m_CoinsEarnedParticleSystem);
        SceneValueFields::Vector(t, "m_FloatingTextOffset", &R::m_FloatingTextOffset);
        return t;
    }();
    // The table is static, so it outlives this call and stays valid even if the registry holds on
    // to a reference.
    registry.Add<HudCoins>(HudCoins::d_TypeName, table);
}

// Three counters of the same shape: a number's text, passed with true, and its shadow. Tickets and
// chalk boosts also have a pivot; golden chalks do not.
void RegisterLikeCounters(ComponentLoaderRegistry& registry) {
    static const FieldTable<HudTickets> tickets = [] {
        using R = HudTickets;
        FieldTable<R> t;
        SceneReferenceFields::Component(t, "m_MainPivotTT", &R::m_MainPivotTT);
        SceneReferenceFields::Component(t, "m_NumTicketsTextTT", &R::m_NumTicketsTextTT, true);
        SceneReferenceFields::Component(t, "m_NumTicketsTextTTShadow", &R::m_NumTicketsTextTTShadow);
        return t;
    }();
    registry.Add<HudTickets>(HudTickets::d_TypeName, tickets);

    static const FieldTable<HudChalkBoosts> chalkBoosts = [] {
        using R = HudChalkBoosts;
        FieldTable<R> t;
        // This pivot is a scene object, whereas the tickets' pivot is a component, so the two
        // entries need different helpers.
        SceneReferenceFields::Object(t, "m_MainPivotGO", &R::m_MainPivotGO);
        SceneReferenceFields::Component(t, "m_NumChalkBoostsTextTT", &R::m_NumChalkBoostsTextTT, true);
        SceneReferenceFields::Component(t, "m_NumChalkBoostsTextTTShadow", &R::m_NumChalkBoostsTextTTShadow);
        return t;
    }();
    registry.Add<HudChalkBoosts>(HudChalkBoosts::d_TypeName, chalkBoosts);

    static const FieldTable<HudGoldenChalks> goldenChalks = [] {
        using R = HudGoldenChalks;
        FieldTable<R> t;
        SceneReferenceFields::Component(t, "m_NumChalksTextTT", &R::m_NumChalksTextTT, true);
        SceneReferenceFields::Component(t, "m_NumChalksTextTTShadow", &R::m_NumChalksTextTTShadow);
        return t;
    }();
    registry.Add<HudGoldenChalks>(HudGoldenChalks::d_TypeName, goldenChalks);
}

void RegisterLivesAndIcon(ComponentLoaderRegistry& registry) {
    static const FieldTable<HudLives> lives = [] {
        using R = HudLives;
        FieldTable<R> t;
        SceneReferenceFields::Object(t, "m_ScaleAdjustGO", &R::m_ScaleAdjustGO);
        // Fills a list of widgets rather than a single one, so the number of lives shown is not
        // fixed in this table.
        SceneReferenceFields::ComponentList(t, "m_LivesTTs", &R::m_LivesTTs, true);
        SceneReferenceFields::Component(t, "m_LifeUsedEffectController", &R::m_LifeUsedEffectController);
        return t;
    }();
    registry.Add<HudLives>(HudLives::d_TypeName, lives);

    // The icon gathers its widgets and its animator itself.
    static const FieldTable<HudFlashingIcon> icon;
    // Registered with an empty table: no field is read for the icon, but the entry still makes its
    // type known to the registry.
    registry.Add<HudFlashingIcon>(HudFlashingIcon::d_TypeName, icon);
}

void RegisterXP(ComponentLoaderRegistry& registry) {
    static const FieldTable<HudXP> table = [] {
        using R = HudXP;
        FieldTable<R> t;
        // These four strings are names, not amounts: the thread and the entries for current,
        // required and total points. The values themselves do not pass through this table.
        t.String("m_PersistentDataThread", &R::m_PersistentDataThread, true);
        t.String("m_PersistentDataName_PointsCurrent", &R::m_PersistentDataName_PointsCurrent, true);
        t.String("m_PersistentDataName_PointsRequired", &R::m_PersistentDataName_PointsRequired, true);
        t.String("m_PersistentDataName_PointsTotal", &R::m_PersistentDataName_PointsTotal, true);
        SceneReferenceFields::Component(t, "m_BarTT", &R::m_BarTT);
        // Of the widgets, only the bar's fill and the XP number are passed with true.
        SceneReferenceFields::Component(t, "m_BarFillTT", &R::m_BarFillTT, true);
        SceneReferenceFields::Component(t, "m_TextXP", &R::m_TextXP);
        SceneReferenceFields::Component(t, "m_TextXPNumber", &R::m_TextXPNumber, true);
        SceneReferenceFields::Component(t, "m_XPHighlightRing", &R::m_XPHighlightRing);
        SceneReferenceFields::Component(t, "m_XPHighlightBar", &R::m_XPHighlightBar);
        // The XP effects are given by name, unlike the coins' particle systems, which are
        // references to components in the scene.
        t.String("m_XPAddParticleEffectName", &R::m_XPAddParticleEffectName);
        t.String("m_XPAddShortParticleEffectName", &R::m_XPAddShortParticleEffectName);
        SceneReferenceFields::Component(t, "m_XPTextureTT", &R::m_XPTextureTT);
        SceneReferenceFields::Component(t, "m_XPTextTT", &R::m_XPTextTT);
        return t;
    }();
    registry.Add<HudXP>(HudXP::d_TypeName, table);
}

}  // namespace

// Each helper adds different types, so their order does not matter. A new counter needs its table
// added in one of them, or in a new one called from here.
void CounterContentLoaders::Register(ComponentLoaderRegistry& registry) {
    RegisterCoins(registry);
    RegisterLikeCounters(registry);
    RegisterLivesAndIcon(registry);
    RegisterXP(registry);
}

}  // namespace zp
