// The folders the system reads and writes its own files in, each as text ending in "/", and the extension
// of cache files. Static; built on the platform's storage paths (which honour --profile-dir).
// The documents folder holds the log files and the smoke-test scripts and results; the persistent data
// folder holds the data and texture cache files.
#pragma once

#include <string>
#include <string_view>

namespace zp {

class FilePaths {
public:
    static constexpr std::string_view d_CacheFileExtension = ".bytes";

    // The platform's documents folder (written to, so not the read-only folder of shipped data) + "/".
    static std::string GetDocumentsPath();
    // The platform's persistent data folder + "/".
    static std::string GetPersistentDataPath();
    static std::string GetDataExtension() { return std::string(d_CacheFileExtension); }
    static std::string GetTextureExtension() { return std::string(d_CacheFileExtension); }
};

}  // namespace zp
