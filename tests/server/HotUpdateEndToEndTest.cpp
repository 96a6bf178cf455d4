#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/support/TempDir.h"
#include "json/JObject.h"
#include "server/SqliteStore.h"
#include "server/ServerProcess.h"
#include "services/update/PatchIndex.h"

#ifndef WG_GAME_PATH
#error "WG_GAME_PATH names the game binary"
#endif
#ifndef WG_TOOL_PATH
#error "WG_TOOL_PATH names wordgrove-tool"
#endif

// What a maker does and what a player's installed game does with it: `wordgrove-tool patch
// make`, `wordgrove-server --patches` and the game itself, each its own process.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using LumoPlugin::Data::Json::JObject;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Spit(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Runs a program to its end; what it printed, or a failed expectation when it did not exit 0.
std::string RunToEnd(const char* program, const std::vector<std::string>& args) {
    int out = -1;
    pid_t pid = TestSupport::Spawn(program, args, out, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, true);
    std::string printed;
    char buffer[4096];
    for (ssize_t n; (n = read(out, buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<std::size_t>(n));
    int status = TestSupport::Reap(pid, out);
    EXPECT_EQ(status, 0) << program << " printed:\n" << printed;
    return printed;
}

std::string Publish(const fs::path& from, const fs::path& pub, int version) {
    return RunToEnd(WG_TOOL_PATH, {"patch", "make", "--from", from.string(), "--out", pub.string(), "--version",
                              std::to_string(version), "--info", "Set " + std::to_string(version)});
}

class HotUpdateEndToEnd : public ::testing::Test {
protected:
    // The game, headless, playing a script on the player's data folder; what the script printed.
    std::string Play(const std::string& script, const std::string& backend, const char* now = "2026-12-24T10:00:00") {
        fs::path file = work / "play.script";
        Spit(file, script);
        return RunToEnd(WG_GAME_PATH, {"--headless", "--data-dir", player.Path(), "--backend", backend, "--now", now,
                                  "--script", file.string()});
    }
    fs::path Downloads() const { return fs::path(player.Path()) / "Update"; }
    // File name -> content in the download folder, the index and any temporary left out.
    std::map<std::string, std::string> Installed() const {
        std::map<std::string, std::string> files;
        std::error_code ec;
        for (fs::directory_iterator it(Downloads(), ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (it->is_regular_file() && name.front() != '.') files[name] = Slurp(it->path());
        }
        return files;
    }
    std::string Log() const { return Slurp(fs::path(player.Path()) / "wordgrove.log"); }
    // The package version of each session the backend stored, oldest first.
    std::vector<std::string> PackageVersions() const {
        std::vector<std::string> versions;
        sqlite3* db = nullptr;
        std::string path = (fs::path(backendData.Path()) / WordgroveServer::SqliteStore::FILE_NAME).string();
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* rows = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT pkg_version FROM sessions ORDER BY start", -1, &rows, nullptr) ==
                SQLITE_OK)
                while (sqlite3_step(rows) == SQLITE_ROW)
                    versions.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)));
            sqlite3_finalize(rows);
        }
        sqlite3_close(db);
        return versions;
    }

    TestSupport::TempDir work, player, backendData;
    fs::path pub = fs::path(work.Path()) / "pub";
};

TEST_F(HotUpdateEndToEnd, ATextAndAWordListArePublishedFetchedAnnouncedAndUsedAndASecondSetTakesOneBack) {
    // The maker's first set: the English "Classic" caption and the Christmas words.
    auto table = JObject::Parse(Slurp(WG_SOURCE_DIR "/assets/Resources/en/ScriptText.json"));
    ASSERT_TRUE(table);
    table->Add("Classic", "Grove Classic");
    fs::path set1 = fs::path(work.Path()) / "set1";
    Spit(set1 / "en/ScriptText.json", table->ToString());
    // A list the content checks pass: forty words and more, none of them there before.
    Spit(set1 / "Themes/CHRISTMAS.txt", Slurp(WG_SOURCE_DIR "/tests/scripts/hot-update/Themes/CHRISTMAS.txt"));
    std::string made = Publish(set1, pub, 1);
    EXPECT_NE(made.find("new      en_!_ScriptText-1"), std::string::npos) << made;
    TestSupport::ServerProcess server(backendData.Path(), 0, "", {"--patches", pub.string()});

    std::string printed = Play(
        "wait 2\n"
        "state\n"
        "text HotUpdateDialog/Panel/Version\n"
        "tap HotUpdateDialog/Panel/OkBtn\n"
        "wait 2\n"
        "text HallBoard/ClassicBtn/Label\n"
        "restart\n"
        "text HallBoard/ClassicBtn/Label\n",
        server.Url());
    EXPECT_EQ(printed,
              "state: level 1, diamonds 300, screens UI/HallBoard > UI/AlphaBGBlock > UI/DailyBonusDialog > "
              "UI/AlphaBGBlock > UI/HotUpdateDialog\n"  // the first start's daily bonus under it
              "text HotUpdateDialog/Panel/Version: v0.1.0.1\n"
              "text HallBoard/ClassicBtn/Label: Grove Classic\n"
              "text HallBoard/ClassicBtn/Label: Grove Classic\n");
    std::string log = Log();
    for (const char* line : {"Find patch: Set 1, 3.", "[ModMenu] patch 1/2 done: Themes_!_CHRISTMAS",
                             "[ModMenu] patch 2/2 done: en_!_ScriptText", "[UpdateManager] patch set 1 is in place"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(Installed().size(), 2u);

    // The second set keeps the words and drops the caption: the build's own comes back.
    fs::remove_all(set1 / "en");
    made = Publish(set1, pub, 2);
    EXPECT_NE(made.find("deleted  en_!_ScriptText"), std::string::npos) << made;
    EXPECT_NE(made.find("kept     Themes_!_CHRISTMAS-1"), std::string::npos) << made;
    // Hours later, so that this start opens a session of its own.
    printed = Play(
        "wait 2\n"
        "state\n"
        "tap HotUpdateDialog/Panel/OkBtn\n"
        "wait 2\n"
        "text HallBoard/ClassicBtn/Label\n",
        server.Url(), "2026-12-24T14:00:00");
    EXPECT_EQ(printed,
              "state: level 1, diamonds 300, screens UI/HallBoard > UI/AlphaBGBlock > UI/HotUpdateDialog\n"
              "text HallBoard/ClassicBtn/Label: Classic\n");
    EXPECT_EQ(Installed(), (std::map<std::string, std::string>{
                               {"Themes_!_CHRISTMAS", Slurp(pub / "files/Themes_!_CHRISTMAS-1")}}));
    // The backend heard of the installed set: none at the first start, set 1 at the second.
    EXPECT_EQ(PackageVersions(), (std::vector<std::string>{"1.0", "1.1"}));
}

// The player has set 1; set 2 changes, adds and deletes files. The game is killed at random
// moments of the update, over and over. Every start finds each file as set 1 or set 2 has it
// (never a part of one) and an index that reads, nothing outside the download folder is
// touched, and a start that is let run completes the update.
class HotUpdateKills : public HotUpdateEndToEnd {
protected:
    // The game on a script that outlasts any update: a script's frames run flat out, so a short
    // wait can end before the downloads on a loaded machine. The test ends it.
    pid_t StartGame(const std::string& backend, int& out) {
        fs::path script = work / "wait.script";
        Spit(script, "wait 600\n");
        return TestSupport::Spawn(WG_GAME_PATH,
                                  {"--headless", "--data-dir", player.Path(), "--backend", backend, "--now",
                                   "2026-12-24T10:00:00", "--script", script.string()},
                                  out, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, true);
    }
    // Names, sizes and times of everything in the download folder: any write changes it.
    std::string FolderState() const {
        std::string state;
        std::error_code ec;
        for (fs::directory_iterator it(Downloads(), ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code ignored;
            state += it->path().filename().string() + " " + std::to_string(it->file_size(ignored)) + " " +
                     // libc++ counts file times in 128 bits.
                     std::to_string(static_cast<long long>(it->last_write_time(ignored).time_since_epoch().count())) +
                     "\n";
        }
        return state;
    }
    // Waits until the folder holds `files` under an index of set `version`: that update is done.
    bool WaitForSet(const std::map<std::string, std::string>& files, int version) const {
        for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;
             std::this_thread::sleep_for(1ms)) {
            if (Installed() != files) continue;
            try {
                auto index = LumoPlugin::Update::PatchIndex::ReadFromFile(1, (Downloads() / ".patchIndex").string());
                if (index.PatchVersion == version) return true;
            } catch (const std::exception&) {
                // not written yet
            }
        }
        return false;
    }
    void Stop(pid_t pid, int out) const {
        ::kill(pid, SIGKILL);
        TestSupport::Reap(pid, out);
    }
    // Waits until the folder changes from `before`: the update has begun. False after `limit`.
    bool WaitForAChange(const std::string& before, std::chrono::seconds limit = 5s) const {
        for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
            if (FolderState() != before) return true;
            std::this_thread::sleep_for(200us);
        }
        return false;
    }
};

TEST_F(HotUpdateKills, AGameKilledAtRandomMomentsOfAnUpdateAlwaysRestartsWithWholeFilesAndCompletesIt) {
    constexpr int PATCHES = 12;
    constexpr int KILLS = 24;
    auto words = [](int i, int set) {
        std::string text;
        for (int line = 0; line < 200; ++line) text += "word" + std::to_string(set * 1000 + i * 7 + line) + "\n";
        return text;
    };
    fs::path res = fs::path(work.Path()) / "res";
    std::map<std::string, std::string> set1, set2;
    for (int i = 0; i < PATCHES; ++i) Spit(res / ("Themes/KILL" + std::to_string(i) + ".txt"), words(i, 1));
    Publish(res, pub, 1);
    for (int i = 0; i < PATCHES; ++i) {
        std::string name = "Themes_!_KILL" + std::to_string(i);
        set1[name] = Slurp(pub / "files" / (name + "-1"));
    }
    TestSupport::ServerProcess server(backendData.Path(), 0, "", {"--patches", pub.string()});
    Spit(fs::path(player.Path()) / "outside.txt", "the player's own file");

    // The first install, timed from its first write to its last file, to spread the kills over.
    int out = -1;
    std::string empty = FolderState();
    pid_t pid = StartGame(server.Url(), out);
    // A first start can take seconds on a loaded machine or under an emulator.
    ASSERT_TRUE(WaitForAChange(empty, 60s));
    auto begun = std::chrono::steady_clock::now();
    while (Installed() != set1 && std::chrono::steady_clock::now() < begun + 60s) std::this_thread::sleep_for(200us);
    auto window = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begun);
    bool done = WaitForSet(set1, 1);
    Stop(pid, out);
    ASSERT_TRUE(done) << "the first install did not finish";
    fs::path saved = fs::path(work.Path()) / "set1-installed";
    fs::copy(Downloads(), saved);

    // Set 2: most files change, two go, two come.
    for (int i = 0; i < PATCHES; ++i) {
        fs::path file = res / ("Themes/KILL" + std::to_string(i) + ".txt");
        if (i < 2) fs::remove(file);
        else if (i < PATCHES - 2) Spit(file, words(i, 2));
    }
    for (int i = PATCHES; i < PATCHES + 2; ++i) Spit(res / ("Themes/KILL" + std::to_string(i) + ".txt"), words(i, 2));
    Publish(res, pub, 2);
    for (const auto& entry : fs::directory_iterator(res / "Themes")) {
        std::string name = "Themes_!_" + entry.path().stem().string();
        set2[name] = Slurp(pub / "files" / (name + (fs::exists(pub / "files" / (name + "-2")) ? "-2" : "-1")));
    }

    std::random_device device;
    const char* given = std::getenv("WG_KILL_SEED");
    unsigned seed = given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : device();
    SCOPED_TRACE("WG_KILL_SEED=" + std::to_string(seed) + ", update window " + std::to_string(window.count()) + " us");
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, static_cast<long>(window.count() * 12 / 10));

    int midUpdate = 0;
    // The first install's time is only a guide to the later ones: on a machine whose load comes
    // and goes, kills go on (up to three times as many) until enough have landed inside an update.
    int kill = 0;
    for (; kill < KILLS || (midUpdate < KILLS / 6 && kill < 3 * KILLS); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        if (Installed() == set2) {
            fs::remove_all(Downloads());
            fs::copy(saved, Downloads());
        }
        std::string before = FolderState();
        pid = StartGame(server.Url(), out);
        WaitForAChange(before);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        Stop(pid, out);

        auto files = Installed();
        for (const auto& [name, bytes] : files) {
            bool whole = (set1.contains(name) && set1.at(name) == bytes) || (set2.contains(name) && set2.at(name) == bytes);
            EXPECT_TRUE(whole) << name << " is neither set's (" << bytes.size() << " bytes)";
        }
        if (fs::exists(Downloads() / ".patchIndex")) {
            EXPECT_NO_THROW(LumoPlugin::Update::PatchIndex::ReadFromFile(1, (Downloads() / ".patchIndex").string()));
        }
        EXPECT_EQ(Slurp(fs::path(player.Path()) / "outside.txt"), "the player's own file");
        if (files != set1 && files != set2) ++midUpdate;
    }
    EXPECT_GE(midUpdate, KILLS / 6) << "too few of " << kill << " kills landed inside an update to say anything";

    // Let run, the next start completes what the kills left, repairs included.
    pid = StartGame(server.Url(), out);
    bool completed = WaitForSet(set2, 2);
    Stop(pid, out);
    EXPECT_TRUE(completed) << "the update was not completed";
    EXPECT_EQ(Installed(), set2);
    auto index = LumoPlugin::Update::PatchIndex::ReadFromFile(1, (Downloads() / ".patchIndex").string());
    EXPECT_EQ(index.PatchVersion, 2);
    EXPECT_EQ(index.Patches.size(), PATCHES + 2u) << "every file of set 2 and its two deletions";
}

}  // namespace
