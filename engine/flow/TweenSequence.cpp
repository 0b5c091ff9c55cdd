/*
 * Plays a timeline of tweens and callbacks by mapping the sequence's own eased time onto its
 * items. The building calls take a tween out of the TweenSystem, turn its delay into a start time
 * and keep items_ sorted by start. During play ApplyLoop turns loop time into a timeline position,
 * and MoveTo carries the items from lastTime_ to it, forwards or backwards. MoveTo relies on the
 * sorting to stop early and to walk back in reverse.
 */
#include "engine/flow/TweenSequence.h"

#include <algorithm>
#include <cmath>

#include "engine/flow/TweenSystem.h"

namespace tw {

TweenSequence::TweenSequence() = default;
TweenSequence::~TweenSequence() = default;

double TweenSequence::Item::End() const {
    return tween ? start + tween->FullDuration() : start;
}

bool TweenSequence::CanBuild(const char* what) {
    if (Started() || !IsActive()) {
        Warn((std::string(what) + " on a sequence that has started or ended is ignored").c_str());
        return false;
    }
    return true;
}

void TweenSequence::Add(double at, Tween* tween) {
    at = std::max(0.0, at);
    if (!tween) return;
    if (tween == this || tween->nested_ || tween->killed_ || tween->started_) {
        Warn("a tween that is nested, running or dead cannot join a sequence");
        return;
    }
    // Ownership moves here. If that fails, nothing on the tween has been changed yet.
    std::unique_ptr<Tween> owned = system_ ? system_->Detach(tween) : nullptr;
    if (!owned) {
        Warn("the tween to add to a sequence was not found");
        return;
    }
    tween->nested_ = true;
    if (tween->loops_ < 0) {
        Warn("an endless tween plays one loop inside a sequence");
        tween->loops_ = 1;
    }
    if (tween->speedBased_) {
        Warn("a speed-based tween keeps its speed as a duration inside a sequence");
        tween->speedBased_ = false;
    }
    // Its delay becomes its place on the timeline.
    at += tween->delay_;
    tween->delay_ = tween->delayLeft_ = 0;
    Item item;
    item.start = at;
    item.tween = std::move(owned);
    duration_ = std::max(duration_, item.End());
    // upper_bound lands behind items with the same start, so equal starts keep the order of the
    // calls.
    auto pos = std::upper_bound(items_.begin(), items_.end(), at,
                                [](double t, const Item& i) { return t < i.start; });
    items_.insert(pos, std::move(item));
}

TweenSequence* TweenSequence::Append(Tween* tween) {
    if (!CanBuild("Append")) return this;
    // Taken before Add lengthens the sequence. After appending tweens of 1 s and 2 s, lastStart_
    // is 1 and duration_ 3, so a Join starts at 1. A tween's own delay shifts its item only, not
    // lastStart_.
    lastStart_ = duration_;
    Add(duration_, tween);
    return this;
}

TweenSequence* TweenSequence::Join(Tween* tween) {
    if (!CanBuild("Join")) return this;
    Add(lastStart_, tween);
    return this;
}

TweenSequence* TweenSequence::Insert(float at, Tween* tween) {
    if (!CanBuild("Insert")) return this;
    lastStart_ = at;
    Add(at, tween);
    return this;
}

TweenSequence* TweenSequence::AppendInterval(float seconds) {
    if (!CanBuild("AppendInterval")) return this;
    duration_ += std::max(0.0f, seconds);
    return this;
}

TweenSequence* TweenSequence::AppendCallback(std::function<void()> f) {
    if (!CanBuild("AppendCallback")) return this;
    return InsertCallback(static_cast<float>(duration_), std::move(f));
}

TweenSequence* TweenSequence::InsertCallback(float at, std::function<void()> f) {
    if (!CanBuild("InsertCallback")) return this;
    Item item;
    item.start = std::max(0.0f, at);
    item.callback = std::move(f);
    duration_ = std::max(duration_, item.start);
    auto pos = std::upper_bound(items_.begin(), items_.end(), item.start,
                                [](double t, const Item& i) { return t < i.start; });
    items_.insert(pos, std::move(item));
    return this;
}

void TweenSequence::ApplyLoop(int loop, double loopTime, bool callbacks) {
    const double d = duration_;
    double time = d > 0 ? static_cast<double>(EasedFraction(loop, loopTime)) * d : d;
    // An ease that overshoots gives fractions outside 0 to 1; the clamp keeps the position on the
    // timeline.
    time = std::clamp(time, 0.0, d);
    if (loop != lastLoop_) {
        // Yoyo loops carry on without a rewind. The rewind runs from the last item to the first,
        // so where two tweens drive the same value, the earlier one is reset last.
        if (lastLoop_ >= 0 && loopType_ != LoopType::Yoyo) {
            // A new loop starts from the beginning: everything back to where it started.
            for (auto it = items_.rbegin(); it != items_.rend(); ++it)
                if (it->tween && it->tween->started_ && !it->tween->killed_) it->tween->GotoTime(0, false);
            // Lets a callback at time 0 fire again, since MoveTo asks for a start greater than
            // from.
            lastTime_ = -1;
        }
        lastLoop_ = loop;
    }
    MoveTo(time, callbacks);
}

void TweenSequence::MoveTo(double time, bool callbacks) {
    const double from = lastTime_;
    if (time >= from) {
        for (size_t i = 0; i < items_.size(); ++i) {
            if (!IsActive()) return;  // a callback killed the sequence
            Item& item = items_[i];
            if (item.start > time) break;
            if (!item.tween) {
                // Fires when from < start <= time: a step from 0.4 to 0.6 runs a callback at 0.5,
                // and the next step, from 0.6, does not.
                if (item.start > from && callbacks && item.callback) item.callback();
                continue;
            }
            if (item.tween->killed_ || item.End() < from) continue;
            // A tween passed within one long step is still taken to its full duration.
            item.tween->GotoTime(std::min(time - item.start, item.tween->FullDuration()), callbacks);
        }
    } else {
        for (size_t i = items_.size(); i-- > 0;) {
            if (!IsActive()) return;
            Item& item = items_[i];
            // Going backwards runs no callback items, and a tween that never started has nothing
            // to undo.
            if (!item.tween || item.tween->killed_ || item.start > from || !item.tween->started_) continue;
            item.tween->GotoTime(std::clamp(time - item.start, 0.0, item.tween->FullDuration()), callbacks);
        }
    }
    lastTime_ = time;
}

void TweenSequence::OnKilled(bool silent) {
    for (auto& item : items_)
        if (item.tween && !item.tween->killed_) {
            // Marked dead first, so code run by onKill_ already finds it dead.
            item.tween->killed_ = true;
            if (!silent) item.tween->Fire(item.tween->onKill_);
        }
}

}  // namespace tw
