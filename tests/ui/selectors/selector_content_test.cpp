// The selectors' scene-file fields: a carousel whose item template holds fewer meshes than items,
// an arrow object without a button, a range upside down and a picture strip under two tiles wide
// are content errors naming the field, found when the file is read instead of when a player presses.
#include "ui/selectors_fixture.h"

#include "platform/content/ContentError.h"

#include <filesystem>
#include <string>

namespace zp {
namespace {

// Builds small templates from text in memory, so a test can break one field at a time without a
// file for each case.
class SelectorContent : public test::SelectorFixture {
protected:
    // The error text of building the template, or empty when it builds.
    std::string BuildError(const std::string& component, const std::string& itemMeshes,
                           const std::filesystem::path& dataFolder = DataFolder()) {
        // The component under test goes on the root, with children it can name by path: Up and
        // Down are working arrows, Plain has no components and serves as the wrong target, Items
        // is the carousel's parent and Item its template. The itemMeshes text must be a JSON
        // array, as it becomes the picture's mesh list.
        const std::string text = R"({"format": "zp-template/1", "object": {"name": "S", "components": [)" +
                                 component +
                                 R"(], "children": [
            {"name": "Up", "components": [{"type": "BoxCollider", "size": [1, 1, 0]}, {"type": "MenuButtonMesh"}]},
            {"name": "Down", "components": [{"type": "BoxCollider", "size": [1, 1, 0]}, {"type": "MenuButtonMesh"}]},
            {"name": "Plain", "components": []},
            {"name": "Items", "components": []},
            {"name": "Item", "active": false, "children": [{"name": "Picture", "components": [
                {"type": "MeshRenderer", "mesh": "Quad"},
                {"type": "TextureText2D3D", "m_MeshesToSwapIn": )" +
                                 itemMeshes + R"(}]}]}]}})";
        // Reading the text and building the objects are both inside the try, so an error from
        // either step is returned. Exceptions of other types are not caught and fail the test.
        try {
            SceneFile file("S.tpl.json", text, SceneFile::EKind::eTemplate, dataFolder);
            file.BuildTemplate(m_Runtime.GetWorld(), m_Registry);
        } catch (const ContentError& error) {
            return error.what();
        }
        return {};
    }
};

TEST_F(SelectorContent, BrokenFieldsAreContentErrorsNamingTheField) {
    // Left open after the last field name: each row adds the item count and the closing brace.
    const std::string carousel =
        R"({"type": "MenuSelectorCarousel", "m_ButtonUp": "./Up", "m_ButtonDown": "./Down",
            "m_CarouselItemTemplate": "./Item", "m_CarouselItemsParent": "./Items", "m_NumCarouselItems": )";
    struct Row {
        std::string m_Component;
        std::string m_ItemMeshes;
        std::string m_Named;  // empty: it builds
    };
    // Three meshes serve 3 items but not 4. The row with 4 appears twice because its message has
    // to name both the template field and the mesh list. For ranges, 5 to 4 is refused while 5 to
    // 5 is a valid range of one value.
    const Row rows[] = {
        {carousel + "3}", R"(["Quad", "Cube", "Quad"])", ""},
        {carousel + "4}", R"(["Quad", "Cube", "Quad"])", "m_CarouselItemTemplate"},
        {carousel + "4}", R"(["Quad", "Cube", "Quad"])", "m_MeshesToSwapIn"},
        {R"({"type": "MenuSelector", "m_ButtonUp": "./Plain", "m_ButtonDown": "./Down"})", "[]",
         "m_ButtonUp"},
        {R"({"type": "MenuSelector", "m_ButtonUp": "./Up", "m_ButtonDown": "./Up", "m_ScrollBar": "./Plain"})",
         "[]", "m_ScrollBar"},
        {R"({"type": "MenuSelector", "m_ButtonUp": "./Up", "m_ButtonDown": "./Down",
             "m_MinValueIfNotSequenced": 5, "m_MaxValueIfNotSequenced": 4})",
         "[]", "m_MaxValueIfNotSequenced"},
        {R"({"type": "MenuSelector", "m_ButtonUp": "./Up", "m_ButtonDown": "./Down",
             "m_MinValueIfNotSequenced": 5, "m_MaxValueIfNotSequenced": 5})",
         "[]", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_Component);
        const std::string error = BuildError(row.m_Component, row.m_ItemMeshes);
        if (row.m_Named.empty()) {
            // Comparing with an empty string, rather than asking whether the text is empty, prints
            // the unexpected error when the check fails.
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(row.m_Named), std::string::npos) << error;
        }
    }
}

// Two tiles of 128 pixels make the 256 that the message must mention; the 200-pixel picture falls
// short of it.
TEST_F(SelectorContent, APictureStripNeedsAPngOfAtLeastTwoTilesAcross) {
    // Ends inside the material object, so the texture text is followed by two closing braces, one
    // for the material and one for the component.
    const std::string strip = R"({"type": "MenuSelectorScroll", "m_iTilesAcrossUsable": 10,
        "m_ButtonLeftSceneObject": "./Up", "m_ButtonRightSceneObject": "./Down", "m_Material": {"mainTexture": )";
    // This folder holds a strip of 200 pixels: one tile and a part.
    const std::filesystem::path here = std::filesystem::path(ZP_SOURCE_DIR) / "tests" / "ui" / "selectors";
    struct Row {
        std::string m_Texture;
        std::filesystem::path m_DataFolder;
        std::string m_Named;
    };
    // This source file serves as the file that exists but is no PNG. The last path climbs out of
    // the data folder, and its error has to name the mainTexture field.
    const Row rows[] = {
        {R"("textures/SelectorStrip.png")", DataFolder(), ""},
        {R"("narrow_strip.png")", here, "at least 256"},
        {R"("selector_content_test.cpp")", here, "not a PNG"},
        {R"("../selectors/narrow_strip.png")", DataFolder(), "mainTexture"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_Texture);
        // The mesh list is empty because no carousel uses the item template here.
        const std::string error = BuildError(strip + row.m_Texture + "}}", "[]", row.m_DataFolder);
        if (row.m_Named.empty()) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(row.m_Named), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace zp
