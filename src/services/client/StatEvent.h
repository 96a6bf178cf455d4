#pragma once

#include <optional>
#include <string>

#include "services/client/StatParam.h"

namespace GameClient {

// A statistics event, named by its id; raised through the live client's native module.
class StatEvent {
public:
    // Without a parameter map the event is recorded bare.
    void Trigger(const std::optional<StatParam>& param = std::nullopt) const;
    const std::string& Id() const { return _id; }
    // One of the twelve by its id; null for any other text.
    static const StatEvent* Find(const std::string& id);

    static const StatEvent 进入关卡;      // "关卡": level index
    static const StatEvent 通过关卡;      // "关卡": level index
    static const StatEvent 进入章节;      // "章节": section index
    static const StatEvent 通过章节;      // "章节": section index
    static const StatEvent 领取三倍奖励;  // "章节": section index of the level
    static const StatEvent 解锁主题;      // "主题": theme name; "方式": "钻石" or "广告"
    static const StatEvent 进入主题;      // "主题": theme name; "难度": difficulty name
    static const StatEvent 完成主题;      // "章节": theme name; "难度": difficulty name
    static const StatEvent 签到;          // "签到次数": day + 1; "签到类型": type name; "是否满签": bool
    static const StatEvent 点击分享;      // "是否是钻石分享": bool
    static const StatEvent 点击提示;      // no parameters
    static const StatEvent 领取免费钻石;  // "领取次数": 0..4; "超过四次": bool

private:
    explicit StatEvent(std::string id) : _id(std::move(id)) {}
    std::string _id;
};

}  // namespace GameClient
