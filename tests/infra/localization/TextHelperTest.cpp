#include <gtest/gtest.h>

#include "LocalizationFixture.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/RenderAssets.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Text.h"
#include "json/JObject.h"
#include "infra/localization/LString.h"
#include "infra/localization/LocalizedDict.h"
#include "infra/localization/TextHelper.h"

using namespace LumoPlugin::Localization;

class TextHelperTest : public LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        // The shipped fonts, but the tables of this test.
        LResources::SetLoader(nullptr);
        Engine::RenderAssets::RegisterLoaders();
    }

    // A text element set up inactive, as a template instance is, then shown.
    Engine::Text* MakeText(const std::string& key, const std::string& font) {
        Engine::Object* object = Engine::Object::Create("label");
        object->SetActive(false);
        auto* text = object->AddComponent<Engine::Text>();
        text->text = "template text";
        if (!font.empty()) text->SetFont(font);
        auto* helper = object->AddComponent<TextHelper>();
        helper->Key = key;
        helper->OriginStringValue = "template text";
        object->SetActive(true);
        return text;
    }

    Engine::World world;
};

TEST_F(TextHelperTest, LocalizesTheTextInTheLanguagesFace) {
    struct Case {
        LanguageEnum language;
        const char* key;
        const char* templateFont;
        const char* expectedText;
        const char* expectedFont;
    } cases[] = {
        {LanguageEnum::zh, "Tutorial_SkipButton_Text", "Fonts/GroveRounded-Bold", "跳过", "NotoSansCJKsc-Bold"},
        {LanguageEnum::jp, "Tutorial_SkipButton_Text", "Fonts/NotoSans-Regular", "スキップ", "NotoSansCJKjp-Regular"},
        {LanguageEnum::en, "Tutorial_SkipButton_Text", "Fonts/GroveRounded-Bold", "Skip", "GroveRounded-Bold"},
        {LanguageEnum::kr, "", "Fonts/NotoSans-Bold", "template text", "NotoSansCJKkr-Bold"},
    };
    for (const auto& c : cases) {
        Localization::Init(c.language);
        LocalizedDict::Ins().UnLoad();
        LString::Load_ScriptText();
        LString::Load_UITemplateText();
        Engine::Text* text = MakeText(c.key, c.templateFont);
        EXPECT_EQ(text->text, c.expectedText) << LanguageName(c.language);
        ASSERT_TRUE(text->font);
        EXPECT_EQ(text->font->Name(), c.expectedFont) << LanguageName(c.language);
    }
}

TEST_F(TextHelperTest, DebugCleanAndRecover) {
    Localization::Init(LanguageEnum::en);
    Engine::Text* text = MakeText("No_such_key", "Fonts/NotoSans-Regular");
    EXPECT_EQ(text->text, "No_such_key");
    auto* helper = text->GetComponent<TextHelper>();
    helper->DebugRecover();
    EXPECT_EQ(text->text, "No_such_key");  // only an empty text is recovered
    helper->DebugClean();
    EXPECT_EQ(text->font, nullptr);
    EXPECT_EQ(text->text, "");
    helper->DebugRecover();
    EXPECT_EQ(text->text, "template text");
}

TEST_F(TextHelperTest, AKeyTheLoadedTablesLackIsATemplateFault) {
    Localization::Init(LanguageEnum::en);
    auto bind = [](const std::string& key) {
        auto values = std::make_shared<LumoPlugin::Data::Json::JObject>();
        values->Add("Key", key);
        Engine::Fields fields(values, nullptr, "UI/Panel", "$.components[1]");
        TextHelper helper;
        helper.Bind(fields);
        return fields.Errors();
    };
    LocalizedDict::Ins().UnLoad();
    EXPECT_TRUE(bind("No_such_key").empty()) << "before the tables are loaded, nothing to check against";
    LString::Load_UITemplateText();
    EXPECT_TRUE(bind("Tutorial_SkipButton_Text").empty());
    EXPECT_EQ(bind("No_such_key"),
              std::vector<std::string>{"[Template] UI/Panel: $.components[1].Key: no text for 'No_such_key' in the tables"});
}
