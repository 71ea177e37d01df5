// The game scene "Game" built in code until its scene data exists: the scene's object pool, the
// venue with the shipped venue content, the head-up display and the match controller. Used by the
// composition root's scene list; the objects belong to the scene and go with it.
#pragma once

namespace zp {

class World;

class GameSceneContent {
public:
    static void Build(World& world);
};

}  // namespace zp
