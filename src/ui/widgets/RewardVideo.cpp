#include "ui/widgets/RewardVideo.h"

#include <utility>

#include "game/StaticData.h"
#include "json/Json.h"
#include "infra/localization/LocalizedUtil.h"
#include "services/ads/LumoAds.h"
#include "ui/widgets/AudioManager.h"
#include "ui/widgets/CommonTip.h"

namespace UI {

using LumoPlugin::LumoAds;

bool RewardVideo::Show(const std::string& placement, std::function<void()> watched) {
    LumoAds& ads = LumoAds::Ins();
    if (!ads.IsVideoReady()) {
        CommonTip::Show(LumoPlugin::Localization::LocalizedUtil::ToLocalized("Ad_not_ready"));
        return false;
    }
    ads.ShowVideo(
        placement,
        [](LumoAds::Json) {
            AudioManager::MuteMusic(true);
            Game::StaticData::SetIsShowVideo(true);
        },
        [watched = std::move(watched)](LumoAds::Json json) {
            AudioManager::MuteMusic(false);
            if (json && (*json)["Status"]->OptBool(false) && watched) watched();
            // Over either way: a video closed early must not hold back the idle advert for good.
            Game::StaticData::SetIsShowVideo(false);
        });
    return true;
}

}  // namespace UI
