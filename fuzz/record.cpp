// The stored progress record as a damaged or edited save holds it: Load never throws,
// Save writes an object, and loading what was saved saves the same record again.
#include "FuzzInput.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/GameController.h"
#include "json/Json.h"
#include "infra/security/PrefsAES.h"

using LumoPlugin::Security::PrefsAES;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The shipped catalogue, read once: the record is what varies.
    static Game::GameController* controller = [] {
        Fuzz::UseShippedResources();
        Engine::PlayerPrefs::Use(std::make_shared<Engine::MemoryPreferenceStore>());
        auto* c = new Game::GameController();
        c->LoadCatalogue();
        return c;
    }();
    Engine::PlayerPrefs::DeleteAll();
    PrefsAES::SetString(Game::GameController::GAME_DATA_KEY, std::string(Fuzz::Text(data, size)));
    controller->Load();
    controller->Save();
    const std::string saved = PrefsAES::GetString(Game::GameController::GAME_DATA_KEY);
    auto record = LumoPlugin::Data::Json::JObject::Parse(saved);
    if (!record) Fuzz::Fail("the saved record is not an object", saved);
    controller->Load();
    controller->Save();
    if (PrefsAES::GetString(Game::GameController::GAME_DATA_KEY) != saved) Fuzz::Fail("a saved record loads differently", saved);
    return 0;
}
