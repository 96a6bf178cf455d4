// Texts a patch's text tables deliver, formatted with arguments, and date texts of the save:
// formatting gives text or a FormatError, dates parse or not, and a parsed date writes back.
#include <exception>

#include "FuzzInput.h"
#include "engine/time/Clock.h"
#include "game/DateTimeText.h"
#include "infra/localization/LocalizedUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    try {
        LumoPlugin::Localization::LocalizedUtil::Format(text, {"Classic", 12, -7, true});
    } catch (const LumoPlugin::Localization::FormatError&) {
    }
    if (auto date = Game::DateTimeText::Parse(text)) {
        auto again = Game::DateTimeText::Parse(Game::DateTimeText::Format(*date));
        if (!again || Game::DateTimeText::Format(*again) != Game::DateTimeText::Format(*date))
            Fuzz::Fail("a date does not read back", text);
    }
    Engine::Clock::Parse(text);
    return 0;
}
