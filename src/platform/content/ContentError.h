// A content file that cannot be used: which file, where inside it (a JSON pointer such as
// "/m_AudioClips/2/m_VolumeFrac", empty for the whole file) and why. Thrown by the content readers;
// whoever loads catches it and keeps nothing of that file.
#pragma once

#include <stdexcept>
#include <string>

namespace zp {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string jsonPath, const std::string& reason);

    const std::string& GetFile() const { return m_File; }
    const std::string& GetJsonPath() const { return m_JsonPath; }
    const std::string& GetReason() const { return m_Reason; }

private:
    std::string m_File;
    std::string m_JsonPath;
    std::string m_Reason;
};

}  // namespace zp
