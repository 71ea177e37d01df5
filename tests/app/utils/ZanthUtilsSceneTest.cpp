// ZanthUtils' scene-object helpers: hierarchy names and depth-first descendant lists.
#include "app/utils/ZanthUtils.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/World.h"
#include "platform/time/FixedStepClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace zp {
namespace {

// Builds one small tree of named objects before each test and checks two static helpers against
// it: the path text made from an object's ancestors, and the walk that collects the transforms
// below a node. Siblings are listed in creation order, so A comes before B in the expected lists.
class ZanthUtilsSceneTest : public ::testing::Test {
protected:
    ZanthUtilsSceneTest() : m_Runtime(std::make_unique<FixedStepClock>(0.1)), m_World(m_Runtime.GetWorld()) {
        // root -> a -> a1, a2 ; root -> b
        m_Root = &m_World.CreateObject("Root");
        m_A = &m_World.CreateObject("A", &m_Root->GetTransform());
        m_A1 = &m_World.CreateObject("A1", &m_A->GetTransform());
        m_A2 = &m_World.CreateObject("A2", &m_A->GetTransform());
        m_B = &m_World.CreateObject("B", &m_Root->GetTransform());
    }

    // Must stay above m_World: members are initialised in declaration order, and that reference is
    // taken from this runtime.
    Runtime m_Runtime;
    World& m_World;
    SceneObject* m_Root;
    SceneObject* m_A;
    SceneObject* m_A1;
    SceneObject* m_A2;
    SceneObject* m_B;
};

TEST_F(ZanthUtilsSceneTest, HierarchyNamesRunFromTheRootDown) {
    EXPECT_EQ(ZanthUtils::GetSceneObjectHierarchy(*m_A2), "Root / A / A2");
    EXPECT_EQ(ZanthUtils::GetSceneObjectHierarchy(*m_Root), "Root");
}

TEST_F(ZanthUtilsSceneTest, ChildTransformsAreDepthFirstAndExtendTheList) {
    // Starts with B already in the list. It comes back first and again last, so the walk appends
    // without clearing or removing duplicates, and leaves out the root itself.
    std::vector<Transform*> list{&m_B->GetTransform()};
    ZanthUtils::GetAllChildTransforms(m_Root->GetTransform(), list);
    const std::vector<Transform*> expected{&m_B->GetTransform(), &m_A->GetTransform(), &m_A1->GetTransform(),
                                           &m_A2->GetTransform(), &m_B->GetTransform()};
    EXPECT_EQ(list, expected);

    std::vector<Transform*> leaf;
    ZanthUtils::GetAllChildTransforms(m_B->GetTransform(), leaf);
    EXPECT_TRUE(leaf.empty());
}

}  // namespace
}  // namespace zp
