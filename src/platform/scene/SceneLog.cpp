/*
 * Writes each message as one line to standard error; warnings and errors get a prefix, information
 * does not.
 */
#include "platform/scene/SceneLog.h"

#include <iostream>

namespace zp::scenelog {

void Info(std::string_view message) {
    std::cerr << message << '\n';
}
void Warning(std::string_view message) {
    std::cerr << "Warning: " << message << '\n';
}
void Error(std::string_view message) {
    std::cerr << "Error: " << message << '\n';
}

}  // namespace zp::scenelog
