#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "infra/localization/Localization.h"
#include "infra/localization/ShowByLang.h"

using namespace LumoPlugin::Localization;

TEST(ShowByLang, ShowsOrHidesTargetsByTheCurrentLanguage) {
    struct Case {
        LanguageEnum current;
        bool show;
        bool withTargets;
        bool expectVisible;
    } cases[] = {
        {LanguageEnum::zh, true, true, true},    {LanguageEnum::en, true, true, false},
        {LanguageEnum::zh, false, true, false},  {LanguageEnum::kr, false, true, true},
        {LanguageEnum::zht, true, false, true},  {LanguageEnum::jp, true, false, false},
    };
    Engine::Log::SetQuiet(true);
    for (const auto& c : cases) {
        Engine::World world;
        Localization::Init(c.current);
        // Inactive while it is set up, as a template instance is.
        Engine::Object* root = Engine::Object::Create("root");
        root->SetActive(false);
        Engine::Object* holder = Engine::Object::Create("holder", root);
        Engine::Object* a = Engine::Object::Create("a", root);
        Engine::Object* b = Engine::Object::Create("b", root);
        auto* component = holder->AddComponent<ShowByLang>();
        component->langs = {LanguageEnum::zh, LanguageEnum::zht};
        component->show = c.show;
        if (c.withTargets) component->Targets = {a, b};
        root->SetActive(true);

        if (c.withTargets) {
            EXPECT_EQ(a->ActiveSelf(), c.expectVisible) << LanguageName(c.current);
            EXPECT_EQ(b->ActiveSelf(), c.expectVisible) << LanguageName(c.current);
            EXPECT_TRUE(holder->ActiveSelf());
        } else {
            EXPECT_EQ(holder->ActiveSelf(), c.expectVisible) << LanguageName(c.current);
        }
    }
    Localization::Init(LanguageEnum::unkonwn);
    Engine::Log::SetQuiet(false);
}
