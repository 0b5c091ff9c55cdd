#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

namespace tw {

class GameObject;
class Component;

// Base of everything the engine can destroy: game objects and components. Each object owns a slot in
// a class-wide table; a handle stores (slot, generation) and reads empty once the object is gone.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t GetInstanceID() const { return slot_; }

    // Destruction is deferred to the end of the frame (plus the delay in seconds).
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    // Marked for destruction: no further callbacks reach it.
    bool IsDestroying() const { return destroying_; }

    // Handle internals.
    static Object* Lookup(uint32_t slot, uint32_t generation);
    uint32_t Generation() const;

protected:
    friend class Engine;
    bool destroying_ = false;

private:
    uint32_t slot_;
};

// A weak handle: use it like a pointer; it reads as null once its object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* p) { Reset(p); }  // NOLINT: handles stand in for pointers everywhere
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) {  // NOLINT
        Reset(o.Get());
    }

    T* Get() const {
        if (slot_ == 0) return nullptr;
        return static_cast<T*>(Object::Lookup(slot_, generation_));
    }
    operator T*() const { return Get(); }  // NOLINT
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset(T* p = nullptr) {
        if (p) {
            slot_ = p->GetInstanceID();
            generation_ = p->Generation();
        } else {
            slot_ = generation_ = 0;
        }
    }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    uint32_t slot_ = 0, generation_ = 0;
};

}  // namespace tw
