// The rank medals the name bar shows when its scene gives the medal no meshes: one star a rank,
// "RankMedal1" to "RankMedal9", rank r with r + 2 points, so each rank reads apart at a glance.
// Made once for the run and shared; main thread only.
#pragma once

#include <memory>
#include <vector>

namespace zp {

class Mesh;

class RankMedalMeshes {
public:
    static constexpr float d_OuterRadius = 0.5f;
    static constexpr float d_InnerRadius = 0.32f;

    // Entry r - 1 is rank r's medal, 1 x 1 in the x-y plane facing -z like the built-in quad.
    static const std::vector<std::shared_ptr<Mesh>>& Get();
};

}  // namespace zp
