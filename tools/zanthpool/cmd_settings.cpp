// `zanthpool settings`: finds and reads the settings file as the game does and shows where it came
// from and what it holds. Secret values are shown only as set, with their length.
#include "Commands.h"

#include "app/globals/GameSettings.h"
#include "app/globals/GlobalsGame.h"
#include "platform/codec/PrintableText.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace zp::tool {
namespace {

const char* SourceName(GameSettings::ESource source) {
    switch (source) {
        case GameSettings::ESource::eCommandLine:
            return "command line";
        case GameSettings::ESource::eEnvironment:
            return GameSettings::d_EnvironmentVariable;
        case GameSettings::ESource::eShipped:
            return "shipped file";
        case GameSettings::ESource::eText:
            return "text";
        case GameSettings::ESource::eNone:
            break;
    }
    // Reached for eNone and for a value outside the enumerators, as the switch has no default
    // label.
    return "none";
}

// Returns 0 only when the file loads and none of the six keys below is empty. An empty path counts
// as no path given, so the optional stays unset and Load looks for the file itself.
int Run(const std::string& path) {
    std::optional<std::filesystem::path> commandLinePath;
    if (!path.empty()) {
        commandLinePath = path;
    }
    const GameSettings::LoadResult result = GameSettings::Load(commandLinePath, true);
    if (!result.Ok()) {
        // A missing or broken file is the caller's input (2); one that cannot be read is not (1).
        std::cout << "settings: " << result.m_Problem << "\n";
        return result.m_Status == GameSettings::ELoadStatus::eUnreadable ? 1 : 2;
    }
    std::cout << "settings: from " << PrintableText::Of(result.m_Path.string(), 200) << " ("
              << SourceName(result.m_Source) << ")\n";
    const GameSettings& settings = GameSettings::Get();
    std::cout << settings.Describe();
    // These problems are only printed. They leave the exit code alone, which from here on depends
    // on the keys.
    for (const std::string& problem : settings.Problems()) {
        std::cout << "settings: " << problem << "\n";
    }
    const GlobalsGame::WebPages& pages = GlobalsGame::GetWebPages();
    std::cout << "server information pages: " << pages.d_ServerInfoUrls_Remote[0] << ", "
              << pages.d_ServerInfoUrls_Remote[1] << "\n";
    const GlobalsGame::ServerKeys& keys = GlobalsGame::GetServerKeys();
    // Each setting name is paired with a pointer to its loaded key, so the loop can test the key
    // and ask about the setting under the same name.
    const std::pair<const char*, const std::string*> usedKeys[] = {
        {GlobalsGame::d_Setting_ServerInfoDecryptionKey, &keys.d_ServerInfoDecryptionKey},
        {GlobalsGame::d_Setting_GetDateOnServerDecryptionKey, &keys.d_GetDateOnServerDecryptionKey},
        {GlobalsGame::d_Setting_StatsKey, &keys.d_StatsKey},
        {GlobalsGame::d_Setting_CrashLogKey, &keys.d_CrashLogKey},
        {GlobalsGame::d_Setting_DisplayNameKey, &keys.d_DisplayNameKey},
        {GlobalsGame::d_Setting_OnlinePINKey, &keys.d_OnlinePINKey},
    };
    bool keysUsable = true;
    for (const auto& [name, value] : usedKeys) {
        // An empty key marks one that can't be used. TextProblem explains why if the setting's
        // text is at fault; if it returns nothing, the line falls back to "is of the wrong
        // length". The loop carries on after a bad key, so one run lists them all.
        if (value->empty()) {
            keysUsable = false;
            const std::optional<std::string> problem = settings.TextProblem(name);
            std::cout << "keys: " << name << " " << problem.value_or("is of the wrong length") << "\n";
        }
    }
    std::cout << "keys: " << (keysUsable ? "all set" : "some missing or of the wrong length") << "\n";
    return keysUsable ? 0 : 1;
}

}  // namespace

std::function<int()> SetUpSettings(CLI::App& app) {
    // CLI11 keeps a reference to this string and fills it while parsing, after this function has
    // returned. The shared pointer held by the returned callable keeps it alive until then.
    auto path = std::make_shared<std::string>();
    CLI::App* command =
        app.add_subcommand("settings", "Show where the settings come from and what they hold");
    command->add_option("--settings", *path,
                        "Settings file (default: $ZANTHPOOL_SETTINGS, else the shipped data/settings.json)");
    // The path is read when the callable runs; copying the string here would capture it still
    // empty.
    return [path] { return Run(*path); };
}

}  // namespace zp::tool
