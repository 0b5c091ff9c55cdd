#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"

namespace tw {

class AnimationState;
class TrackEntry;
using TrackCallback = std::function<void(TrackEntry)>;
using TrackEventCallback = std::function<void(TrackEntry, const EventData&)>;

// Listeners of one kind, added and removed by id.
template <class... A>
class AnimationListeners {
public:
    int Add(std::function<void(A...)> f) {
        list_.push_back({next_, std::move(f)});
        return next_++;
    }
    void Remove(int id) {
        std::erase_if(list_, [id](auto& e) { return e.first == id; });
    }
    void Clear() { list_.clear(); }
    void Invoke(A... a) const {
        auto copy = list_;  // a listener may remove itself
        for (auto& e : copy) e.second(a...);
    }

private:
    std::vector<std::pair<int, std::function<void(A...)>>> list_;
    int next_ = 1;
};

struct TrackEntryState;

// A handle to one animation set or queued on a track. It reads empty once the entry has ended and
// been let go (replaced, cleared, or followed by the next one).
class TrackEntry {
public:
    TrackEntry() = default;
    explicit operator bool() const { return !state_.expired(); }
    bool IsValid() const { return !state_.expired(); }

    std::string AnimationName() const;
    float AnimationDuration() const;  // seconds of one play
    bool Loop() const;
    float TrackTime() const;  // seconds since it started, across loops
    int TrackIndex() const;
    bool IsComplete() const;  // played through at least once
    void SetTimeScale(float scale);

    // Per-entry callbacks. Complete fires at the end of every loop (once for a single play), End when
    // the entry is replaced, cleared or followed, Event at each keyed event.
    TrackEntry& OnStart(TrackCallback f);
    TrackEntry& OnComplete(TrackCallback f);
    TrackEntry& OnEnd(TrackCallback f);
    TrackEntry& OnEvent(TrackEventCallback f);

    bool operator==(const TrackEntry& o) const { return state_.lock() == o.state_.lock(); }

private:
    friend class AnimationState;
    explicit TrackEntry(std::weak_ptr<TrackEntryState> s) : state_(std::move(s)) {}
    std::weak_ptr<TrackEntryState> state_;
};

// Plays a skeleton's animations on tracks: SetAnimation replaces what plays, AddAnimation queues
// after it. Time advances in Update (events and completions fire there); Apply poses a skeleton.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data = nullptr);
    ~AnimationState();
    void SetData(std::shared_ptr<const SkeletonData> data);

    // An unknown animation writes one error line, changes nothing and returns an empty entry.
    TrackEntry SetAnimation(int track, const std::string& name, bool loop);
    // Starts `delay` seconds after the start of the entry before it; delay ≤ 0 counts from the end
    // of that entry (its current loop when it loops). On an empty track it starts after the delay.
    TrackEntry AddAnimation(int track, const std::string& name, bool loop, float delay);
    void ClearTrack(int track);  // the pose stays as it was
    void ClearTracks();
    TrackEntry GetCurrent(int track) const;

    void Update(float dt);
    void Apply(Skeleton& skeleton);

    float timeScale = 1;
    AnimationListeners<TrackEntry> Start, End, Complete;
    AnimationListeners<TrackEntry, const EventData&> Event;

private:
    struct Track {
        std::shared_ptr<TrackEntryState> current;
        std::deque<std::shared_ptr<TrackEntryState>> queue;
    };
    const AnimationData* Find(const std::string& name) const;
    std::shared_ptr<TrackEntryState> Make(int track, const AnimationData* animation, bool loop);
    Track& TrackAt(int track);
    void EndEntry(const std::shared_ptr<TrackEntryState>& e);
    void StartEntry(const std::shared_ptr<TrackEntryState>& e);
    // Events and completions between two track times; false when a callback replaced the entry.
    bool Fire(int track, const std::shared_ptr<TrackEntryState>& e, double from, double to);
    bool StillCurrent(int track, const std::shared_ptr<TrackEntryState>& e) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    std::vector<const AnimationData*> retired_;  // slots they keyed go back to set-up at the next Apply
};

}  // namespace tw
