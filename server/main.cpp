// zanthpool-server: the project's own servers for local play and tests.
//   web --root DIR [--port P] [--settings PATH]   serves the web pages and asset files on 127.0.0.1
//   pack-asset IN OUT [--settings PATH]           writes IN as an asset-server file
#include "WebServer.h"
#include "WebServerSettings.h"

#include "platform/codec/AssetServerFile.h"
#include "platform/codec/PrintableText.h"
#include "platform/files/TextFile.h"

#include <CLI/CLI.hpp>

#include <pthread.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace {

std::string DefaultSettingsPath() {
    const char* fromEnvironment = std::getenv("ZANTHPOOL_SETTINGS");
    return fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : "data/settings.json";
}

std::optional<zp::WebServerSettings> LoadSettings(const std::string& path) {
    std::string problem;
    std::optional<zp::WebServerSettings> settings = zp::WebServerSettings::LoadFile(path, problem);
    if (!settings) {
        std::cerr << "zanthpool-server: " << problem << "\n";
    }
    return settings;
}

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
    // Signals are taken by sigwait below, so every thread must have them blocked.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    zp::WebServer server(root, std::move(*settings));
    if (!server.Start("127.0.0.1", port)) {
        std::cerr << "zanthpool-server: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    std::cout << "listening on http://127.0.0.1:" << server.GetPort() << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    server.Stop();
    return 0;
}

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
    const std::vector<uint8_t> payload(input.m_Text->begin(), input.m_Text->end());
    const std::optional<std::vector<uint8_t>> file = zp::AssetServerFile::Pack(
        payload, settings->m_AssetEncryptionKey, settings->m_AesDefaultIv, settings->m_AssetHashKey);
    if (!file) {
        std::cerr << "zanthpool-server: cannot encipher " << in << "\n";
        return 1;
    }
    std::error_code error;
    if (std::filesystem::path(out).has_parent_path()) {
        std::filesystem::create_directories(std::filesystem::path(out).parent_path(), error);
    }
    std::ofstream output(out, std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(file->data()), static_cast<std::streamsize>(file->size()));
    if (!output) {
        std::cerr << "zanthpool-server: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Zanth Pool local servers"};
    app.require_subcommand(1);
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

    CLI11_PARSE(app, argc, argv);
    if (web->parsed()) {
        return RunWeb(root, port, settingsPath);
    }
    return RunPackAsset(in, out, settingsPath);
}
