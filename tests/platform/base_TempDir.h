// A fresh directory under the system's temporary folder for one test, removed afterwards.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace zp::test {

class ScopedTempDir {
public:
    ScopedTempDir() {
        static std::atomic<int> ms_Counter{0};
        m_Path = std::filesystem::temp_directory_path() /
                 ("zp_test_" + std::to_string(::getpid()) + "_" + std::to_string(ms_Counter++));
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
        m_Path = std::filesystem::canonical(m_Path);  // tests compare against resolved paths
    }
    ~ScopedTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

}  // namespace zp::test
