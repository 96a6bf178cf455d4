#include "ui/screens/CommentGameDialog.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "game/StaticData.h"
#include "infra/security/PrefsAES.h"
#include "services/client/Client.h"
#include "services/client/NativeModule.h"
#include "ui/screens/Feedback.h"
#include "ui/screens/ModMenu.h"
#include "ui/screens/StarGroup.h"

namespace UI {

using Game::GameController;
using LumoPlugin::Security::PrefsAES;

namespace {

void OpenStoreReview() {
    GameClient::Client* client = GameClient::Client::Ins();
    if (!client || !client->Native) {
        Engine::Log::Error("[CommentGameDialog] no native module to open the store review with");
        return;
    }
    client->Native->OpenReview();
}

}  // namespace

void CommentGameDialog::Show() {
    if (ModMenu* menu = ModMenu::Ins()) menu->OpenDialog(TEMPLATE);
}

bool CommentGameDialog::IsGetFullStarReward() { return PrefsAES::GetBool(FULL_STAR_REWARD_KEY, false); }

void CommentGameDialog::SetIsGetFullStarReward(bool paid) { PrefsAES::SetBool(FULL_STAR_REWARD_KEY, paid); }

void CommentGameDialog::Bind(Engine::Fields& f) {
    f("fullStarReward", fullStarReward);
    f("text", text);
    f("rewardRoom", rewardRoom);
    f("StarGroup", starGroup);
    f("rateUsBtn", rateUsBtn);
    f("backBtn", backBtn);
}

void CommentGameDialog::Awake() {
    if (auto* button = rateUsBtn.Get()) button->onClick.AddListener([this] { OnRateUsBtnClick(); });
    if (auto* button = backBtn.Get()) button->onClick.AddListener([this] { OnBackBtnClick(); });
}

void CommentGameDialog::OnUIShow(const LumoUI::UIArgs& /*args*/) {
    Engine::Object* label = text.Get();
    if (!label || !IsGetFullStarReward()) return;
    label->SetActive(false);
    // The panel closes up over the line rather than leave its gap.
    if (Engine::Object* panel = label->Parent(); panel && rewardRoom > 0)
        panel->SetSize({panel->RectSize().x, panel->RectSize().y - rewardRoom});
}

void CommentGameDialog::Start() {
    if (auto* stars = starGroup.Get()) stars->SetValue(5);
}

void CommentGameDialog::OnBackBtnClick() {
    if (std::exchange(_done, true)) return;
    if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
}

void CommentGameDialog::OnRateUsBtnClick() {
    // A second tap before the dialog has gone must not pay or open twice.
    if (std::exchange(_done, true)) return;
    std::int32_t stars = starGroup ? starGroup->Value() : 0;
    GameController* controller = GameController::Ins();
    if (stars < REVIEW_STARS) {
        Feedback::Open();
    } else {
        OpenStoreReview();
        Engine::Log::Info("Rateus succeed!");
        if (!IsGetFullStarReward()) {
            Game::StaticData::SetDiamondNum(Game::StaticData::DiamondNum() + fullStarReward);
            SetIsGetFullStarReward(true);
        }
    }
    // The flag is in the record, written at once; the reward is already in the store.
    if (controller) controller->RateUsed();
    if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
}

}  // namespace UI
