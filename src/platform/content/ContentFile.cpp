/*
 * Turns a path or given text into a parsed document whose "format" tag has been checked, or
 * throws. Both constructors store the file name first and then run Parse, which needs it for its
 * errors and the root node. Nodes from GetRoot point into this object, so it must stay alive and
 * in place while they are read. ListFolder stands apart and only finds paths.
 */
#include "platform/content/ContentFile.h"

#include "platform/files/TextFile.h"

#include <algorithm>

namespace zp {

ContentFile::ContentFile(const std::filesystem::path& path, std::string_view expectedFormat)
    : m_FileName(path.string()) {
    std::error_code error;
    // The error_code form gives false instead of throwing, so a folder or an unreachable path ends
    // here too.
    if (!std::filesystem::is_regular_file(path, error)) {
        throw ContentError(m_FileName, std::string(), "no such file");
    }
    const std::optional<std::string> text = TextFile::Read(path);
    if (!text) {
        throw ContentError(m_FileName, std::string(), "cannot be read");
    }
    Parse(*text, expectedFormat);
}

ContentFile::ContentFile(std::string fileName, std::string_view jsonText, std::string_view expectedFormat)
    : m_FileName(std::move(fileName)) {
    Parse(jsonText, expectedFormat);
}

void ContentFile::Parse(std::string_view jsonText, std::string_view expectedFormat) {
    try {
        m_Document = ContentNode::Json::parse(jsonText);
    } catch (const ContentNode::Json::parse_error& e) {
        throw ContentError(m_FileName, std::string(), "not JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const ContentNode::Json::exception& e) {
        // The parser's other refusals (a number too large for any type) are broken files too.
        throw ContentError(m_FileName, std::string(), std::string("not JSON (") + e.what() + ")");
    }
    // Member refuses a root that is not an object or lacks the tag, and ReadString a tag of
    // another kind, before the comparison.
    const ContentNode format = GetRoot().Member("format");
    if (format.ReadString() != expectedFormat) {
        format.Fail("expected \"" + std::string(expectedFormat) + "\"");
    }
}

std::vector<std::filesystem::path> ContentFile::ListFolder(const std::filesystem::path& folder,
                                                           std::string_view suffix) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        throw ContentError(folder.string(), std::string(), "no such folder");
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The strict size test leaves out a file whose whole name is the suffix.
        if (entry.is_regular_file(error) && name.size() > suffix.size() && name.ends_with(suffix)) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes it repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace zp
