// `zanthpool trophies`: the trophies of a profile, one line each (split trophies once per game
// type): won or not, and for a won one whether the player has looked at it yet ("new").
#include "Commands.h"
#include "ProfileReader.h"

#include "platform/codec/PrintableText.h"
#include "profile/progress/Achievements.h"

#include <iostream>
#include <memory>
#include <string>

namespace zp::tool {
namespace {

// Returns the exit code: 1 when the definitions or the profile cannot be loaded, 0 once the list
// is printed, even if no trophy is won.
int Run(const std::string& profileDir) {
    const auto file = Achievements::ShippedDefinitionsFile();
    std::vector<std::string> problems;
    const auto definitions = file ? Achievements::LoadDefinitionsFile(*file, &problems) : std::nullopt;
    if (!definitions) {
        std::cout << "trophies: no trophy definitions (" << Achievements::d_DefinitionsFileName
                  << " beside the shipped settings)\n";
        return 1;
    }
    // Problems found in a file that still loaded are printed as warnings, and the listing goes on.
    for (const std::string& problem : problems) {
        std::cout << "trophies: " << PrintableText::Of(file->string(), 200) << " " << problem << "\n";
    }
    ProfileReader reader;
    std::string problem;
    if (!reader.Open(profileDir, problem)) {
        std::cout << "trophies: " << problem << "\n";
        return 1;
    }
    // Works on the profile held by reader, so reader must outlive it.
    Achievements achievements(reader.Profile());
    achievements.InitForReading(*definitions);

    int total = 0;
    int won = 0;
    for (const Achievements::AchievementInfo& info : achievements.GetAchievements()) {
        // A single empty type stands for an unsplit trophy. One split over two game types replaces
        // it with two entries, giving two lines and adding 2 to total.
        std::vector<std::optional<std::string>> types = {std::nullopt};
        if (info.m_GameTypeNames) {
            types.assign(info.m_GameTypeNames->begin(), info.m_GameTypeNames->end());
        }
        for (const std::optional<std::string>& type : types) {
            const std::string name = info.m_AchievementName + (type ? "_" + *type : std::string());
            // Looked up by base name and type separately; the joined name above is for display
            // only.
            const bool achieved = achievements.HasAchievementBeenAchieved(info.m_AchievementName, type);
            const bool seen = achievements.HasAchievementBeenSeen(info.m_AchievementName, type);
            ++total;
            won += achieved ? 1 : 0;
            // The seen state is shown only for a won trophy; otherwise it is ignored.
            std::cout << name << " " << (achieved ? (seen ? "won seen" : "won new") : "not-won") << "\n";
        }
    }
    // The new count comes from Achievements itself, not from the loop's tally.
    std::cout << "trophies: " << won << " of " << total << " won, " << achievements.GetNumAchievementsUnseen()
              << " new, in " << PrintableText::Of(reader.Directory().string(), 200) << "\n";
    return 0;
}

}  // namespace

// The directory string is on the heap because parsing fills it after this function returns. The
// returned callback shares ownership, so it must be kept until parsing is done, and it reads the
// string only when run.
std::function<int()> SetUpTrophies(CLI::App& app) {
    auto profileDir = std::make_shared<std::string>();
    CLI::App* command = app.add_subcommand("trophies", "List the trophies won and seen in a profile");
    AddProfileDirOption(*command, *profileDir, "Profile directory (default: the player's own)");
    return [profileDir] { return Run(*profileDir); };
}

}  // namespace zp::tool
