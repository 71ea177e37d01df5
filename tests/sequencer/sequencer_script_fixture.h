// Runs small scripts through a real sequencer: a temporary documents folder (where "WriteToFile"
// results land), an in-memory profile with the identity installed over it, the shared random
// generator and a frame clock that the tests move. Each test starts and ends with clean
// class-wide state (variables, clock, scene name, root-object slots).
#pragma once

#include "app/root/Engine.h"
#include "app/utils/RandomSimple.h"
#include "platform/base_TempDir.h"
#include "platform/files/StoragePaths.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "profile/device/FilePaths.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/PersistentDataGame.h"
#include "sequencer/GUISequencer.h"
#include "sequencer/SequenceStep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace zp::test {

class SequencerScriptFixture : public ::testing::Test {
protected:
    using ETickResults = GUISequencer::ETickResults;
    static constexpr float d_FrameSeconds = 0.02f;
    static constexpr std::string_view d_UnknownPrefix = "Unknown WhatToWrite value:";

    SequencerScriptFixture() {
        Engine::ResetClassState();
        StoragePaths::SetRootOverride(m_Root.Path());
        SequenceStep::ms_VarInts.clear();
        Engine::Scene_Init("FrontEnd");
        Engine::ms_PersistentDataContainer = std::make_shared<PersistentDataContainer>(m_Store);
        PersistentDataGame::DefineEngineKeys(*Engine::ms_PersistentDataContainer);
        Engine::ms_PersistentDataContainer->Init();
        Engine::ms_PlayerIdentity.Install(Engine::ms_PersistentDataContainer);
        Engine::ms_Random = std::make_unique<RandomSimple>();
    }
    ~SequencerScriptFixture() override {
        m_Sequencer.reset();
        GUISequencer::ReleaseFrontEndReferences();
        Engine::ms_PlayerIdentity.Install({});
        Engine::ResetClassState();
        Engine::ms_Random.reset();
        SequenceStep::ms_VarInts.clear();
        StoragePaths::ClearRootOverride();
    }

    GUISequencer& Load(const std::vector<std::string>& lines) {
        m_Sequencer = std::make_unique<GUISequencer>(nullptr, "Test");
        m_Sequencer->CreateSequenceSteps(nullptr, lines);
        return *m_Sequencer;
    }
    // One frame: the clock moves first, as the root object's service step does.
    ETickResults TickOnce(float frameSeconds = d_FrameSeconds) {
        Engine::ms_TimeUpdateStartTime += frameSeconds;
        return m_Sequencer->Tick(frameSeconds);
    }
    // Ticks until the script ends or fails (or the limit passes: then eInProgress).
    ETickResults Run(int maxTicks = 2000, float frameSeconds = d_FrameSeconds) {
        for (int tick = 0; tick < maxTicks; ++tick) {
            const ETickResults result = TickOnce(frameSeconds);
            if (result != ETickResults::eInProgress) {
                return result;
            }
        }
        return ETickResults::eInProgress;
    }
    ETickResults LoadAndRun(const std::vector<std::string>& lines) {
        Load(lines);
        return Run();
    }

    // A line that appends the label to "order.txt" when it runs.
    static std::string Mark(const std::string& label) {
        return "WriteToFile,PreDelayInMS=0,Filename=order.txt,WhatToWrite=" + label;
    }
    static std::filesystem::path ResultsFolder() { return FilePaths::GetDocumentsPath() + "SmokeTests/"; }
    // The lines of a results file; labels written by Mark lose their prefix.
    static std::vector<std::string> Written(const std::string& filename = "order.txt") {
        std::vector<std::string> lines;
        std::ifstream file(ResultsFolder() / filename);
        for (std::string line; std::getline(file, line);) {
            lines.push_back(line.starts_with(d_UnknownPrefix) ? line.substr(d_UnknownPrefix.size()) : line);
        }
        return lines;
    }

    ScopedTempDir m_Root;
    MemoryPrefStore m_Store;
    std::unique_ptr<GUISequencer> m_Sequencer;
};

}  // namespace zp::test
