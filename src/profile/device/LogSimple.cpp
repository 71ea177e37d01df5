#include "profile/device/LogSimple.h"

#include "profile/device/FilePaths.h"
#include "profile/device/GeneralDateText.h"

#include <fstream>

namespace zp {

std::filesystem::path LogSimple::GetLogFilePath(int logNumber) {
    return std::filesystem::path(FilePaths::GetDocumentsPath()) /
           ("Log" + std::to_string(logNumber) + ".txt");
}

void LogSimple::LogMessageToFile(int logNumber, std::string_view message) {
    // The stream closes when it leaves the scope, whether or not the write succeeded.
    std::ofstream file(GetLogFilePath(logNumber), std::ios::app);
    if (file) {
        file << GeneralDateText::Now() << ": " << message << ".\n";
    }
}

}  // namespace zp
