#include "services/ads/DesktopAds.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/templates/Template.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Canvas.h"
#include "services/ads/DesktopAdCard.h"
#include "services/resources/UResources.h"

namespace GameClient {

namespace {

constexpr const char* WATCHED = R"({"Status": true})";
constexpr const char* NOT_WATCHED = R"({"Status": false})";
constexpr const char* STARTED = "{}";

void Note(const std::string& line) { Engine::Log::Info("[DesktopAds] " + line); }

// A patch may replace the advert's look like any other template.
Engine::Object* Make(const char* path, Engine::Object* parent) {
    auto tpl = LumoPlugin::Update::UResources::Load<Engine::Template>(path);
    return tpl ? Engine::Templates::Instantiate(*tpl, parent) : nullptr;
}

}  // namespace

// One thread that hands every answer to the callback proxy, in the order sent. The
// sender waits for the hand-over, so an answer always reaches the game at the next
// frame: runs stay the same frame for frame, as a script expects.
class DesktopAds::AnswerThread {
public:
    ~AnswerThread() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();
    }

    void SetDelegate(std::shared_ptr<PluginDelegate> delegate) {
        std::lock_guard lock(_mutex);
        _delegate = std::move(delegate);
    }
    bool HasDelegate() {
        std::lock_guard lock(_mutex);
        return _delegate != nullptr;
    }

    void Send(std::int32_t id, std::string content) {
        if constexpr (!Engine::MainThread::ThreadsAvailable()) {
            std::shared_ptr<PluginDelegate> delegate;
            {
                std::lock_guard lock(_mutex);
                delegate = _delegate;
            }
            if (delegate) delegate->OnCallback(id, content);  // it posts to the next frame
            return;
        }
        std::unique_lock lock(_mutex);
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
        _queue.emplace_back(id, std::move(content));
        std::uint64_t ticket = ++_sent;
        _wake.notify_all();
        _handed.wait(lock, [&] { return _stop || _delivered >= ticket; });
    }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
            if (_stop) return;
            auto [id, content] = std::move(_queue.front());
            _queue.pop_front();
            std::shared_ptr<PluginDelegate> delegate = _delegate;
            lock.unlock();
            if (delegate) delegate->OnCallback(id, content);
            lock.lock();
            ++_delivered;
            _handed.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _handed;
    std::deque<std::pair<std::int32_t, std::string>> _queue;
    std::shared_ptr<PluginDelegate> _delegate;
    std::thread _thread;
    std::uint64_t _sent = 0;
    std::uint64_t _delivered = 0;
    bool _stop = false;
};

std::optional<DesktopAds::Mode> DesktopAds::ParseMode(std::string_view name) {
    for (Mode mode : {Mode::Ready, Mode::Unready, Mode::Fail, Mode::Cancel})
        if (name == ModeName(mode)) return mode;
    return std::nullopt;
}

const char* DesktopAds::ModeName(Mode mode) {
    switch (mode) {
        case Mode::Ready: return "ready";
        case Mode::Unready: return "unready";
        case Mode::Fail: return "fail";
        case Mode::Cancel: return "cancel";
    }
    return "ready";
}

DesktopAds::DesktopAds(Mode mode) : _mode(mode), _answers(std::make_shared<AnswerThread>()) {}

DesktopAds::~DesktopAds() {
    // Its views go with it; a card still up answers nobody.
    if (_layer) Engine::Object::Destroy(_layer.Get());
    _answers.reset();
}

void DesktopAds::SetCallback(std::shared_ptr<PluginDelegate> delegate) { _answers->SetDelegate(std::move(delegate)); }

void DesktopAds::InitAd() { Note(std::string("adverts drawn by the game, mode ") + ModeName(_mode)); }

void DesktopAds::ShowBanner() {
    _bannerWanted = true;
    if (!_banner) {
        Engine::Object* banner = Make(BANNER_TEMPLATE, Layer());
        if (!banner) {
            Engine::Log::Error(std::string("[DesktopAds] no banner template ") + BANNER_TEMPLATE);
            return;
        }
        banner->SetAsFirstSibling();  // under any card
        banner->SetActive(false);
        _banner = banner;
    }
    PickHouse(_banner.Get());
    if (!_banner->ActiveSelf()) {
        _banner->SetActive(true);
        Note("banner shown");
    }
}

void DesktopAds::HideBanner() {
    _bannerWanted = false;
    if (_banner && _banner->ActiveSelf()) {
        _banner->SetActive(false);
        Note("banner hidden");
    }
}

bool DesktopAds::IsBannerShown() const { return _banner && _banner->ActiveInHierarchy(); }

bool DesktopAds::IsVideoReady() { return _mode != Mode::Unready; }

void DesktopAds::ShowVideo(const std::string& placement, std::int32_t startId, std::int32_t finishId) {
    if (_mode == Mode::Unready) {
        Note("video " + placement + " asked for, but none is ready");
        Answer(finishId, NOT_WATCHED);
        return;
    }
    Show("video", placement, true, startId, finishId);
}

void DesktopAds::ShowInter(const std::string& placement, std::int32_t startId, std::int32_t finishId) {
    Show("interstitial", placement, false, startId, finishId);
}

DesktopAdCard* DesktopAds::Card() const { return _card.Get(); }

void DesktopAds::Show(const std::string& kind, const std::string& placement, bool video, std::int32_t startId,
                      std::int32_t finishId) {
    if (_mode == Mode::Fail) {
        Note(kind + " " + placement + " failed to show");
        Answer(finishId, NOT_WATCHED);
        return;
    }
    if (_card) {
        Note(kind + " " + placement + " refused, an advert is on screen");
        Answer(finishId, NOT_WATCHED);
        return;
    }
    Engine::Object* object = Make(CARD_TEMPLATE, Layer());
    DesktopAdCard* card = object ? object->GetComponent<DesktopAdCard>() : nullptr;
    if (!card) {
        Engine::Log::Error(std::string("[DesktopAds] no advert card in ") + CARD_TEMPLATE);
        if (object) Engine::Object::Destroy(object);
        Answer(finishId, NOT_WATCHED);
        return;
    }
    _card = card;
    PickHouse(object);
    Note(kind + " " + placement + " shown");
    Answer(startId, STARTED);
    // The card may outlive this plug-in (taken down with the app); then nobody is answered.
    std::weak_ptr<AnswerThread> answers = _answers;
    card->Play(video ? DesktopAdCard::Kind::Video : DesktopAdCard::Kind::Interstitial, _mode == Mode::Cancel,
               [answers, kind, placement, video, finishId](bool watched) {
                   auto thread = answers.lock();
                   if (!thread) return;
                   if (video) Note(kind + " " + placement + (watched ? " watched to the end" : " closed early"));
                   else Note(kind + " " + placement + " closed");
                   Send(*thread, finishId, watched ? WATCHED : NOT_WATCHED);
               });
}

void DesktopAds::Answer(std::int32_t id, const std::string& content) { Send(*_answers, id, content); }

void DesktopAds::Send(AnswerThread& answers, std::int32_t id, const std::string& content) {
    if (!answers.HasDelegate()) {
        Engine::Log::Warning("[DesktopAds] no callback set; answer " + std::to_string(id) + " dropped");
        return;
    }
    answers.Send(id, content);
}

void DesktopAds::PickHouse(Engine::Object* advert) const {
    if (auto* house = advert ? advert->GetComponent<HouseAdvert>() : nullptr)
        house->Pick(_house ? _house() : HouseAdvert::House::Classic);
}

Engine::Object* DesktopAds::Layer() {
    if (Engine::Object* layer = _layer.Get()) return layer;
    Engine::Object* layer = Engine::Object::Create("DesktopAds");
    layer->AddComponent<Engine::Canvas>()->sortingOrder = LAYER_ORDER;
    // Like a phone's advert views, it stays through scene loads.
    if (Engine::World* world = layer->GetWorld()) world->DontDestroyOnLoad(layer);
    _layer = layer;
    return layer;
}

}  // namespace GameClient
