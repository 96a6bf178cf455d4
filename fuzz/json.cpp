// The JSON reader and writer: any text either parses or raises a JsonException, and what
// parses writes back (compact and pretty) to a text that reads back to the same compact form.
// JToken::Parse reads text its own way: it must give what the reader's token stream gives,
// token for token, or the same error.
#include <cstdlib>

#include "FuzzInput.h"
#include "ReaderTree.h"
#include "json/Json.h"

using namespace LumoPlugin::Data::Json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = Fuzz::Text(data, size);
    const std::string parsed = JsonCheck::ParsedBy(input, false);
    if (parsed != JsonCheck::ParsedBy(input, true)) Fuzz::Fail("the parse and the reader disagree", input);
    std::shared_ptr<JToken> token;
    try {
        token = JToken::Parse(input);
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
