/*
 * Runs small scenarios against the event bus and compares the text they leave behind. Handlers and
 * scenario bodies append words to one shared string, so a single comparison covers which listeners
 * ran, in what order, how often and with what parameter. A table drives most scenarios, and each
 * row starts with the bus destroyed and the string empty, so that no registration reaches the next
 * row. A separate test covers creation on first use and its single log line.
 */
#include "game/core/EventDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/TestEngine.h"

namespace tw {
namespace {

using Bus = EventDispatcherExtension;
constexpr EventID kCoin = EventID::Coin_Change;
constexpr EventID kPiece = EventID::Piece_Change;

std::string trace;

// The cast matches only the exact stored type. A post without a parameter arrives as the event's
// own id and prints as a bare number, 8 for kCoin, while an int prints as "int 42", so the two
// cannot be confused.
std::string ParamText(const std::any& p) {
    if (auto* id = std::any_cast<EventID>(&p)) return std::to_string(static_cast<int>(*id));
    if (auto* i = std::any_cast<int>(&p)) return "int " + std::to_string(*i);
    return "?";
}

// One handler takes the parameter and one does not, so both forms go through EventListener::Of.
// The name prefix tells apart two owners that share a handler.
struct Owner {
    std::string name;
    void OnA(const std::any& p) { trace += name + "a(" + ParamText(p) + ") "; }
    void OnB() { trace += name + "b "; }
};

// A listener with x.OnA's identity that does something else.
EventListener AsOnA(Owner& o, std::function<void()> body) {
    // Removal matches on owner and key and does not look at the callback, so a listener built with
    // EventListener::Of(&o, &Owner::OnA) can remove this one.
    return {&o, HandlerKey::Of(&Owner::OnA), [body = std::move(body)](const std::any&) { body(); }};
}

// Looks at the pointer directly, because a post or a registration would create the bus that is
// being asked about.
bool BusExists() {
    return EventDispatcher::Instance != nullptr;
}

TEST(EventDispatcher, EdgeCases) {
    test::TestEngine engine;
    struct Case {
        const char* name;
        std::function<void(Owner& x, Owner& y)> run;
        const char* expected;
    };
    const Case cases[] = {
        {"called in order of registration",
         [](Owner& x, Owner& y) {
             Bus::AddListener(kCoin, EventListener::Of(&x, &Owner::OnA));
             Bus::AddListener(kCoin, EventListener::Of(&y, &Owner::OnA));
             Bus::AddListener(kCoin, EventListener::Of(&x, &Owner::OnB));
             Bus::PostEvent(kCoin);
         },
         "xa(8) ya(8) xb "},
        {"a parameter is passed as given",
         [](Owner& x, Owner&) {
             Bus::AddListener(kCoin, EventListener::Of(&x, &Owner::OnA));
             Bus::PostEvent(kCoin, 42);
         },
         "xa(int 42) "},
        {"added twice and removed once runs once",
         [](Owner& x, Owner&) {
             Bus::AddListener(kCoin, EventListener::Of(&x, &Owner::OnA));
             Bus::AddListener(kCoin, EventListener::Of(&x, &Owner::OnA));
             Bus::PostEvent(kCoin);
             // Takes out one of the two equal registrations: two calls from the first post and one
             // from the second make three.
             Bus::RemoveListener(kCoin, EventListener::Of(&x, &Owner::OnA));
             Bus::PostEvent(kCoin);
         },
         "xa(8) xa(8) xa(8) "},
        {"removal takes the last registration",
         [](Owner& x, Owner& y) {
             // Both bodies carry the identity of x.OnA, so the trace shows which one the removal
             // picked: "second" is gone and "first" keeps its place ahead of y.
             Bus::AddListener(kCoin, AsOnA(x, [] { trace += "first "; }));
             Bus::AddListener(kCoin, EventListener::Of(&y, &Owner::OnA));
             Bus::AddListener(kCoin, AsOnA(x, [] { trace += "second "; }));
             Bus::RemoveListener(kCoin, EventListener::Of(&x, &Owner::OnA));
             Bus::PostEvent(kCoin);
         },
         "first ya(8) "},
        {"identity is owner and handler together",
         [](Owner& x, Owner&) {
             Owner other{"z"};
             Bus::AddListener(kCoin, EventListener::Of(&x, &Owner::OnA));
             // Three near misses: another owner, another handler, another event. None of them may
             // remove the listener.
             Bus::RemoveListener(kCoin, EventListener::Of(&other, &Owner::OnA));
             Bus::RemoveListener(kCoin, EventListener::Of(&x, &Owner::OnB));
             Bus::RemoveListener(kPiece, EventListener::Of(&x, &Owner::OnA));
             Bus::PostEvent(kCoin);
         },
         "xa(8) "},
        {"events are kept apart",
         [](Owner& x, Owner&) {
             Bus::AddListener(kPiece, EventListener::Of(&x, &Owner::OnA));
             Bus::PostEvent(kCoin);
             Bus::PostEvent(kPiece);
         },
         "xa(9) "},
        {"added during a post runs from the next post",
         [](Owner& x, Owner& y) {
             Bus::AddListener(kCoin, AsOnA(x, [&y] {
                                  trace += "adder ";
                                  // The running post does not see this addition, so "yb" is absent
                                  // before the bar. The second post calls y.OnB once and registers
                                  // it again, which only a third post would show.
                                  Bus::AddListener(kCoin, EventListener::Of(&y, &Owner::OnB));
                              }));
             Bus::PostEvent(kCoin);
             trace += "| ";
             Bus::PostEvent(kCoin);
         },
         "adder | adder yb "},
        {"removed during a post still runs in that post",
         [](Owner& x, Owner& y) {
             Bus::AddListener(kCoin, AsOnA(x, [&y] {
                                  trace += "remover ";
                                  // Runs before y's turn, so "yb" in the first post shows that the
                                  // removal has no effect on a post already under way.
                                  Bus::RemoveListener(kCoin, EventListener::Of(&y, &Owner::OnB));
                              }));
             Bus::AddListener(kCoin, EventListener::Of(&y, &Owner::OnB));
             Bus::PostEvent(kCoin);
             trace += "| ";
             Bus::PostEvent(kCoin);
         },
         "remover yb | remover "},
        {"a post inside a post runs at once",
         [](Owner& x, Owner& y) {
             Bus::AddListener(kCoin, AsOnA(x, [] {
                                  trace += "outer ";
                                  // The nested post finishes before the outer one moves on, which
                                  // puts "ya(9)" ahead of "yb".
                                  Bus::PostEvent(kPiece);
                              }));
             Bus::AddListener(kCoin, EventListener::Of(&y, &Owner::OnB));
             Bus::AddListener(kPiece, EventListener::Of(&y, &Owner::OnA));
             Bus::PostEvent(kCoin);
         },
         "outer ya(9) yb "},
        {"an exception ends the post and reaches the poster",
         [](Owner& x, Owner& y) {
             // Registered ahead of y.OnB, so the absence of "yb" shows that the remaining
             // listeners were skipped.
             Bus::AddListener(kCoin, AsOnA(x, [] { throw std::runtime_error("boom"); }));
             Bus::AddListener(kCoin, EventListener::Of(&y, &Owner::OnB));
             try {
                 Bus::PostEvent(kCoin);
             } catch (const std::runtime_error&) {
                 trace += "caught ";
             }
         },
         "caught "},
        {"clearing forgets every event",
         [](Owner& x, Owner&) {
             Bus::AddListener(kCoin, EventListener::Of(&x, &Owner::OnA));
             Bus::AddListener(kPiece, EventListener::Of(&x, &Owner::OnA));
             Bus::ClearAllListener();
             Bus::PostEvent(kCoin);
             Bus::PostEvent(kPiece);
         },
         ""},
        {"posting to nobody makes the bus, removing and clearing do not",
         [](Owner& x, Owner&) {
             // No bus exists at this point, and neither this call nor the clearing may make one.
             // The post below does, even with nobody listening.
             Bus::RemoveListener(kCoin, EventListener::Of(&x, &Owner::OnA));
             Bus::ClearAllListener();
             trace += BusExists() ? "bus " : "none ";
             Bus::PostEvent(kCoin);
             trace += BusExists() ? "bus " : "none ";
         },
         "none bus "},
        {"a second bus leaves the live one alone",
         [](Owner& x, Owner&) {
             Bus::AddListener(kCoin, EventListener::Of(&x, &Owner::OnA));
             EventDispatcher* live = EventDispatcher::Instance;
             Ref<GameObject> second(GameObject::Create("EventDispatcher"));
             second->AddComponent<EventDispatcher>();
             Engine::Get().RunFrames(1);  // the copy destroys itself at the end of the frame
             // The Ref tests false once its object is destroyed, so "refused" means that the copy
             // is gone.
             trace += second ? "took over " : "refused ";
             trace += EventDispatcher::Instance == live ? "same " : "changed ";
             Bus::PostEvent(kCoin);
         },
         "refused same xa(8) "},
        {"a destroyed bus forgets its listeners and is made again",
         [](Owner& x, Owner&) {
             Bus::AddListener(kCoin, EventListener::Of(&x, &Owner::OnA));
             Bus::DestroyBus();
             trace += BusExists() ? "bus " : "none ";
             // x.OnA went with the old bus. This call makes a new one that knows only x.OnB.
             Bus::AddListener(kCoin, EventListener::Of(&x, &Owner::OnB));
             Bus::PostEvent(kCoin);
         },
         "none xb "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Listeners of the previous case still point to its x and y, which no longer exist.
        // Dropping the bus here keeps them from being called.
        Bus::DestroyBus();
        trace.clear();
        Owner x{"x"}, y{"y"};
        LogCapture log;
        c.run(x, y);
        EXPECT_EQ(trace, c.expected);
        // A case that destroys its bus midway makes it twice, hence two and not one.
        EXPECT_LE(log.Count("Awake EventDispatcher"), 2);
    }
    Bus::DestroyBus();
}

TEST(EventDispatcher, MadeOnFirstUseWithOneLogLine) {
    test::TestEngine engine;
    Bus::DestroyBus();
    LogCapture log;
    Bus::PostEvent(EventID::Life_Change);
    // The empty listener is stored all the same, as the count of 1 below shows; only its call is
    // left out.
    Bus::AddListener(EventID::Life_Change, {});
    Bus::PostEvent(EventID::Life_Change);  // a listener without a callback is skipped
    EXPECT_EQ(log.Count("Awake EventDispatcher"), 1);
    EXPECT_EQ(EventDispatcher::Instance->ListenerCount(EventID::Life_Change), 1u);
    Bus::DestroyBus();
}

}  // namespace
}  // namespace tw
