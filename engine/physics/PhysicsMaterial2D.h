#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace tw {

// Friction and bounciness shared by reference: a body's material applies to its colliders unless a
// collider has its own. Friction combines as the geometric mean, bounciness as the maximum.
class PhysicsMaterial2D {
public:
    explicit PhysicsMaterial2D(std::string name = "", float friction = 0.4f, float bounciness = 0.0f)
        : name_(std::move(name)), friction_(friction), bounciness_(bounciness) {}

    static std::shared_ptr<PhysicsMaterial2D> Create(std::string name, float friction = 0.4f,
                                                     float bounciness = 0.0f) {
        return std::make_shared<PhysicsMaterial2D>(std::move(name), friction, bounciness);
    }
    // content/physics/<name>.json, {"friction": 0.4, "bounciness": 0}; one shared instance per file.
    // Null with `error` set when the file is missing or wrong.
    static std::shared_ptr<PhysicsMaterial2D> Load(const std::string& name, std::string& error);

    const std::string& name() const { return name_; }
    float friction() const { return friction_; }
    float bounciness() const { return bounciness_; }
    // Changes reach every collider using the material before the next physics step.
    void SetFriction(float f);
    void SetBounciness(float b);
    bool fromContent() const { return fromContent_; }

    // Bumped by any change of any material.
    static uint32_t ChangeCount() { return changes_; }

private:
    std::string name_;
    float friction_;
    float bounciness_;
    bool fromContent_ = false;
    static inline uint32_t changes_ = 0;
};

using PhysicsMaterialRef = std::shared_ptr<PhysicsMaterial2D>;

// Friction and bounciness when nothing sets a material.
inline constexpr float kDefaultFriction = 0.4f;
inline constexpr float kDefaultBounciness = 0.0f;

}  // namespace tw
