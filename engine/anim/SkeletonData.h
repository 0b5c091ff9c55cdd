#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/flow/Ease.h"

namespace tw {

// A skeleton as content describes it, in content/skeletons/<name>.json. Units are world units and
// degrees, y up; the root bone's origin is the object's position.
//
//   { "bones": [ { "name": "root" }, { "name": "hip", "parent": "root", "x": 0, "y": 0.4,
//                  "rotation": 0, "scaleX": 1, "scaleY": 1 } ],
//     "slots": [ { "name": "body", "bone": "hip", "attachment": "hero_body", "color": "#ffffff",
//                  "visible": true, "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "order": 3 } ],
//     "skins": { "skin0": { "body": { "sprite": "hero_body_spots", "color": "#66cc44" } } },
//     "animations": { "walk": { "duration": 0.8,
//         "bones": { "hip": { "rotate": [ { "time": 0, "angle": 5, "ease": "InOutSine" } ],
//                             "translate": [ { "time": 0, "x": 0, "y": 0 } ],
//                             "scale": [ { "time": 0, "x": 1, "y": 1 } ] } },
//         "slots": { "eyes": { "attachment": [ { "time": 0.1, "name": "hero_eyes_shut" }, { "time": 0.2,
//         "name": null } ],
//                              "visible": [ { "time": 0, "value": false } ],
//                              "color": [ { "time": 0, "color": "#ffffff" } ] } },
//         "events": [ { "time": 0.4, "name": "step", "int": 0, "float": 0, "string": "" } ] } } }
//
// Slots are drawn in list order unless "order" says otherwise. A slot shows its skin's sprite (or its
// own attachment) unless an animation names another; "name": null goes back to that. A skin's colour
// tints the slot. Bone keys are offsets from the set-up pose (translate, rotate) or factors of it
// (scale); a key's ease shapes the way to the next key.
struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // sprite name; empty: nothing unless a skin gives one
    Color color = Color::white();
    bool visible = true;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // the sprite's place on its bone
};

struct SkinEntry {
    std::string sprite;  // empty: the slot's own attachment
    Color color = Color::white();
};

struct SkeletonSkin {
    std::string name;
    std::vector<std::optional<SkinEntry>> slots;  // by slot index
};

struct EventData {
    std::string name;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct Vec2Key {
    float time = 0, x = 0, y = 0;
    Ease ease = Ease::Linear;
};
struct FloatKey {
    float time = 0, value = 0;
    Ease ease = Ease::Linear;
};
struct ColorKey {
    float time = 0;
    Color color;
    Ease ease = Ease::Linear;
};
struct AttachmentKey {
    float time = 0;
    std::optional<std::string> sprite;  // none: back to the skin's or set-up sprite
};
struct VisibleKey {
    float time = 0;
    bool visible = true;
};

struct BoneTimeline {
    int bone = 0;
    std::vector<Vec2Key> translate, scale;
    std::vector<FloatKey> rotate;
};
struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> attachment;
    std::vector<VisibleKey> visible;
    std::vector<ColorKey> color;
};

struct AnimationData {
    std::string name;
    float duration = 0;  // seconds
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<EventData> events;  // by time
};

class SkeletonData {
public:
    std::string name;
    std::vector<BoneData> bones;  // parents before children
    std::vector<SlotData> slots;
    std::vector<int> drawOrder;  // slot indices, back to front
    std::vector<SkeletonSkin> skins;
    std::vector<AnimationData> animations;

    int FindBone(const std::string& n) const;
    int FindSlot(const std::string& n) const;
    const SkeletonSkin* FindSkin(const std::string& n) const;
    const AnimationData* FindAnimation(const std::string& n) const;

    // Builds from JSON; null with the fault, naming the file and the place in it, in error.
    static std::shared_ptr<const SkeletonData> Parse(const nlohmann::ordered_json& json,
                                                     const std::string& file, std::string& error);
    // content/skeletons/<name>.json, read once. Null (and one log line, the first time) when missing
    // or broken.
    static std::shared_ptr<const SkeletonData> Load(const std::string& name);
    // Stands in for the file of that name (tests, generated skeletons).
    static void Register(const std::string& name, std::shared_ptr<const SkeletonData> data);
    // Every skeleton file under the content root; the faults found.
    static std::vector<std::string> CheckAll();

private:
    std::unordered_map<std::string, int> boneIndex_, slotIndex_, skinIndex_, animationIndex_;
};

}  // namespace tw
