// Scene objects, transforms, the component life cycle and template copies.
#include "platform/runtime/Runtime.h"
#include "platform/scene/World.h"
#include "platform/time/FixedStepClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zp {
namespace {

using Log = std::vector<std::string>;

// Writes "<label>:<call>" for every life-cycle call into a shared log.
class Recorder : public CloneableComponent<Recorder> {
public:
    // Keeps the bare log pointer without owning the log, so the log must outlive the component and
    // its copies. A copy made from a template goes on writing to the same log under the same
    // label.
    Recorder(Log* log, std::string label) : m_Log(log), m_Label(std::move(label)) {}

    // Hook called from Update after the "Update" entry is written, so whatever it logs comes
    // behind that entry. It is empty by default, and Update tests it first because calling an
    // empty std::function throws.
    std::function<void(Recorder&)> m_OnUpdate;
    Log* m_Log;
    std::string m_Label;

protected:
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override {
        Write("Update");
        if (m_OnUpdate) {
            m_OnUpdate(*this);
        }
    }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    // Builds one entry, for example label "a" and call "Start" give "a:Start". The tests compare
    // whole logs, so a change to this format breaks their expected lists.
    void Write(const char* call) { m_Log->push_back(m_Label + ":" + call); }
};

// A component with a reference into its own tree, to check that copies are re-pointed.
class Linker : public CloneableComponent<Linker> {
public:
    // Plain pointer beside the Handle below, so that both ways of holding a reference are tested
    // for re-pointing.
    SceneObject* m_Target = nullptr;
    Handle<Recorder> m_Recorder;
    int m_Value = 0;

    // Looks up both references in the clone map and stores the results. Without this override a
    // copy would still refer to objects in the tree it was copied from. m_Value needs no step
    // here, as it refers to nothing.
    void RemapReferences(const CloneMap& map) override {
        m_Target = map.Map(m_Target);
        m_Recorder = map.Map(m_Recorder);
    }
};

class SceneTest : public ::testing::Test {
protected:
    // m_World is bound to the runtime's own world, which works only because m_Runtime is declared,
    // and so constructed, before it. The fixed clock makes the frames independent of real time.
    SceneTest() : m_Runtime(std::make_unique<FixedStepClock>(0.1)), m_World(m_Runtime.GetWorld()) {}

    void ExpectNear(const Vector3& actual, const Vector3& expected) {
        // The expected values are whole numbers, but rotations go through floating-point
        // arithmetic, so exact equality would be too strict.
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
    void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected) {
        // Compares the angle between the rotations, not their four components: a quaternion and
        // its negative describe the same rotation, so a component test could reject equal ones.
        EXPECT_LT(Quaternion::Angle(actual, expected), 0.05f);
    }

    Log m_Log;  // first: the runtime's tear-down still writes to it
    Runtime m_Runtime;
    World& m_World;
};

TEST_F(SceneTest, WorldPlacementComposesDownTheHierarchy) {
    SceneObject& parent = m_World.CreateObject("Parent");
    parent.GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    parent.GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    parent.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    SceneObject& child = m_World.CreateObject("Child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    child.GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));

    // +z turned 90° about y is +x; scaled by 2 and offset by the parent.
    ExpectNear(child.GetTransform().GetPosition(), {12.0f, 0.0f, 0.0f});
    // Rotations about the same axis add up: 90 from the parent and 90 from the child give 180.
    ExpectSameRotation(child.GetTransform().GetRotation(), Quaternion::Euler(0.0f, 180.0f, 0.0f));
    ExpectNear(child.GetTransform().GetLossyScale(), {2.0f, 2.0f, 2.0f});
    // Forward is the local +z axis, and half a turn about y makes it -z. The scale of 2 does not
    // lengthen it.
    ExpectNear(child.GetTransform().GetForward(), {0.0f, 0.0f, -1.0f});

    // Moving the parent moves the cached world placement of the child.
    parent.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    // The child's world position was already read as (12, 0, 0) above, so a stale cache would show
    // here. Its offset from the parent is still (2, 0, 0), now added to (0, 5, 0).
    ExpectNear(child.GetTransform().GetPosition(), {2.0f, 5.0f, 0.0f});

    // Setting a world position computes the local one through the parent.
    child.GetTransform().SetPosition({0.0f, 5.0f, 4.0f});
    // Worked backwards: the world offset from the parent is (0, 0, 4), undoing the 90 degree turn
    // makes it (-4, 0, 0), and dividing by the scale of 2 leaves (-2, 0, 0).
    ExpectNear(child.GetTransform().GetLocalPosition(), {-2.0f, 0.0f, 0.0f});
    // The point is the child's own world position, which is the origin of its local space.
    ExpectNear(child.GetTransform().InverseTransformPoint({0.0f, 5.0f, 4.0f}), {0.0f, 0.0f, 0.0f});
    // The same numbers forwards: (-2, 0, 0) scaled by 2 is (-4, 0, 0), the turn makes it (0, 0,
    // 4), and the parent's position adds 5 on y.
    ExpectNear(parent.GetTransform().TransformPoint({-2.0f, 0.0f, 0.0f}), {0.0f, 5.0f, 4.0f});
    // A direction is only rotated, so its length stays 1. The vector on the next line is rotated
    // and scaled, giving length 2. Neither takes in the parent's position of (0, 5, 0).
    ExpectNear(parent.GetTransform().TransformDirection({0.0f, 0.0f, 1.0f}), {1.0f, 0.0f, 0.0f});
    ExpectNear(parent.GetTransform().TransformVector({0.0f, 0.0f, 1.0f}), {2.0f, 0.0f, 0.0f});
}

TEST_F(SceneTest, ReparentingKeepsOrResetsWorldPlacement) {
    struct Case {
        const char* m_Name;
        bool m_Stays;
    };
    for (const Case& c : {Case{"keeps world placement", true}, Case{"keeps local values", false}}) {
        SCOPED_TRACE(c.m_Name);
        SceneObject& a = m_World.CreateObject("A");
        a.GetTransform().SetPositionAndRotation({1.0f, 2.0f, 3.0f}, Quaternion::Euler(0.0f, 0.0f, 90.0f));
        // Both scales are uniform, so the world scale can be kept exactly under a rotated parent:
        // b's 6 divided by a's 3 gives the local scale of 2 expected below.
        a.GetTransform().SetLocalScale({3.0f, 3.0f, 3.0f});
        SceneObject& b = m_World.CreateObject("B");
        b.GetTransform().SetPositionAndRotation({-4.0f, 0.0f, 7.0f}, Quaternion::Euler(30.0f, 45.0f, 0.0f));
        b.GetTransform().SetLocalScale({6.0f, 6.0f, 6.0f});

        // Must be read before SetParent. As b is still a root, these world values are also its
        // local ones, which is what the second case relies on.
        Vector3 worldPosition = b.GetTransform().GetPosition();
        Quaternion worldRotation = b.GetTransform().GetRotation();
        ASSERT_TRUE(b.GetTransform().SetParent(&a.GetTransform(), c.m_Stays));
        EXPECT_EQ(b.GetParent(), &a);
        if (c.m_Stays) {
            ExpectNear(b.GetTransform().GetPosition(), worldPosition);
            ExpectSameRotation(b.GetTransform().GetRotation(), worldRotation);
            ExpectNear(b.GetTransform().GetLossyScale(), {6.0f, 6.0f, 6.0f});
            ExpectNear(b.GetTransform().GetLocalScale(), {2.0f, 2.0f, 2.0f});
        } else {
            // With the flag false the local values stay and the world placement changes: the old
            // position is now read in a's space, hence the comparison with a's TransformPoint.
            ExpectNear(b.GetTransform().GetLocalPosition(), worldPosition);
            ExpectNear(b.GetTransform().GetPosition(), a.GetTransform().TransformPoint(worldPosition));
        }
        // And back out to the root, keeping the world placement again.
        Vector3 before = b.GetTransform().GetPosition();
        // The flag is left out here, and the check that follows shows that the default keeps the
        // world placement. For a root the local and the world position are the same.
        ASSERT_TRUE(b.GetTransform().SetParent(nullptr));
        ExpectNear(b.GetTransform().GetLocalPosition(), before);
        // Both objects go before the next case, which creates its own A and B. By now b is a root
        // again, so destroying a does not take it along, and b needs a call of its own.
        m_World.DestroyImmediate(a);
        m_World.DestroyImmediate(b);
    }
}

TEST_F(SceneTest, ReparentingRefusesCyclesAndKeepsChildOrder) {
    SceneObject& root = m_World.CreateObject("Root");
    SceneObject& first = m_World.CreateObject("First", &root.GetTransform());
    SceneObject& second = m_World.CreateObject("Second", &root.GetTransform());
    SceneObject& grandchild = m_World.CreateObject("Leaf", &first.GetTransform());

    // The leaf sits under First, which sits under Root, so accepting it as a parent would close a
    // loop. An object as its own parent is the shortest such loop. A refused call returns false
    // and changes nothing.
    EXPECT_FALSE(root.GetTransform().SetParent(&grandchild.GetTransform()));
    EXPECT_FALSE(root.GetTransform().SetParent(&root.GetTransform()));
    EXPECT_EQ(root.GetParent(), nullptr);

    EXPECT_EQ(root.GetTransform().GetChild(0), &first.GetTransform());
    EXPECT_EQ(root.GetTransform().GetChild(1), &second.GetTransform());
    // Moving Second to index 0 pushes First from index 0 to 1; the order is otherwise the order of
    // creation.
    second.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(root.GetTransform().GetChild(0), &second.GetTransform());
    EXPECT_EQ(first.GetTransform().GetSiblingIndex(), 1u);

    EXPECT_EQ(root.GetTransform().Find("First/Leaf"), &grandchild.GetTransform());
    EXPECT_EQ(root.GetTransform().Find("Leaf"), nullptr);  // Find looks at children, then paths
    // In a path the first part names a root and the others go down child by child. A bare name, as
    // on the next line, matches at any depth.
    EXPECT_EQ(m_World.FindObject("Root/First/Leaf"), &grandchild);
    EXPECT_EQ(m_World.FindObject("Leaf"), &grandchild);
    EXPECT_EQ(m_World.FindObject("/Leaf"), nullptr);  // only roots with a leading slash
}

TEST_F(SceneTest, InactiveParentsHideTheirChildren) {
    SceneObject& parent = m_World.CreateObject("Parent");
    SceneObject& child = m_World.CreateObject("Child", &parent.GetTransform());
    SceneObject& offChild = m_World.CreateObject("OffChild", &parent.GetTransform());
    // Switched off before its component is added, so that the recorder on it never wakes up and
    // leaves the log empty for "off".
    offChild.SetActive(false);
    child.AddComponent<Recorder>(&m_Log, "child");
    offChild.AddComponent<Recorder>(&m_Log, "off");
    // One frame gets Start and the first updates out of the way, so that the log cleared
    // afterwards shows only what the activity changes cause.
    m_Runtime.RunFrame();
    m_Log.clear();

    parent.SetActive(false);
    // Only the parent's own flag changed. The child keeps its flag, which is why it can come back
    // by itself when the parent does.
    EXPECT_TRUE(child.IsActiveSelf());
    EXPECT_FALSE(child.IsActiveInHierarchy());
    // One entry only: the recorder on OffChild was never enabled, so it has nothing to disable.
    // The call comes inside SetActive, without waiting for a frame.
    EXPECT_EQ(m_Log, (Log{"child:OnDisable"}));
    // Look-ups skip objects that are inactive in the hierarchy unless the extra argument is true.
    // The component look-ups below follow the same rule.
    EXPECT_EQ(m_World.FindObject("Child"), nullptr);
    EXPECT_EQ(m_World.FindObject("Child", true), &child);
    EXPECT_EQ(parent.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(parent.GetComponentInChildren<Recorder>(true), nullptr);
    m_Log.clear();
    m_Runtime.RunFrame();
    EXPECT_TRUE(m_Log.empty());

    // Moving an active child under the inactive parent hides it too; back out shows it.
    SceneObject& mover = m_World.CreateObject("Mover");
    mover.AddComponent<Recorder>(&m_Log, "mover");
    // Mover is an active root, so adding the recorder has already logged its Awake and OnEnable;
    // these are dropped here.
    m_Log.clear();
    mover.GetTransform().SetParent(&parent.GetTransform());
    EXPECT_EQ(m_Log, (Log{"mover:OnDisable"}));

    m_Log.clear();
    parent.SetActive(true);
    // The child that is off itself stays off (and never woke up).
    EXPECT_FALSE(offChild.IsActiveInHierarchy());
    // The order is that of the children, Mover having been attached last. No Awake appears, as
    // both have woken before, and no Start either, as that waits for a frame.
    EXPECT_EQ(m_Log, (Log{"child:OnEnable", "mover:OnEnable"}));
}

TEST_F(SceneTest, LifeCycleRunsInOrderAndDestructionWaitsForTheEndOfTheFrame) {
    SceneObject& object = m_World.CreateObject("Object");
    auto& a = object.AddComponent<Recorder>(&m_Log, "a");
    auto& b = object.AddComponent<Recorder>(&m_Log, "b");
    // Adding b has already woken and enabled it, so disabling it logs OnEnable followed by
    // OnDisable, still before any frame has run.
    b.SetEnabled(false);
    EXPECT_EQ(m_Log, (Log{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "b:OnDisable"}));
    m_Log.clear();

    // Once the object is destroyed the references object, a and b dangle. The handle can still be
    // asked whether its target lives.
    Handle<SceneObject> handle(&object);
    a.m_OnUpdate = [&](Recorder& self) {
        // Only requests the destruction. The component goes on running in this frame, so the line
        // after this call may still use self.
        self.GetSceneObject().Destroy();
        self.m_Log->push_back("destroy requested");
    };
    m_Runtime.RunFrame();
    // LateUpdate still comes after the request. b was disabled from the start, so it gets no
    // Start, no update and no second OnDisable, but having woken it does get OnDestroy.
    EXPECT_EQ(m_Log, (Log{"a:Start", "a:Update", "destroy requested", "a:LateUpdate", "a:OnDisable",
                          "a:OnDestroy", "b:OnDestroy"}));
    EXPECT_FALSE(handle.IsAlive());
    // Inactive objects are included, so the null result means the object is gone and not merely
    // hidden.
    EXPECT_EQ(m_World.FindObject("Object", true), nullptr);
}

TEST_F(SceneTest, StartWaitsUntilEnabledAndComponentsAddedDuringUpdateStartNextFrame) {
    SceneObject& object = m_World.CreateObject("Object");
    auto& late = object.AddComponent<Recorder>(&m_Log, "late");
    late.SetEnabled(false);
    auto& spawner = object.AddComponent<Recorder>(&m_Log, "spawner");
    spawner.m_OnUpdate = [&](Recorder& self) {
        self.m_OnUpdate = nullptr;
        self.GetSceneObject().AddComponent<Recorder>(&m_Log, "new");
    };
    m_Runtime.RunFrame();
    // Drops the first frame, in which the spawner started and added "new" during its Update. Only
    // the second frame is compared.
    m_Log.clear();
    late.SetEnabled(true);
    m_Runtime.RunFrame();
    // OnEnable comes straight from SetEnabled, before the frame runs. The spawner started a frame
    // earlier and so has no Start here. The updates follow the order of creation: late, spawner,
    // new.
    EXPECT_EQ(m_Log, (Log{"late:OnEnable", "late:Start", "new:Start", "late:Update", "spawner:Update",
                          "new:Update", "late:LateUpdate", "spawner:LateUpdate", "new:LateUpdate"}))
        << "Start runs for every pending component before the first Update, in creation order";
}

TEST_F(SceneTest, TemplateCopiesCarryComponentsAndPointIntoTheCopy) {
    SceneObject& prefab = m_World.CreateTemplate("Ball");
    // Created under the template's root, the object becomes part of the template, so the recorder
    // added to it does not wake either.
    SceneObject& shadow = m_World.CreateObject("Shadow", &prefab.GetTransform());
    // The layer and the value 7 below are set by hand so that the copy can be seen to carry them
    // over.
    shadow.SetLayer(8);
    auto& recorder = shadow.AddComponent<Recorder>(&m_Log, "shadow");
    auto& linker = prefab.AddComponent<Linker>();
    linker.m_Target = &shadow;
    linker.m_Recorder = &recorder;
    linker.m_Value = 7;
    EXPECT_TRUE(prefab.IsTemplate());
    EXPECT_FALSE(prefab.IsActiveInHierarchy());
    EXPECT_TRUE(m_Log.empty()) << "templates never wake up";
    EXPECT_EQ(m_World.FindObject("Ball", true), nullptr) << "templates are not in any scene";

    SceneObject& copy = m_World.Instantiate(prefab, {1.0f, 0.0f, 0.0f}, Quaternion::Identity());
    EXPECT_EQ(copy.GetName(), "Ball(Clone)");
    EXPECT_FALSE(copy.IsTemplate());
    // The recorder's copy wakes within Instantiate, without a frame, and writes to the original's
    // log with the original's label. Linker logs nothing, so two entries are all there is.
    EXPECT_EQ(m_Log, (Log{"shadow:Awake", "shadow:OnEnable"}));
    ASSERT_EQ(copy.GetChildCount(), 1u);
    SceneObject& shadowCopy = copy.GetChild(0);
    EXPECT_EQ(shadowCopy.GetName(), "Shadow");
    EXPECT_EQ(shadowCopy.GetLayer(), 8);

    auto* linkerCopy = copy.GetComponent<Linker>();
    ASSERT_NE(linkerCopy, nullptr);
    EXPECT_NE(linkerCopy, &linker);
    EXPECT_EQ(linkerCopy->m_Value, 7);
    // Result of Linker::RemapReferences: the pointer to the template's Shadow has become one to
    // the Shadow in this copy.
    EXPECT_EQ(linkerCopy->m_Target, &shadowCopy);
    EXPECT_EQ(linkerCopy->m_Recorder.Get(), shadowCopy.GetComponent<Recorder>());
    EXPECT_EQ(linker.m_Target, &shadow) << "the template is untouched";

    // A second copy under a parent, and a copy of a component's tree.
    SceneObject& holder = m_World.CreateObject("Holder");
    holder.SetActive(false);
    SceneObject& hidden = m_World.Instantiate(prefab, &holder.GetTransform());
    EXPECT_FALSE(hidden.IsActiveInHierarchy());
    // The two entries are those of the first copy; the hidden one has added none.
    EXPECT_EQ(m_Log.size(), 2u) << "a copy under an inactive parent waits for activation";
    // Given a component, Instantiate copies the whole tree of its object and returns the matching
    // component of the copy.
    Linker& third = m_World.Instantiate(linker);
    EXPECT_EQ(third.m_Target->GetParent(), &third.GetSceneObject());
    // Active linkers are those of the first and the third copy. Including inactive ones adds the
    // copy under Holder, which makes three; the template's own linker is not counted.
    EXPECT_EQ(m_World.FindComponents<Linker>().size(), 2u);
    EXPECT_EQ(m_World.FindComponents<Linker>(true).size(), 3u);
}

TEST_F(SceneTest, ComponentLookUpsFollowHierarchyOrder) {
    SceneObject& root = m_World.CreateObject("Root");
    SceneObject& a = m_World.CreateObject("A", &root.GetTransform());
    SceneObject& a1 = m_World.CreateObject("A1", &a.GetTransform());
    SceneObject& b = m_World.CreateObject("B", &root.GetTransform());
    a1.AddComponent<Recorder>(&m_Log, "a1");
    b.AddComponent<Recorder>(&m_Log, "b");
    root.AddComponent<Linker>();
    // Hides A1 as well, so its recorder turns up only in the searches that include inactive
    // objects.
    a.SetActive(false);

    auto found = root.GetComponentsInChildren<Recorder>();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->m_Label, "b");
    found = root.GetComponentsInChildren<Recorder>(true);
    ASSERT_EQ(found.size(), 2u);
    // The walk is depth first: A1, two levels down under the first child, comes before B, which is
    // a direct child of Root.
    EXPECT_EQ(found[0]->m_Label, "a1");
    EXPECT_EQ(found[1]->m_Label, "b");
    EXPECT_EQ(root.GetComponentInChildren<Recorder>()->m_Label, "b");
    // Searches upwards from B and reaches the linker on Root. The plain GetComponent on the next
    // line looks at Root alone and finds no recorder there.
    EXPECT_EQ(b.GetComponentInParent<Linker>(), root.GetComponent<Linker>());
    EXPECT_EQ(root.GetComponent<Recorder>(), nullptr);
    // Asking for the base type matches one linker and two recorders. Transforms are not counted
    // among the components.
    EXPECT_EQ(root.GetComponentsInChildren<Component>(true).size(), 3u);
}

TEST_F(SceneTest, HandlesOutliveTheirTargets) {
    SceneObject& object = m_World.CreateObject("Object");
    auto& recorder = object.AddComponent<Recorder>(&m_Log, "r");
    Handle<SceneObject> objectHandle(object);
    Handle<Recorder> componentHandle(recorder);
    // A handle to a derived type converts to one of its base and follows the same target, so both
    // must go empty together.
    Handle<Component> baseHandle = componentHandle;
    Handle<Transform> transformHandle(object.GetTransform());

    recorder.Destroy();
    EXPECT_TRUE(componentHandle.IsAlive()) << "destruction waits for the end of the frame";
    m_Runtime.RunFrame();
    EXPECT_EQ(componentHandle.Get(), nullptr);
    EXPECT_EQ(baseHandle.Get(), nullptr);
    // The object itself stays: destroying a component leaves its owner alive, and the transform
    // does not count as a component.
    EXPECT_EQ(object.GetComponentCount(), 0u);
    EXPECT_EQ(objectHandle.Get(), &object);

    // Takes effect at once, without a frame. The reference object dangles from here on, so only
    // the handles are used.
    m_World.DestroyImmediate(object);
    EXPECT_FALSE(objectHandle);
    EXPECT_FALSE(transformHandle);
}

TEST_F(SceneTest, PersistentObjectsMustBeRoots) {
    SceneObject& root = m_World.CreateObject("Root");
    SceneObject& child = m_World.CreateObject("Child", &root.GetTransform());
    // Refused because the child belongs to a tree with another root. Marking the root, as on the
    // next line, moves the whole tree, so the child changes scene with it.
    EXPECT_FALSE(m_World.MarkPersistent(child));
    EXPECT_TRUE(m_World.MarkPersistent(root));
    EXPECT_EQ(&root.GetScene(), &m_World.GetPersistentScene());
    EXPECT_EQ(&child.GetScene(), &m_World.GetPersistentScene());
    // Look-ups by name cover the persistent scene as well as the loaded ones.
    EXPECT_EQ(m_World.FindObject("Child"), &child);
}

}  // namespace
}  // namespace zp
