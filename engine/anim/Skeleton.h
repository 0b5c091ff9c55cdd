#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Math.h"

namespace tw {

// A 2D affine map in world units, y up: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Matrix2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Matrix2D TRS(float x, float y, float degrees, float sx, float sy);
    Matrix2D operator*(const Matrix2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float Determinant() const { return a * d - b * c; }
    float Rotation() const;  // degrees of the x axis
    Vector2 Scale() const;   // lengths of the axes; y negative when mirrored
};

// One sprite of a posed skeleton, ready to draw: the sprite's pivot sits at the map's origin and its
// natural size (viewBox / 100) is scaled by the map.
struct SkeletonPart {
    std::string_view sprite;  // content/sprites/<sprite>.svg
    Matrix2D world;           // sprite space to world
    Vector2 position;         // the same map taken apart (exact unless a parent scales unevenly)
    float rotation = 0;       // degrees
    Vector2 scale{1, 1};
    Color color = Color::white();  // slot × skin × skeleton tint
    Color dark = Color::black();   // second ("_Black") tint: added where the sprite is dark
    int drawOrder = 0;             // place in this skeleton's draw order, back to front
    int sortingOrder = 0;          // of the skeleton among other drawings
};

struct Bone {
    const BoneData* data;
    float x, y, rotation, scaleX, scaleY;  // local, set by the animations
    Matrix2D world;                        // skeleton space
};

struct Slot {
    const SlotData* data;
    Color color;
    bool visible;
    const std::string* sprite = nullptr;  // named by an animation; null: the skin's or set-up one
};

// A live pose of a SkeletonData: bones, slots, the skin, tint and flip.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }

    // False, with one error line and nothing changed, for a skin the skeleton does not have.
    bool SetSkin(const std::string& name);
    const SkeletonSkin* skin() const { return skin_; }
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void SetSlotToSetupPose(int slot);
    void SetToSetupPose() {
        SetBonesToSetupPose();
        SetSlotsToSetupPose();
    }
    // Bones' skeleton-space maps from their local values (flip included).
    void UpdateWorldTransform();

    Bone* FindBone(const std::string& name);
    Slot* FindSlot(const std::string& name);
    std::vector<Bone>& bones() { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }

    // What a slot draws now: its sprite (empty: nothing) and colour before the skeleton tint.
    std::string_view SlotSprite(int slot) const;
    Color SlotColor(int slot) const;

    // Appends the visible parts, back to front, mapped by `toWorld` from skeleton space and tinted
    // by `tint` on top of the skeleton's own colour.
    void CollectParts(const Matrix2D& toWorld, Color tint, Color dark, int sortingOrder,
                      std::vector<SkeletonPart>& out) const;

    Color color = Color::white();  // tints every part
    bool flipX = false, flipY = false;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    const SkeletonSkin* skin_ = nullptr;
};

}  // namespace tw
