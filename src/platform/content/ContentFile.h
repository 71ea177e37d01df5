// Reads one content file whole: its bytes, the JSON parse and the "format" tag that says which
// reader it is for. Any failure is a ContentError naming the file (and, for a parse error, the
// byte it stopped at). Used by every content format's loader; holds the parsed document while
// the field tables read it.
#pragma once

#include "platform/content/ContentNode.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class ContentFile {
public:
    // Reads and parses the file; its root must be an object whose "format" is the expected one.
    ContentFile(const std::filesystem::path& path, std::string_view expectedFormat);
    // The same from text already in hand (tests, fuzzing); fileName is what errors name.
    ContentFile(std::string fileName, std::string_view jsonText, std::string_view expectedFormat);

    ContentNode GetRoot() const { return {m_FileName, std::string(), m_Document}; }
    const std::string& GetFileName() const { return m_FileName; }

    // The regular files of a folder that end in the suffix, sorted by name; a missing folder is an
    // error naming it.
    static std::vector<std::filesystem::path> ListFolder(const std::filesystem::path& folder,
                                                         std::string_view suffix);

private:
    void Parse(std::string_view jsonText, std::string_view expectedFormat);

    std::string m_FileName;
    ContentNode::Json m_Document;
};

}  // namespace zp
