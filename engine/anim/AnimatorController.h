#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/flow/Ease.h"
#include "engine/reflect/Value.h"

namespace tw {

// States and clips of an Animator, from content/animators/<name>.json:
//
//   { "defaultState": "Show",
//     "states": { "Show": { "clip": "PopupShow", "speed": 1, "next": "Idle" }, "Idle": {} },
//     "clips": { "PopupShow": { "duration": 0.3, "loop": false,
//         "curves": [ { "path": "", "property": "scale",
//                       "keys": [ { "time": 0, "value": [0.5, 0.5] }, { "time": 0.3, "value": 1, "ease":
//                       "OutBack" } ] },
//                     { "path": "Panel/Glow", "property": "active", "keys": [ { "time": 0.2, "value": true }
//                     ] } ],
//         "events": [ { "time": 0.3, "op": "AnimationCall_Hide" }, { "time": 0.3, "op": "Hide", "arg": false
//         } ] } } }
//
// Properties: "position" ([x, y] or [x, y, z], local), "rotation" (z degrees, or [x, y, z]),
// "scale" (uniform x and y, [x, y] or [x, y, z]), "alpha" (0…1, to IAlphaTarget components),
// "active" (true/false, stepped). "path" is below the animator's object ("" is the object itself).
// A state without "clip" plays the clip of its own name; "next" follows when a single play ends.
// Without "states", every clip is a state of its name. The default state is "defaultState" or the
// first state.
enum class AnimatedProperty { Position, Rotation, Scale, Alpha, Active };

struct AnimatorKey {
    float time = 0;
    float v[3] = {0, 0, 0};
    Ease ease = Ease::Linear;
};

struct AnimatorCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    int dims = 1;  // numbers per key
    std::vector<AnimatorKey> keys;
};

struct AnimatorEvent {
    float time = 0;
    std::string op;  // an operation of the object's behaviours
    std::vector<Value> args;
};

struct AnimatorClip {
    std::string name;
    float duration = 0;
    bool loop = false;
    std::vector<AnimatorCurve> curves;
    std::vector<AnimatorEvent> events;  // by time
};

struct AnimatorStateData {
    std::string name;
    int clip = 0;
    float speed = 1;
    std::string next;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorClip> clips;
    std::vector<AnimatorStateData> states;
    int defaultState = 0;

    int FindState(const std::string& n) const;
    int FindClip(const std::string& n) const;

    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::ordered_json& json,
                                                           const std::string& file, std::string& error);
    // content/animators/<name>.json, read once; null with one error line when missing or broken.
    static std::shared_ptr<const AnimatorController> Load(const std::string& name);
    static void Register(const std::string& name, std::shared_ptr<const AnimatorController> controller);
    static std::vector<std::string> CheckAll();
};

}  // namespace tw
