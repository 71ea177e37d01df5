// The venue catalogue's readers on arbitrary files: the editor data ("venues.json") and a bundle (a
// scene file whose objects are the venue's templates, built with the platform's components). The
// first byte picks the reader. A file reads whole or is refused with a reason (a content error for a
// bundle); it never crashes or throws anything else, and the colours and camera boxes it reads are
// finite numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/content/ContentError.h"
#include "platform/scene/World.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "platform/scenefiles/PlatformSceneComponents.h"
#include "platform/scenefiles/SceneFile.h"
#include "presentation/venue/VenueCatalogue.h"

namespace {

bool IsFinite(const zp::Color& colour) {
    return std::isfinite(colour.r) && std::isfinite(colour.g) && std::isfinite(colour.b) &&
           std::isfinite(colour.a);
}

bool IsFinite(const zp::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    if ((data[0] & 1) == 0) {
        const auto editor = zp::VenueCatalogue::ParseEditorData(text, error);
        if (!editor) {
            if (error.empty()) {
                std::abort();
            }
            return 0;
        }
        for (const zp::StadiumInfo& info : editor->m_StadiumInfos) {
            if (!IsFinite(info.m_PopupBGColour) || !IsFinite(info.m_HudBGColour) ||
                !IsFinite(info.m_HudChalkTopColour) || !IsFinite(info.m_ConstraintBottomFrontLeft) ||
                !IsFinite(info.m_ConstraintTopBackRight)) {
                std::abort();
            }
        }
    } else {
        static const zp::ComponentLoaderRegistry registry = [] {
            zp::ComponentLoaderRegistry platform;
            zp::PlatformSceneComponents::Register(platform);
            return platform;
        }();
        zp::World world;
        try {
            // No data folder: whatever a bundle names beside itself is missing, which is refused too.
            const zp::SceneFile file("fuzz.bundle.json", text, zp::SceneFile::EKind::eScene, "/nonexistent");
            file.BuildTemplate(world, registry);
        } catch (const zp::ContentError& e) {
            if (std::string_view(e.what()).empty()) {
                std::abort();
            }
        }
    }
    return 0;
}
