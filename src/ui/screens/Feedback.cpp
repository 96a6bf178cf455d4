#include "ui/screens/Feedback.h"

#include "engine/core/Log.h"
#include "json/JObject.h"
#include "services/backend/LumoGameCenter.h"
#include "services/client/Client.h"
#include "services/client/NativeModule.h"
#include "ui/screens/ServerConfig.h"

namespace UI {

using LumoPlugin::LumoGameCenter;

bool Feedback::ButtonShown() { return (*ServerConfig::Get())["enableFeedBack"]->OptBool(false); }

bool Feedback::RateButtonShown() { return (*ServerConfig::Get())["enableReview"]->OptBool(false); }

void Feedback::Open() {
    GameClient::Client* client = GameClient::Client::Ins();
    if (!client || !client->Native) {
        Engine::Log::Error("[Feedback] no native module to open the feedback page with");
        return;
    }
    client->Native->OpenWebView(LumoGameCenter::FeedBackURL());
}

void Feedback::CheckRedPoint(std::function<void(bool shown)> shown) {
    LumoGameCenter::CheckFeedbackRedPoint(LumoGameCenter::CurUid(), std::move(shown));
}

}  // namespace UI
