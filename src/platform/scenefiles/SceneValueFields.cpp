/*
 * Turns scene-file arrays into colours and vectors, checking the length and, for colours, each
 * part's range.
 */
#include "platform/scenefiles/SceneValueFields.h"

namespace zp {

Color SceneValueFields::ReadColour(const ContentNode& node) {
    const std::size_t count = node.ReadArray().size();
    if (count != 3 && count != 4) {
        node.Fail("expected a colour [r, g, b] or [r, g, b, a]");
    }
    // Alpha starts at 1, so [0.2, 0.4, 0.6] reads as an opaque colour.
    float parts[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < count; ++i) {
        parts[i] = node.Element(i).ReadFloat();
        if (parts[i] < 0.0f || parts[i] > 1.0f) {
            // Fails on the element, not the array, so the error belongs to the part out of range.
            node.Element(i).Fail("must be from 0 to 1");
        }
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

Vector3 SceneValueFields::ReadVector3(const ContentNode& node) {
    if (node.ReadArray().size() != 3) {
        node.Fail("expected [x, y, z]");
    }
    return {node.Element(0).ReadFloat(), node.Element(1).ReadFloat(), node.Element(2).ReadFloat()};
}

}  // namespace zp
