#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <type_traits>

namespace tw {

// Single-producer, single-consumer ring. The main thread pushes, the audio thread pops; neither ever
// waits for the other, so a busy audio callback can never stall a frame (and the other way round).
template <typename T, size_t Capacity>
class CommandRing {
    static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");
    static_assert(std::is_trivially_copyable_v<T>, "commands are copied across threads byte for byte");

public:
    // False when the ring is full; the caller keeps the item and tries again later.
    bool Push(const T& item) {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == Capacity) return false;
        items_[head & (Capacity - 1)] = item;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    bool Pop(T& out) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        out = items_[tail & (Capacity - 1)];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    size_t Size() const {
        return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire);
    }

private:
    alignas(64) std::atomic<size_t> head_{0};
    alignas(64) std::atomic<size_t> tail_{0};
    std::array<T, Capacity> items_{};
};

}  // namespace tw
