// The program's own screenshot of the pop-up gallery (`zanthpool run --window --scene ...
// --screenshot`): the first request's shipped box stands where its template puts it, over the
// dimmed gallery: its face in its colour, its text in white on it, its OK button in its colour, and
// the gallery around it dimmed by the darkener (colours checked with a tolerance).
#include "scene_screenshot.h"

#include "ui/popups/MessagePopUp.h"

#include <string>

namespace zp {
namespace {

using Json = nlohmann::json;
using test::JsonColour32;
using test::ReadJsonFile;

const Json& Child(const Json& object, const std::string& name) {
    return test::NamedEntry(object.at("children"), name);
}

// a over b, by a's alpha.
Color32 Over(const Json& a, const Color32& b) {
    const double alpha = a.at(3).get<double>();
    auto mix = [alpha](double top, std::uint8_t under) {
        return static_cast<std::uint8_t>(top * 255.0 * alpha + under * (1.0 - alpha) + 0.5);
    };
    return {mix(a.at(0), b.r), mix(a.at(1), b.g), mix(a.at(2), b.b), 255};
}

class PopUpGalleryScreenshotTest : public test::SceneScreenshotTest {};

TEST_F(PopUpGalleryScreenshotTest, TheFirstBoxStandsWhereItsTemplatePutsItOverTheDimmedGallery) {
    Shoot("PopUpGallery.scene.json", 90, "zp_popup_gallery.png");
    if (!HasScreenshot()) {
        return;
    }

    // The gallery's first request: the OK box, its one-line text sized to three lines' room (the box
    // keeps its width and takes 0.7 of its height; texts keep their size).
    const Json box = ReadJsonFile(test::ShippedData() / "templates" / "PopUpWithOKButton.tpl.json").at("object");
    constexpr double d_BoxYFactor = 0.7;
    const Json scene = ReadJsonFile(test::ShippedData() / "scenes" / "PopUpGallery.scene.json");
    const Json& camera = scene.at("objects").at(0).at("components").at(0);
    ASSERT_EQ(camera.at("type"), "Camera");
    const Json& clear = camera.at("backgroundColor");
    const double keep = 1.0 - MessagePopUp::d_ModalDarkenAlphaFrac;
    const Color32 dimmed{static_cast<std::uint8_t>(clear.at(0).get<double>() * keep * 255.0 + 0.5),
                         static_cast<std::uint8_t>(clear.at(1).get<double>() * keep * 255.0 + 0.5),
                         static_cast<std::uint8_t>(clear.at(2).get<double>() * keep * 255.0 + 0.5), 255};

    const Json& background = Child(box, "Background");
    const double halfWidth = background.at("scale").at(0).get<double>() / 2.0;
    const double halfHeight = background.at("scale").at(1).get<double>() * d_BoxYFactor / 2.0;
    const Json& face = background.at("components").at(0).at("material").at("color");
    EXPECT_TRUE(test::ColourNear(At(halfWidth * 0.8, 0.0), Over(face, dimmed), 12)) << "the box's face";
    EXPECT_TRUE(test::ColourNear(At(-halfWidth * 0.8, -halfHeight * 0.2), Over(face, dimmed), 12))
        << "the box's face, left";
    EXPECT_TRUE(test::ColourNear(At(halfWidth + 0.15, 0.0), dimmed, 8)) << "the dimmed gallery beside it";
    EXPECT_TRUE(test::ColourNear(At(0.0, halfHeight + 0.2), dimmed, 8)) << "the dimmed gallery above it";

    const Json& text = Child(box, "MessageText00");
    const double textX = text.at("position").at(0).get<double>();
    const double textY = text.at("position").at(1).get<double>() * d_BoxYFactor;
    const Color32 white = JsonColour32(text.at("components").at(0).at("color"));
    EXPECT_TRUE(AnyNear(textX, textY - 0.1, textX + 0.5, textY + 0.05, white, 40)) << "its text, in white";
    EXPECT_FALSE(AnyNear(halfWidth * 0.5, -0.05, halfWidth * 0.9, 0.05, white, 40))
        << "no text right of the line";

    const Json& ok = Child(box, "PopupButtonOK");
    const double okX = ok.at("position").at(0).get<double>();
    const double okY = ok.at("position").at(1).get<double>() * d_BoxYFactor;
    const Json& okFace = Child(ok, "Texture0");
    const double okHalfWidth = okFace.at("scale").at(0).get<double>() / 2.0;
    const Color32 okColour = JsonColour32(okFace.at("components").at(0).at("material").at("color"));
    EXPECT_TRUE(test::ColourNear(At(okX, okY - 0.045), okColour, 12)) << "its OK button, below its caption";
    EXPECT_TRUE(test::ColourNear(At(okX + okHalfWidth * 0.6, okY - 0.045), okColour, 12))
        << "its OK button, right";
    // Small white letters on green blend at their edges: brighter than the face is enough.
    EXPECT_TRUE(AnyNear(okX - okHalfWidth + 0.04, okY - 0.03, okX, okY + 0.05, white, 90)) << "its caption";
}

}  // namespace
}  // namespace zp
