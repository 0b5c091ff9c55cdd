/*
 * Lets tests check what the engine did by comparing lists of strings. Lifecycle callbacks go
 * through Note into one static journal, which keeps their order across objects, while operations
 * append to the calls list of the instance they ran on.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/WiredEvent.h"

namespace tw::test {

// A behaviour that writes each callback it receives to a shared journal, and carries one field of
// every kind the content loader reads.
enum class ProbeMode { Calm, Busy, Wild };

// Has its own Reflect, so a list of these tests nested records as well as plain values.
struct ProbeEntry {
    std::string label;
    int count = 0;
    Vector2 offset;
    static void Reflect(TypeInfo<ProbeEntry>& t);
};

class Probe : public Behaviour {
public:
    static std::vector<std::string> journal;

    bool flag = false;
    int number = 0;
    float amount = 0;
    std::string text;
    ProbeMode mode = ProbeMode::Calm;
    Vector2 v2;
    Vector3 v3;
    Color color;
    Ref<GameObject> other;
    Ref<Probe> otherProbe;
    std::vector<Ref<GameObject>> others;
    std::vector<int> numbers;
    std::vector<ProbeEntry> entries;
    std::array<float, 3> triple{};
    WiredEvent<> Fired;
    WiredEvent<bool> Toggled;
    WiredEvent<float> Moved;
    WiredEvent<GameObject*, GameObject*> Paired;
    // Must be set before Awake runs, since it is read only there.
    bool destroyInAwake = false;

    // Operations for wired events and timers.
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void SetFlag(bool b) { calls.push_back(std::string("SetFlag:") + (b ? "1" : "0")); }
    void Step(int n) { calls.push_back("Step:" + std::to_string(n)); }
    // std::to_string writes six decimals, so Move(1.5f) is recorded as "Move:1.500000".
    void Move(float f) { calls.push_back("Move:" + std::to_string(f)); }
    // A null argument is written as "-": a null first object and a second one named Door give
    // "Pair:-,Door".
    void Pair(GameObject* a, GameObject* b) {
        calls.push_back("Pair:" + (a ? a->name() : "-") + "," + (b ? b->name() : "-"));
    }
    Sequence Blink();

    void Awake() override;
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    static void Reflect(TypeInfo<Probe>& t);

private:
    // Entries read "name.callback", such as "Door.Start", with the name the object has at that
    // moment.
    void Note(const char* what) { journal.push_back(gameObject()->name() + "." + what); }
};

}  // namespace tw::test
