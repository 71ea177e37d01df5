/*
 * Lists the scene-file fields of the table displayers and registers them by type name. The list is
 * layered: fields of the common scrolling base come first, then the button fields that cards and
 * list both have, then the list's own drag and wheel settings. Each finished table is a
 * function-local static, built when Register first asks for it. The numeric bounds given here
 * protect divisions and blends in the displayers, so they belong with the code that uses the
 * values.
 */
#include "ui/tables/TableDisplayerContentLoaders.h"

#include "platform/render/Camera.h"
#include "platform/scenefiles/ComponentLoadContext.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/SceneValueFields.h"
#include "ui/tables/TableDisplayerNull.h"
#include "ui/tables/TableDisplayerScrollableCards.h"
#include "ui/tables/TableDisplayerScrollableTable.h"

namespace zp {

namespace {

using Base = TableDisplayerScrollableBase;
using Cards = TableDisplayerScrollableCards;
using List = TableDisplayerScrollableTable;

// The fields every scrolling displayer has.
template <class T>
void BaseFields(FieldTable<T>& t) {
    // The cast turns a pointer to a Base member into a pointer to a member of T, so that its type
    // matches FieldTable<T> exactly. Without it the expression has the type of the class that
    // declares the member.
    t.Bool("m_ScrollLeftRightFlag", static_cast<bool T::*>(&Base::m_ScrollLeftRightFlag));
    SceneReferenceFields::Object(t, "m_ScrollBarSceneObject", static_cast<Handle<SceneObject> T::*>(&Base::m_ScrollBarSceneObject));
    SceneReferenceFields::Object(t, "m_TableEntryTemplate", static_cast<Handle<SceneObject> T::*>(&Base::m_TableEntryTemplate), true);
    SceneValueFields::Vector(t, "m_TablePosition", static_cast<Vector3 T::*>(&Base::m_TablePosition));
    // The displayer divides by this count to get line spacing and page positions, hence the lower
    // bound of 1.
    t.Int("m_NumberOfLinesOnOnePage", static_cast<int T::*>(&Base::m_NumberOfLinesOnOnePage), false, 1);
    SceneReferenceFields::Component(t, "m_WindowCameraIfAny", static_cast<Handle<Camera> T::*>(&Base::m_WindowCameraIfAny));
    t.Float("m_TableLengthScaler", static_cast<float T::*>(&Base::m_TableLengthScaler), false, 0.0f);
    SceneReferenceFields::Object(t, "m_TouchAreaSceneObject", static_cast<Handle<SceneObject> T::*>(&Base::m_TouchAreaSceneObject));
}

// The button objects and the button step, which the cards and the list share by name.
template <class T>
void ButtonFields(FieldTable<T>& t) {
    // These members are named through T without a cast, so both displayers must offer the same
    // names with fitting types. Renaming one in a single class stops this template from compiling.
    SceneReferenceFields::Object(t, "m_ButtonUpSceneObject", &T::m_ButtonUpSceneObject);
    SceneReferenceFields::Object(t, "m_ButtonDownSceneObject", &T::m_ButtonDownSceneObject);
    t.Int("m_LinesToScrollOnButtonPress", &T::m_LinesToScrollOnButtonPress, false, 1);
    // A travel time of 0 would make the speed infinite.
    t.Float("m_DisplayScrollSpeedInSecondsPerPage", &T::m_DisplayScrollSpeedInSecondsPerPage, false, 0.001f);
}

const FieldTable<Cards>& CardsFields() {
    static const FieldTable<Cards> table = [] {
        FieldTable<Cards> t;
        BaseFields(t);
        ButtonFields(t);
        return t;
    }();
    return table;
}

const FieldTable<List>& ListFields() {
    static const FieldTable<List> table = [] {
        FieldTable<List> t;
        BaseFields(t);
        ButtonFields(t);
        // Both drag factors are fractions between 0 and 1, while the free-wheel speeds below have
        // a lower bound and no upper one.
        t.Float("m_DragFactor", &List::m_DragFactor, false, 0.0f, 1.0f);
        t.Float("m_DragFactorOffEnd", &List::m_DragFactorOffEnd, false, 0.0f, 1.0f);
        t.Float("m_MinFreeWheelSpeedInPPS", &List::m_MinFreeWheelSpeedInPPS, false, 0.0f);
        t.Float("m_MinFreeWheelSpeedOffEndInPPS", &List::m_MinFreeWheelSpeedOffEndInPPS, false, 0.0f);
        t.Bool("m_EndOfTableBounceBackAtCentre", &List::m_EndOfTableBounceBackAtCentre);
        t.Float("m_EndOfTableBounceBackStrength", &List::m_EndOfTableBounceBackStrength, false, 0.0f, 1.0f);
        t.Bool("m_WheelOfFortuneFlag", &List::m_WheelOfFortuneFlag);
        t.Float("m_WheelOfFortuneLineOffsestGrabFrac", &List::m_WheelOfFortuneLineOffsestGrabFrac, false, 0.0f);
        t.Float("m_WheelOfFortuneMaxGrabSpeedInPagesPerSecond", &List::m_WheelOfFortuneMaxGrabSpeedInPagesPerSecond,
                false, 0.0f);
        return t;
    }();
    return table;
}

}  // namespace

void TableDisplayerContentLoaders::Register(ComponentLoaderRegistry& registry) {
    // An empty field table still has to be registered, because the type name is what a scene file
    // refers to.
    static const FieldTable<TableDisplayerNull> nullFields;
    registry.Add<TableDisplayerNull>("TableDisplayerNull", nullFields);
    registry.Add<Cards>("TableDisplayerScrollableCards", CardsFields());
    registry.Add<List>("TableDisplayerScrollableTable", ListFields());
}

}  // namespace zp
