/*
 * Checks which relative paths are accepted as staying inside their folder.
 */
#include <gtest/gtest.h>

#include "engine/assets/Paths.h"

namespace {

TEST(Paths, SafeRelativePathsStayInsideTheirFolder) {
    // Two dots count only as a whole segment, so a/..b/c passes, while zh/.. is refused although
    // it ends at the folder itself.
    struct Case {
        const char* path;
        bool safe;
    } cases[] = {
        {"Config.json", true},       {"zh/language.txt", true}, {"a/..b/c", true},   {"...", true},
        {"", false},                 {"/etc/passwd", false},    {"..", false},       {"../Config.json", false},
        {"zh/../../x", false},       {"zh/..", false},          {"a\\b", false},     {"a/../b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Engine::Paths::IsSafeRelativePath(c.path), c.safe) << '"' << c.path << '"';
}

}  // namespace
