// Feeds arbitrary text to the replay parser. Whatever it accepts must write back out as a replay
// that it accepts again, with the same events, scene and screen.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/input/Replay.h"

using namespace tw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string error;
    if (!Replay::Parse(text, "fuzz.json", replay, error)) {
        if (error.empty() || error.find('\n') != std::string::npos || error.size() > 1000) __builtin_trap();
        return 0;
    }
    Replay again;
    if (!Replay::Parse(replay.ToJson(), "again.json", again, error)) __builtin_trap();
    if (again.events.size() != replay.events.size() || again.scene != replay.scene ||
        again.screenWidth != replay.screenWidth || again.screenHeight != replay.screenHeight ||
        again.length() != replay.length())
        __builtin_trap();
    for (size_t i = 0; i < replay.events.size(); ++i)
        if (again.events[i].frame != replay.events[i].frame ||
            again.events[i].event.kind != replay.events[i].event.kind ||
            again.events[i].event.pointerId != replay.events[i].event.pointerId)
            __builtin_trap();
    return 0;
}
