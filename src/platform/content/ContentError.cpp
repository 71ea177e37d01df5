/*
 * Composes what() as "file: path: reason", with "/" for an empty path, before the strings move
 * into the members.
 */
#include "platform/content/ContentError.h"

#include <utility>

namespace zp {

ContentError::ContentError(std::string file, std::string jsonPath, const std::string& reason)
    : std::runtime_error(file + ": " + (jsonPath.empty() ? std::string("/") : jsonPath) + ": " + reason),
      m_File(std::move(file)),
      m_JsonPath(std::move(jsonPath)),
      m_Reason(reason) {}

}  // namespace zp
