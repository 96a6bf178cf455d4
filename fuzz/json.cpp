// The JSON reader and writer: any text either parses or raises a JsonException, and what
// parses writes back (compact and pretty) to a text that reads back to the same compact form.
#include <cstdlib>

#include "FuzzInput.h"
#include "json/Json.h"

using namespace LumoPlugin::Data::Json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<JToken> token;
    try {
        token = JToken::Parse(Fuzz::Text(data, size));
    } catch (const JsonException&) {
        return 0;
    }
    if (!token) return 0;
    auto write = [](const JToken& value, bool pretty) {
        JsonWriter writer(pretty);
        value.Write(writer);
        return writer.Text();
    };
    const std::string compact = write(*token, false);
    for (bool pretty : {false, true}) {
        const std::string text = pretty ? write(*token, true) : compact;
        auto again = JToken::Parse(text);
        if (!again || write(*again, false) != compact) Fuzz::Fail("written JSON does not read back the same", text);
    }
    return 0;
}
