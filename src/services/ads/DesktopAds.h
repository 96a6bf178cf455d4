#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "services/ads/HouseAdvert.h"
#include "services/ads/TesselAds.h"

namespace Engine {
class Object;
}

namespace GameClient {

class DesktopAdCard;

// The advertising plug-in where there is none: the game draws the adverts itself,
// a full-screen card for videos and interstitials and a strip for the banner, over
// everything, so that a person can watch or close them and a script can wait them
// out. Answers go back through the plug-in's callback proxy from a thread of its
// own, as on a phone.
class DesktopAds final : public LumoPlugin::TesselAds {
public:
    enum class Mode {
        Ready,    // videos ready, adverts play out
        Unready,  // no video is ever ready
        Fail,     // every advert fails at once
        Cancel,   // the player closes every advert as early as the card allows
    };
    static std::optional<Mode> ParseMode(std::string_view name);
    static const char* ModeName(Mode mode);

    static constexpr const char* CARD_TEMPLATE = "UI/AdCard";
    static constexpr const char* BANNER_TEMPLATE = "UI/AdBanner";
    static constexpr int LAYER_ORDER = 2000;  // above every canvas of the game

    explicit DesktopAds(Mode mode = Mode::Ready);
    ~DesktopAds() override;

    void SetCallback(std::shared_ptr<PluginDelegate> delegate) override;
    void InitAd() override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsVideoReady() override;
    void ShowVideo(const std::string& placement, std::int32_t startId, std::int32_t finishId) override;
    void ShowInter(const std::string& placement, std::int32_t startId, std::int32_t finishId) override;

    Mode GetMode() const { return _mode; }
    // Which house advert the card and the banner show; the classic-mode one without it.
    void SetHouse(std::function<HouseAdvert::House()> pick) { _house = std::move(pick); }
    // The card on screen, if any.
    DesktopAdCard* Card() const;
    bool IsBannerShown() const;

private:
    class AnswerThread;

    void Show(const std::string& kind, const std::string& placement, bool video, std::int32_t startId,
              std::int32_t finishId);
    void Answer(std::int32_t id, const std::string& content);
    static void Send(AnswerThread& answers, std::int32_t id, const std::string& content);
    Engine::Object* Layer();
    void PickHouse(Engine::Object* advert) const;

    Mode _mode;
    std::function<HouseAdvert::House()> _house;
    bool _bannerWanted = false;
    std::shared_ptr<AnswerThread> _answers;
    Engine::Ref<Engine::Object> _layer;
    Engine::Ref<Engine::Object> _banner;
    Engine::Ref<DesktopAdCard> _card;
};

}  // namespace GameClient
