/*
 * Turns a skeleton's JSON into read-only shared data and keeps one result per file. Load checks
 * the name, looks in the cache, and on a miss reads the file and hands it to Parse. Parse reads
 * bones, slots, skins and animations in that order, because later sections refer to bones and
 * slots by name and store the index found. A fault while reading is thrown and caught in Parse,
 * which drops the half-built skeleton and returns null with the message. The content watcher
 * removes changed files from the cache, so the next Load reads them again.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "engine/anim/ContentReader.h"
#include "engine/core/Content.h"
#include "engine/core/ContentWatch.h"
#include "engine/core/Log.h"

namespace tw {
namespace {

using Json = nlohmann::ordered_json;
using anim_detail::ArrayAt;
using anim_detail::Fault;
using anim_detail::Reader;

// Reads one timeline's keys and leaves the type's own fields to fill; an absent timeline gives an
// empty vector. lastTime is only ever raised, so one variable passed to several calls ends as the
// latest key time among them.
template <class Key, class F>
std::vector<Key> ReadKeys(const Reader& owner, const char* key, float& lastTime, F&& fill) {
    std::vector<Key> keys;
    if (!owner.Has(key)) return keys;
    const Json& list = ArrayAt(owner, key);
    // Lies below the earliest time accepted, so a first key at 0 passes. Equal times pass too: 0,
    // 0.2, 0.2 is in order, while 0, 0.2, 0.1 fails at index 2.
    float previous = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        Reader k(list[i], owner.where() + "." + key + "[" + std::to_string(i) + "]");
        Key out;
        out.time = k.Number("time", 0);
        if (out.time < 0) k.Fail("\"time\" must not be negative");
        if (out.time < previous) k.Fail("keys must be in time order");
        previous = out.time;
        fill(k, out);
        keys.push_back(std::move(out));
        lastTime = std::max(lastTime, out.time);
    }
    return keys;
}

// The bones and slots must already be in d, since their names are resolved to indices here.
void ReadAnimation(const SkeletonData& d, const std::string& name, const Json& j, const std::string& where,
                   AnimationData& out) {
    Reader r(j, where);
    out.name = name;
    float last = 0;
    if (r.Has("bones")) {
        Reader bones(r.At("bones"), where + ".bones");
        for (auto& [boneName, value] : r.At("bones").items()) {
            Reader b(value, where + ".bones." + boneName);
            BoneTimeline tl;
            tl.bone = d.FindBone(boneName);
            if (tl.bone < 0) b.Fail("no bone named \"" + boneName + "\"");
            tl.translate = ReadKeys<Vec2Key>(b, "translate", last, [](const Reader& k, Vec2Key& o) {
                o.x = k.Number("x", 0);
                o.y = k.Number("y", 0);
                o.ease = k.EaseOf();
            });
            tl.scale = ReadKeys<Vec2Key>(b, "scale", last, [](const Reader& k, Vec2Key& o) {
                // Scale is a factor, so an axis left out defaults to 1; the 0 used for translate
                // would flatten the bone.
                o.x = k.Number("x", 1);
                o.y = k.Number("y", 1);
                o.ease = k.EaseOf();
            });
            tl.rotate = ReadKeys<FloatKey>(b, "rotate", last, [](const Reader& k, FloatKey& o) {
                o.value = k.Number("angle", 0);
                o.ease = k.EaseOf();
            });
            out.bones.push_back(std::move(tl));
        }
    }
    if (r.Has("slots")) {
        Reader slots(r.At("slots"), where + ".slots");
        for (auto& [slotName, value] : r.At("slots").items()) {
            Reader s(value, where + ".slots." + slotName);
            SlotTimeline tl;
            tl.slot = d.FindSlot(slotName);
            if (tl.slot < 0) s.Fail("no slot named \"" + slotName + "\"");
            tl.attachment =
                ReadKeys<AttachmentKey>(s, "attachment", last, [](const Reader& k, AttachmentKey& o) {
                    if (!k.Has("name")) k.Fail("\"name\" is missing (a sprite name, or null for the skin's)");
                    if (!k.At("name").is_null()) o.sprite = k.Text("name", "");
                });
            tl.visible = ReadKeys<VisibleKey>(s, "visible", last, [](const Reader& k, VisibleKey& o) {
                if (!k.Has("value")) k.Fail("\"value\" is missing");
                o.visible = k.Bool("value", true);
            });
            tl.color = ReadKeys<ColorKey>(s, "color", last, [](const Reader& k, ColorKey& o) {
                if (!k.Has("color")) k.Fail("\"color\" is missing");
                o.color = k.ColorOf("color", Color::white());
                o.ease = k.EaseOf();
            });
            out.slots.push_back(std::move(tl));
        }
    }
    if (r.Has("events")) {
        const Json& list = ArrayAt(r, "events");
        for (size_t i = 0; i < list.size(); ++i) {
            Reader e(list[i], where + ".events[" + std::to_string(i) + "]");
            EventData ev;
            ev.name = e.Required("name");
            ev.time = e.Number("time", 0);
            if (ev.time < 0) e.Fail("\"time\" must not be negative");
            ev.intValue = e.Integer("int", 0);
            ev.floatValue = e.Number("float", 0);
            ev.stringValue = e.Text("string", "");
            last = std::max(last, ev.time);
            out.events.push_back(std::move(ev));
        }
        // Unlike keys, events may be listed out of order. The sort is stable, so events at the
        // same time keep their file order.
        std::stable_sort(out.events.begin(), out.events.end(),
                         [](const EventData& a, const EventData& b) { return a.time < b.time; });
    }
    // Without a given duration the animation ends at its latest key or event: rotate keys up to
    // 0.4 and an event at 0.6 give 0.6.
    out.duration = r.Number("duration", last);
    if (out.duration < 0) r.Fail("\"duration\" must not be negative");
}

struct Cache {
    std::map<std::string, std::shared_ptr<const SkeletonData>> byFile;  // null: failed, already logged
};
// The listener is added once, on first use, and needs no capture because c is static. It erases by
// path text, so an entry is dropped only when the reported path is spelled as FileOf spells it.
// Whoever holds the old data keeps it alive through the shared_ptr.
Cache& TheCache() {
    static Cache c;
    static const int listener = ContentWatch::AddListener([](const auto& changed) {
        for (const auto& file : changed) c.byFile.erase(file.string());
    });
    (void)listener;
    return c;
}

std::string FileOf(const std::string& name) {
    return Content::Path("skeletons/" + name + ".json").string();
}

// Slashes and dots are refused, so a name cannot lead out of the skeletons folder. Empty needs its
// own test because all_of is true for an empty range.
bool SafeName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // The cast is needed because isalnum is undefined for negative values, which bytes above
        // 127 become where char is signed.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

}  // namespace

// Only Parse fills the index maps, as it goes, so a name not yet read gives -1; Parse relies on
// this to reject forward references.
int SkeletonData::FindBone(const std::string& n) const {
    auto it = boneIndex_.find(n);
    return it == boneIndex_.end() ? -1 : it->second;
}
int SkeletonData::FindSlot(const std::string& n) const {
    auto it = slotIndex_.find(n);
    return it == slotIndex_.end() ? -1 : it->second;
}
// The pointer leads into skins, so it is valid only while this object lives and that vector is
// unchanged.
const SkeletonSkin* SkeletonData::FindSkin(const std::string& n) const {
    auto it = skinIndex_.find(n);
    return it == skinIndex_.end() ? nullptr : &skins[it->second];
}
const AnimationData* SkeletonData::FindAnimation(const std::string& n) const {
    auto it = animationIndex_.find(n);
    return it == animationIndex_.end() ? nullptr : &animations[it->second];
}

std::shared_ptr<const SkeletonData> SkeletonData::Parse(const Json& json, const std::string& file,
                                                        std::string& error) {
    auto d = std::make_shared<SkeletonData>();
    try {
        Reader top(json, file);
        d->name = std::filesystem::path(file).stem().string();
        if (!top.Has("bones")) top.Fail("\"bones\" is missing");
        const Json& bones = ArrayAt(top, "bones");
        if (bones.empty()) top.Fail("a skeleton needs at least one bone");
        for (size_t i = 0; i < bones.size(); ++i) {
            Reader b(bones[i], file + ": bones[" + std::to_string(i) + "]");
            BoneData bd;
            bd.name = b.Required("name");
            if (d->boneIndex_.contains(bd.name)) b.Fail("a second bone named \"" + bd.name + "\"");
            if (b.Has("parent")) {
                std::string parent = b.Text("parent", "");
                // The bone itself is indexed only further down, so neither it nor a later bone can
                // be found here. As only the first bone may lack a parent, the result is a single
                // tree in which a parent's index is smaller than its child's.
                bd.parent = d->FindBone(parent);
                if (bd.parent < 0) b.Fail("parent \"" + parent + "\" is not a bone listed before this one");
            } else if (i > 0) {
                b.Fail("only the first bone may be without a parent");
            }
            bd.x = b.Number("x", 0);
            bd.y = b.Number("y", 0);
            bd.rotation = b.Number("rotation", 0);
            bd.scaleX = b.Number("scaleX", 1);
            bd.scaleY = b.Number("scaleY", 1);
            // Before the push, the size is the index this bone is about to get. The name must also
            // be copied into the map before bd is moved from.
            d->boneIndex_[bd.name] = static_cast<int>(d->bones.size());
            d->bones.push_back(std::move(bd));
        }
        std::vector<std::pair<int, int>> order;  // (order, index)
        if (top.Has("slots")) {
            const Json& slots = ArrayAt(top, "slots");
            for (size_t i = 0; i < slots.size(); ++i) {
                Reader s(slots[i], file + ": slots[" + std::to_string(i) + "]");
                SlotData sd;
                sd.name = s.Required("name");
                if (d->slotIndex_.contains(sd.name)) s.Fail("a second slot named \"" + sd.name + "\"");
                std::string bone = s.Required("bone");
                sd.bone = d->FindBone(bone);
                if (sd.bone < 0) s.Fail("no bone named \"" + bone + "\"");
                sd.attachment = s.Text("attachment", "");
                sd.color = s.ColorOf("color", Color::white());
                sd.visible = s.Bool("visible", true);
                sd.x = s.Number("x", 0);
                sd.y = s.Number("y", 0);
                sd.rotation = s.Number("rotation", 0);
                sd.scaleX = s.Number("scaleX", 1);
                sd.scaleY = s.Number("scaleY", 1);
                const int index = static_cast<int>(d->slots.size());
                // The list position is the default, so given numbers compete with positions. If
                // only the first of three slots has an order, 2, the pairs are (2,0), (1,1),
                // (2,2), and the stable sort gives the draw order 1, 0, 2.
                order.emplace_back(s.Integer("order", index), index);
                d->slotIndex_[sd.name] = index;
                d->slots.push_back(std::move(sd));
            }
        }
        std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [o, index] : order) d->drawOrder.push_back(index);

        if (top.Has("skins")) {
            Reader skins(top.At("skins"), file + ": skins");
            for (auto& [skinName, value] : top.At("skins").items()) {
                Reader sk(value, file + ": skins." + skinName);
                SkeletonSkin skin;
                skin.name = skinName;
                // Needs the full slot list. Slots the skin does not name keep an entry without a
                // value, which differs from a named entry with an empty sprite: that one still
                // carries a tint.
                skin.slots.resize(d->slots.size());
                for (auto& [slotName, entry] : value.items()) {
                    Reader e(entry, sk.where() + "." + slotName);
                    const int slot = d->FindSlot(slotName);
                    if (slot < 0) e.Fail("no slot named \"" + slotName + "\"");
                    skin.slots[slot] = SkinEntry{e.Text("sprite", ""), e.ColorOf("color", Color::white())};
                }
                d->skinIndex_[skinName] = static_cast<int>(d->skins.size());
                d->skins.push_back(std::move(skin));
            }
        }
        if (top.Has("animations")) {
            Reader anims(top.At("animations"), file + ": animations");
            for (auto& [animName, value] : top.At("animations").items()) {
                AnimationData a;
                ReadAnimation(*d, animName, value, file + ": animations." + animName, a);
                d->animationIndex_[animName] = static_cast<int>(d->animations.size());
                d->animations.push_back(std::move(a));
            }
        }
    } catch (const Fault& f) {
        error = f.what();
        return nullptr;
    } catch (const Json::exception& e) {
        error = file + ": " + e.what();
        return nullptr;
    }
    return d;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::string& name) {
    if (!SafeName(name)) {
        Log::Error("skeleton \"" + name + "\": not a skeleton name (letters, digits, '_' and '-')");
        return nullptr;
    }
    const std::string file = FileOf(name);
    auto& cache = TheCache().byFile;
    // A stored null is a hit as well: a file that failed is not read or logged again until the
    // watcher drops its entry or Register replaces it. A refused name never gets this far, so it
    // is logged on each call.
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::shared_ptr<const SkeletonData> data;
    std::string error;
    if (!std::filesystem::exists(file)) {
        error = "skeleton \"" + name + "\": " + file + " not found";
    } else if (auto json = Content::ReadJson(file, error)) {
        data = Parse(*json, file, error);
    }
    if (!data) Log::Error(error);
    cache[file] = data;
    return data;
}

// Replaces what is cached under that name's path without reading the disk, and lasts until the
// watcher reports the path or another Register replaces it. Registering null makes Load return
// null without a log line.
void SkeletonData::Register(const std::string& name, std::shared_ptr<const SkeletonData> data) {
    TheCache().byFile[FileOf(name)] = std::move(data);
}

// The callback keeps only success and the message; the parsed skeleton is dropped and does not
// enter the cache.
std::vector<std::string> SkeletonData::CheckAll() {
    return anim_detail::CheckFolder("skeletons",
                                    [](const auto& json, const std::string& file, std::string& error) {
                                        return Parse(json, file, error) != nullptr;
                                    });
}

}  // namespace tw
