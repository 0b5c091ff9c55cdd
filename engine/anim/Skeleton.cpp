/*
 * Poses a skeleton and lists the sprites to draw for it. Bones and slots start as copies of the
 * set-up values, are changed from outside through their local fields, and are turned into
 * skeleton-space maps by UpdateWorldTransform. That call must follow any change to bones or flip
 * before CollectParts, which reads the stored maps as they are.
 */
#include "engine/anim/Skeleton.h"

#include <cmath>

#include "engine/core/Log.h"

namespace tw {

// Scales first, then turns, then moves. 90 degrees with scale (2, 1) sends the x axis to (0, 2)
// and the y axis to (-1, 0).
Matrix2D Matrix2D::TRS(float x, float y, float degrees, float sx, float sy) {
    const float r = degrees * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

float Matrix2D::Rotation() const {
    return std::atan2(b, a) * Mathf::Rad2Deg;
}

// The determinant carries the sign, so mirroring always shows up in y: a flip in x alone, a = -1
// and d = 1, reads as a half turn with scale (1, -1), which is the same map. A collapsed x axis
// gives 0 for y and avoids the division.
Vector2 Matrix2D::Scale() const {
    const float sx = std::sqrt(a * a + b * b);
    return {sx, sx > 0 ? Determinant() / sx : 0.0f};
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // Each bone and slot points into the shared data, which `data_` keeps alive. The order is
    // kept, so an index means the same in both.
    for (const BoneData& b : data_->bones)
        bones_.push_back({&b, b.x, b.y, b.rotation, b.scaleX, b.scaleY, {}});
    for (const SlotData& s : data_->slots) slots_.push_back({&s, s.color, s.visible, nullptr});
    if (const SkeletonSkin* d = data_->FindSkin("default")) skin_ = d;
    UpdateWorldTransform();
}

bool Skeleton::SetSkin(const std::string& name) {
    const SkeletonSkin* s = data_->FindSkin(name);
    if (!s) {
        Log::Error("skeleton \"" + data_->name + "\": no skin named \"" + name + "\"");
        return false;
    }
    skin_ = s;
    return true;
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones_) {
        b.x = b.data->x;
        b.y = b.data->y;
        b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX;
        b.scaleY = b.data->scaleY;
    }
}

void Skeleton::SetSlotToSetupPose(int i) {
    Slot& s = slots_[i];
    s.color = s.data->color;
    s.visible = s.data->visible;
    // Drops the sprite an animation named, so the skin's or set-up one shows again.
    s.sprite = nullptr;
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) SetSlotToSetupPose(static_cast<int>(i));
}

void Skeleton::UpdateWorldTransform() {
    const Matrix2D flip = Matrix2D::TRS(0, 0, 0, flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f);
    for (Bone& b : bones_) {
        const Matrix2D local = Matrix2D::TRS(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        // Relies on parents standing before their children in the list, so the parent's map is
        // already new. The flip goes on root bones only; children inherit it, and applying it
        // again would cancel it.
        b.world = b.data->parent < 0 ? flip * local : bones_[b.data->parent].world * local;
    }
}

Bone* Skeleton::FindBone(const std::string& name) {
    const int i = data_->FindBone(name);
    return i < 0 ? nullptr : &bones_[i];
}

Slot* Skeleton::FindSlot(const std::string& name) {
    const int i = data_->FindSlot(name);
    return i < 0 ? nullptr : &slots_[i];
}

std::string_view Skeleton::SlotSprite(int i) const {
    const Slot& s = slots_[i];
    if (!s.visible) return {};
    // An animation's sprite wins even when its name is empty, which hides the slot. An empty skin
    // sprite instead falls back to the set-up attachment.
    if (s.sprite) return *s.sprite;
    if (skin_ && skin_->slots[i] && !skin_->slots[i]->sprite.empty()) return skin_->slots[i]->sprite;
    return s.data->attachment;
}

Color Skeleton::SlotColor(int i) const {
    Color c = slots_[i].color;
    if (skin_ && skin_->slots[i]) c = c * skin_->slots[i]->color;
    return c;
}

void Skeleton::CollectParts(const Matrix2D& toWorld, Color tint, Color dark, int sortingOrder,
                            std::vector<SkeletonPart>& out) const {
    const Color base = tint * color;
    int order = 0;
    for (int i : data_->drawOrder) {
        const std::string_view sprite = SlotSprite(i);
        if (sprite.empty()) continue;
        const Slot& s = slots_[i];
        const Color c = base * SlotColor(i);
        if (c.a <= 0) continue;
        const SlotData& d = *s.data;
        SkeletonPart p;
        p.sprite = sprite;
        // Read from right to left: sprite to bone by the slot's offset, bone to skeleton, skeleton
        // to world.
        p.world = toWorld * bones_[d.bone].world * Matrix2D::TRS(d.x, d.y, d.rotation, d.scaleX, d.scaleY);
        p.position = {p.world.tx, p.world.ty};
        p.rotation = p.world.Rotation();
        p.scale = p.world.Scale();
        p.color = c;
        p.dark = dark;
        // Counts only parts that are drawn: of three slots with the middle one hidden, the others
        // get 0 and 1.
        p.drawOrder = order++;
        p.sortingOrder = sortingOrder;
        out.push_back(p);
    }
}

}  // namespace tw
