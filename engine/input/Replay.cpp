/*
 * Loads, saves, plays back and records input events keyed by frame number. Parse checks each field
 * it knows before converting it, and replaces the caller's Replay only when the whole text is
 * accepted. ReplayPlayer queues the events that are due just before InputSystem routes its queue,
 * while ReplayRecorder listens to InputSystem and stamps each routed event with its frame. Both
 * count frames from 0 at the first frame after the start, which is what lets a recording line up
 * when played.
 */
#include "engine/input/Replay.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"

namespace tw {
namespace {

using Json = nlohmann::ordered_json;
using Kind = InputEvent::Kind;

// These words are the file format's event types. KindFromName searches through them, so reading
// and writing cannot drift apart.
const char* KindName(Kind k) {
    switch (k) {
        case Kind::PointerDown:
            return "down";
        case Kind::PointerMove:
            return "move";
        case Kind::PointerUp:
            return "up";
        case Kind::Pause:
            return "pause";
        case Kind::Resume:
            return "resume";
    }
    return "?";
}

// A new kind needs a place in this list as well as in KindName, or files naming it are refused. On
// failure out is left as it was.
bool KindFromName(const std::string& s, Kind& out) {
    for (Kind k : {Kind::PointerDown, Kind::PointerMove, Kind::PointerUp, Kind::Pause, Kind::Resume})
        if (s == KindName(k)) {
            out = k;
            return true;
        }
    return false;
}

// Decides, for reading and writing alike, whether an event has a position and a pointer id.
bool IsPointer(Kind k) {
    return k == Kind::PointerDown || k == Kind::PointerMove || k == Kind::PointerUp;
}

// A whole number from lo to hi, however large the number the file holds (no wrapping).
bool WholeIn(const Json& v, long long lo, long long hi) {
    // Compared as unsigned, because a huge value would wrap when made signed: 18446744073709551615
    // would turn into -1 and pass a range of -1 to 63. A lo of 0 or less needs no test here, which
    // also avoids casting a negative lo. The upper bound must not be negative.
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        return u <= static_cast<unsigned long long>(hi) && (lo <= 0 || u >= static_cast<unsigned long long>(lo));
    }
    return v.is_number_integer() && v.get<long long>() >= lo && v.get<long long>() <= hi;
}

// A number from lo to hi; the parser has already refused what does not fit a double.
bool NumberIn(const Json& v, double lo, double hi) {
    return v.is_number() && v.get<double>() >= lo && v.get<double>() <= hi;
}

// Small enough that an accepted frame fits an int and length() can add one to it without overflow.
constexpr long long kMaxFrame = 100000000;
constexpr double kMaxPixel = 1000000;
constexpr size_t kMaxSceneName = 256;

}  // namespace

// Looks only at the last event, so it relies on frame order. With frames 100 and a last event at
// frame 120 the result is 121.
int Replay::length() const {
    int n = frames;
    if (!events.empty()) n = std::max(n, events.back().frame + 1);
    return n;
}

bool Replay::Load(const std::filesystem::path& file, Replay& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    // The size is found by seeking to the end, so an oversized file is refused before its text is
    // taken into memory.
    in.seekg(0, std::ios::end);
    const auto size = static_cast<long long>(in.tellg());
    if (size > static_cast<long long>(MaxFileBytes)) {
        error = file.string() + ": " + std::to_string(size) + " bytes, more than a replay may hold (" +
                std::to_string(MaxFileBytes) + ")";
        return false;
    }
    in.seekg(0);
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string(), out, error);
}

bool Replay::Parse(const std::string& text, const std::string& fileName, Replay& out, std::string& error) {
    // Checked here too, since Parse can be called directly with text that did not come through
    // Load.
    if (text.size() > MaxFileBytes) {
        error = fileName + ": " + std::to_string(text.size()) + " bytes, more than a replay may hold (" +
                std::to_string(MaxFileBytes) + ")";
        return false;
    }
    auto parsed = ParseJsonText<Json>(text, fileName, error);
    if (!parsed) return false;
    Json& j = *parsed;
    // Returns false so that a check can report its fault and leave in one statement. The message
    // reads like "name: events[3].frame: goes back in time".
    auto fail = [&](const std::string& where, const std::string& what) {
        error = fileName + ": " + where + (where.empty() ? "" : ": ") + what;
        return false;
    };
    if (!j.is_object()) return fail("", "expected an object with \"events\"");
    // Filled in place of out, so a fault found halfway leaves the caller's replay untouched.
    Replay r;
    if (j.contains("version") && !WholeIn(j["version"], 1, 1)) return fail("version", "only version 1 is known");
    if (j.contains("scene")) {
        if (!j["scene"].is_string()) return fail("scene", "expected a text");
        r.scene = j["scene"].get<std::string>();
        if (r.scene.size() > kMaxSceneName)
            return fail("scene", "expected a scene name of at most " + std::to_string(kMaxSceneName) +
                                     " characters, not \"" + Excerpt(r.scene, 40) + "\"");
    }
    // Screen, like the other optional keys, keeps the default from Replay when absent: 1080 by
    // 1920 here.
    if (j.contains("screen")) {
        const Json& s = j["screen"];
        auto side = [](const Json& v) { return WholeIn(v, 1, 16384); };
        if (!s.is_array() || s.size() != 2 || !side(s[0]) || !side(s[1]))
            return fail("screen", "expected [width, height] in whole pixels from 1 to 16384");
        r.screenWidth = s[0].get<int>();
        r.screenHeight = s[1].get<int>();
    }
    if (j.contains("dpi")) {
        if (!NumberIn(j["dpi"], 0, 100000)) return fail("dpi", "expected a number from 0 to 100000");
        r.dpi = j["dpi"].get<float>();
    }
    if (j.contains("frames")) {
        if (!WholeIn(j["frames"], 0, kMaxFrame))
            return fail("frames", "expected a whole number from 0 to " + std::to_string(kMaxFrame));
        r.frames = j["frames"].get<int>();
    }
    // The one key a file must have, though its list may be empty.
    if (!j.contains("events") || !j["events"].is_array()) return fail("events", "expected a list");
    int previous = 0;
    for (size_t i = 0; i < j["events"].size(); ++i) {
        const Json& e = j["events"][i];
        const std::string where = "events[" + std::to_string(i) + "]";
        if (!e.is_object()) return fail(where, "expected an object");
        Event ev;
        if (!e.contains("frame") || !WholeIn(e["frame"], 0, kMaxFrame))
            return fail(where + ".frame", "expected a whole number from 0 to " + std::to_string(kMaxFrame));
        ev.frame = e["frame"].get<int>();
        // Equal frames are allowed, so several events can share one. Playback stops at the first
        // event that is not yet due, so an earlier frame behind a later one would be held back.
        if (ev.frame < previous)
            return fail(where + ".frame", "goes back in time (events must be in frame order)");
        previous = ev.frame;
        if (!e.contains("type") || !e["type"].is_string() ||
            !KindFromName(e["type"].get<std::string>(), ev.event.kind))
            return fail(where + ".type", "expected one of down, move, up, pause, resume");
        if (IsPointer(ev.event.kind)) {
            for (const char* axis : {"x", "y"})
                if (!e.contains(axis) || !NumberIn(e[axis], -kMaxPixel, kMaxPixel))
                    return fail(where + "." + axis, "expected a number from -1000000 to 1000000 (screen pixels)");
            ev.event.position = {e["x"].get<float>(), e["y"].get<float>()};
            // Without this key the id stays 0, and ToJson leaves the key out for that same value.
            if (e.contains("pointer")) {
                if (!WholeIn(e["pointer"], -1, 63))
                    return fail(where + ".pointer", "expected a whole number from -1 to 63");
                ev.event.pointerId = e["pointer"].get<int>();
            }
        }
        r.events.push_back(ev);
    }
    out = std::move(r);
    return true;
}

std::string Replay::ToJson() const {
    // One event per line: replays are read and edited by hand.
    std::ostringstream o;
    o << "{\n  \"version\": 1,\n";
    // Going through Json quotes the name and escapes characters such as quotes and backslashes.
    if (!scene.empty()) o << "  \"scene\": " << Json(scene).dump() << ",\n";
    o << "  \"screen\": [" << screenWidth << ", " << screenHeight << "],\n";
    o << "  \"dpi\": " << Json(dpi).dump() << ",\n";
    // Writes length() rather than the field, so the stored count covers the last event even when
    // frames is too small.
    o << "  \"frames\": " << length() << ",\n";
    o << "  \"events\": [";
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        Json line = Json::object();
        line["frame"] = e.frame;
        line["type"] = KindName(e.event.kind);
        if (IsPointer(e.event.kind)) {
            // Rounded to a tenth of a pixel: 12.34 becomes 123.4, then 123, then 12.3. A position
            // read back can therefore differ slightly from the one recorded.
            line["x"] = std::round(e.event.position.x * 10) / 10;
            line["y"] = std::round(e.event.position.y * 10) / 10;
            if (e.event.pointerId != 0) line["pointer"] = e.event.pointerId;
        }
        // The separator goes before each event but the first, so no comma trails the list.
        o << (i ? ",\n    " : "\n    ") << line.dump();
    }
    o << (events.empty() ? "]\n}\n" : "\n  ]\n}\n");
    return o.str();
}

bool Replay::Save(const std::filesystem::path& file, std::string& error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = file.string() + ": cannot be written";
        return false;
    }
    out << ToJson();
    if (!out) {
        error = file.string() + ": writing failed";
        return false;
    }
    return true;
}

ReplayPlayer::ReplayPlayer() {
    Engine::Get().System<InputSystem>();  // its hook must exist to route what this one feeds
    // The order -100 puts Tick ahead of InputSystem's hook at 0, so events queued here are routed
    // in the same frame.
    hook_ = Engine::Get().AddHook(Phase::Input, -100, [this] { Tick(); });
}

ReplayPlayer::~ReplayPlayer() {
    if (Engine::HasInstance()) Engine::Get().RemoveHook(hook_);
}

void ReplayPlayer::Play(Replay replay) {
    replay_ = std::move(replay);
    next_ = 0;
    // Tick increments before it compares, so the first tick after this is frame 0.
    frame_ = -1;
    playing_ = true;
    // Stays set after the end, which lets finished() tell a replay that has ended from one that
    // was never started.
    played_ = true;
    // Event positions are pixels of the recorded screen, so the screen must match it for them to
    // land on the same spots.
    Screen::SetSize(replay_.screenWidth, replay_.screenHeight);
    Screen::SetDpi(replay_.dpi);
}

void ReplayPlayer::Tick() {
    if (!playing_) return;
    ++frame_;
    auto& input = Engine::Get().System<InputSystem>();
    while (next_ < replay_.events.size() && replay_.events[next_].frame <= frame_)
        input.Queue(replay_.events[next_++].event);
    // Playing goes on past the last event until the full length has run: a length of 10 ends on
    // the tick of frame 9. An empty replay of length 0 ends on its first tick.
    if (next_ >= replay_.events.size() && frame_ + 1 >= replay_.length()) playing_ = false;
}

ReplayRecorder::ReplayRecorder() = default;

ReplayRecorder::~ReplayRecorder() {
    // Listener ids start at 1, so 0 means none was added. The input system is looked up and may be
    // null, in which case there is nothing to remove.
    if (Engine::HasInstance() && listener_)
        if (auto* input = Engine::Get().FindSystem<InputSystem>()) input->RemoveListener(listener_);
}

void ReplayRecorder::Start(const std::string& scene) {
    replay_ = Replay{};
    replay_.scene = scene;
    // If the count is 50 here, an event routed at 51 is stored as frame 0, and Finish at 60 gives
    // a length of 10.
    startFrame_ = Time::frameCount;
    recording_ = true;
    // The listener is added once and kept, so starting again only replaces the recorded data and
    // does not record events twice.
    if (!listener_)
        listener_ = Engine::Get().System<InputSystem>().AddListener(
            [this](const InputEvent& e, const PointerEventData&) {
                // The listener outlives Finish, so this flag is what stops the recording.
                if (!recording_) return;
                // Routed in the input phase of frame number frameCount; the first recorded frame is 0.
                replay_.events.push_back({static_cast<int>(Time::frameCount - startFrame_ - 1), e});
            });
}

// Screen size and dpi are taken as they stand now, not as they were at Start. The result is a
// copy, and the recorder keeps its own until the next Start.
Replay ReplayRecorder::Finish() {
    recording_ = false;
    replay_.screenWidth = Screen::width();
    replay_.screenHeight = Screen::height();
    replay_.dpi = Screen::dpi();
    replay_.frames = static_cast<int>(Time::frameCount - startFrame_);
    return replay_;
}

}  // namespace tw
