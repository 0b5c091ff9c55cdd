/*
 * Steps animation time on numbered tracks, reports starts, events, completions and ends through
 * callbacks, and writes the resulting pose into a skeleton. A track holds one current entry and a
 * queue: Update moves the clock, lets Fire report the stretch just crossed, then hands over to
 * queued entries that are due. Apply reads the clocks without moving them, so a frame calls Update
 * first and Apply after it. Callbacks may replace or clear entries in the middle of this, so
 * Update and Fire ask StillCurrent after running them and stop work on an entry that has lost its
 * track.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace tw {

// The track or its queue owns this through shared_ptr while TrackEntry handles hold a weak_ptr, so
// a handle goes empty once the track lets go. The animation pointer comes from data_, so entries
// are dropped before data_ changes.
struct TrackEntryState {
    const AnimationData* animation = nullptr;
    int track = 0;
    bool loop = false;
    float delay = 0;       // queued: seconds after the previous entry's start; current: wait before starting
    double trackTime = 0;  // seconds played
    float timeScale = 1;
    bool started = false;
    bool ended = false;
    bool complete = false;
    TrackCallback onStart, onComplete, onEnd;
    TrackEventCallback onEvent;
};

namespace {

// Loops a single update may run through (a very short loop under a long frame).
constexpr int kMaxLoopsPerUpdate = 100;
// Frame times are floats: an event at 0.25 s must fire on the 15th frame of 1/60 s, not the 16th.
constexpr double kSlack = 1e-5;

// For keys at 0, 0.5 and 1 with t = 0.5, upper_bound stops at index 2 and the result is 1. Of
// several keys at the same time the last one wins.
template <class Key>
size_t KeyBefore(const std::vector<Key>& keys, float t) {
    // The last key at or before t (keys are in time order); 0 when t is before them all.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

// How far t lies between key i and the next, after easing: keys at 1 and 3 with t = 2 pass 0.5 to
// EaseValue. It is 0 before the first key and past the last, so the samplers hold the end values
// there.
template <class Key>
float Fraction(const std::vector<Key>& keys, size_t i, float t) {
    if (i + 1 >= keys.size() || t <= keys[i].time) return 0;
    const float span = keys[i + 1].time - keys[i].time;
    // Keeps the division below from a zero or negative span.
    if (span <= 0) return 1;
    return EaseValue(keys[i].ease, (t - keys[i].time) / span);
}

// Needs at least one key, since keys[i] is read even when KeyBefore falls back to 0;
// ApplyAnimation tests for empty timelines first. Past the last key b is a itself.
Vector2 Sample(const std::vector<Vec2Key>& keys, float t) {
    const size_t i = KeyBefore(keys, t);
    const float f = Fraction(keys, i, t);
    const Vec2Key& a = keys[i];
    const Vec2Key& b = i + 1 < keys.size() ? keys[i + 1] : a;
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

float Sample(const std::vector<FloatKey>& keys, float t) {
    const size_t i = KeyBefore(keys, t);
    const float f = Fraction(keys, i, t);
    const float a = keys[i].value, b = i + 1 < keys.size() ? keys[i + 1].value : a;
    return a + (b - a) * f;
}

Color Sample(const std::vector<ColorKey>& keys, float t) {
    const size_t i = KeyBefore(keys, t);
    const float f = Fraction(keys, i, t);
    const Color a = keys[i].color, b = i + 1 < keys.size() ? keys[i + 1].color : a;
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

// Bone keys are relative to the set-up pose: translation and rotation are added, scale is
// multiplied, so a set-up scale of 2 under a key of 0.5 gives 1. Values are written outright and
// not blended, so the later track wins where two key the same property.
void ApplyAnimation(const AnimationData& a, float t, Skeleton& skeleton) {
    auto& bones = skeleton.bones();
    for (const BoneTimeline& tl : a.bones) {
        Bone& b = bones[tl.bone];
        if (!tl.translate.empty()) {
            Vector2 v = Sample(tl.translate, t);
            b.x = b.data->x + v.x;
            b.y = b.data->y + v.y;
        }
        if (!tl.rotate.empty()) b.rotation = b.data->rotation + Sample(tl.rotate, t);
        if (!tl.scale.empty()) {
            Vector2 v = Sample(tl.scale, t);
            b.scaleX = b.data->scaleX * v.x;
            b.scaleY = b.data->scaleY * v.y;
        }
    }
    auto& slots = skeleton.slots();
    for (const SlotTimeline& tl : a.slots) {
        Slot& s = slots[tl.slot];
        // Before its first key a stepped timeline shows the set-up state.
        if (!tl.attachment.empty()) {
            const size_t i = KeyBefore(tl.attachment, t);
            const auto& key = tl.attachment[i];
            // Null before the first key and also for a key that carries no sprite.
            s.sprite = t >= key.time && key.sprite ? &*key.sprite : nullptr;
        }
        if (!tl.visible.empty()) {
            const size_t i = KeyBefore(tl.visible, t);
            s.visible = t >= tl.visible[i].time ? tl.visible[i].visible : s.data->visible;
        }
        // Before the first key this gives that key's colour, not the set-up one.
        if (!tl.color.empty()) s.color = Sample(tl.color, t);
    }
}

}  // namespace

// The getters lock the handle for the length of the call and return a neutral value when the entry
// is gone: an empty name, 0, false, or -1 for the track index.
std::string TrackEntry::AnimationName() const {
    auto s = state_.lock();
    return s ? s->animation->name : std::string();
}
float TrackEntry::AnimationDuration() const {
    auto s = state_.lock();
    return s ? s->animation->duration : 0.0f;
}
bool TrackEntry::Loop() const {
    auto s = state_.lock();
    return s && s->loop;
}
float TrackEntry::TrackTime() const {
    auto s = state_.lock();
    return s ? static_cast<float>(s->trackTime) : 0.0f;
}
int TrackEntry::TrackIndex() const {
    auto s = state_.lock();
    return s ? s->track : -1;
}
bool TrackEntry::IsComplete() const {
    auto s = state_.lock();
    return s && s->complete;
}
// Multiplied with AnimationState::timeScale in Update, where it also scales the countdown of a
// start delay.
void TrackEntry::SetTimeScale(float scale) {
    if (auto s = state_.lock()) s->timeScale = scale;
}
// Replaces a callback set before. On an empty handle the function is dropped, and returning *this
// still lets calls be chained after a failed SetAnimation.
TrackEntry& TrackEntry::OnStart(TrackCallback f) {
    if (auto s = state_.lock()) s->onStart = std::move(f);
    return *this;
}
TrackEntry& TrackEntry::OnComplete(TrackCallback f) {
    if (auto s = state_.lock()) s->onComplete = std::move(f);
    return *this;
}
TrackEntry& TrackEntry::OnEnd(TrackCallback f) {
    if (auto s = state_.lock()) s->onEnd = std::move(f);
    return *this;
}
TrackEntry& TrackEntry::OnEvent(TrackEventCallback f) {
    if (auto s = state_.lock()) s->onEvent = std::move(f);
    return *this;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
AnimationState::~AnimationState() = default;

// Entries and retired_ hold raw pointers obtained from the old data, so both are emptied before it
// is released. No End callback runs for the dropped entries.
void AnimationState::SetData(std::shared_ptr<const SkeletonData> data) {
    tracks_.clear();
    retired_.clear();
    data_ = std::move(data);
}

const AnimationData* AnimationState::Find(const std::string& name) const {
    const AnimationData* a = data_ ? data_->FindAnimation(name) : nullptr;
    if (!a)
        Log::Error("skeleton \"" + (data_ ? data_->name : std::string("(none)")) +
                   "\": no animation named \"" + name + "\"");
    return a;
}

// The track must not be negative; callers reject that. Growing may move the vector, so a Track
// reference must not be kept across callbacks that can get here. Asking for track 3 of an empty
// state makes four idle tracks.
AnimationState::Track& AnimationState::TrackAt(int track) {
    if (track >= static_cast<int>(tracks_.size())) tracks_.resize(track + 1);
    return tracks_[track];
}

std::shared_ptr<TrackEntryState> AnimationState::Make(int track, const AnimationData* animation, bool loop) {
    auto e = std::make_shared<TrackEntryState>();
    e->animation = animation;
    e->track = track;
    e->loop = loop;
    return e;
}

// The size test matters because SetData called from a callback empties tracks_.
bool AnimationState::StillCurrent(int track, const std::shared_ptr<TrackEntryState>& e) const {
    return track < static_cast<int>(tracks_.size()) && tracks_[track].current == e;
}

// Accepts null, which an idle track passes. The flag is set before the callbacks, so a second call
// does nothing. Callers take the entry off its track beforehand, and retired_ lets the next Apply
// undo the slots it changed.
void AnimationState::EndEntry(const std::shared_ptr<TrackEntryState>& e) {
    if (!e || e->ended) return;
    e->ended = true;
    retired_.push_back(e->animation);
    TrackEntry h(e);
    if (e->onEnd) e->onEnd(h);
    End.Invoke(h);
}

void AnimationState::StartEntry(const std::shared_ptr<TrackEntryState>& e) {
    e->started = true;
    TrackEntry h(e);
    if (e->onStart) e->onStart(h);
    Start.Invoke(h);
}

// The new entry is in place before the old one's End runs, so listeners already see it through
// GetCurrent. Queued entries go without an End. Start fires in a later Update, which leaves room
// to attach OnStart to the returned handle.
TrackEntry AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    if (track < 0) return {};
    const AnimationData* a = Find(name);
    if (!a) return {};
    Track& t = TrackAt(track);
    t.queue.clear();
    std::shared_ptr<TrackEntryState> old = std::move(t.current);
    auto e = Make(track, a, loop);
    t.current = e;
    EndEntry(old);  // may set another animation in its turn; the handle then reads empty
    return TrackEntry(e);
}

TrackEntry AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    if (track < 0) return {};
    const AnimationData* a = Find(name);
    if (!a) return {};
    Track& t = TrackAt(track);
    auto e = Make(track, a, loop);
    // On an idle track the entry becomes current at once, and Update counts its delay down as a
    // wait.
    if (!t.current) {
        e->delay = std::max(0.0f, delay);
        t.current = e;
        return TrackEntry(e);
    }
    // Turns a delay from the end of the last entry into one from its start. A 2 s loop at
    // trackTime 3 is in its second round, which ends at 2 * (1 + 1) = 4, so a delay of -0.5
    // becomes 3.5.
    if (delay <= 0) {
        const TrackEntryState& last = t.queue.empty() ? *t.current : *t.queue.back();
        const float d = last.animation->duration;
        if (d > 0 && last.loop) {
            delay += d * (1 + static_cast<float>(std::floor((last.trackTime + kSlack) / d)));
        } else {
            // A single play already past its end counts from its present time: 1 s long at 1.4 s
            // gives 1.4, not 1.
            delay += std::max(d, static_cast<float>(last.trackTime));
        }
        delay = std::max(0.0f, delay);
    }
    e->delay = delay;
    t.queue.push_back(e);
    return TrackEntry(e);
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
    Track& t = tracks_[track];
    t.queue.clear();
    // Emptied before EndEntry, so an animation set by an End callback stays on the track.
    std::shared_ptr<TrackEntryState> old = std::move(t.current);
    EndEntry(old);
    retired_.clear();  // the pose stays as it was
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
}

TrackEntry AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return {};
    return TrackEntry(tracks_[track].current);
}

// A negative from marks the first call of a play and includes events at time 0; later calls leave
// out the lower edge, which the call before has reported. After false the caller must stop
// treating the entry as current.
bool AnimationState::Fire(int track, const std::shared_ptr<TrackEntryState>& e, double from, double to) {
    const AnimationData& a = *e->animation;
    const double d = a.duration;
    // Events in (lo, hi] of animation time, or [lo, hi] when the play has just begun there.
    auto events = [&](double lo, double hi, bool includeLo) {
        for (const EventData& ev : a.events) {
            const double at = ev.time;
            // Stopping here relies on the events being in time order.
            if (at > hi + kSlack) break;
            if (includeLo ? at < lo - kSlack : at <= lo + kSlack) continue;
            TrackEntry h(e);
            if (e->onEvent) e->onEvent(h, ev);
            Event.Invoke(h, ev);
            if (!StillCurrent(track, e)) return false;
        }
        return true;
    };
    auto complete = [&] {
        // Set before the callbacks, so IsComplete is already true inside them.
        e->complete = true;
        TrackEntry h(e);
        if (e->onComplete) e->onComplete(h);
        Complete.Invoke(h);
        return StillCurrent(track, e);
    };
    const bool first = from < 0;
    from = std::max(0.0, from);
    // Without a length there are no loops to count and d cannot divide, so the entry completes
    // once, even when set to loop.
    if (d <= 0) {
        if (!events(0, 0, first)) return false;
        return e->complete || complete();
    }
    if (!e->loop) {
        // With d = 1, a step from 0.98 to 1.02 fires events up to 1 and completes; the next call
        // starts at 1.02 and leaves here, so completion is not repeated.
        if (from + kSlack >= d && !first) return true;
        if (!events(from, std::min(to, d), first)) return false;
        return to + kSlack < d || complete();
    }
    // Splits the stretch by loops. With d = 1, from 0.9 to 2.2 covers (0.9, 1], [0, 1] and [0,
    // 0.2], with a completion after each of the first two.
    const int firstLoop = static_cast<int>(std::floor((from + kSlack) / d));
    const int lastLoop =
        std::min(static_cast<int>(std::floor((to + kSlack) / d)), firstLoop + kMaxLoopsPerUpdate);
    for (int k = firstLoop; k <= lastLoop; ++k) {
        const double lo = k == firstLoop ? from - k * d : 0.0;
        const double hi = k == lastLoop ? to - k * d : d;
        if (!events(lo, hi, first || k != firstLoop)) return false;
        if (k < lastLoop && !complete()) return false;
    }
    return true;
}

void AnimationState::Update(float dt) {
    for (int ti = 0; ti < static_cast<int>(tracks_.size()); ++ti) {
        // The copy keeps the entry alive through its own callbacks. Tracks are reached by index
        // because a callback can grow or empty the vector.
        std::shared_ptr<TrackEntryState> e = tracks_[ti].current;
        if (!e) continue;
        float step = dt * timeScale * e->timeScale;
        if (!e->started) {
            if (e->delay > 0) {
                e->delay -= step;
                if (e->delay > 0) continue;
                // The part of the step beyond the delay becomes playing time: a delay of 0.1 and a
                // step of 0.25 leave -0.15, so the entry starts at 0.15.
                step = -e->delay;
                e->delay = 0;
            }
            StartEntry(e);
            if (!StillCurrent(ti, e)) continue;
            e->trackTime = step;
            if (!Fire(ti, e, -1, e->trackTime)) continue;
        } else {
            const double from = e->trackTime;
            e->trackTime += step;
            if (!Fire(ti, e, from, e->trackTime)) continue;
        }
        // Hand over to queued entries whose time has come, carrying the time left over.
        while (StillCurrent(ti, e) && !tracks_[ti].queue.empty()) {
            std::shared_ptr<TrackEntryState> next = tracks_[ti].queue.front();
            if (e->trackTime + kSlack < next->delay) break;
            // The delay counts from the start of e, so it compares directly with its clock: e at
            // 2.05 and a delay of 2 start the next entry at 0.05.
            const double over = std::max(0.0, e->trackTime - next->delay);
            tracks_[ti].queue.pop_front();
            // Made current before End runs for e, so the StillCurrent test after it shows whether
            // a listener changed the track.
            tracks_[ti].current = next;
            next->delay = 0;
            EndEntry(e);
            if (!StillCurrent(ti, next)) break;
            StartEntry(next);
            if (!StillCurrent(ti, next)) break;
            next->trackTime = over;
            if (!Fire(ti, next, -1, over)) break;
            // Going round again lets one long step pass through several short entries.
            e = next;
        }
    }
}

void AnimationState::Apply(Skeleton& skeleton) {
    bool any = false;
    for (auto& t : tracks_) any = any || (t.current && (t.current->started || t.current->delay <= 0));
    if (!any) return;  // nothing plays: the last pose stays
    // Bones are reset in full, so one keyed by an earlier animation alone does not keep its last
    // pose.
    skeleton.SetBonesToSetupPose();
    // Slots the animations that ended had changed go back to set-up before the new ones key them.
    for (const AnimationData* a : retired_)
        for (const SlotTimeline& tl : a->slots) skeleton.SetSlotToSetupPose(tl.slot);
    retired_.clear();
    for (auto& t : tracks_) {
        const auto& e = t.current;
        if (!e || (!e->started && e->delay > 0)) continue;
        const double d = e->animation->duration;
        double time = e->trackTime;
        // A looping 2 s animation shows 1 s at trackTime 5; at exactly 4 fmod gives 0, which the
        // next test turns into 2. A single play holds its end.
        if (d > 0) time = e->loop ? std::fmod(time, d) : std::min(time, d);
        // The very end of a loop shows its last frame, not the first of the next.
        if (e->loop && d > 0 && time == 0 && e->trackTime > 0) time = d;
        ApplyAnimation(*e->animation, static_cast<float>(time), skeleton);
    }
    // Comes last because it works from the local values written above.
    skeleton.UpdateWorldTransform();
}

}  // namespace tw
