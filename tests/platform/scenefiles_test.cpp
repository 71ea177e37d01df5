// Scene and template files: a tree is built with its transforms, components and references
// resolved after the whole tree exists; each kind of fault is one ContentError naming the file and
// the JSON path, and leaves the world as it was.
#include "platform/content/ContentError.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "platform/scenefiles/SceneFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zp {
namespace {

// Base folder for the content paths named in the files, such as the particle effect below.
// ZP_SOURCE_DIR comes from the build, so the tests read the data folder of the source tree.
const std::filesystem::path d_Data = std::filesystem::path(ZP_SOURCE_DIR) / "data";

// A component that names other parts of its file, as the game's components do.
class Pointer : public CloneableComponent<Pointer> {
public:
    Handle<SceneObject> m_Target;
    Handle<Camera> m_Camera;
    // Moves both handles from the tree that was built to its copy. A target handle that is empty
    // or whose object is gone skips the look-up and stays as it is.
    void RemapReferences(const CloneMap& map) override {
        if (SceneObject* target = m_Target.Get()) {
            m_Target = map.Map(target);
        }
        m_Camera = map.Map(m_Camera);
    }
};

class SceneFileTest : public ::testing::Test {
protected:
    // Registers the platform's own component types and then Pointer under the type name used in
    // the JSON. A type that is not registered is a fault, as the "Spaceship" case shows.
    SceneFileTest() {
        PlatformSceneComponents::Register(m_Registry);
        // Static, so the table is built once and outlives the registry of each fixture that is
        // given it.
        static const FieldTable<Pointer> fields = [] {
            FieldTable<Pointer> t;
            // An object field takes a path such as "./Inner". A component field takes a path and a
            // type, such as "Eye#Camera".
            SceneReferenceFields::Object(t, "m_Target", &Pointer::m_Target);
            SceneReferenceFields::Component(t, "m_Camera", &Pointer::m_Camera);
            return t;
        }();
        m_Registry.Add<Pointer>("Pointer", fields);
    }

    // Wraps the text of a JSON array in a complete scene document, so a test need only write its
    // objects. The file name given here is the one that errors report. Content paths are still
    // looked up in d_Data.
    SceneFile Scene(const std::string& objects) const {
        return SceneFile("Test.scene.json", R"({"format": "zp-scene/1", "name": "Test", "objects": )" + objects + "}",
                         SceneFile::EKind::eScene, d_Data);
    }

    ComponentLoaderRegistry m_Registry;
    // A bare world without a runtime: no frames run in these tests, so whatever they check has
    // happened by the time the load call returns.
    World m_World;
};

TEST_F(SceneFileTest, BuildsTheTreeWithItsComponentsAndReferencesIntoTheActiveScene) {
    // "./Inner" starts at the object that holds the component, while "Eye#Camera" starts at the
    // roots. Inner is listed after the component that names it, so the reference cannot be
    // resolved while reading from top to bottom.
    const SceneFile file = Scene(R"([
        {"name": "Eye", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 1,
                         "backgroundColor": [0.1, 0.1, 0.1, 1]}]},
        {"name": "Panel", "layer": 5, "rotation": [0, 0, 90], "scale": [2, 2, 1],
         "components": [{"type": "Pointer", "m_Target": "./Inner", "m_Camera": "Eye#Camera"}],
         "children": [
            {"name": "Inner", "active": false, "position": [1, 0, 0],
             "components": [{"type": "MeshRenderer", "mesh": "Quad",
                             "material": {"color": [1, 0, 0, 1], "floats": {"_Fade": 0.5}}}]},
            {"name": "Sparks", "components": [{"type": "ParticleSystem", "effect": "fx/StdStarBurstSmall.fx.json",
                                               "playOnAwake": true}]}]}])");
    // Returns the roots in the order of the file, which the indices below rely on.
    const auto roots = file.AddToScene(m_World, m_Registry);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetName(), "Eye");
    EXPECT_EQ(roots[1]->GetName(), "Panel");
    EXPECT_EQ(&roots[1]->GetScene(), &m_World.GetActiveScene());
    EXPECT_EQ(roots[1]->GetLayer(), 5);
    EXPECT_NEAR(roots[1]->GetTransform().GetLocalEulerAngles().z, 90.0f, 1e-3f);

    // Inner is switched off in the file, so it is found only with inactive objects included.
    SceneObject* inner = m_World.FindObject("Panel/Inner", true);
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->IsActiveSelf());
    // The child's world position follows the parent's rotation and scale.
    EXPECT_NEAR(inner->GetTransform().GetPosition().y, 2.0f, 1e-4f);
    auto* renderer = inner->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetSharedMaterial()->m_Color, Color(1, 0, 0, 1));
    // One half has an exact binary form, so plain equality holds here.
    EXPECT_EQ(renderer->GetSharedMaterial()->GetFloat("_Fade"), 0.5f);

    // References point at the live copies, not at what was built on the way.
    const auto* pointer = roots[1]->GetComponent<Pointer>();
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->m_Target.Get(), inner);
    // This reference crosses from one root to another, so re-pointing has to cover all the roots
    // of the file together and not one tree at a time.
    EXPECT_EQ(pointer->m_Camera.Get(), roots[0]->GetComponent<Camera>());
    EXPECT_TRUE(roots[0]->GetComponent<Camera>()->IsOrthographic());

    auto* sparks = m_World.FindObject("Panel/Sparks")->GetComponent<ParticleSystem>();
    ASSERT_NE(sparks, nullptr);
    // Already playing although no frame has run: "playOnAwake" takes effect as the object wakes on
    // entering the scene.
    EXPECT_TRUE(sparks->IsPlaying());
    // Nothing of the build stays in the template store.
    EXPECT_EQ(m_World.GetTemplateScene().GetRootCount(), 0u);
}

TEST_F(SceneFileTest, ATemplateFileBuildsOneRootInTheTemplateStore) {
    // A template file has a single "object" where a scene file has an "objects" array, and its own
    // format tag.
    const SceneFile file("Spark.tpl.json",
                         R"({"format": "zp-template/1", "object": {"name": "PreSpark", "children": [{"name": "A"}]}})",
                         SceneFile::EKind::eTemplate, d_Data);
    // Unlike AddToScene, this leaves its result in the template store, where it serves as a source
    // for copies.
    SceneObject& built = file.BuildTemplate(m_World, m_Registry);
    EXPECT_EQ(built.GetName(), "PreSpark");
    EXPECT_TRUE(built.IsTemplate());
    EXPECT_EQ(built.GetChildCount(), 1u);
    EXPECT_EQ(m_World.GetTemplateScene().GetRootCount(), 1u);
    // Null even with inactive objects included, since name look-ups do not cover the template
    // store.
    EXPECT_EQ(m_World.FindObject("PreSpark", true), nullptr);
}

TEST_F(SceneFileTest, EachFaultIsOneErrorWithFileAndPathAndLeavesTheWorldAsItWas) {
    struct Case {
        const char* m_Objects;
        // Path from the top of the document, with indices counted from zero: "/objects/1/name" is
        // the name of the second object.
        const char* m_Path;
        // Only a part of the expected message, so that the rest of its wording may change.
        const char* m_Reason;
    };
    // One fault to a row, so that the reported path has a single right answer. A duplicate name is
    // reported at the second object, and a broken reference at the field that holds it.
    const Case cases[] = {
        {R"([{"name": "A", "components": [{"type": "Spaceship"}]}])", "/objects/0/components/0/type",
         "no component type"},
        {R"([{"name": "A", "components": [{"type": "Camera", "fov": 3}]}])", "/objects/0/components/0/fov",
         "unknown field"},
        {R"([{"name": "A", "components": [{"type": "Camera", "depth": "deep"}]}])",
         "/objects/0/components/0/depth", "expected"},
        {R"([{"name": "A", "colour": 1}])", "/objects/0/colour", "unknown field"},
        {R"([{"name": "A", "position": [1, 2]}])", "/objects/0/position", "needs 3 numbers"},
        {R"([{"name": "A", "layer": 40}])", "/objects/0/layer", "must be from 0 to 31"},
        {R"([{"name": "A"}, {"name": "A"}])", "/objects/1/name", "a second object"},
        {R"([{"name": "A/B"}])", "/objects/0/name", "an object name"},
        {R"([{"name": "A", "components": [{"type": "Pointer", "m_Target": "Nowhere"}]}])",
         "/objects/0/components/0/m_Target", "no object \"Nowhere\""},
        {R"([{"name": "A", "components": [{"type": "Pointer", "m_Camera": "A#Camera"}]}])",
         "/objects/0/components/0/m_Camera", "\"A#Camera\" names no component"},
        {R"([{"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Teapot"}]}])",
         "/objects/0/components/0/mesh", "no built-in mesh"},
        {R"([{"name": "A", "components": [{"type": "Animator", "controller": "../secrets/x.ctl.json"}]}])",
         "/objects/0/components/0/controller", "must be a path inside the data folder"},
        {R"([{"name": "A", "components": [{"type": "Animator", "controller": "/etc/x.ctl.json"}]}])",
         "/objects/0/components/0/controller", "must be a path inside the data folder"},
        {R"([{"name": "A", "components": [{"type": "ParticleSystem", "effect": "fx/NoSuch.fx.json"}]}])",
         "/objects/0/components/0/effect", "no effect"},
        // The fault sits in the last object: the good ones before it must not stay.
        {R"([{"name": "Good", "components": [{"type": "Camera"}]},
             {"name": "B", "children": [{"name": "C", "components": [{"type": "Light", "intensity": -1}]}]}])",
         "/objects/1/children/0/components/0/intensity", "must be from"},
    };
    // The cases share one world, so anything left behind by one row would also fail the checks of
    // the rows after it.
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.m_Objects);
        try {
            Scene(testCase.m_Objects).AddToScene(m_World, m_Registry);
            // ADD_FAILURE records the failure and lets the loop go on. FAIL would return from the
            // test and leave the later rows untried.
            ADD_FAILURE() << "a broken file loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.GetFile(), "Test.scene.json");
            EXPECT_EQ(e.GetJsonPath(), testCase.m_Path);
            EXPECT_NE(e.GetReason().find(testCase.m_Reason), std::string::npos) << e.GetReason();
        }
        EXPECT_EQ(m_World.GetActiveScene().GetRootCount(), 0u);
        EXPECT_EQ(m_World.GetTemplateScene().GetRootCount(), 0u);
        // Counts components apart from roots, to catch one that stayed registered after its object
        // was gone. The camera list is asked for the same reason; it is reached without naming a
        // world.
        EXPECT_EQ(m_World.GetComponentCount(), 0u);
        EXPECT_TRUE(Camera::GetAllCameras().empty());
    }
}

TEST_F(SceneFileTest, AMissingFileOrAWrongFormatIsNamed) {
    try {
        // This form of the constructor reads from disk and throws at once, so a missing file shows
        // before anything is built.
        SceneFile(d_Data / "scenes" / "Nothing.scene.json", d_Data);
        FAIL() << "a missing file loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.GetReason(), "no such file");
    }
    try {
        // A well-formed scene with no objects, so the only thing wrong is the kind it is read as.
        // The error therefore points at "/format" and not at a missing "object".
        SceneFile("T.tpl.json", R"({"format": "zp-scene/1", "name": "T", "objects": []})", SceneFile::EKind::eTemplate,
                  d_Data);
        FAIL() << "a scene read as a template";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.GetJsonPath(), "/format");
    }
}

}  // namespace
}  // namespace zp
