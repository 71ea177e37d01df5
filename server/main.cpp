// zanthpool-server: the project's own servers for local play and tests.
//   web --root DIR [--port P] [--settings PATH]   serves the web pages and asset files on 127.0.0.1
//   pack-asset IN OUT [--settings PATH]           writes IN as an asset-server file
//   game [--port P] [--db PATH] [--settings PATH] the game server (with its lobby) on 127.0.0.1
//   chain [--settings PATH]                       the chain servers on their loopback addresses
//   all --root DIR [--db PATH] [--settings PATH] [--lan ADDRESS]
//                                                 both web servers, the game server and the chain servers
//   results --db PATH                             one line per recorded match result: kind winner loser
#include "LinkServer.h"
#include "LinkServerSettings.h"
#include "LobbyService.h"
#include "LobbySettings.h"
#include "MatchResultStore.h"
#include "PairingRegistry.h"
#include "WebServer.h"
#include "WebServerSettings.h"

#include "app/globals/GameSettings.h"
#include "platform/codec/AssetServerFile.h"
#include "platform/codec/PrintableText.h"
#include "platform/files/TextFile.h"

#include <CLI/CLI.hpp>

#include <pthread.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

namespace {

// The variable counts only when it is set and not empty: ZANTHPOOL_SETTINGS="" still gives
// data/settings.json, which is relative to the working directory. main takes the result as the
// starting value that --settings overwrites.
std::string DefaultSettingsPath() {
    const char* fromEnvironment = std::getenv("ZANTHPOOL_SETTINGS");
    return fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : "data/settings.json";
}

// Prints the reason itself, so callers only turn nullopt into an exit code and must not report it
// again.
std::optional<zp::WebServerSettings> LoadSettings(const std::string& path) {
    std::string problem;
    std::optional<zp::WebServerSettings> settings = zp::WebServerSettings::LoadFile(path, problem);
    if (!settings) {
        std::cerr << "zanthpool-server: " << problem << "\n";
    }
    return settings;
}

// 1,048,576 bytes. The limit is handed to ReadWhole for the settings file and also for the name
// pack in MakeLobby.
constexpr std::size_t d_MaxSettingsBytes = 1024 * 1024;

// Reports a failed read on stderr and returns nullopt, so callers print nothing more. Nothing is
// cached: LoadLinkSettings, MakeLobby and WebPorts each read the file again.
std::optional<std::string> ReadSettingsText(const std::string& path) {
    zp::TextFile::Result input = zp::TextFile::ReadWhole(path, d_MaxSettingsBytes);
    if (!input.m_Text) {
        std::cerr << "zanthpool-server: the settings " << zp::PrintableText::Of(path, 200) << " "
                  << input.Describe() << "\n";
        return std::nullopt;
    }
    return std::move(*input.m_Text);
}

// A failure is reported once: ReadSettingsText prints a failed read, and the message here covers
// text that was read but refused by Parse.
std::optional<zp::LinkServerSettings> LoadLinkSettings(const std::string& path) {
    const std::optional<std::string> text = ReadSettingsText(path);
    if (!text) {
        return std::nullopt;
    }
    std::string problem;
    std::optional<zp::LinkServerSettings> settings = zp::LinkServerSettings::Parse(*text, problem);
    if (!settings) {
        std::cerr << "zanthpool-server: " << problem << "\n";
    }
    return settings;
}

// Declared ahead of its definition because MakeLobby hands it to the lobby as its line printer.
void PrintLine(const std::string& line);

// A path of the settings relative to the settings file's folder.
std::string BesideSettings(const std::string& settingsPath, const std::string& path) {
    // ":memory:" is kept as it stands because it is not a file name; joining it to a folder would
    // turn it into a path such as data/:memory:.
    if (path == ":memory:" || std::filesystem::path(path).is_absolute()) {
        return path;
    }
    // With data/settings.json, "lobby.db" becomes data/lobby.db. A settings path without a folder
    // has an empty parent, so the name then stays as it is.
    return (std::filesystem::path(settingsPath).parent_path() / path).string();
}

// The game server's lobby: its settings, database (databasePath overrides the setting) and name lists.
std::unique_ptr<zp::LobbyService> MakeLobby(const std::string& settingsPath, const std::string& databasePath,
                                            std::string& resolvedDatabasePath) {
    // Each failure from here on prints its reason and returns nullptr; resolvedDatabasePath is
    // written only once the settings and the name pack have been read.
    const std::optional<std::string> text = ReadSettingsText(settingsPath);
    if (!text) {
        return nullptr;
    }
    std::string problem;
    std::optional<zp::LobbySettings> settings = zp::LobbySettings::Parse(*text, problem);
    if (!settings) {
        std::cerr << "zanthpool-server: " << problem << "\n";
        return nullptr;
    }
    // The AES texts of names and PINs use the settings file's default vector, as the game does.
    zp::GameSettings::LoadFile(settingsPath);
    // The two sources resolve differently: a path from --db is used as typed, relative to the
    // working directory, while the setting is taken relative to the settings file's folder.
    settings->m_DatabasePath =
        databasePath.empty() ? BesideSettings(settingsPath, settings->m_DatabasePath) : databasePath;
    const std::string namePackPath = BesideSettings(settingsPath, settings->m_NamePackPath);
    const zp::TextFile::Result names = zp::TextFile::ReadWhole(namePackPath, d_MaxSettingsBytes);
    if (!names.m_Text) {
        std::cerr << "zanthpool-server: the name pack " << zp::PrintableText::Of(namePackPath, 200) << " "
                  << names.Describe() << "\n";
        return nullptr;
    }
    // The path is copied out here, and once more in printable form, because settings is moved into
    // Create below and must not be read after that. RunLink opens the results store with this
    // value.
    resolvedDatabasePath = settings->m_DatabasePath;
    const std::string where = zp::PrintableText::Of(settings->m_DatabasePath, 200);
    std::unique_ptr<zp::LobbyService> lobby =
        zp::LobbyService::Create(std::move(*settings), *names.m_Text, PrintLine, problem);
    if (!lobby) {
        std::cerr << "zanthpool-server: " << problem << "\n";
        return nullptr;
    }
    PrintLine("lobby database " + where);
    return lobby;
}

// The ports of the game's two web servers, from "web.remoteHost2" (the first) and "web.remoteHost1"
// (the second); only base addresses on the host the servers listen on, with a port, are ours to serve.
std::optional<std::vector<int>> WebPorts(const std::string& path, const std::string& host) {
    const std::optional<std::string> text = ReadSettingsText(path);
    if (!text) {
        return std::nullopt;
    }
    // With exceptions turned off, bad JSON gives a discarded value instead of throwing.
    // is_object() is false for it, so the loop ends with the message about web.remoteHost2.
    const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    std::vector<int> ports;
    const std::string prefix = "http://" + host + ":";
    // The order of the names is the order of the ports in the result, and RunLink starts the web
    // servers in that order.
    for (const char* name : {"remoteHost2", "remoteHost1"}) {
        // The checks must come before the lookups, since operator[] on a const object is undefined
        // for a key that is absent. This host hides the parameter of the same name, whose value
        // prefix already holds.
        const nlohmann::json* host =
            root.is_object() && root.contains("web") && root["web"].is_object() && root["web"].contains(name)
                ? &root["web"][name]
                : nullptr;
        std::string base = host != nullptr && host->is_string() ? host->get<std::string>() : std::string();
        if (!base.empty() && base.back() == '/') {
            base.pop_back();
        }
        // rfind with position 0 can match only at the start, so this tests for a leading prefix
        // without searching the rest. Another scheme or host leaves digits empty.
        const std::string digits = base.rfind(prefix, 0) == 0 ? base.substr(prefix.size()) : std::string();
        // The limit of five digits keeps std::stoi from overflowing: 99999 still converts, and is
        // then refused by the comparison with 65535.
        const bool numeric =
            !digits.empty() && digits.size() <= 5 &&
            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        // The order of the two tests matters, because std::stoi throws on text that does not start
        // with a number.
        if (!numeric || std::stoi(digits) > 65535) {
            std::cerr << "zanthpool-server: web." << name << " must be " << prefix
                      << "PORT for these servers\n";
            return std::nullopt;
        }
        const int port = std::stoi(digits);
        // Both settings may name the same port, and a second server could not listen on the same
        // address and port. Two bases with 8080 therefore give the single entry 8080.
        if (std::find(ports.begin(), ports.end(), port) == ports.end()) {
            ports.push_back(port);
        }
    }
    return ports;
}

// Call this before starting servers: a new thread inherits the mask of the thread that creates it.
// With a thread left unblocked, SIGINT could end the process by its default action before Stop
// runs. The filled set is also what the caller passes to sigwait.
void BlockStopSignals(sigset_t& signals) {
    // Signals are taken by sigwait, so every thread must have them blocked.
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

// Lines from the servers' threads, whole.
void PrintLine(const std::string& line) {
    // One mutex serves all callers, so lines from different threads cannot mix. std::endl flushes,
    // which makes a line visible at once even when the output goes to a pipe.
    static std::mutex d_Mutex;
    const std::lock_guard<std::mutex> lock(d_Mutex);
    std::cout << line << std::endl;
}

// The servers one command runs, started in order and stopped together.
class ServerSet {
public:
    // The server joins the set only after Start succeeds; one that fails is destroyed on return,
    // and Stop never sees it.
    bool StartWeb(const std::string& root, const zp::WebServerSettings& settings, const std::string& address,
                  int port) {
        auto server = std::make_unique<zp::WebServer>(root, settings);
        if (!server->Start(address, port)) {
            std::cerr << "zanthpool-server: cannot listen on http://" << address << ":" << port << "\n";
            return false;
        }
        PrintLine("listening on http://" + address + ":" + std::to_string(server->GetPort()));
        m_Web.push_back(std::move(server));
        return true;
    }
    // The registry of pairings and the results store every link server of the set shares.
    void Share(zp::MatchResultStore* results) { m_Results = results; }
    // The lobby, registry and results are attached before Start, so they are in place when the
    // server begins its work. m_Results is copied here, so Share has to come first. The server
    // gets plain pointers: the lobby and the store must outlive it. Chain servers leave lobby
    // null.
    bool StartLink(const zp::LinkServerSettings& settings, zp::LinkServerCore::ERole role, int chainIndex,
                   const std::string& address, int port, zp::LinkLobby* lobby = nullptr) {
        auto server = std::make_unique<zp::LinkServer>(settings, role, chainIndex, PrintLine);
        server->SetLobby(lobby);
        server->SetRegistry(&m_Registry);
        server->SetResults(m_Results);
        if (!server->Start(address, port)) {
            std::cerr << "zanthpool-server: cannot listen on udp://" << address << ":" << port << "\n";
            return false;
        }
        PrintLine("listening on " + server->GetUrl());
        m_Link.push_back(std::move(server));
        return true;
    }
    // The position in the list becomes the server's chain index, and one port serves all of them,
    // so the addresses have to differ. The first failure ends the loop, and servers already
    // started stay in the set until the caller runs Stop. An empty list counts as success.
    bool StartChains(const zp::LinkServerSettings& settings) {
        for (std::size_t i = 0; i < settings.m_ChainServerAddresses.size(); ++i) {
            const std::string& address = settings.m_ChainServerAddresses[i];
            // Every server of ours listens on loopback only.
            if (address.rfind("127.", 0) != 0) {
                std::cerr << "zanthpool-server: the chain server address " << address
                          << " is not a loopback address\n";
                return false;
            }
            if (!StartLink(settings, zp::LinkServerCore::ERole::eChainServer, static_cast<int>(i), address,
                           settings.m_ChainServerPort)) {
                return false;
            }
        }
        return true;
    }
    // Stops the link servers before the web servers. It also suits a start that failed halfway,
    // since the lists hold only servers that did start. The objects themselves live on until the
    // set is destroyed.
    void Stop() {
        for (auto& server : m_Link) {
            server->Stop();
        }
        for (auto& server : m_Web) {
            server->Stop();
        }
    }

private:
    // Declared before m_Link so that it is destroyed after the link servers, which hold its
    // address. For the same reason the set must stay where it is once a link server has started.
    zp::PairingRegistry m_Registry;
    // Not owned. It stays null when only the chain servers run.
    zp::MatchResultStore* m_Results = nullptr;
    std::vector<std::unique_ptr<zp::WebServer>> m_Web;
    std::vector<std::unique_ptr<zp::LinkServer>> m_Link;
};

bool IsLoopback(const std::string& address) {
    return address.rfind("127.", 0) == 0;
}

// eGame runs the game server with its lobby, eChain the chain servers alone, and eAll both of them
// plus the web servers.
enum class ELinkServers { eGame, eChain, eAll };

// With a LAN address (all --lan), the web servers and the game server listen there instead of on
// loopback, so other machines of the network can play; the chain servers stay on loopback.
int RunLink(ELinkServers which, const std::string& root, int gamePort, const std::string& settingsPath,
            const std::string& databasePath, const std::string& lanAddress = {}) {
    // Exit codes: 2 when the settings, lobby, results store or root cannot be used, 1 when a
    // server does not start, 0 after a stop signal. All the checks for 2 come before the first
    // server starts.
    std::optional<zp::LinkServerSettings> link = LoadLinkSettings(settingsPath);
    if (!link) {
        return 2;
    }
    // The lobby and results are declared before servers, so they are destroyed after it; the link
    // servers hold plain pointers to both.
    std::unique_ptr<zp::LobbyService> lobby;
    std::unique_ptr<zp::MatchResultStore> results;
    // The chain servers run without a lobby or results, so both pointers stay null for eChain and
    // no database is opened.
    if (which != ELinkServers::eChain) {
        std::string resolved;
        lobby = MakeLobby(settingsPath, databasePath, resolved);
        if (!lobby) {
            return 2;
        }
        // The match results go into the lobby's database file, in a table of their own.
        std::string problem;
        results = zp::MatchResultStore::Open(resolved, problem);
        if (!results) {
            std::cerr << "zanthpool-server: " << problem << "\n";
            return 2;
        }
    }
    // The game server listens on the address in the settings; --lan does not replace it, but only
    // allows that address besides loopback. The check also applies to eChain, which starts no game
    // server.
    if (!IsLoopback(link->m_GameServerAddress) && link->m_GameServerAddress != lanAddress) {
        std::cerr << "zanthpool-server: the game server address " << link->m_GameServerAddress
                  << (lanAddress.empty() ? " is not a loopback address\n"
                                         : " is neither loopback nor the --lan address\n");
        return 2;
    }
    std::optional<zp::WebServerSettings> web;
    std::optional<std::vector<int>> webPorts;
    if (which == ELinkServers::eAll) {
        // Both calls run before the test below, so problems found by each are printed in one go.
        web = LoadSettings(settingsPath);
        webPorts = WebPorts(settingsPath, lanAddress.empty() ? std::string("127.0.0.1") : lanAddress);
        // The error_code form of is_directory returns false where the other form would throw, so
        // an unreadable path gets the same message as a missing one.
        std::error_code error;
        if (!web || !webPorts) {
            return 2;
        }
        if (!std::filesystem::is_directory(root, error)) {
            std::cerr << "zanthpool-server: the root " << root << " is not a folder\n";
            return 2;
        }
    }
    sigset_t signals;
    // Placed before the first Start so that the servers' threads inherit the blocked signals. Up
    // to this point Ctrl+C still ends the program in the usual way.
    BlockStopSignals(signals);
    ServerSet servers;
    // Must precede the StartLink calls, which copy the pointer into each server.
    servers.Share(results.get());
    bool started = true;
    if (which == ELinkServers::eAll) {
        // Once started is false, the && skips the remaining starts here and below, so the first
        // failure is the only one reported.
        for (const int port : *webPorts) {
            started =
                started && servers.StartWeb(root, *web,
                                            lanAddress.empty() ? std::string("127.0.0.1") : lanAddress, port);
        }
    }
    if (which != ELinkServers::eChain) {
        // A negative gamePort means that no port was given. --port 0 is a real request for a free
        // port and goes through, while -1 falls back to m_GameServerPort.
        started = started && servers.StartLink(
                                 *link, zp::LinkServerCore::ERole::eGameServer, 0, link->m_GameServerAddress,
                                 gamePort >= 0 ? gamePort : link->m_GameServerPort, lobby.get());
    }
    if (which != ELinkServers::eGame) {
        started = started && servers.StartChains(*link);
    }
    // Some servers may already be running when a later one fails, so they are stopped before
    // leaving.
    if (!started) {
        servers.Stop();
        return 1;
    }
    int received = 0;
    // Holds the main thread until SIGINT or SIGTERM arrives. A signal sent during start-up stays
    // pending while blocked and is taken here at once.
    sigwait(&signals, &received);
    servers.Stop();
    PrintLine("stopped");
    return 0;
}

// One line per recorded match result, oldest first: kind, winner id, loser id.
int RunResults(const std::string& databasePath) {
    std::error_code error;
    // A path that is not an existing regular file ends here with 2, before Open is given it. A
    // database that exists but cannot be opened gives 1 below.
    if (!std::filesystem::is_regular_file(databasePath, error)) {
        std::cerr << "zanthpool-server: no database at " << zp::PrintableText::Of(databasePath, 200) << "\n";
        return 2;
    }
    std::string problem;
    const std::unique_ptr<zp::MatchResultStore> results = zp::MatchResultStore::Open(databasePath, problem);
    if (!results) {
        std::cerr << "zanthpool-server: " << problem << "\n";
        return 1;
    }
    // With no results recorded, nothing is printed and the exit code is still 0.
    for (const zp::MatchResultStore::Result& result : results->List()) {
        std::cout << result.m_Kind << " " << result.m_Winner << " " << result.m_Loser << "\n";
    }
    return 0;
}

// Runs a single server without a ServerSet. The settings and root are checked first (exit code 2),
// so 1 is left for a port that cannot be opened.
int RunWeb(const std::string& root, int port, const std::string& settingsPath) {
    std::optional<zp::WebServerSettings> settings = LoadSettings(settingsPath);
    if (!settings) {
        return 2;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        std::cerr << "zanthpool-server: the root " << root << " is not a folder\n";
        return 2;
    }
    sigset_t signals;
    // As in RunLink, the signals are blocked before Start creates threads that must inherit the
    // mask.
    BlockStopSignals(signals);
    zp::WebServer server(root, std::move(*settings));
    if (!server.Start("127.0.0.1", port)) {
        std::cerr << "zanthpool-server: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    // GetPort() gives the port really in use, which differs from port when 0 was asked for. The
    // flush lets a program that started this one read it straight away.
    std::cout << "listening on http://127.0.0.1:" << server.GetPort() << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    server.Stop();
    return 0;
}

// OUT is opened only after the settings, the input and the packing have all succeeded, so a
// failure before that leaves an existing OUT as it was.
int RunPackAsset(const std::string& in, const std::string& out, const std::string& settingsPath) {
    std::optional<zp::WebServerSettings> settings = LoadSettings(settingsPath);
    if (!settings) {
        return 2;
    }
    const zp::TextFile::Result input = zp::TextFile::ReadWhole(in);
    if (!input.m_Text) {
        std::cerr << "zanthpool-server: " << zp::PrintableText::Of(in, 200) << " " << input.Describe()
                  << "\n";
        // Something that is no file at all is a bad argument; a file that fails to read is not.
        return input.m_Problem == zp::TextFile::EProblem::eNotRegularFile ? 2 : 1;
    }
    // The copy runs over the full length of the text, so zero bytes in a binary input are kept.
    const std::vector<uint8_t> payload(input.m_Text->begin(), input.m_Text->end());
    const std::optional<std::vector<uint8_t>> file = zp::AssetServerFile::Pack(
        payload, settings->m_AssetEncryptionKey, settings->m_AesDefaultIv, settings->m_AssetHashKey);
    if (!file) {
        std::cerr << "zanthpool-server: cannot encipher " << in << "\n";
        return 1;
    }
    std::error_code error;
    // A bare name such as "a.bin" has no parent folder to create. The error is not tested here: if
    // the folder is still absent, the file cannot open and the check after the write reports it.
    if (std::filesystem::path(out).has_parent_path()) {
        std::filesystem::create_directories(std::filesystem::path(out).parent_path(), error);
    }
    std::ofstream output(out, std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(file->data()), static_cast<std::streamsize>(file->size()));
    // This covers a failed open as well, because a stream that did not open stays in its failed
    // state through write.
    if (!output) {
        std::cerr << "zanthpool-server: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Zanth Pool local servers"};
    // Exactly one subcommand must be given. The chain of parsed() tests at the end relies on this.
    app.require_subcommand(1);
    // Set before parsing, so the default survives when no --settings is given. The options named
    // --settings all write this one variable, so it can stand before or after the subcommand.
    std::string settingsPath = DefaultSettingsPath();
    app.add_option("--settings", settingsPath, "the settings file (keys and page content)");

    CLI::App* web = app.add_subcommand("web", "serve the web pages and asset files on 127.0.0.1");
    std::string root;
    int port = 8080;
    web->add_option("--root", root, "the folder with Data/, Images/ and the upload records")->required();
    web->add_option("--port", port, "the port; 0 picks a free one")->check(CLI::Range(0, 65535));
    web->add_option("--settings", settingsPath, "the settings file (keys and page content)");

    CLI::App* pack = app.add_subcommand("pack-asset", "write a file in the asset-server format");
    std::string in;
    std::string out;
    pack->add_option("IN", in, "the plain file")->required();
    pack->add_option("OUT", out, "the asset file to write")->required();
    pack->add_option("--settings", settingsPath, "the settings file (keys)");

    CLI::App* game = app.add_subcommand("game", "the game server on its loopback address");
    // -1 lies outside the range the option accepts, so it cannot be typed and tells RunLink that
    // no port was given.
    int gamePort = -1;
    game->add_option("--port", gamePort, "the port (default: webServer.gameServerPort); 0 picks a free one")
        ->check(CLI::Range(0, 65535));
    game->add_option("--settings", settingsPath, "the settings file (addresses, ports and limits)");
    // Shared by game and all, of which only one can run. Left empty, it makes MakeLobby use the
    // path from the settings.
    std::string databasePath;
    game->add_option("--db", databasePath,
                     "the lobby's database (default: lobby.database beside the settings)");

    CLI::App* chain = app.add_subcommand("chain", "the chain servers on their loopback addresses");
    chain->add_option("--settings", settingsPath, "the settings file (addresses, ports and limits)");

    CLI::App* all = app.add_subcommand("all", "both web servers, the game server and the chain servers");
    std::string allRoot;
    all->add_option("--root", allRoot, "the web servers' folder with Data/, Images/ and the upload records")
        ->required();
    all->add_option("--settings", settingsPath, "the settings file");
    all->add_option("--db", databasePath,
                    "the lobby's database (default: lobby.database beside the settings)");
    // Empty means loopback. RunLink compares this text with the game server address in the
    // settings, so the two must be spelled alike.
    std::string lanAddress;
    all->add_option(
           "--lan", lanAddress,
           "listen for the web and game servers on this IPv4 address of the machine instead of loopback")
        ->check(CLI::ValidIPV4);

    CLI::App* resultsCommand = app.add_subcommand("results", "print the recorded match results");
    std::string resultsDatabase;
    resultsCommand->add_option("--db", resultsDatabase, "the lobby's database")->required();

    // On a bad command line or a request for help this macro returns from main with CLI11's exit
    // code, so the code below sees only a good parse.
    CLI11_PARSE(app, argc, argv);
    if (resultsCommand->parsed()) {
        return RunResults(resultsDatabase);
    }
    if (web->parsed()) {
        return RunWeb(root, port, settingsPath);
    }
    if (game->parsed()) {
        return RunLink(ELinkServers::eGame, "", gamePort, settingsPath, databasePath);
    }
    if (chain->parsed()) {
        // The port and database are placeholders here, since RunLink uses neither for eChain.
        return RunLink(ELinkServers::eChain, "", -1, settingsPath, "");
    }
    if (all->parsed()) {
        // all has no --port option, so -1 makes the game server take its port from the settings.
        return RunLink(ELinkServers::eAll, allRoot, -1, settingsPath, databasePath, lanAddress);
    }
    // Only pack-asset is left, since one subcommand is required and the others have returned.
    return RunPackAsset(in, out, settingsPath);
}
