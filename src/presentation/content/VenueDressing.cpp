/*
 * Dress takes a loaded stadium through a fixed sequence: table, ambient light, balls, shadows,
 * cue, and last the cue's collider. The table and the cue are looked up by object name first, so
 * dressing the same stadium again does not add a second one, while the balls get their mesh and a
 * new material each time. Sizes come from the Table's geometry and the ball radius, in feet.
 * Meshes and materials are held by shared pointers and reused between pieces of one kind.
 */
#include "presentation/content/VenueDressing.h"

#include "platform/math/Quaternion.h"
#include "platform/render/BoxCollider.h"
#include "platform/render/DrawUniforms.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextureLibrary.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "presentation/balls/Ball.h"
#include "presentation/balls/BallShadow.h"
#include "presentation/balls/CueController.h"
#include "presentation/content/BallTextures.h"
#include "presentation/content/ProceduralMesh.h"
#include "presentation/venue/Stadium.h"
#include "simulation/physics/BallNames.h"
#include "simulation/physics/BallPhysics.h"
#include "simulation/physics/Table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace zp {

namespace {

std::shared_ptr<Material> LitMaterial(const char* name, const Color& colour) {
    auto material = std::make_shared<Material>(name, "Lit");
    material->m_Color = colour;
    return material;
}

// Mesh and material are shared pointers, so a caller that passes the same ones again, as the
// pocket loop does, makes several objects draw from one mesh and one material.
SceneObject& AddPiece(World& world, Transform& parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                      std::shared_ptr<Material> material, const Vector3& position) {
    SceneObject& object = world.CreateObject(name, &parent);
    object.GetTransform().SetPosition(position);
    object.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(std::move(material));
    return object;
}

// A box from a to b (any two opposite corners).
SceneObject& AddSlab(World& world, Transform& parent, const std::string& name, const Vector3& a,
                     const Vector3& b, const std::shared_ptr<Material>& material) {
    // Sorting the corners keeps the size positive, as callers give them in either order: the head
    // cushion runs from head to head - 0.17. A negative size would turn the box's faces inside
    // out. The box mesh is centred on its origin, hence the midpoint as position.
    const Vector3 min = Vector3::Min(a, b);
    const Vector3 max = Vector3::Max(a, b);
    return AddPiece(world, parent, name, ProceduralMesh::Box(max - min), material, (min + max) * 0.5f);
}

}  // namespace

// The arithmetic expects x to grow from left to right and z from head to foot, since outwards is
// minus at the left and head and plus at the right and foot. Each call creates a new root; the
// check for an existing table is in Dress.
SceneObject& VenueDressing::BuildTable(World& world, Transform* parent, const Table& table) {
    SceneObject& root = world.CreateObject(d_TableObjectName, parent);
    Transform& t = root.GetTransform();
    const Vector3 centre = table.centrePositionInFeetTH();
    const float bedY = centre.y;
    const float ballHeight = 2.0f * BallPhysics::d_BallRadiusInFeet;
    // The heights build on each other from the bed: cushions reach 0.7 of a ball's diameter above
    // it, and the rails stand 0.02 higher still.
    const float cushionTop = bedY + ballHeight * 0.7f;
    const float railTop = cushionTop + 0.02f;
    const float left = table.leftCushionX();
    const float right = table.rightCushionX();
    const float head = table.headCushionZ();
    const float foot = table.footCushionZ();
    const float outerLeft = table.outsideEdgeLeftX();
    const float outerRight = table.outsideEdgeRightX();
    const float outerHead = table.outsideEdgeHeadZ();
    const float outerFoot = table.outsideEdgeFootZ();
    const float cushionDepth = 0.17f;

    // The bed: a slab whose top is the playing surface.
    AddSlab(world, t, "Bed", {left - cushionDepth, bedY - 0.25f, head - cushionDepth},
            {right + cushionDepth, bedY, foot + cushionDepth}, LitMaterial("Bed", d_BedColour));
    // Cushions between the pocket jaws: along the head and foot between the corner pockets, and along
    // each side in two runs either side of the middle pocket.
    const auto cushion = LitMaterial("Cushion", d_CushionColour);
    // Distance from each corner at which a cushion stops, leaving the corner pocket open;
    // middleGap is half the opening at the middle pocket, which is thus 0.5 wide.
    const float jawX = 0.3f;
    const float middleGap = 0.25f;
    AddSlab(world, t, "CushionHead", {left + jawX, bedY, head},
            {right - jawX, cushionTop, head - cushionDepth}, cushion);
    AddSlab(world, t, "CushionFoot", {left + jawX, bedY, foot},
            {right - jawX, cushionTop, foot + cushionDepth}, cushion);
    const float middleZ = centre.z;
    for (const auto& [name, x, outwards] :
         {std::tuple{"Left", left, -cushionDepth}, std::tuple{"Right", right, cushionDepth}}) {
        // The sign of outwards mirrors the two sides: both runs start at the playing edge x and go
        // 0.17 away from the table's centre.
        AddSlab(world, t, std::string("Cushion") + name + "Head", {x, bedY, head + jawX},
                {x + outwards, cushionTop, middleZ - middleGap}, cushion);
        AddSlab(world, t, std::string("Cushion") + name + "Foot", {x, bedY, middleZ + middleGap},
                {x + outwards, cushionTop, foot - jawX}, cushion);
    }
    // Rails: the wooden frame from the cushions' backs to the table's outside edges.
    const auto rail = LitMaterial("Rail", d_RailColour);
    const float back = cushionDepth;
    // The head and foot rails span the full outer width and so take in the corners; the side rails
    // fit between them, and no two slabs overlap.
    AddSlab(world, t, "RailHead", {outerLeft, bedY - 0.3f, outerHead}, {outerRight, railTop, head - back},
            rail);
    AddSlab(world, t, "RailFoot", {outerLeft, bedY - 0.3f, foot + back}, {outerRight, railTop, outerFoot},
            rail);
    AddSlab(world, t, "RailLeft", {outerLeft, bedY - 0.3f, head - back}, {left - back, railTop, foot + back},
            rail);
    AddSlab(world, t, "RailRight", {right + back, bedY - 0.3f, head - back},
            {outerRight, railTop, foot + back}, rail);
    // The six pockets: dark discs just above the bed at the pocket centres.
    const auto pocket = LitMaterial("Pocket", d_PocketColour);
    // Nothing is cut out of the slabs: a pocket is only this dark disc laid over them. It lies
    // 0.002 above the rails' top, because two surfaces at the same height would flicker through
    // each other.
    const auto disc = ProceduralMesh::FlatDisc(0.24f, 24);
    const std::array<std::pair<const char*, Vector3>, 6> pockets = {{
        {"PocketHeadLeft", table.headPocketLeftCentreTH()},
        {"PocketHeadRight", table.headPocketRightCentreTH()},
        {"PocketMiddleLeft", table.middlePocketLeftCentreTH()},
        {"PocketMiddleRight", table.middlePocketRightCentreTH()},
        {"PocketFootLeft", table.footPocketLeftCentreTH()},
        {"PocketFootRight", table.footPocketRightCentreTH()},
    }};
    for (const auto& [name, position] : pockets) {
        // Above the rails, so the hole shows through the frame at the corners.
        AddPiece(world, t, name, disc, pocket, {position.x, railTop + 0.002f, position.z});
    }
    return root;
}

void VenueDressing::Dress(Stadium& stadium, const Font& font) {
    const Table* table = stadium.GetTable();
    if (table == nullptr) {
        return;
    }
    World& world = stadium.GetWorld();
    // Keeps a table from an earlier call; a second one in the same place would draw over the
    // first.
    if (stadium.GetTransform().Find(d_TableObjectName) == nullptr) {
        BuildTable(world, &stadium.GetTransform(), *table);
    }
    // The venue brings its own lights (its bundle); the ambient fill is the same everywhere.
    RenderSettings::SetAmbientLight(Color(0.4f, 0.4f, 0.4f, 1.0f));

    // One mesh serves all the balls, and it replaces whatever mesh a ball already had.
    const auto sphere = ProceduralMesh::Sphere(BallPhysics::d_BallRadiusInFeet, 16, 24);
    for (Ball* ball : stadium.GetPoolBallSceneObjects()) {
        // 0 for the cue ball, else the object ball's number.
        const int number = BallNames::ObjectBallNumber(ball->GetName());
        SceneObject& object = ball->GetSceneObject();
        if (object.GetComponent<MeshFilter>() == nullptr) {
            object.AddComponent<MeshFilter>();
        }
        object.GetComponent<MeshFilter>()->SetSharedMesh(sphere);
        // A ball's texture is drawn only when the library has none for its number. This relies on
        // Register filing it under the same name as the one looked up here.
        auto texture = TextureLibrary::Find("Ball_" + std::to_string(number));
        if (!texture) {
            texture = BallTextures::Make(number, font);
            TextureLibrary::Register(texture);
        }
        auto material = std::make_shared<Material>("Ball_" + std::to_string(number), "Lit");
        material->SetTexture(Material::d_MainTex, texture);
        // The renderer is not added here: a ball without one gets the mesh but shows no material.
        if (MeshRenderer* renderer = object.GetComponent<MeshRenderer>()) {
            renderer->SetSharedMaterial(material);
        }
        // The venue set its reflection map before the material was made.
        ball->SetCubemap(ball->GetCubemapName());
    }

    auto shadowMaterial = std::make_shared<Material>("BallShadow", "Unlit");
    shadowMaterial->m_Color = Color(0.0f, 0.0f, 0.0f, 0.45f);
    // Drawn with the transparent surfaces so that the 0.45 alpha blends over the cloth. The disc
    // is a tenth wider than the ball, so a rim of shadow shows round it from straight above.
    shadowMaterial->m_RenderQueue = Material::d_RenderQueueTransparent;
    const auto shadowDisc = ProceduralMesh::FlatDisc(BallPhysics::d_BallRadiusInFeet * 1.1f, 20);
    // Searches the whole world, not just the stadium's balls. Unlike on the balls, a mesh or
    // material that a shadow already has is left alone.
    for (BallShadow* shadow : world.FindComponents<BallShadow>(true)) {
        SceneObject& object = shadow->GetSceneObject();
        if (object.GetComponent<MeshFilter>() == nullptr) {
            object.AddComponent<MeshFilter>().SetSharedMesh(shadowDisc);
        }
        if (MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
            renderer != nullptr && renderer->GetSharedMaterials().empty()) {
            renderer->SetSharedMaterial(shadowMaterial);
        }
    }

    if (stadium.GetTransform().Find(d_CueObjectName) == nullptr) {
        // The cue's origin is its tip; the mesh runs back from it along the cue's own -z.
        SceneObject& cue = world.CreateObject(d_CueObjectName, &stadium.GetTransform());
        auto cueMaterial = std::make_shared<Material>("Cue", "Lit");
        // The cylinder runs from 0 to its length with the thick end first, so moving it back by
        // 4.8 puts the butt at -4.8 and the thin end at the cue's origin. Its v then also runs
        // from butt to tip, as MakeCueTexture expects.
        AddPiece(world, cue.GetTransform(), d_CueMeshObjectName,
                 ProceduralMesh::Cylinder(0.045f, 0.02f, d_CueLengthInFeet, 16), cueMaterial,
                 {0.0f, 0.0f, -d_CueLengthInFeet});
        CueController& controller = cue.AddComponent<CueController>();
        for (int entry = 0; entry < 3; ++entry) {
            // The cast ties the enum's order to the order of names and colours in MakeCueTexture;
            // reordering one without the other would swap the cues' looks.
            controller.SetCueTexture(static_cast<CueController::ECueTextures>(entry), MakeCueTexture(entry));
        }
        // Set only now because the controller has to hold its textures first; the mesh piece
        // shares this material and picks the texture up.
        cueMaterial->SetTexture(DrawUniforms::d_DiffuseTex, controller.GetCueTexture(CueController::ECueTextures::eNormal));
        controller.TurnOnOffManually(false);
    }
    // A press on the cue switches manual aim, so a cue without a collider gets one: a box along
    // its length, a little wider than the shaft so that a finger finds it.
    if (Transform* cue = stadium.GetTransform().Find(d_CueObjectName);
        cue != nullptr && cue->GetSceneObject().GetComponentInChildren<Collider>(true) == nullptr) {
        BoxCollider& collider = cue->GetSceneObject().AddComponent<BoxCollider>();
        // Centred at -2.4 with length 4.8, the box covers z from -4.8 to 0, the same stretch as
        // the mesh. Its 0.15 width leaves 0.03 on either side of the 0.09 thick butt.
        collider.SetCenter({0.0f, 0.0f, -d_CueLengthInFeet / 2.0f});
        collider.SetSize({d_CueTouchWidthInFeet, d_CueTouchWidthInFeet, d_CueLengthInFeet});
        // The cue was found by name and may not be the one made above, so its controller is not
        // taken for granted.
        if (CueController* controller = cue->GetSceneObject().GetComponent<CueController>()) {
            // Touchable only while the cue shows.
            controller->SetCollisionEnable(controller->GetIsFullyVisible());
        }
    }
}

std::shared_ptr<Texture2D> VenueDressing::MakeCueTexture(int entry) {
    static constexpr const char* d_Names[3] = {"Cue_Normal", "Cue_Break", "Cue_ExtremeTip"};
    // Keeps the three-element arrays in range: entry 7 gives the extreme tip's texture, -1 the
    // normal one.
    entry = std::clamp(entry, 0, 2);
    constexpr int d_Height = 128;
    auto texture = std::make_shared<Texture2D>(d_Names[entry], 4, d_Height);
    // Clamped, so the tip's colour does not bleed round onto the butt.
    texture->m_WrapMode = Texture2D::EWrapMode::eClamp;
    for (int y = 0; y < d_Height; ++y) {
        // Taken at the row's middle. Of the 128 rows, 0 to 37 are butt (37.5 / 128 = 0.293), 38 to
        // 125 shaft, and 126 and 127 tip (126.5 / 128 = 0.988).
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(d_Height);
        const Color colour = v < d_CueButtVMax  ? d_CueButtColour
                             : v >= d_CueTipVMin ? d_CueTipColours[entry]
                                                 : d_CueShaftColours[entry];
        // The colour depends on the row alone, so four equal columns are enough to go round the
        // cue.
        for (int x = 0; x < 4; ++x) {
            texture->SetPixel(x, y, Color32(colour));
        }
    }
    texture->Apply();
    return texture;
}

}  // namespace zp
