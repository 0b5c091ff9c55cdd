#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"
#include "engine/reflect/WiredEvent.h"

namespace tw {

// A pressure plate: down while any object of a listed tag rests on it, up when the last one leaves.
// A plate without up-listeners stays down for good once pressed.
class RedButtonTrigger : public Behaviour {
public:
    static constexpr float CapDownY = 0.14f;  // local Y of the cap, pressed and released
    static constexpr float CapUpY = 0.26f;
    static constexpr float CapMoveTime = 0.1f;  // seconds

    Ref<GameObject> Icon;  // the cap
    WiredEvent<> clickEventDown;
    WiredEvent<> clickEventUp;
    std::vector<Ref<GameObject>> AddTagTrigger;  // each entry's tag presses the plate
    TweenHandle tween;
    bool isDown = false;
    int count = 0;  // pressing contacts

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<RedButtonTrigger>& t);

private:
    void PressDown();
    void Release();
    const std::string& TagOf(size_t entry) const;
    std::vector<std::string> tagsAtAwake_;
};

}  // namespace tw
