#include "game/StaticData.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Context.h"
#include "infra/security/PrefsAES.h"
#include "services/GameServices.h"

namespace Game {

using LumoPlugin::Security::PrefsAES;

namespace {

struct Listener {
    int id;
    OnDiamondNumChange call;
};
using ListenerList = std::vector<Listener>;

// Replaced whole on every add and remove, so a raise walks a list nobody changes. The lock
// guards only the pointer: taking a copy, or putting the new list in its place.
struct DiamondListeners {
    std::mutex lock;
    std::shared_ptr<const ListenerList> list = std::make_shared<const ListenerList>();
    std::atomic<int> nextId{1};
};

DiamondListeners& Run() { return Engine::Context::Current().Get<DiamondListeners>(); }

std::shared_ptr<const ListenerList> Listeners() {
    auto& run = Run();
    std::lock_guard lock(run.lock);
    return run.list;
}

template <class Change>
void ReplaceListeners(Change change) {
    std::shared_ptr<const ListenerList> old;  // let go after the lock, in case a listener's end adds or removes one
    auto& run = Run();
    std::lock_guard lock(run.lock);
    auto next = std::make_shared<ListenerList>(*run.list);
    change(*next);
    old = std::exchange(run.list, std::move(next));
}

}  // namespace

int32_t StaticData::DiamondNum() {
    int32_t balance = PrefsAES::GetInt(DIAMOND_NUM_KEY, DEFAULT_DIAMOND_NUM);
    if (balance >= 0) return balance;
    // Spending is checked against the balance, so a negative one was never written by the game.
    PrefsAES::KeepAside(DIAMOND_NUM_KEY, "a negative balance " + std::to_string(balance));
    return DEFAULT_DIAMOND_NUM;
}

void StaticData::CheckStored() {
    DiamondNum();
    DiamondDisableTime();
    RemainingTimeToActive();
    FreeDiamondGetTimes();
    IsRedPointShow();
    IsTodayShowDailyBonusOnHallBoard();
    IsShowVideo();
}

void StaticData::SetDiamondNum(int32_t value) {
    PrefsAES::SetInt(DIAMOND_NUM_KEY, value);
    auto listeners = Listeners();
    for (const auto& listener : *listeners)
        if (listener.call) listener.call();
}

int64_t StaticData::DiamondDisableTime() { return PrefsAES::GetLong(DIAMOND_ACTIVE_TIME_KEY, 0); }
void StaticData::SetDiamondDisableTime(int64_t value) { PrefsAES::SetLong(DIAMOND_ACTIVE_TIME_KEY, value); }

int64_t StaticData::RemainingTimeToActive() { return PrefsAES::GetLong(REMAINING_TIME_TO_ACTIVE_KEY, 0); }
void StaticData::SetRemainingTimeToActive(int64_t value) { PrefsAES::SetLong(REMAINING_TIME_TO_ACTIVE_KEY, value); }

int32_t StaticData::FreeDiamondGetTimes() { return PrefsAES::GetInt(FREE_DIAMOND_GET_TIMES_KEY, 0); }
void StaticData::SetFreeDiamondGetTimes(int32_t value) { PrefsAES::SetInt(FREE_DIAMOND_GET_TIMES_KEY, value); }

bool StaticData::IsRedPointShow() { return PrefsAES::GetBool(IS_RED_POINT_SHOW_KEY, true); }
void StaticData::SetIsRedPointShow(bool value) { PrefsAES::SetBool(IS_RED_POINT_SHOW_KEY, value); }

bool StaticData::IsTodayShowDailyBonusOnHallBoard() { return PrefsAES::GetBool(IS_TODAY_SHOW_DAILY_BONUS_KEY, false); }
void StaticData::SetIsTodayShowDailyBonusOnHallBoard(bool value) {
    PrefsAES::SetBool(IS_TODAY_SHOW_DAILY_BONUS_KEY, value);
}

bool StaticData::IsShowVideo() { return PrefsAES::GetBool(IS_SHOW_VIDEO_KEY, false); }
void StaticData::SetIsShowVideo(bool value) { PrefsAES::SetBool(IS_SHOW_VIDEO_KEY, value); }

int StaticData::AddDiamondNumChanged(OnDiamondNumChange listener) {
    int id = Run().nextId++;
    ReplaceListeners([&](ListenerList& list) { list.push_back({id, listener}); });
    return id;
}

void StaticData::RemoveDiamondNumChanged(int id) {
    ReplaceListeners([id](ListenerList& list) { std::erase_if(list, [id](const Listener& l) { return l.id == id; }); });
}

void StaticData::AddDiamonWithAnim(int32_t addValue, float delay, Engine::Vector2 animStartPos, Engine::Vector2 endPos,
                                   bool isNeedJump, std::function<void()> action) {
    SetDiamondNum(DiamondNum() + addValue);
    if (auto& flight = GameServices::Ins().DiamondFlight) {
        flight(addValue, delay, animStartPos, endPos, isNeedJump, std::move(action));
    } else if (action) {
        action();
    }
}

}  // namespace Game
