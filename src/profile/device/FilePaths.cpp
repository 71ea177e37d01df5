/*
 * Turns the platform's storage folders into text ending in "/", so a file name can be appended
 * directly.
 */
#include "profile/device/FilePaths.h"

#include "platform/files/StoragePaths.h"

namespace zp {
namespace {

std::string WithSlash(const std::filesystem::path& folder) {
    std::string text = folder.string();
    // The empty test comes first because back() on an empty string is undefined.
    if (text.empty() || text.back() != '/') {
        text.push_back('/');
    }
    return text;
}

}  // namespace

std::string FilePaths::GetDocumentsPath() {
    return WithSlash(StoragePaths::DocumentsPath());
}

std::string FilePaths::GetPersistentDataPath() {
    return WithSlash(StoragePaths::PersistentDataPath());
}

}  // namespace zp
