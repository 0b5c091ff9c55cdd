/*
 * Keeps the rings of streamed voices supplied with samples. Add lists a clip with an empty ring,
 * and TopUp, run by the ticker or called by the owner, opens its stream and copies stretches in
 * until the ring is full. Feeder and reader meet only in the ring's atomic counters, and the list
 * is locked just long enough to be changed or copied.
 */
#include "engine/audio/StreamFeeder.h"

#include <algorithm>

namespace tw {

StreamFeeder::StreamFeeder(bool background) {
    // The ring holds 1.5 s: waking every 20 ms keeps it nearly full without costing anything.
    if (background) ticker_.emplace([this] { TopUp(); }, std::chrono::milliseconds(20));
}

// With a thread, this waits out a running TopUp, which still uses the list and both mutexes.
StreamFeeder::~StreamFeeder() { ticker_.reset(); }

std::shared_ptr<StreamRing> StreamFeeder::Add(AudioClipPtr clip, bool loop) {
    auto entry = std::make_shared<Entry>();
    entry->ring = std::make_shared<StreamRing>(clip->channels());
    entry->clip = std::move(clip);
    entry->loop = loop;
    {
        std::lock_guard lock(mutex_);
        entries_.push_back(entry);
    }
    if (ticker_) ticker_->Wake();
    return entry->ring;
}

void StreamFeeder::Remove(const std::shared_ptr<StreamRing>& ring) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const auto& e) { return e->ring == ring; });
}

void StreamFeeder::Fill(Entry& e) {
    StreamRing& ring = *e.ring;
    if (ring.failed.load(std::memory_order_relaxed)) return;
    if (!e.stream) {
        try {
            e.stream = e.clip->OpenStream(e.loop);
        } catch (const std::exception& error) {
            // Written before the release store, so a reader that sees `failed` set also sees the
            // text.
            ring.error = error.what();
            ring.failed.store(true, std::memory_order_release);
            return;
        }
        if (!e.stream) return;  // still being measured: the next top-up goes on with it
    }
    stretch_.resize(static_cast<size_t>(StreamRing::kStretch) * ring.channels);
    uint64_t written = ring.written.load(std::memory_order_relaxed);
    // With nothing consumed this stops after 32 stretches (65536 frames); one more would overwrite
    // unplayed frames.
    while (written + StreamRing::kStretch - ring.consumed.load(std::memory_order_acquire) <= StreamRing::kFrames) {
        e.stream->Read(stretch_.data(), StreamRing::kStretch);
        // kFrames is a whole number of stretches, so a stretch never wraps inside the ring.
        std::copy(stretch_.begin(), stretch_.end(), ring.samples.begin() + (written % StreamRing::kFrames) * ring.channels);
        written += StreamRing::kStretch;
        ring.written.store(written, std::memory_order_release);
    }
}

void StreamFeeder::TopUp() {
    std::lock_guard work(working_);
    std::vector<std::shared_ptr<Entry>> entries;
    {
        std::lock_guard lock(mutex_);
        // The copied pointers keep an entry alive if Remove drops it during the fill.
        entries = entries_;
    }
    for (auto& e : entries) Fill(*e);
}

}  // namespace tw
