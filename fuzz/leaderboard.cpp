// The desktop leaderboard file "game_center.json" in the data folder: whatever it holds,
// the scores read are ordered best first and bounded in number.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "FuzzInput.h"
#include "services/client/LocalGameCenter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    // Two folders in turn, since the game centre reads its file again only for another folder.
    static const fs::path base = fs::temp_directory_path() / ("wg-fuzz-leaderboard-" + std::to_string(getpid()));
    static int turn = 0;
    Fuzz::QuietLog();
    const fs::path folder = base / std::to_string(turn++ % 2);
    fs::create_directories(folder);
    Engine::Paths::SetPersistentDataPath(folder.string());
    std::ofstream(folder / GameClient::LocalGameCenter::FILE_NAME, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto scores = GameClient::LocalGameCenter::Ins().Scores("MaxLevel");
    // Gone after every input: a run may end at any one of them.
    std::error_code ignored;
    fs::remove_all(base, ignored);
    if (scores.size() > GameClient::LocalGameCenter::MAX_SCORES) Fuzz::Fail("more scores than kept");
    for (std::size_t i = 1; i < scores.size(); ++i)
        if (scores[i - 1].value < scores[i].value) Fuzz::Fail("scores out of order");
    return 0;
}
