// The shipped line templates and the tables' scene-file loaders: a copy of each line template finds
// its parts in the order the records address them by and shows a data line's records; the card
// bends as a carousel card; the unique-id table reads its scene data; a bad field is named.
#include "ui/tables/table_line_fixture.h"

#include "platform/content/ContentError.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "platform/scenefiles/SceneFile.h"
#include "ui/buttons/ButtonContentLoaders.h"
#include "ui/buttons/ButtonVariantsContentLoaders.h"
#include "ui/buttons/MarkerContentLoaders.h"
#include "ui/tables/TableContentLoaders.h"
#include "ui/tables/TableLineCarousel.h"
#include "ui/tables/TableUniqueID.h"
#include "ui/text/TextContentLoaders.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zp::test {
namespace {

// Checks loaded content rather than hand-built objects. The constructor fills one registry with
// the loaders, and SceneFile::BuildTemplate uses that registry to turn JSON into scene objects.
// The two line tests read a file under data/templates and work on a copy placed under the engine
// root, while the unique-id test builds from JSON held in the test itself. Parts are compared by
// name and position, because records reach a line's widgets by index.
class TableContent : public TableLineFixture {
protected:
    // Filled before a test body runs, since BuildTemplate is handed this registry in each test.
    TableContent() {
        PlatformSceneComponents::Register(m_Registry);
        TextContentLoaders::Register(m_Registry);
        MarkerContentLoaders::Register(m_Registry);
        ButtonContentLoaders::Register(m_Registry);
        ButtonVariantsContentLoaders::Register(m_Registry);
        TableContentLoaders::Register(m_Registry);
    }
    // Takes the bare template name and adds the folder and the .tpl.json ending. The result is the
    // copy, so changes a test makes to it are not made on the template object.
    SceneObject& Instantiate(const std::string& name) {
        const std::filesystem::path data = std::filesystem::path(ZP_SOURCE_DIR) / "data";
        SceneFile file(data / "templates" / (name + ".tpl.json"), data);
        SceneObject& lineTemplate = file.BuildTemplate(World(), m_Registry);
        return World().Instantiate(lineTemplate, &EngineRoot());
    }
    // Keeps the order of the widgets, so comparing the result with a list also checks which index
    // each part has.
    static std::vector<std::string> Names(const std::vector<TextureText2D3D*>& widgets) {
        std::vector<std::string> names;
        for (const TextureText2D3D* widget : widgets) {
            names.push_back(widget->GetSceneObject().GetName());
        }
        return names;
    }
    ComponentLoaderRegistry m_Registry;
};

TEST_F(TableContent, TheListLineFindsItsPartsAndShowsARecord) {
    SceneObject& copy = Instantiate("TableLineList");
    auto* line = copy.GetComponent<TableLine>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Names(line->GetTextFields()), (std::vector<std::string>{"Text0", "Text1"}));
    EXPECT_TRUE(line->GetTextureFields().empty()) << "the backing is no part";
    ASSERT_EQ(line->GetAllButtonsOnLine().size(), 1u);
    EXPECT_EQ(line->m_TextHilightColours.size(), 2u);

    // The line is turned on before it is filled, with an empty parameter string.
    line->TurnOnOff(true, "");
    // The underscore in Ann_Lee is shown as a space, as the check on the first text expects.
    const std::vector<TableTextData> texts = {TableTextData("Ann_Lee", -1, -1), TableTextData("120", -1, -1)};
    const std::vector<TableButtonData> buttons = {
        TableButtonData("Challenge$Ann", std::nullopt, std::nullopt, true, true, -1.0f, -1)};
    // The null pointers stand for kinds of record this line is not given. The 0 picks the hilight,
    // so the second text must take m_TextHilightColours[0].
    line->FillFromRecords(&texts, &buttons, nullptr, nullptr, nullptr, 0, {});
    EXPECT_EQ(line->GetTextFields()[0]->GetText(), std::optional<std::string>("Ann Lee"));
    EXPECT_EQ(line->GetTextFields()[1]->GetColour(), line->m_TextHilightColours[0]);
    EXPECT_EQ(line->GetAllButtonsOnLine()[0]->GetName(), "Challenge$Ann");
}

TEST_F(TableContent, TheCardIsACarouselCard) {
    SceneObject& copy = Instantiate("TableLineCard");
    // The lookup asks for the base type and the cast proves the derived one, so code that knows
    // only TableLine still finds the card.
    auto* card = dynamic_cast<TableLineCarousel*>(copy.GetComponent<TableLine>());
    ASSERT_NE(card, nullptr);
    EXPECT_FLOAT_EQ(card->m_ShrinkFrac, 0.25f);
    EXPECT_EQ(Names(card->GetTextureFields()), std::vector<std::string>{"Texture0"});
    EXPECT_EQ(Names(card->GetTextFields()), std::vector<std::string>{"Text0"});
    // Moved off centre before FillInGuiLine, which sets the scale from the position.
    copy.GetTransform().SetPosition({1000.0f + 1.0f, 0.0f, 0.0f});
    card->FillInGuiLine();
    // The expected scale falls in line with k: at k = 0 it would be 1, at k = 1 it would be 1 -
    // 0.25 = 0.75.
    const float k = TableLineCarousel::CalcBendK(1001.0f);
    EXPECT_NEAR(copy.GetTransform().GetLocalScale().x, 1.0f - 0.25f * k, 1e-5f);
}

TEST_F(TableContent, TheUniqueIdTableReadsItsSceneDataAndNamesABadField) {
    const std::string good = R"({"format": "zp-template/1", "object": {"name": "Ids", "components": [
        {"type": "TableUniqueID", "m_OnlineTableFlag": true, "m_LobbyTableName": "pool_friends",
         "m_CapLobbyTableData": true, "m_CapLobbyTableMaxLines": 200, "m_PersistentDataCurrCard": "IdsCentre",
         "m_TableDisplayerViewSceneObject": "./Shown", "d_NetworkTimeoutInSeconds": 20}],
        "children": [{"name": "Shown"}]}})";
    // This constructor takes the JSON text itself; the file name is only a label here, as no
    // Ids.tpl.json is opened.
    SceneFile file("Ids.tpl.json", good, SceneFile::EKind::eTemplate, ZP_SOURCE_DIR "/data");
    SceneObject& built = file.BuildTemplate(World(), m_Registry);
    auto* table = built.GetComponent<TableUniqueID>();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->m_OnlineTableFlag);
    EXPECT_EQ(table->m_LobbyTableName, "pool_friends");
    EXPECT_TRUE(table->m_CapLobbyTableData);
    EXPECT_EQ(table->m_CapLobbyTableMaxLines, 200);
    EXPECT_EQ(table->m_PersistentDataCurrCard, "IdsCentre");
    EXPECT_FLOAT_EQ(table->d_NetworkTimeoutInSeconds, 20.0f);
    // The path "./Shown" must have been resolved to the child built from the same JSON.
    ASSERT_NE(table->m_TableDisplayerViewSceneObject.Get(), nullptr);
    EXPECT_EQ(table->m_TableDisplayerViewSceneObject.Get()->GetName(), "Shown");

    const std::string bad = R"({"format": "zp-template/1", "object": {"name": "Ids", "components": [
        {"type": "TableUniqueID", "m_CapLobbyTableMaxLines": 0}]}})";
    // Only a ContentError passes: any other exception leaves the test body and fails it.
    try {
        SceneFile broken("Bad.tpl.json", bad, SceneFile::EKind::eTemplate, ZP_SOURCE_DIR "/data");
        broken.BuildTemplate(World(), m_Registry);
        // Reached only if nothing was thrown. ADD_FAILURE records the failure without throwing, so
        // the handler below does not run for it.
        ADD_FAILURE() << "a cap of 0 lines was accepted";
    } catch (const ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("m_CapLobbyTableMaxLines"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace zp::test
