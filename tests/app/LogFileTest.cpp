/*
 * Checks how the log file rolls over, by logging through the global Log while a LogFile is alive
 * and then reading both files back. Each LogFile lives in its own block, so it is destroyed before
 * its output is read.
 */
#include "app/LogFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/support/TempDir.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogFileTest : public ::testing::Test {
protected:
    // Quiet is global, so TearDown has to undo it; the LogFile still receives lines while it is
    // set.
    void SetUp() override { Engine::Log::SetQuiet(true); }
    void TearDown() override { Engine::Log::SetQuiet(false); }
    TestSupport::TempDir dir;
    std::string Current() const { return Read(dir / Wordgrove::LogFile::FILE_NAME); }
    std::string Older() const { return Read(dir / Wordgrove::LogFile::OLDER_FILE_NAME); }
};

TEST_F(LogFileTest, ALongSessionKeepsTheLastLinesWithinTwoFiles) {
    constexpr std::uintmax_t limit = 200;
    {
        Wordgrove::LogFile file(dir.Path(), limit);
        // About 2,590 bytes against a limit of 200, so the files change over many times and the
        // early lines are dropped.
        for (int i = 0; i < 100; ++i) Engine::Log::Info("line " + std::to_string(i) + " of a long session");
        Engine::Log::Warning("the last line");
    }
    EXPECT_LE(Current().size(), limit);
    EXPECT_LE(Older().size(), limit);
    EXPECT_NE(Older().size(), 0u);
    EXPECT_TRUE(Current().ends_with("[warning] the last line\n")) << Current();
    EXPECT_NE(Older().find("line 9"), std::string::npos) << "the lines before the move, in the older file";
    EXPECT_EQ(Current().find("line 0 "), std::string::npos);
}

TEST_F(LogFileTest, AFileFullFromAnEarlierRunMovesAsideAtTheFirstLine) {
    // At 301 bytes the file is already past the limit of 200, so the first new line moves it over
    // the older one.
    dir.Write(Wordgrove::LogFile::FILE_NAME, std::string(300, 'x') + "\n");
    dir.Write(Wordgrove::LogFile::OLDER_FILE_NAME, "from long ago\n");
    {
        Wordgrove::LogFile file(dir.Path(), 200);
        Engine::Log::Info("a new run");
    }
    EXPECT_EQ(Current(), "a new run\n");
    EXPECT_EQ(Older(), std::string(300, 'x') + "\n");

    // A line alone longer than the limit is still written whole.
    {
        // The 10 bytes already there exceed 4, so they move aside before the new line is written.
        Wordgrove::LogFile file(dir.Path(), 4);
        Engine::Log::Info("longer than four");
    }
    EXPECT_EQ(Current(), "longer than four\n");
    EXPECT_EQ(Older(), "a new run\n");
}

}  // namespace
