#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "FakeResourceLoader.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "infra/localization/LResources.h"
#include "infra/localization/LocalizedDict.h"
#include "infra/localization/Localization.h"

// Every test starts with no language, an empty dictionary, an in-memory loader
// and an English device; the real loader and device come back afterwards.
class LocalizationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        loader = std::make_shared<FakeResourceLoader>();
        LumoPlugin::Localization::LResources::SetLoader(loader);
        LumoPlugin::Localization::Localization::Init(LumoPlugin::Localization::LanguageEnum::unkonwn);
        LumoPlugin::Localization::LocalizedDict::Ins().UnLoad();
        Engine::Device::SetLanguageOverride(Engine::SystemLanguage::English);
    }
    void TearDown() override {
        LumoPlugin::Localization::LResources::SetLoader(nullptr);
        LumoPlugin::Localization::Localization::Init(LumoPlugin::Localization::LanguageEnum::unkonwn);
        LumoPlugin::Localization::LocalizedDict::Ins().UnLoad();
        Engine::Device::SetLanguageOverride(std::nullopt);
        Engine::Log::SetQuiet(false);
    }

    std::shared_ptr<FakeResourceLoader> loader;
};
