// Object, mesh and material pools: hand-out, growth, release and placement, low-memory mode,
// delayed release with its time-out, built-in resources, and the end of a pool.
#include "app/root/engine_test_support.h"

#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Component.h"

namespace zp::test {
namespace {

// One of the system's own components: the delayed release waits until it is switched off.
class FadingWidget : public CloneableComponent<FadingWidget> {
public:
    // Has to be written out, because declaring a copy constructor stops the compiler from
    // providing a default one.
    FadingWidget() = default;
    FadingWidget(const FadingWidget& other) = default;
};

// Runs the pools in a real runtime at 60 fixed steps a second, so that time-outs can be counted in
// frames. One frame is run before each test, which leaves the engine's start times fresh.
class PoolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetClassState();
        m_Runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(1.0 / 60.0));
        m_Runtime->SetPacing(false);
        // Added before the first frame, so that this frame already refreshes the engine's update
        // start times.
        m_Runtime->AddHook(Runtime::EHook::eBeforeUpdate, [] { Engine::RefreshUpdateStartTimes(); });
        m_Runtime->RunFrame();
    }
    void TearDown() override {
        m_Runtime->Quit();
        m_Runtime.reset();
        // Registered resources live outside the runtime. If they stayed, a later test could find a
        // template by a name it expects to be unknown.
        Resources::Clear();
        Engine::ResetClassState();
    }

    World& GetWorld() { return m_Runtime->GetWorld(); }

    // A template with a widget and a renderer on it and a widget on a child.
    SceneObject& MakeTemplate(const std::string& name) {
        SceneObject& object = GetWorld().CreateTemplate(name);
        // A position away from the origin, so that the placement test can tell a restored position
        // from a default one.
        object.GetTransform().SetLocalPosition(Vector3(1.0f, 2.0f, 3.0f));
        object.AddComponent<FadingWidget>();
        object.AddComponent<MeshRenderer>();
        SceneObject& child = GetWorld().CreateTemplate(name + "Child");
        child.GetTransform().SetParent(&object.GetTransform(), false);
        // The widget on the child makes the delayed release depend on the whole hierarchy and not
        // only on the top object.
        child.AddComponent<FadingWidget>();
        return object;
    }

    // A pool filled from its entries when it wakes.
    ObjectPool& MakePool(std::vector<std::pair<SceneObject*, int>> entries) {
        SceneObject& object = GetWorld().CreateObject("Pool");
        // The object stays inactive while the entries are filled in. Otherwise the pool would wake
        // as soon as it is added, with an empty list, and make no copies.
        object.SetActive(false);
        ObjectPool& pool = object.AddComponent<ObjectPool>();
        for (auto& [sceneObjectTemplate, number] : entries) {
            pool.m_ObjectPoolEntries.push_back({*sceneObjectTemplate, number});
        }
        object.SetActive(true);
        return pool;
    }

    std::unique_ptr<Runtime> m_Runtime;
};

TEST_F(PoolsTest, HandsOutFreeCopiesAndGrowsByOneOnlyWhenAllowed) {
    SceneObject& box = MakeTemplate("Box");
    ObjectPool& pool = MakePool({{&box, 2}});
    ASSERT_EQ(pool.GetOperatingMode(), ObjectPool::EOperatingModes::eNormal);
    ASSERT_EQ(pool.GetNumEntries(), 2);
    ASSERT_NE(pool.GetSceneObject(0), nullptr);
    EXPECT_FALSE(pool.GetSceneObject(0)->IsActiveSelf());  // made at once, idle under the pool
    EXPECT_TRUE(pool.Contains("Box"));

    // The returned handle is the index of the entry. It stays the same while the copy is out and
    // is what the release calls take.
    EXPECT_EQ(pool.GetFromPool("Box"), 0);
    EXPECT_EQ(pool.GetFromPool("Box"), 1);
    EXPECT_TRUE(pool.GetSceneObject(1)->IsActiveSelf());
    // The last argument says whether the pool may grow. Both copies are out, so without growth the
    // answer is -1, and with it a third entry is added and gets handle 2.
    EXPECT_EQ(pool.GetFromPool("Box", nullptr, false, false), -1);
    EXPECT_EQ(pool.GetNumEntries(), 2);
    EXPECT_EQ(pool.GetFromPool("Box", nullptr, false, true), 2);
    EXPECT_EQ(pool.GetNumEntries(), 3);
    EXPECT_EQ(pool.GetFromPool("Unknown", nullptr, false, false), -1);
    // Permission to grow does not help a name with neither a template nor a built-in resource. The
    // call fails and leaves no empty entry behind.
    EXPECT_EQ(pool.GetFromPool("Unknown"), -1);
    EXPECT_EQ(pool.GetNumEntries(), 3);
    EXPECT_FALSE(pool.Contains("Unknown"));
    EXPECT_EQ(pool.GetSceneObject(-1), nullptr);
    EXPECT_EQ(pool.GetSceneObject(3), nullptr);

    pool.ReleaseBackToPool(0);
    EXPECT_EQ(pool.GetFromPool("Box"), 0);  // the lowest free index
    pool.ReleaseBackToPool(99);             // out of range: ignored
    pool.ReleaseBackToPool(static_cast<SceneObject*>(nullptr));
}

TEST_F(PoolsTest, ParentPlacementAndReleaseRestoresTheRecordedPlacement) {
    SceneObject& box = MakeTemplate("Box");
    ObjectPool& pool = MakePool({{&box, 1}});
    SceneObject* copy = pool.GetSceneObject(0);
    const Vector3 recorded = copy->GetTransform().GetPosition();
    EXPECT_EQ(recorded, Vector3(1.0f, 2.0f, 3.0f));

    SceneObject& parent = GetWorld().CreateObject("Parent");
    // The parent gets its own layer, position and scale, so that each effect on the copy can be
    // seen separately.
    parent.SetLayer(7);
    parent.GetTransform().SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    parent.GetTransform().SetLocalScale(Vector3(2.0f, 2.0f, 2.0f));
    const int handle = pool.GetFromPool("Box", &parent.GetTransform(), true, true, true);
    ASSERT_EQ(handle, 0);
    EXPECT_EQ(copy->GetLayer(), 7);
    EXPECT_EQ(copy->GetTransform().GetParent(), &parent.GetTransform());
    // Offset from the parent by its recorded position, in world units.
    EXPECT_EQ(copy->GetTransform().GetPosition(), Vector3(11.0f, 2.0f, 3.0f));
    // The parent's scale changes the copy's size but not its offset. A scaled offset would have
    // put the copy at (12, 4, 6) instead of (11, 2, 3).
    EXPECT_EQ(copy->GetTransform().GetLossyScale(), Vector3(2.0f, 2.0f, 2.0f));

    // The second round releases a copy that is already free, and this must leave everything as the
    // first release put it.
    for (int release = 0; release < 2; ++release) {
        pool.ReleaseBackToPool(copy);
        EXPECT_FALSE(copy->IsActiveSelf());
        EXPECT_EQ(copy->GetTransform().GetParent(), &pool.GetTransform());
        // The recorded position is restored in world space, whatever the parent did to the copy in
        // the meantime.
        EXPECT_EQ(copy->GetTransform().GetPosition(), recorded);
        EXPECT_EQ(copy->GetTransform().GetLocalScale(), Vector3(1.0f, 1.0f, 1.0f));
        EXPECT_FALSE(pool.GetEntry(0)->m_Active);
    }
}

TEST_F(PoolsTest, AddToPoolIfLessThenCountsFreeOrAllEntries) {
    SceneObject& box = MakeTemplate("Box");
    ObjectPool& pool = MakePool({{&box, 5}});
    // Four of the five copies go out, so the total and the number of free entries differ: 5
    // against 1.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(pool.GetFromPool("Box"), i);
    }
    // Counting all entries, 5 is not less than 3 and nothing is added. Counting only free ones,
    // there is 1, so 2 are added to reach 3, and the total becomes 7.
    EXPECT_EQ(pool.AddToPoolIfLessThen(box, 3, false), 0);
    EXPECT_EQ(pool.AddToPoolIfLessThen(box, 3, true), 2);
    EXPECT_EQ(pool.GetNumEntries(), 7);
    // Three entries are free by now, so repeating the call adds nothing.
    EXPECT_EQ(pool.AddToPoolIfLessThen(box, 3, true), 0);
    SceneObject& other = MakeTemplate("Other");
    // A template the pool does not know yet is registered by this call, and can be asked for by
    // name from then on.
    EXPECT_EQ(pool.AddToPoolIfLessThen(other, 1, false), 1);
    EXPECT_TRUE(pool.Contains("Other"));
}

TEST_F(PoolsTest, AtLeastOneEntryPerTemplateEvenForZero) {
    SceneObject& box = MakeTemplate("Box");
    ObjectPool& pool = MakePool({{&box, 0}});
    // A count of 0 is raised to 1.
    EXPECT_EQ(pool.GetNumEntries(), 1);
}

TEST_F(PoolsTest, LowMemoryModeMakesCopiesOnlyWhileHandedOut) {
    // The memory size has to be set before the pool is made, because the pool has settled on its
    // mode by the time MakePool returns.
    Engine::SetNativeRamSizeInMBOverride(1024);
    SceneObject& box = MakeTemplate("Box");
    ObjectPool& pool = MakePool({{&box, 2}});
    ASSERT_EQ(pool.GetOperatingMode(), ObjectPool::EOperatingModes::eLowRAMMode);
    // The entries exist in this mode as well, but they stay empty until they are handed out.
    EXPECT_EQ(pool.GetSceneObject(0), nullptr);
    EXPECT_EQ(pool.GetTransform().GetChildCount(), 0u);

    const int handle = pool.GetFromPool("Box");
    ASSERT_EQ(handle, 0);
    SceneObject* copy = pool.GetSceneObject(handle);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsActiveInHierarchy());
    EXPECT_TRUE(pool.GetEntry(handle)->m_InstatiatedFlag);
    // The handle watches the copy without keeping it alive. The plain pointer must not be used
    // once the copy is destroyed.
    Handle<SceneObject> watched(copy);

    pool.ReleaseBackToPool(handle);
    // The entry is emptied at once, although the copy itself lives on until the end of the frame.
    EXPECT_EQ(pool.GetSceneObject(handle), nullptr);
    m_Runtime->RunFrame();  // destruction takes effect at the end of the frame
    EXPECT_FALSE(watched.IsAlive());

    const int again = pool.GetFromPool("Box");
    ASSERT_EQ(again, 0);
    ASSERT_NE(pool.GetSceneObject(again), nullptr);
    // A new copy, even where the allocator hands back the old one's address.
    EXPECT_NE(Handle<SceneObject>(pool.GetSceneObject(again)), watched);
}

TEST_F(PoolsTest, DelayedReleaseWaitsForTheWidgetsAndWarnsWhenItTimesOut) {
    LogCapture log;
    SceneObject& box = MakeTemplate("Box");
    ObjectPool& pool = MakePool({{&box, 2}});
    // The two copies get handles 0 and 1. The first will finish its fade, while the second never
    // does and has to wait for the time-out.
    const int fading = pool.GetFromPool("Box");
    const int stuck = pool.GetFromPool("Box");
    pool.ReleaseBackToPoolWhenOff(fading, 10.0f);
    pool.ReleaseBackToPoolWhenOff(stuck, 10.0f);
    pool.ReleaseBackToPoolWhenOff(5, 10.0f);  // no such entry: ignored
    EXPECT_EQ(pool.GetNumPendingReleases(), 2u);

    m_Runtime->RunFrames(5);
    // The widgets are still on, so the request alone must not free the entry.
    EXPECT_TRUE(pool.GetEntry(fading)->m_Active);
    // The fade ends: every widget of the copy switches itself off (the renderer stays on).
    for (FadingWidget* widget : pool.GetSceneObject(fading)->GetComponentsInChildren<FadingWidget>(true)) {
        widget->SetEnabled(false);
    }
    // The widgets are checked once a frame, so the release takes effect in the next frame and not
    // when the last one goes off.
    m_Runtime->RunFrame();
    EXPECT_FALSE(pool.GetEntry(fading)->m_Active);
    EXPECT_FALSE(pool.GetSceneObject(fading)->IsActiveSelf());
    EXPECT_EQ(pool.GetNumPendingReleases(), 1u);

    // The other keeps a widget on past its 10 s: it is released at the time-out instead of
    // leaking its entry for good.
    m_Runtime->RunFrames(590);  // 9.95 s after the request
    EXPECT_EQ(pool.GetNumPendingReleases(), 1u);
    EXPECT_TRUE(pool.GetEntry(stuck)->m_Active);
    // So far 5 + 1 + 590 = 596 frames of 1/60 s have passed since the request, just under 10 s.
    // Ten more make 606 frames, or 10.1 s, which is past the limit.
    m_Runtime->RunFrames(10);
    EXPECT_EQ(pool.GetNumPendingReleases(), 0u);
    EXPECT_FALSE(pool.GetEntry(stuck)->m_Active);
    EXPECT_FALSE(pool.GetSceneObject(stuck)->IsActiveSelf());
    // Exactly one warning, for handle 1. A release that ends normally is not reported.
    EXPECT_EQ(log.Count(LogLevel::eWarning, "delayed release of \"Box\" (handle 1) timed out"), 1);
    // Both entries are free again, in order.
    EXPECT_EQ(pool.GetFromPool("Box", nullptr, false, false), fading);
    // Growth is forbidden in both calls, so these handles can only come from entries that were
    // really freed.
    EXPECT_EQ(pool.GetFromPool("Box", nullptr, false, false), stuck);
}

TEST_F(PoolsTest, UnregisteredTemplatesComeFromTheBuiltInResourcesEachTime) {
    SceneObject& spark = MakeTemplate("Spark");
    // The pool asks for a bare name, while resources are registered under "Prefabs/" and that
    // name.
    Resources::Register("Prefabs/Spark", spark);
    ObjectPool& pool = MakePool({});
    EXPECT_EQ(pool.GetFromPool("Spark"), 0);
    // The first copy is still out, so a second one is made from the resource.
    EXPECT_EQ(pool.GetFromPool("Spark"), 1);
    // Making copies this way adds entries but does not register the template, so Contains still
    // says no.
    EXPECT_FALSE(pool.Contains("Spark"));
    EXPECT_EQ(pool.GetNumEntries(), 2);
    // Such copies count as growth. When growth is forbidden, the resource is not used at all.
    EXPECT_EQ(pool.GetFromPool("Spark", nullptr, false, false), -1);
}

TEST_F(PoolsTest, ReleasingThePoolDestroysEveryCopy) {
    SceneObject& box = MakeTemplate("Box");
    ObjectPool& pool = MakePool({{&box, 3}});
    pool.GetFromPool("Box");
    // Leaves a release pending, to show that it is dropped together with the copies and does not
    // run later on an empty entry.
    pool.ReleaseBackToPoolWhenOff(0, 10.0f);
    Handle<SceneObject> first(pool.GetSceneObject(0));
    pool.ReleaseAssetInstances();
    EXPECT_EQ(pool.GetNumPendingReleases(), 0u);
    EXPECT_EQ(pool.GetNumEntries(), 3);  // the slots remain, empty
    EXPECT_EQ(pool.GetSceneObject(0), nullptr);
    // A released pool stays closed. The call allows growth, yet it neither refills an empty entry
    // nor adds a new one.
    EXPECT_EQ(pool.GetFromPool("Box"), -1);
    m_Runtime->RunFrame();
    EXPECT_FALSE(first.IsAlive());
}

TEST(MeshAndMaterialPoolTest, MeshesShareOneCopyPerNameMaterialsGetOneEach) {
    // A world without a runtime is enough, because these two pools do their work inside the calls
    // and need no frames.
    World world;
    SceneObject& object = world.CreateObject("Pools");
    MeshPool& meshes = object.AddComponent<MeshPool>();
    MaterialPool& materials = object.AddComponent<MaterialPool>();

    Mesh quad("Quad");
    quad.m_Vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
    Mesh otherQuad("Quad");
    // GetMeshInstance only looks up and never makes a copy. CreateMeshInstance has to come first.
    EXPECT_EQ(meshes.GetMeshInstance(quad), nullptr);
    Mesh* copy = meshes.CreateMeshInstance(quad);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &quad);
    EXPECT_EQ(copy->m_Vertices, quad.m_Vertices);
    EXPECT_EQ(meshes.CreateMeshInstance(quad), copy);
    // Meshes are told apart by name alone. otherQuad has no vertices, yet it gets the copy made
    // from quad with its three, so different meshes need different names.
    EXPECT_EQ(meshes.CreateMeshInstance(otherQuad), copy);  // same name, same copy
    EXPECT_EQ(meshes.GetMeshInstance(otherQuad), copy);
    copy->m_Vertices.clear();
    EXPECT_EQ(quad.m_Vertices.size(), 3u);  // independent of the original

    Material glass("Glass", "Unlit");
    // Each call makes a new copy and returns its index, even for the same material. Every user can
    // then change its own colours.
    const int a = materials.CreateMaterialInstance(glass);
    const int b = materials.CreateMaterialInstance(glass);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    ASSERT_NE(materials.GetMaterialInstance(a), nullptr);
    EXPECT_NE(materials.GetMaterialInstance(a), materials.GetMaterialInstance(b));
    // Only the first copy turns half transparent. The second keeps its alpha of 1, so the two
    // share no state.
    materials.GetMaterialInstance(a)->m_Color = Color(1, 0, 0, 0.5f);
    EXPECT_EQ(materials.GetMaterialInstance(b)->m_Color.a, 1.0f);
    EXPECT_EQ(materials.GetMaterialInstance(2), nullptr);
    EXPECT_EQ(materials.GetMaterialInstance(-1), nullptr);

    meshes.ReleaseAssetInstances();
    materials.ReleaseAssetInstances();
    EXPECT_EQ(meshes.GetMeshInstance(quad), nullptr);
    // After a release the mesh pool makes no new copies and returns null, and the material pool
    // answers with -1. Callers have to expect both.
    EXPECT_EQ(meshes.CreateMeshInstance(quad), nullptr);
    EXPECT_EQ(materials.GetMaterialInstance(a), nullptr);
    EXPECT_EQ(materials.CreateMaterialInstance(glass), -1);
}

}  // namespace
}  // namespace zp::test
