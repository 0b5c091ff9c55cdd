#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/flow/Sequence.h"

namespace tw {

class Collider2D;
struct Collision2D;
struct PointerEventData;

// A component with an enabled flag and the engine's callbacks, in the order the engine runs them:
// Awake → OnEnable → Start → FixedUpdate → contacts → Update → LateUpdate → OnDisable → OnDestroy.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsBehaviour() const override { return true; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }

    virtual void OnTriggerEnter2D(Collider2D* other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D* other) { (void)other; }
    virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }
    virtual void OnCollisionExit2D(const Collision2D& collision) { (void)collision; }

    // Pointer callbacks; a behaviour that handles one returns true from HandlesPointer so that routing
    // stops at it instead of climbing to its parents.
    virtual bool HandlesPointer() const { return false; }
    virtual void OnPointerDown(const PointerEventData& e) { (void)e; }
    virtual void OnPointerUp(const PointerEventData& e) { (void)e; }
    virtual void OnPointerClick(const PointerEventData& e) { (void)e; }
    virtual void OnPointerEnter(const PointerEventData& e) { (void)e; }
    virtual void OnPointerExit(const PointerEventData& e) { (void)e; }
    virtual void OnBeginDrag(const PointerEventData& e) { (void)e; }
    virtual void OnDrag(const PointerEventData& e) { (void)e; }
    virtual void OnEndDrag(const PointerEventData& e) { (void)e; }

    // Timed sequences owned by this behaviour; they stop when its object is deactivated or destroyed.
    SequenceHandle StartSequence(Sequence sequence);
    // Starts a sequence operation by its registered name ("IEOpen").
    SequenceHandle StartSequence(const std::string& operationName);
    void StopSequence(SequenceHandle& handle);
    void StopAllSequences();

    // Repeating timers that call a registered operation by name while the object is active.
    void Invoke(const std::string& operationName, float delaySeconds);
    void InvokeRepeating(const std::string& operationName, float delaySeconds, float periodSeconds);
    void CancelInvoke(const std::string& operationName);
    void CancelInvoke();
    bool IsInvoking(const std::string& operationName) const;
    bool IsInvoking() const;

protected:
    friend class Engine;
    friend class GameObject;
    bool enabled_ = true;

private:
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    int liveIndex_ = -1;          // slot in the engine's update list
    int startIndex_ = -1;         // slot in the pending-start list
};

}  // namespace tw
