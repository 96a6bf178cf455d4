#include "services/client/StatEvent.h"

#include "engine/core/Log.h"
#include "services/client/Client.h"
#include "services/client/NativeModule.h"

namespace GameClient {

const StatEvent StatEvent::进入关卡{"进入关卡"};
const StatEvent StatEvent::通过关卡{"通过关卡"};
const StatEvent StatEvent::进入章节{"进入章节"};
const StatEvent StatEvent::通过章节{"通过章节"};
const StatEvent StatEvent::领取三倍奖励{"领取三倍奖励"};
const StatEvent StatEvent::解锁主题{"解锁主题"};
const StatEvent StatEvent::进入主题{"进入主题"};
const StatEvent StatEvent::完成主题{"完成主题"};
const StatEvent StatEvent::签到{"签到"};
const StatEvent StatEvent::点击分享{"点击分享"};
const StatEvent StatEvent::点击提示{"点击提示"};
const StatEvent StatEvent::领取免费钻石{"领取免费钻石"};

const StatEvent* StatEvent::Find(const std::string& id) {
    for (const StatEvent* e : {&进入关卡, &通过关卡, &进入章节, &通过章节, &领取三倍奖励, &解锁主题, &进入主题, &完成主题, &签到,
                               &点击分享, &点击提示, &领取免费钻石})
        if (e->_id == id) return e;
    return nullptr;
}

void StatEvent::Trigger(const std::optional<StatParam>& param) const {
    if (!Client::Ins() || !Client::Ins()->Native) {
        Engine::Log::Warning("[StatEvent] no native module for " + _id);
        return;
    }
    Client::Ins()->Native->Event(_id, "", param);
}

}  // namespace GameClient
