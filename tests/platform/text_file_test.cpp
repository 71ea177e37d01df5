// The one whole-file read: a regular file is read to the end within its cap; anything else (a
// directory, a named pipe, a device, a link to a pipe) is refused at once, without waiting on it.
#include "platform/files/TextFile.h"

#include "platform/base_TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zp {
namespace {

namespace fs = std::filesystem;
using EProblem = TextFile::EProblem;

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::mkfifo((m_Dir.Path() / "pipe").c_str(), 0600), 0);
        fs::create_symlink(m_Dir.Path() / "pipe", m_Dir.Path() / "link-to-pipe");
        std::ofstream(m_Dir.Path() / "ten.txt", std::ios::binary) << "0123456789";
        std::ofstream(m_Dir.Path() / "empty.txt", std::ios::binary);
        fs::create_symlink(m_Dir.Path() / "ten.txt", m_Dir.Path() / "link-to-ten");
    }
    fs::path At(const std::string& name) const {
        return name.front() == '/' ? fs::path(name) : m_Dir.Path() / name;
    }

    test::ScopedTempDir m_Dir;
};

TEST_F(TextFileTest, OnlyARegularFileIsRead) {
    struct Case {
        const char* m_Path;  // relative: in the test's folder
        std::size_t m_MaxBytes;
        EProblem m_Problem;
        const char* m_Described;
    };
    const Case cases[] = {
        {"ten.txt", 10, EProblem::eNone, ""},
        {"link-to-ten", TextFile::d_NoLimit, EProblem::eNone, ""},
        {"empty.txt", 0, EProblem::eNone, ""},
        {"ten.txt", 9, EProblem::eTooLarge, "is larger than 9 bytes"},
        {"missing.txt", 10, EProblem::eMissing, "does not exist"},
        {"ten.txt/below", 10, EProblem::eMissing, "does not exist"},
        {"pipe", 10, EProblem::eNotRegularFile, "is a named pipe (FIFO), not a regular file"},
        {"link-to-pipe", 10, EProblem::eNotRegularFile, "is a named pipe (FIFO), not a regular file"},
        {".", 10, EProblem::eNotRegularFile, "is a directory, not a regular file"},
        {"/dev/null", 10, EProblem::eNotRegularFile, "is a character device, not a regular file"},
        {"/dev/zero", 10, EProblem::eNotRegularFile, "is a character device, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Path);
        const TextFile::Result result = TextFile::ReadWhole(At(c.m_Path), c.m_MaxBytes);
        EXPECT_EQ(result.m_Problem, c.m_Problem);
        EXPECT_EQ(result.Describe(), c.m_Described);
        EXPECT_EQ(result.m_Text.has_value(), c.m_Problem == EProblem::eNone);
        EXPECT_EQ(TextFile::Read(At(c.m_Path)).has_value(),
                  c.m_Problem == EProblem::eNone || c.m_Problem == EProblem::eTooLarge);
    }
    EXPECT_EQ(TextFile::ReadWhole(At("ten.txt"), 10).m_Text, "0123456789");
}

// Files under /proc say they are empty: the size is only a hint, and the file is read to its end.
TEST_F(TextFileTest, AFileThatUnderstatesItsSizeIsReadWhole) {
    const TextFile::Result status = TextFile::ReadWhole("/proc/self/status", 1 << 20);
    ASSERT_EQ(status.m_Problem, EProblem::eNone) << status.Describe();
    EXPECT_NE(status.m_Text->find("Name:"), std::string::npos);
    EXPECT_EQ(TextFile::ReadWhole("/proc/self/status", 4).m_Problem, EProblem::eTooLarge);
}

}  // namespace
}  // namespace zp
