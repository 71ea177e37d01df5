// The root object's smoke-test hooks (part of Engine, see Engine.h): setting the one test up from
// the documents folder or the front end's on-device scripts, expanding includes, the per-frame
// step with its stop request, the result entries and the assert hook. The sequencer itself lies in
// a layer above; it is made, ticked, asked and dropped through EngineServices.
#include "app/root/Engine.h"

#include "app/utils/ZanthUtils.h"
#include "platform/codec/TextSplit.h"
#include "platform/files/StoragePaths.h"
#include "platform/files/TextFile.h"
#include "platform/log/CallStack.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace zp {

namespace {

// The lines of a script file: a final line feed ends the last line, and a carriage return before
// a line feed goes with it.
std::vector<std::string> SplitFileLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string_view line : TextSplit::Lines(text)) {
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
    }
    return lines;
}

// An asset's text split at every line feed, as the on-device scripts are read.
std::vector<std::string> SplitAtLineFeeds(const std::string& text) {
    std::vector<std::string> lines;
    for (const std::string_view line : TextSplit::Split(text, '\n')) {
        lines.emplace_back(line);
    }
    return lines;
}

std::string TrimBlanks(std::string_view text) {
    return std::string(ZanthUtils::Trim(text));
}

std::optional<std::vector<std::string>> ReadFileLines(const std::filesystem::path& path) {
    std::optional<std::string> text = TextFile::Read(path);
    if (!text) {
        return std::nullopt;
    }
    return SplitFileLines(*text);
}

const char* ResultWord(Engine::ESmokeTests_Results result) {
    switch (result) {
        case Engine::ESmokeTests_Results::eSuccess: return "SUCCESS ";
        case Engine::ESmokeTests_Results::eFailure: return "FAILED ";
        case Engine::ESmokeTests_Results::eAssert: return "ASSERT ";
    }
    return "FAILED ";
}

}  // namespace

void Engine::SmokeTests_DropActive() {
    GetServices().DropSmokeTest();
    ms_SmokeTests_GUISequencer = nullptr;
}

void Engine::SmokeTests_RequestQuit() {
    if (ms_Instance != nullptr) {
        ms_Instance->GetWorld().RequestQuit();
    }
}

void Engine::SmokeTests_Init(GUIController* guiController, const SmokeTestTextAssets* onDeviceList) {
    // 1. Any active test goes; its files are forgotten.
    SmokeTests_DropActive();
    m_SmokeTests_PathOfStopRequestFile.clear();
    m_SmokeTests_PathOfResultsFile.clear();
    // 2. This platform takes its scripts from the documents folder unless a list is given.
    std::optional<std::filesystem::path> folder;
    if (onDeviceList == nullptr) {
        const std::optional<std::string> documents = GetServices().GetDocumentsPath();
        if (!documents) {
            m_SmokeTests_SmokeTestName.clear();
            return;
        }
        folder = std::filesystem::path(*documents) / d_SmokeTestsFolderName;
        // 3. A stop request left from an earlier run must not end this one.
        m_SmokeTests_PathOfStopRequestFile = (*folder / d_SmokeTestStopRequestFileName).string();
        std::error_code error;
        std::filesystem::remove(m_SmokeTests_PathOfStopRequestFile, error);
    }
    // 4. The lines, includes expanded.
    std::optional<std::vector<std::string>> lines = LoadSmokeTest(onDeviceList);
    if (!lines || lines->empty()) {
        m_SmokeTests_SmokeTestName.clear();
        return;
    }
    // 5. Line 1 names the test; its extension goes.
    std::string name = TrimBlanks(lines->front());
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) {
        name.erase(dot);
    }
    lines->erase(lines->begin());
    // 6. A result file of an earlier run of this test goes.
    if (folder) {
        const std::string resultFileName = name + std::string(d_SmokeTestResultFileSuffix);
        if (!StoragePaths::IsSafeFileName(resultFileName)) {
            Log::Warning("smoke test: the name \"" + name + "\" cannot name a result file: no test is set up");
            m_SmokeTests_SmokeTestName.clear();
            return;
        }
        m_SmokeTests_PathOfResultsFile = (*folder / resultFileName).string();
        std::error_code error;
        std::filesystem::remove(m_SmokeTests_PathOfResultsFile, error);
    }
    // 7. The sequencer, made and held by the services.
    m_SmokeTests_SmokeTestName = name;
    ms_SmokeTests_GUISequencer = GetServices().CreateSmokeTest(guiController, name, *lines);
    if (ms_SmokeTests_GUISequencer != nullptr) {
        Log::Info("smoke test: \"" + name + "\" set up (" + std::to_string(lines->size()) + " lines)");
    }
}

std::optional<std::vector<std::string>> Engine::LoadSmokeTest(const SmokeTestTextAssets* onDeviceList) {
    if (onDeviceList != nullptr) {
        if (onDeviceList->empty()) {
            return std::nullopt;
        }
        return SmokeTests_GetExpandedSmokeTest(SplitAtLineFeeds(onDeviceList->front().m_Text), std::nullopt,
                                               onDeviceList);
    }
    const std::optional<std::string> documents = GetServices().GetDocumentsPath();
    if (!documents) {
        return std::nullopt;
    }
    const std::filesystem::path path =
        std::filesystem::path(*documents) / d_SmokeTestsFolderName / d_SmokeTestActiveFileName;
    std::optional<std::vector<std::string>> lines = ReadFileLines(path);
    if (!lines) {
        return std::nullopt;
    }
    return SmokeTests_GetExpandedSmokeTest(*lines, path.string(), nullptr);
}

std::optional<std::vector<std::string>> Engine::SmokeTests_GetExpandedSmokeTest(
    const std::vector<std::string>& lines, const std::optional<std::string>& pathOfActiveScript,
    const SmokeTestTextAssets* onDeviceList) {
    std::vector<std::string> expanded;
    for (const std::string& line : lines) {
        const std::string trimmed = TrimBlanks(line);
        if (trimmed.rfind(d_SmokeTestIncludeMarker, 0) != 0) {
            expanded.push_back(line);
            continue;
        }
        const std::string includeName = TrimBlanks(trimmed.substr(d_SmokeTestIncludeMarker.size()));
        std::optional<std::vector<std::string>> included;
        if (onDeviceList != nullptr) {
            const std::string assetName = std::filesystem::path(includeName).stem().string();
            for (std::size_t i = 1; i < onDeviceList->size() && !included; ++i) {
                if ((*onDeviceList)[i].m_Name == assetName) {
                    included = SplitAtLineFeeds((*onDeviceList)[i].m_Text);
                }
            }
        } else if (pathOfActiveScript) {
            // The include is a file of the Includes folder beside the script, and stays inside it.
            const std::filesystem::path includes =
                std::filesystem::path(*pathOfActiveScript).parent_path() / d_SmokeTestIncludesFolderName;
            if (const auto path = StoragePaths::ResolveInside(includes, includeName)) {
                included = ReadFileLines(*path);
            }
        }
        if (!included) {
            // Without its include the script is not the one written: no test rather than a wrong one.
            Log::Warning("smoke test: the include \"" + includeName + "\" cannot be found: no test is set up");
            return std::nullopt;
        }
        for (std::size_t n = 0; n < included->size(); ++n) {
            expanded.push_back("<INCLUDE " + std::to_string(n + 1) + " >" + (*included)[n]);
        }
    }
    return expanded;
}

void Engine::SmokeTests_Tick() {
    if (!GetSmokeTestActive()) {
        return;
    }
    // 1. A stop request ends the application; this frame's tick still runs.
    std::error_code error;
    if (!m_SmokeTests_PathOfStopRequestFile.empty() &&
        std::filesystem::exists(m_SmokeTests_PathOfStopRequestFile, error)) {
        SmokeTests_RequestQuit();
    }
    // 2. and 3. The sequencer's tick and its outcome.
    switch (GetServices().TickSmokeTest(ms_TimeUpdateDeltaTime)) {
        case EngineServices::ESequenceStatus::eFailed: {
            std::string reason = GetServices().GetSmokeTestFailureText();
            SmokeTests_OutputTestResult(ESmokeTests_Results::eFailure,
                                        reason.empty() ? std::nullopt : std::optional<std::string>(std::move(reason)));
            SmokeTests_RequestQuit();
            break;
        }
        case EngineServices::ESequenceStatus::eEndedSuccessfully:
            // The test stays active: what it switches stays switched until the application ends.
            SmokeTests_OutputTestResult(ESmokeTests_Results::eSuccess, std::nullopt);
            break;
        case EngineServices::ESequenceStatus::eInProgress: break;
    }
}

void Engine::SmokeTests_OutputTestResult(ESmokeTests_Results result, const std::optional<std::string>& additionalText) {
    const int line = GetServices().GetSmokeTestLineNumber();
    std::string entry = std::string(ResultWord(result)) + "Name:" + m_SmokeTests_SmokeTestName +
                        " Line:" + std::to_string(line) + "\n";
    if (additionalText) {
        entry += *additionalText + "\n";
    }
    ms_SmokeTests_Results.push_back(SmokeTestResult{result, line});
    SmokeTests_WriteResultsToOutput(entry, m_SmokeTests_SmokeTestName);
}

void Engine::SmokeTests_WriteResultsToOutput(const std::string& entryText, const std::string& testName) {
    (void)testName;
    if (m_SmokeTests_PathOfResultsFile.empty()) {
        return;
    }
    std::string text = entryText;
    std::error_code error;
    if (std::filesystem::exists(m_SmokeTests_PathOfResultsFile, error)) {
        const std::optional<std::string> old = TextFile::Read(m_SmokeTests_PathOfResultsFile);
        text = old.value_or("") + std::string(d_SmokeTestResultSeparator) + entryText;
    }
    std::ofstream out(m_SmokeTests_PathOfResultsFile, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
        Log::Error("smoke test: the result file '" + m_SmokeTests_PathOfResultsFile + "' cannot be written");
    }
}

void Engine::Assert(std::string_view message, const SceneObject* sceneObject) {
    (void)sceneObject;
#ifndef NDEBUG
    // Only a debug build checks its asserts.
    SmokeTests_Assert(message);
#else
    (void)message;
#endif
}

void Engine::SmokeTests_Assert(std::string_view message) {
    (void)message;  // the entry carries where the assert came from, not what it said
    if (!GetSmokeTestActive()) {
        return;
    }
    std::string callStack = CallStack::GetText();
    if (!callStack.empty() && callStack.back() == '\n') {
        callStack.pop_back();  // the entry ends the text with its own line feed
    }
    SmokeTests_OutputTestResult(ESmokeTests_Results::eAssert, callStack);
    SmokeTests_DropActive();
    SmokeTests_RequestQuit();
}

void Engine::SmokeTests_ReleaseFrontEndReferences() {
    if (GetSmokeTestActive()) {
        GetServices().ReleaseSmokeTestFrontEndReferences();
    }
}

void Engine::SmokeTests_RestoreFrontEndReferences(GUIController* guiController) {
    if (GetSmokeTestActive()) {
        GetServices().RestoreSmokeTestFrontEndReferences(guiController);
    }
}

}  // namespace zp
