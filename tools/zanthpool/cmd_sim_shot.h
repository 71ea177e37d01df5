// Hooks into `zanthpool sim shot`: an extension registers command-line options on the shot command
// and, when they are given, an observer that watches each run (its contacts, pots and the world at
// rest) and adds fields to the printed summary. Each is made in its own cmd_sim_shot_*.cpp and
// listed in Commands.cpp; the shot command owns the observers it creates.
#pragma once

#include <CLI/CLI.hpp>

#include "Commands.h"
#include "JsonLine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/BallPhysics.h"
#include "simulation/physics/IBallView.h"
#include "simulation/physics/Table.h"

namespace zp::tool {

// The world of one run, valid from OnRunStart to OnRunEnd.
struct ShotContext {
    BallContainer& container;
    const Table& table;
    // The break counter passed to every tick (0 unless an observer arms a held break at run start).
    int& breakShotPhysicsFramesRemaining;
};

class IShotObserver {
public:
    virtual ~IShotObserver() = default;

    // Before the strike of each run (the balls are in place, at rest).
    virtual void OnRunStart(ShotContext& /*context*/) {}
    // The contacts, as the container and the balls report them, inside the tick.
    virtual void OnBallContact(IBallView& /*ball*/, IBallView& /*otherBall*/, float /*impactForce*/) {}
    virtual void OnCushion(const std::string& /*ballName*/, const Vector3& /*ballPosition*/,
                           ZanthCollisionPool::SurfaceTypes /*surfaceType*/, float /*impactForce*/,
                           const BallPhysics::CushionCollisionInfo& /*cushion*/) {}
    virtual void OnPocket(const std::string& /*ballName*/, const Vector3& /*ballPosition*/,
                          const Vector3& /*ballVelocity*/) {}
    virtual void OnPlayingSurface(const std::string& /*ballName*/, const Vector3& /*ballPosition*/,
                                  float /*intoTheSurfaceMagnitude*/, bool /*countsAsCushionCollision*/) {}
    // Each ball number the tick queued as potted, oldest first, right after that tick.
    virtual void OnBallPotted(int /*ballNumber*/) {}
    // After the last frame of the run.
    virtual void OnRunEnd(ShotContext& /*context*/) {}
    // Adds its fields to the summary object of the last run, after those already set.
    virtual void AddToSummary(Json& /*summary*/) const {}
};

struct ShotExtension {
    std::string name;
    // Adds the extension's options to the shot subcommand.
    std::function<void(CLI::App& shot)> addOptions;
    // After parsing: the observer for this shot, or null when the extension's options were not given.
    // A non-empty error stops the command with that message.
    std::function<std::unique_ptr<IShotObserver>(std::string& error)> create;
};

// The extensions of the shot command, in the order their options are added (Commands.cpp).
const std::vector<ShotExtension>& ShotExtensionTable();
// `--judge`: cmd_sim_shot_judge.cpp.
ShotExtension JudgeShotExtension();
// `--scripted-break`: cmd_sim_shot_break.cpp.
ShotExtension ScriptedBreakShotExtension();

}  // namespace zp::tool
