/*
 * Supplies the parts of the probe that the engine reaches by name: the enum's names, the reflected
 * fields and operations, and the component's registration. It also holds the shared journal and
 * the two methods with more than a one-line body.
 */
#include "tests/support/Probe.h"

#include "engine/reflect/TypeInfo.h"

TW_ENUM_NAMES(tw::test::ProbeMode, {"Calm", 0}, {"Busy", 1}, {"Wild", 2});

namespace tw::test {

// One list for all probes; entries add up across objects until a test clears it.
std::vector<std::string> Probe::journal;

void ProbeEntry::Reflect(TypeInfo<ProbeEntry>& t) {
    t.Field("label", &ProbeEntry::label).Field("count", &ProbeEntry::count).Field("offset", &ProbeEntry::offset);
}

void Probe::Awake() {
    Note("Awake");
    // The note is written first, so the journal shows Awake even for a probe that destroys its own
    // object here.
    if (destroyInAwake) Object::Destroy(gameObject());
}

Sequence Probe::Blink() {
    calls.push_back("Blink:start");
    // A test can look between the two entries: before half a second has passed, only "Blink:start"
    // is in calls.
    co_await Wait(0.5f);
    calls.push_back("Blink:end");
}

void Probe::Reflect(TypeInfo<Probe>& t) {
    t.Field("flag", &Probe::flag)
        .Field("number", &Probe::number)
        .Field("amount", &Probe::amount)
        .Field("text", &Probe::text)
        .Field("mode", &Probe::mode)
        .Field("v2", &Probe::v2)
        .Field("v3", &Probe::v3)
        .Field("color", &Probe::color)
        .Field("other", &Probe::other)
        .Field("otherProbe", &Probe::otherProbe)
        .Field("others", &Probe::others)
        .Field("numbers", &Probe::numbers)
        .Field("entries", &Probe::entries)
        .Field("triple", &Probe::triple)
        .Field("Fired", &Probe::Fired)
        .Field("Toggled", &Probe::Toggled)
        .Field("Moved", &Probe::Moved)
        .Field("Paired", &Probe::Paired)
        .Field("destroyInAwake", &Probe::destroyInAwake)
        .Op("Ping", &Probe::Ping)
        .Op("SetFlag", &Probe::SetFlag)
        .Op("Step", &Probe::Step)
        .Op("Move", &Probe::Move)
        .Op("Pair", &Probe::Pair)
        .Op("Blink", &Probe::Blink);
}

REGISTER_COMPONENT(Probe);

}  // namespace tw::test
