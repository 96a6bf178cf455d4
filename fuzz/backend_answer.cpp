// The backend's answers as the game reads them: any body gives an error or a payload, never
// both, never an exception; a report answered with it keeps its record exactly when the
// answer is not a JSON object (the server's "E" drops it), and the configuration stays an
// object, stored as one.
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "json/JObject.h"
#include "services/backend/LumoGameCenter.h"
#include "services/backend/SessionLog.h"

using LumoPlugin::LumoGameCenter;
using LumoPlugin::SessionLog;
using LumoPlugin::Data::Json::JObject;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        Fuzz::QuietLog();
        Engine::PlayerPrefs::Use(std::make_shared<Engine::MemoryPreferenceStore>());
        return true;
    }();
    (void)ready;
    Engine::PlayerPrefs::DeleteAll();
    LumoGameCenter::Reset();

    const std::string body(Fuzz::Text(data, size));
    LumoGameCenter::Answer answer = LumoGameCenter::ReadAnswer(body);
    if (answer.err && answer.ret) Fuzz::Fail("an answer read as both an error and a payload", body);
    if (!answer.err && !answer.ret) Fuzz::Fail("an answer read as neither an error nor a payload", body);

    LumoGameCenter::sendingList() = std::vector<LumoGameCenter::JObjectPtr>{
        SessionLog::Valid(1767225600, "00112233445566778899aabbccddeeff", "device")};
    LumoGameCenter::OnReportAnswer(std::nullopt, answer.err, answer.ret);
    if (LumoGameCenter::sendingList()) Fuzz::Fail("a report still in flight after its answer", body);
    bool unread = answer.err && *answer.err == LumoGameCenter::FORMAT_ERROR;
    if (LumoGameCenter::logList().size() != (unread ? 1u : 0u)) Fuzz::Fail("the record was kept wrongly", body);
    if (!LumoGameCenter::Config() || !LumoGameCenter::Config()->IsObject()) Fuzz::Fail("the configuration is no object", body);
    std::string stored = Engine::PlayerPrefs::GetString(LumoGameCenter::PREF_CONFIG);
    if (!stored.empty() && !JObject::OptParse(stored, nullptr)) Fuzz::Fail("the stored configuration does not read back", stored);
    return 0;
}
