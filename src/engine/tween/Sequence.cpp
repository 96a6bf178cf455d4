/*
 * Plays a timeline of tweens and callbacks as if it were a single tween. The builder methods store
 * entries with start times in a SequenceCore; its Goto turns the elapsed time into a round and a
 * time within it, and Play brings the entries up to that point. Entries run in the order they were
 * added, not by start time. The core's duration doubles as the point where the next Append goes.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/tween/Tweens.h"

namespace Engine {

namespace {

class SequenceCore : public TweenCore {
public:
    struct Entry {
        float at = 0;
        std::shared_ptr<TweenCore> tween;  // or a callback
        std::function<void()> callback;
        bool fired = false;
    };

    std::vector<Entry> entries;
    // Start of the last appended tween, where Join places its own.
    float lastStart = 0;
    int lastLoop = 0;

    static float Span(const TweenCore& t) {
        float total = t.TotalDuration();
        // A negative total gives no usable length, so one round of the tween is counted.
        return t.delay + (total < 0 ? t.duration : total);
    }

    void Add(float at, std::shared_ptr<TweenCore> tween) {
        tween->nested = true;
        // Measured once, here: a delay set on the tween later does not lengthen the sequence.
        duration = std::max(duration, at + Span(*tween));
        entries.push_back({at, std::move(tween), {}, false});
    }

    bool TargetLost() const override {
        // One lost child is enough to make the whole sequence count as lost.
        if (TweenCore::TargetLost()) return true;
        return std::any_of(entries.begin(), entries.end(), [](const Entry& e) { return e.tween && e.tween->TargetLost(); });
    }

    void ResetForLoop() override {
        for (auto& e : entries) {
            e.fired = false;
            if (e.tween) e.tween->completed = false;
        }
        lastLoop = 0;
    }

    void Goto(float time) override {
        float local = time;
        if (duration > 0) {
            float total = TotalDuration();
            // At the very end the last round is kept. With duration 2, 3 loops and a total of 6,
            // time 6 gives round 2 and local time 2; the division alone would give round 3 at
            // local time 0.
            int loop = (total >= 0 && time >= total) ? loops - 1 : static_cast<int>(std::floor(time / duration));
            local = time - static_cast<float>(loop) * duration;
            if (loop != lastLoop) {
                // A new round: play the rest of the last one out, then start again.
                Play(duration);
                // Must follow Play, which relies on the old flags to fire only what is still
                // pending, and precede the next line, because it zeroes lastLoop.
                ResetForLoop();
                lastLoop = loop;
            }
        }
        Play(local);
    }

private:
    void Play(float time) {
        // By index, since a callback may add entries and move the vector's storage; e is not used
        // after the call for the same reason.
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            float lt = time - e.at;
            if (lt < 0) continue;
            if (e.callback) {
                if (!e.fired) {
                    // Set before the call, so that a callback which re-enters Play does not fire
                    // twice.
                    e.fired = true;
                    auto callback = e.callback;  // may touch the sequence
                    callback();
                }
                continue;
            }
            TweenCore& child = *e.tween;
            float ct = lt - child.delay;
            if (ct < 0 || child.killed) continue;
            child.Start();
            float span = Span(child) - child.delay;
            // Clamped so a long step lands on the child's end. A finished child is still sent
            // there on later steps, with onUpdate; completed limits onComplete to once a round.
            child.Goto(std::min(ct, span));
            if (child.onUpdate) child.onUpdate();
            if (ct >= span && !child.completed) {
                child.completed = true;
                if (child.onComplete) child.onComplete();
            }
        }
    }
};

// The cast is unchecked, so core must come from the Sequence constructor.
SequenceCore& SeqOf(const std::shared_ptr<TweenCore>& core) { return static_cast<SequenceCore&>(*core); }

}  // namespace

Sequence::Sequence() {
    auto core = std::make_shared<SequenceCore>();
    core->ease = Ease::Linear;
    _core = Tweens::Add(core).Core();
}

Sequence& Sequence::Append(const Tween& tween) {
    if (!_core || !tween.Core()) return *this;
    auto& seq = SeqOf(_core);
    // Before Add, which moves duration to the end of the new tween. Appending 1 s and 2 s tweens
    // gives starts 0 and 1, and a Join then also starts at 1.
    seq.lastStart = seq.duration;
    seq.Add(seq.duration, tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (!_core || !tween.Core()) return *this;
    auto& seq = SeqOf(_core);
    seq.Add(seq.lastStart, tween.Core());
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    if (!_core || !tween.Core()) return *this;
    // lastStart stays, so a later Join still lines up with the last appended tween.
    SeqOf(_core).Add(at, tween.Core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Leaves a gap before the next Append; Join is unaffected.
    if (_core) _core->duration += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!_core) return *this;
    auto& seq = SeqOf(_core);
    // Entries, join point and end shift together, which keeps their spacing.
    for (auto& e : seq.entries) e.at += seconds;
    seq.lastStart += seconds;
    seq.duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // Takes no time itself: a following Append starts at the same moment.
    if (_core) SeqOf(_core).entries.push_back({_core->duration, nullptr, std::move(callback), false});
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (!_core) return *this;
    auto& seq = SeqOf(_core);
    // Without this, a callback past the end would not be reached.
    seq.duration = std::max(seq.duration, at);
    seq.entries.push_back({at, nullptr, std::move(callback), false});
    return *this;
}

}  // namespace Engine
