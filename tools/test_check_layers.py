#!/usr/bin/python3
"""tools/check-layers on a small planted tree: each fault is reported, and the allowed forms are not."""

import importlib.machinery
import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("check_layers", os.path.join(HERE, "check-layers"))
_spec = importlib.util.spec_from_loader("check_layers", _loader)
check_layers = importlib.util.module_from_spec(_spec)
_loader.exec_module(check_layers)

# Headers the planted sources include, so that quoted includes resolve to src/.
HEADERS = [
    "src/json/Json.h", "src/engine/core/Object.h", "src/engine/ui/UiComponents.h",
    "src/puzzle/Board.h", "src/services/client/Client.h", "src/game/GameController.h",
    "src/ui/widgets/CommonTip.h", "src/ui/widgets/WidgetComponents.h", "src/ui/screens/ModMenu.h",
    "src/play/Grid.h", "src/app/Components.h", "src/services/GameServices.h", "src/game/PlayerRecord.h",
]

# (file, source, faults expected in it as the words the message must hold; empty: sound)
CASES = [
    ("src/engine/ui/Up.cpp", '#include "game/GameController.h"\n', ["engine may not include game/GameController.h"]),
    ("src/puzzle/Rules.cpp", '#include "engine/core/Object.h"\n#include "json/Json.h"\n',
     ["puzzle may not include engine/core/Object.h"]),
    ("src/ui/screens/Hall.cpp", '#include "play/Grid.h"\n#include "ui/widgets/CommonTip.h"\n',
     ["ui/screens may not include play/Grid.h"]),
    ("src/ui/widgets/Tip.cpp", '#include "ui/screens/ModMenu.h"\n', ["ui/widgets may not include ui/screens/ModMenu.h"]),
    ("src/play/Board.cpp", '#include "ui/screens/ModMenu.h"\n#include "puzzle/Board.h"\n', []),
    ("src/play/Components.cpp", '#include "ui/widgets/WidgetComponents.h"\n', ["only app/ calls it"]),
    ("src/ui/widgets/WidgetComponents.cpp", '#include "ui/widgets/WidgetComponents.h"\n', []),
    ("src/app/Components.cpp", '#include "ui/widgets/WidgetComponents.h"\n#include "engine/ui/UiComponents.h"\n', []),
    ("src/game/Store.cpp", "#include <sqlite3.h>\n", ["SQLite (sqlite3.h) outside"]),
    ("src/engine/storage/Store.cpp", "#include <sqlite3.h>\n", []),
    ("src/services/client/Net.cpp", "#include <curl/curl.h>\n", ["curl (curl/curl.h) outside"]),
    ("src/engine/render/Font.cpp", "#include <SDL_ttf.h>\n", []),
    ("src/engine/ui/Window.cpp", '#include <SDL.h>\n', ["SDL (SDL.h) outside"]),
    ("src/engine/device/Bridge.cpp", "#include <jni.h>\n", ["JNI (jni.h) outside"]),
    ("src/engine/jni/Bridge.cpp", "#include <jni.h>\n", []),
    ("src/game/Cipher.cpp", "#include <openssl/evp.h>\n", ["OpenSSL (openssl/evp.h) outside"]),
    ("src/services/client/Info.cpp", "#include <sys/utsname.h>\n", ["operating-system header (sys/utsname.h)"]),
    ("src/ui/screens/Rank.cpp", "#if defined(__ANDROID__)\n#endif\n", ["platform test above the engine"]),
    ("src/app/main.cpp", "#ifdef __ANDROID__\n#endif\n", []),
    ("src/engine/device/Device.cpp", "#include <unistd.h>\n#if defined(__APPLE__)\n#endif\n", []),
    ("src/puzzle/Lanes.cpp", "using L = char __attribute__((vector_size(16)));\n", ["compiler extension"]),
    ("src/puzzle/Guarded.cpp",
     "#if !defined(WG_PORTABLE) && defined(__GNUC__)\n#if 1\n#endif\nusing L = char __attribute__((vector_size(16)));\n#endif\n",
     []),
    ("src/json/Names.cpp", "#include <cxxabi.h>\n", ["compiler extension"]),
    ("src/extras/Thing.cpp", "int x;\n", ["not in the layer order"]),
    ("src/engine/input/Keys.cpp", "State& S() {\n    static State state;\n    return state;\n}\n", ["Engine::Context"]),
    ("src/engine/input/Table.cpp", "int F() {\n    static constexpr int TABLE[] = {1};\n    static const int x = 2;\n}\n", []),
    ("src/engine/core/Log.cpp", "LogState& S() {\n    static LogState state;\n}\n", []),
    # Run state anywhere outside the engine core: a static member, a file-scope variable, a thread_local.
    ("src/services/backend/Center.h",
     "class Center {\npublic:\n    static inline std::string BASE_URL;\n    static inline Center* _ins = nullptr;\n"
     "    static constexpr int MAX = 3;\n    static inline const std::string NAME = \"n\";\n"
     "    static std::string& Url() { return Engine::RunValue<Center, std::string>::Get(); }\n"
     "    static void Reset();\n    static Center* Ins() { return _ins; }\n};\n",
     ["BASE_URL is a mutable static", "_ins is a mutable static"]),
    ("src/game/Rules.cpp",
     "namespace {\nGameController* g_instance = nullptr;\nconstexpr const char* TAG = \"[Flow] \";\n"
     "const char* const ERROR = \"e\";\nusing Engine::Log;\nstd::string Name(int id);\n}  // namespace\n"
     "void Win(GameController* c) { c->CurrentLevel = c->CurrentLevel->NextLevel; }\n",
     ["g_instance is a mutable static"]),
    ("src/ui/widgets/Scratch.cpp", "void F() {\n    thread_local std::vector<int> scratch;\n    static int calls = 0;\n}\n",
     ["scratch is a mutable static", "calls is a mutable static"]),
    ("src/engine/core/Slots.cpp", "std::atomic<std::size_t> g_next{0};\n", []),
    ("src/game/Theme.cpp", "void F() {\n    auto a = Engine::Resources::Load<Atlas>(p);\n    auto b = UResources::Load<Atlas>(p);\n}\n",
     ["use UResources or LResources"]),
    ("src/services/resources/ResManager.cpp", "return Engine::Resources::LoadBuild(t, p);\n", []),
    ("src/services/resources/Fallback.cpp", "return Engine::Resources::LoadErased(t, p);\n", ["use UResources or LResources"]),
    ("src/game/Catalogue.cpp", "return Engine::Resources::LoadBuild(t, p);\n", ["use UResources or LResources"]),
    ("server/Db.cpp", '#include <sqlite3.h>\n#include <libpq-fe.h>\n#include <boost/beast.hpp>\n#include "json/Json.h"\n', []),
    ("server/Http.cpp", '#include <httplib.h>\n', ["cpp-httplib"]),
    ("src/services/Net.cpp", '#include <boost/asio.hpp>\n#include <libpq-fe.h>\n', ["Boost", "libpq"]),
    ("server/Game.cpp", '#include "game/GameController.h"\n', ["may not include game/GameController.h"]),
    ("tests/game/FlowTest.cpp", '#include "app/Components.h"\n#include <httplib.h>\n', []),
    # The game controller's fields, its base's among them, and the hook registry's slots.
    ("src/game/GameController.h",
     "class GameController : public PlayerRecord {\npublic:\n    int32_t tipCoast = 160;\n"
     "    Engine::CallbackList<const std::string&> WordFound;  // a signal\n    void StartGame();\n"
     "    bool IsStarted() const { return _started; }\n\nprivate:\n    bool _started = false;\n};\n", []),
    ("src/game/PlayerRecord.h",
     "class PlayerRecord {\npublic:\n    Level* CurrentLevel = nullptr;\n    OrderedSet<std::string> CutUnLockedThemes;\n"
     "    Engine::DateTime LastShown = Engine::Clock::MinValue();\n    static constexpr const char* KEY = \"k\";\n};\n", []),
    ("src/services/GameServices.h",
     "struct GameServices {\n    std::function<void(const std::string& path)> Cover;\n"
     "    std::function<void(int32_t addValue,\n                       bool jump)>\n        DiamondFlight;\n};\n", []),
    ("src/ui/screens/Level.cpp",
     "void Next(GameController* controller) {\n    controller->CurrentLevel = next;\n"
     "    GameController::Ins()->CutUnLockedThemes.Remove(name);\n    ++controller->tipCoast;\n"
     "    controller->LastShown = today;\n    controller->WordFound.AddListener(show);  // subscribing is reading\n"
     "    if (controller->CurrentLevel == last) controller->StartGame();\n    Level* level = controller->CurrentLevel;\n}\n",
     ["CurrentLevel", "CutUnLockedThemes", "tipCoast", "LastShown"]),
    ("src/play/Font.cpp", "void F(GameController& c) { c.tipCoast += 1; }\n", ["tipCoast"]),
    ("src/game/Flow.cpp", "void Win(GameController* c) { c->CurrentLevel = c->CurrentLevel->NextLevel; }\n", []),
    ("src/ui/widgets/Pool.cpp",
     "void Awake() {\n    GameServices::Ins().DiamondFlight = fly;\n    if (services.Cover == nullptr) return;\n"
     "    services.Cover(path);\n}\n", ["DiamondFlight is filled outside app/"]),
    ("src/app/Wiring.cpp", "void UseScreens(GameServices& s) { s.Cover = cover; }\n", []),
    ("tests/ui/HooksTest.cpp", "void Observe(GameServices& s) { s.Cover = record; }\n", []),
]


class CheckLayersTest(unittest.TestCase):
    def test_planted_faults(self):
        with tempfile.TemporaryDirectory() as root:
            def write(rel, text):
                os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
                with open(os.path.join(root, rel), "w", encoding="utf-8") as out:
                    out.write(text)

            for header in HEADERS:
                write(header, "#pragma once\n")
            for rel, text, _ in CASES:
                write(rel, text)
            faults = []
            for tree in ["src", "server", "tests"]:
                for folder, _, files in os.walk(os.path.join(root, tree)):
                    for name in files:
                        check_layers.check_file(root, os.path.relpath(os.path.join(folder, name), root), faults)
            for rel, _, expected in CASES:
                found = [f for f in faults if f.startswith(rel + ":")]
                with self.subTest(file=rel):
                    self.assertEqual(len(found), len(expected), found)
                    for words, fault in zip(expected, found):
                        self.assertIn(words, fault)
            self.assertFalse([f for f in faults if f.split(":")[0] in HEADERS])


if __name__ == "__main__":
    unittest.main()
