// Log lines of the scene, routine, scene-loading and runtime modules, in one place so the
// platform log is the only thing they depend on for reporting.
#pragma once

#include <string_view>

namespace zp::scenelog {

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);

}  // namespace zp::scenelog
