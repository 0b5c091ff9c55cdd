/*
 * Records the pointer and pause callbacks that objects receive, so that tests can compare their
 * order as plain strings. All instances write to the same static lists, in the order the calls
 * arrive.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"

namespace tw::test {

// Writes every pointer callback it receives as "Object.event" to a shared journal.
class PointerJournal : public Behaviour {
public:
    // Entries outlive the objects and the test that made them, so clear both lists before a new
    // run.
    static inline std::vector<std::string> journal;
    static inline std::vector<PointerEventData> events;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(const PointerEventData& e) override { Note("beginDrag", e); }
    void OnDrag(const PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(const PointerEventData& e) override { Note("endDrag", e); }
    void OnApplicationPause(bool paused) override {
        journal.push_back(gameObject()->name() + (paused ? ".pause" : ".resume"));
    }

private:
    // Adds one entry to each list, while a pause goes to the journal alone, so indexes in the two
    // can differ.
    void Note(const char* what, const PointerEventData& e) {
        journal.push_back(gameObject()->name() + "." + what);
        events.push_back(e);
    }
};

}  // namespace tw::test
