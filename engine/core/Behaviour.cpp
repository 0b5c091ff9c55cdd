/*
 * Switches a component on and off and hands its sequences and named timers to the engine's
 * sequence runner. SetEnabled pairs each OnEnable with one OnDisable through enabledCalled_, and
 * tells the engine just before the callback. The flag alone changes while the object is inactive
 * or being destroyed. Sequences and timers are filed under this behaviour, so the stop and cancel
 * calls pass it as owner.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"

namespace tw {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || IsDestroying()) return;
    Engine& engine = Engine::Get();
    if (enabled) {
        // Awake runs at most once from here, with its flag set first so that a nested SetEnabled
        // cannot repeat it.
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        // Awake may itself have disabled this behaviour or deactivated the object, so the
        // conditions are tested again.
        if (enabled_ && !enabledCalled_ && gameObject_->activeInHierarchy()) {
            enabledCalled_ = true;
            engine.BehaviourEnabled(this);
            OnEnable();
        }
    } else if (enabledCalled_) {
        // Cleared before the callback, so a SetEnabled made inside OnDisable starts from a settled
        // state.
        enabledCalled_ = false;
        engine.BehaviourDisabled(this);
        OnDisable();
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !IsDestroying();
}

SequenceHandle Behaviour::StartSequence(Sequence sequence) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("cannot start a sequence on inactive object \"" + name() + "\"");
        return {};
    }
    return SequenceHandle(Engine::Get().sequences().Start(this, std::move(sequence)));
}

SequenceHandle Behaviour::StartSequence(const std::string& operationName) {
    // A component of an unregistered type has no type_ and so takes the error path.
    const OpInfo* op = type_ ? type_->FindOp(operationName) : nullptr;
    if (!op || !op->makeSequence) {
        Log::Error("no sequence \"" + operationName + "\" on " + (type_ ? type_->name : std::string("behaviour")));
        return {};
    }
    return StartSequence(op->makeSequence(this, {}));
}

void Behaviour::StopSequence(SequenceHandle& handle) {
    if (handle.Id()) Engine::Get().sequences().Stop(handle.Id());
    handle = {};
}

void Behaviour::StopAllSequences() { Engine::Get().sequences().StopAllOf(this); }

void Behaviour::Invoke(const std::string& operationName, float delaySeconds) {
    // The zero period is what sets this call apart from InvokeRepeating.
    Engine::Get().sequences().AddTimer(this, operationName, delaySeconds, 0);
}

void Behaviour::InvokeRepeating(const std::string& operationName, float delaySeconds, float periodSeconds) {
    Engine::Get().sequences().AddTimer(this, operationName, delaySeconds, periodSeconds);
}

void Behaviour::CancelInvoke(const std::string& operationName) {
    Engine::Get().sequences().CancelTimers(this, &operationName);
}

void Behaviour::CancelInvoke() { Engine::Get().sequences().CancelTimers(this, nullptr); }

bool Behaviour::IsInvoking(const std::string& operationName) const {
    return Engine::Get().sequences().HasTimer(this, &operationName);
}

bool Behaviour::IsInvoking() const { return Engine::Get().sequences().HasTimer(this, nullptr); }

}  // namespace tw
