// Encrypted preference values as a damaged or edited save holds them: Base64 and AES text
// that decrypts or is refused, typed value texts that parse back to what they write, and
// DES text as the client configuration and the patch index hold it.
#include <exception>

#include "FuzzInput.h"
#include "json/Utf8.h"
#include "infra/security/AESUtil.h"
#include "infra/security/DESUtil.h"
#include "infra/security/ValueText.h"

using namespace LumoPlugin::Security;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = (Fuzz::UseShippedResources(), true);
    (void)ready;
    const std::string text(Fuzz::Text(data, size));
    try {
        AESUtil::DefaultDecrypt(text);
    } catch (const std::exception&) {
    }
    try {
        DESUtil::DefaultDecrypt(text);
    } catch (const std::exception&) {
    }
    // What is stored reads back as text: zero padding loses only trailing NULs, and bytes that
    // are not UTF-8 come back as U+FFFD, as a decoded text does.
    std::string plain = LumoPlugin::Data::Json::Utf8::Sanitize(text);
    while (!plain.empty() && plain.back() == '\0') plain.pop_back();
    if (AESUtil::DefaultDecrypt(AESUtil::DefaultEncrypt(text)) != plain) Fuzz::Fail("an AES value does not read back", text);
    if (DESUtil::DefaultDecrypt(DESUtil::DefaultEncrypt(text)) != LumoPlugin::Data::Json::Utf8::Sanitize(text))
        Fuzz::Fail("a DES text does not read back", text);

    if (auto v = ValueText::ToInt(text); v && ValueText::ToInt(ValueText::FromInt(*v)) != v) Fuzz::Fail("int", text);
    if (auto v = ValueText::ToLong(text); v && ValueText::ToLong(ValueText::FromInt(*v)) != v) Fuzz::Fail("long", text);
    if (auto v = ValueText::ToBool(text); v && ValueText::ToBool(ValueText::FromBool(*v)) != v) Fuzz::Fail("bool", text);
    if (auto v = ValueText::ToDouble(text)) ValueText::ToDouble(ValueText::FromDouble(*v));
    if (auto v = ValueText::ToFloat(text)) ValueText::ToFloat(ValueText::FromFloat(*v));
    return 0;
}
