/*
 * Checks tweens on a pair of objects with a fixed frame of 1/60 s, so that durations become whole
 * frame counts and half a second is 30 frames. Each test starts tweens through Tweens, steps the
 * engine, then reads the transform, the handles and whatever the callbacks recorded. The cases
 * cover the kinds of tween, easing, killing and completing, loops, sequences, speed, delays and
 * unscaled time. They also cover what becomes of a tween when its target is destroyed or
 * deactivated, and of a handle when its tween ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/flow/Tweens.h"
#include "tests/support/TestEngine.h"

namespace tw::test {
namespace {

// 1/60 has no exact binary form, so values read while a tween is under way are compared with a
// tolerance.
constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The parent's offset and scale keep local and world values apart: world x 5 is local x (5
        // - 1) / 2 = 2. A tween that worked in the wrong space would miss its target.
        parent = GameObject::Create("Parent");
        parent->transform()->SetPosition({1, 1, 0});
        parent->transform()->SetLocalScale({2, 2, 1});
        go = GameObject::Create("Thing", parent->transform());
    }
    Transform* tf() { return go->transform(); }
    // Adding a half before the cut rounds to the nearest frame: 0.95 s gives 57.5 and so 57
    // frames. Without it, a product just below a whole number would lose a frame.
    void Seconds(float s) { t.Step(static_cast<int>(s * 60.0f + 0.5f), kFrame); }

    TestEngine t;
    // Plain pointers that own nothing: once an object has been destroyed and a frame has run, its
    // pointer must not be used again.
    GameObject* parent = nullptr;
    GameObject* go = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Every kind of tween: still on its way one frame before its duration, exactly there at it, and
// gone (handle empty, completion run once) afterwards.
TEST_F(TweenTest, EachKindReachesItsTargetAtItsDuration) {
    // The getters and setters in the table work on these two locals, so they have to outlive the
    // table and be reset for each row.
    float value = 0;
    Color color = Color::white();
    // Each row starts a half-second tween and reads back three numbers. Where the tween drives a
    // float or a color, read packs it into a Vector3 so that one comparison serves all rows.
    struct Case {
        const char* name;
        std::function<Tween*(Transform*)> start;
        std::function<Vector3(Transform*)> read;
        Vector3 expected;
    };
    auto local = [](Transform* x) { return x->localPosition(); };
    auto world = [](Transform* x) { return x->position(); };
    auto euler = [](Transform* x) { return x->localEulerAngles(); };
    auto scale = [](Transform* x) { return x->localScale(); };
    // The expected vectors include the axes a tween must leave alone: Scale with a single number
    // keeps z at 1, and MoveX keeps world y at the 1 that comes from the parent.
    const std::vector<Case> cases = {
        {"MoveLocalX", [](Transform* x) { return Tweens::MoveLocalX(x, 2, 0.5f); }, local, {2, 0, 0}},
        {"MoveLocalY", [](Transform* x) { return Tweens::MoveLocalY(x, -1, 0.5f); }, local, {0, -1, 0}},
        {"MoveLocal",
         [](Transform* x) {
             return Tweens::MoveLocal(x, {1, 2, 3}, 0.5f);
         },
         local,
         {1, 2, 3}},
        {"MoveX", [](Transform* x) { return Tweens::MoveX(x, 5, 0.5f); }, world, {5, 1, 0}},
        {"MoveY", [](Transform* x) { return Tweens::MoveY(x, -3, 0.5f); }, world, {1, -3, 0}},
        {"Move",
         [](Transform* x) {
             return Tweens::Move(x, {4, 4, 0}, 0.5f);
         },
         world,
         {4, 4, 0}},
        {"LocalPath",
         [](Transform* x) {
             return Tweens::LocalPath(x, {{1, 0, 0}, {1, 1, 0}}, 0.5f);
         },
         local,
         {1, 1, 0}},
        {"Path",
         [](Transform* x) {
             // These are world points, and the tween ends at the last one; {3, 3, 0} is local {1,
             // 1, 0} under this parent.
             return Tweens::Path(x, {{3, 1, 0}, {3, 3, 0}}, 0.5f);
         },
         world,
         {3, 3, 0}},
        {"LocalRotate",
         [](Transform* x) {
             return Tweens::LocalRotate(x, {0, 0, 90}, 0.5f);
         },
         euler,
         {0, 0, 90}},
        {"Rotate",
         [](Transform* x) {
             // The parent is not turned, so the local reading serves for the world angle too.
             return Tweens::Rotate(x, {0, 0, 270}, 0.5f);
         },
         euler,
         {0, 0, 270}},
        {"LocalRotateBeyond360",
         [](Transform* x) {
             // Two whole turns backwards end at the angle they began from, which reads as 0.
             return Tweens::LocalRotate(x, {0, 0, -720}, 0.5f, RotateMode::FastBeyond360);
         },
         euler,
         {0, 0, 0}},
        {"ShakeRotation", [](Transform* x) { return Tweens::ShakeRotation(x, 0.5f, 30); }, euler, {0, 0, 0}},
        {"Scale", [](Transform* x) { return Tweens::Scale(x, 3.0f, 0.5f); }, scale, {3, 3, 1}},
        {"ScaleX", [](Transform* x) { return Tweens::ScaleX(x, 0.5f, 0.5f); }, scale, {0.5f, 1, 1}},
        {"ScaleY", [](Transform* x) { return Tweens::ScaleY(x, 2, 0.5f); }, scale, {1, 2, 1}},
        {"ToFloat",
         [&](Transform* x) {
             // The first argument ties the tween to an object, while the value itself lives in a
             // local reached through the getter and setter.
             return Tweens::ToFloat(
                 x, [&] { return value; }, [&](float v) { value = v; }, 7, 0.5f);
         },
         [&](Transform*) {
             return Vector3{value, 0, 0};
         },
         {7, 0, 0}},
        {"ToColor",
         [&](Transform* x) {
             return Tweens::ToColor(
                 x, [&] { return color; }, [&](Color c) { color = c; }, Color{0, 0.5f, 1, 1}, 0.5f);
         },
         [&](Transform*) {
             return Vector3{color.r, color.g, color.b};
         },
         {0, 0.5f, 1}},
        {"ToAlpha",
         [&](Transform* x) {
             return Tweens::ToAlpha(
                 x, [&] { return color; }, [&](Color c) { color = c; }, 0.25f, 0.5f);
         },
         [&](Transform*) {
             // Red is read beside alpha to show that the other channels stay as they were.
             return Vector3{color.a, color.r, 0};
         },
         {0.25f, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one object and two locals, so everything goes back to its starting state
        // first.
        tf()->SetLocalPosition({});
        tf()->SetLocalEulerAngles({});
        tf()->SetLocalScale({1, 1, 1});
        value = 0;
        color = Color::white();
        int completed = 0;
        // With a linear ease, 1/30 of the way is left after 29 of 30 frames, which is easy to tell
        // from having arrived. The default out-quad would leave 1/900; for ScaleX, which covers
        // 0.5, that is about 0.0006 and below the limit of 1e-3.
        TweenHandle h = c.start(tf())->SetEase(Ease::Linear)->OnComplete([&] { ++completed; });
        t.Step(29, kFrame);
        EXPECT_TRUE(h.IsActive());
        EXPECT_EQ(completed, 0);
        // These two end at the angle they started from, so being near it says nothing about
        // whether the tween has finished.
        if (std::string(c.name) != "ShakeRotation" && std::string(c.name) != "LocalRotateBeyond360") {
            Vector3 d = c.read(tf()) - c.expected;
            EXPECT_GT(d.magnitude(), 1e-3f) << "arrived early";
        }
        t.Step(1, kFrame);
        ExpectNear(c.read(tf()), c.expected);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(h.IsActive());
        // Further frames would show a completion that runs a second time.
        t.Step(5, kFrame);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, EasesAtKnownFractions) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The values follow from the curves: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InOutQuad at
    // 0.25 is 2 * 0.25 * 0.25 = 0.125. InBack dips below 0 and OutBack and OutElastic pass 1, so
    // callers cannot count on a result between 0 and 1.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},    {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InSine, 0.5f, 0.292893f},
        {Ease::OutSine, 0.5f, 0.707107f},   {Ease::InOutSine, 0.25f, 0.146447f},
        {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 0.133975f},    {Ease::OutCirc, 0.5f, 0.866025f},
        {Ease::InBack, 0.5f, -0.087698f},   {Ease::OutBack, 0.5f, 1.087698f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},    {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},   {Ease::Stepped, 0.99f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease);
    // Each named ease has to give 0 at the start and 1 at the end, or a tween would jump as it
    // begins or miss its target. Turning the name back into a value shows that both directions of
    // the lookup agree.
    for (auto& [name, value] : EaseNameTable()) {
        Ease e = static_cast<Ease>(value);
        EXPECT_NEAR(EaseValue(e, 0), 0, 1e-5f) << name;
        EXPECT_NEAR(EaseValue(e, 1), 1, 1e-5f) << name;
        // Left unset, so the lookup is asserted before the value is read.
        Ease back;
        ASSERT_TRUE(EaseFromName(name, back));
        EXPECT_EQ(back, e);
    }
    // A tween without an ease runs out-quad: three quarters of the way at half time.
    Tweens::MoveLocalX(tf(), 1, 1);
    Seconds(0.5f);
    EXPECT_NEAR(tf()->localPosition().x, 0.75f, 1e-3f);
}

TEST_F(TweenTest, KillStopsWithoutCompletingAndCompleteJumpsToTheEnd) {
    std::vector<std::string> log;
    TweenHandle a = Tweens::MoveLocalX(tf(), 1, 1)
                        ->SetEase(Ease::Linear)
                        ->OnComplete([&] { log.push_back("a.complete"); })
                        ->OnKill([&] { log.push_back("a.kill"); });
    Seconds(0.5f);
    a.Kill();
    // A full second more, to show that nothing moves x on from the 0.5 where the kill left it.
    Seconds(1);
    EXPECT_NEAR(tf()->localPosition().x, 0.5f, 1e-3f);
    EXPECT_FALSE(a.IsActive());

    TweenHandle b =
        Tweens::MoveLocalY(tf(), 4, 1)->OnComplete([&] { log.push_back("b.complete"); })->OnKill([&] {
            log.push_back("b.kill");
        });
    Seconds(0.25f);
    // The jump happens inside the call, with no step in between: y reads 4 on the next line, and
    // the completion callback comes before the kill callback.
    b.Complete();
    EXPECT_FLOAT_EQ(tf()->localPosition().y, 4);
    TweenHandle c = Tweens::ScaleX(tf(), 3, 1)->OnComplete([&] { log.push_back("c.complete"); });
    c.Kill(true);  // completes even before its first step
    EXPECT_FLOAT_EQ(tf()->localScale().x, 3);
    Seconds(1);
    // A plain kill gives no "a.complete". The third tween has no kill callback, so just its
    // completion is logged.
    EXPECT_EQ(log, (std::vector<std::string>{"a.kill", "b.complete", "b.kill", "c.complete"}));
}

TEST_F(TweenTest, KillAllStopsEverythingWhereItIsAndKillByTargetOnlyItsOwn) {
    GameObject* other = GameObject::Create("Other");
    int completions = 0;
    Tweens::MoveLocalX(tf(), 1, 1)->SetEase(Ease::Linear)->OnComplete([&] { ++completions; });
    Tweens::ScaleY(tf(), 3, 1)->SetEase(Ease::Linear)->OnComplete([&] { ++completions; });
    Tweens::MoveLocalX(other->transform(), 1, 1)->SetEase(Ease::Linear)->OnComplete([&] { ++completions; });
    Seconds(0.5f);
    // By the object or by its transform: both name the same target.
    EXPECT_EQ(Tweens::Kill(go), 2);
    EXPECT_FALSE(Tweens::IsTweening(tf()));
    EXPECT_TRUE(Tweens::IsTweening(other->transform()));
    // Only the other object's tween still runs, from 0.5 to 0.75, until KillAll. The first object
    // keeps its halfway values: x at 0.5, and scale y at 2 between 1 and 3.
    Seconds(0.25f);
    Tweens::KillAll();
    Seconds(1);
    EXPECT_NEAR(tf()->localPosition().x, 0.5f, 1e-3f);
    EXPECT_NEAR(tf()->localScale().y, 2.0f, 1e-3f);
    EXPECT_NEAR(other->transform()->localPosition().x, 0.75f, 1e-3f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, LoopsYoyoRestartIncrementalAndEndless) {
    int steps = 0, done = 0;
    // Each loop takes 0.5 s, one out and one back. At 0.75 s the tween is halfway home at 0.5, and
    // at 1 s it is at 0 again. The step callback runs at the end of each loop, the completion once
    // after the last.
    Tweens::MoveLocalX(tf(), 1, 0.5f)
        ->SetEase(Ease::Linear)
        ->SetLoops(2, LoopType::Yoyo)
        ->OnStepComplete([&] { ++steps; })
        ->OnComplete([&] { ++done; });
    Seconds(0.75f);
    EXPECT_NEAR(tf()->localPosition().x, 0.5f, 1e-3f);  // on its way back
    EXPECT_EQ(steps, 1);
    Seconds(0.25f);
    EXPECT_NEAR(tf()->localPosition().x, 0.0f, 1e-3f);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(done, 1);

    // Each incremental loop begins where the one before ended, so three loops of 1 reach 3.
    Tweens::MoveLocalY(tf(), 1, 0.5f)->SetEase(Ease::Linear)->SetLoops(3, LoopType::Incremental);
    Seconds(1.5f);
    EXPECT_NEAR(tf()->localPosition().y, 3.0f, 1e-3f);

    int endlessSteps = 0;
    // A count of -1 loops without end. 5.25 s hold ten whole loops of 0.5 s and half of the next,
    // which puts the scale at 1.5 between 1 and 2. The completion never runs, so done keeps the 1
    // from the yoyo tween.
    TweenHandle endless = Tweens::ScaleX(tf(), 2, 0.5f)
                              ->SetEase(Ease::Linear)
                              ->SetLoops(-1, LoopType::Restart)
                              ->OnStepComplete([&] { ++endlessSteps; })
                              ->OnComplete([&] { ++done; });
    Seconds(5.25f);
    EXPECT_EQ(endlessSteps, 10);
    EXPECT_NEAR(tf()->localScale().x, 1.5f, 1e-3f);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, SequencesPlayInOrder) {
    std::vector<std::string> log;
    // Log entries count frames from here, so they do not depend on how many the engine has already
    // run.
    const int64_t f0 = Time::frameCount;
    auto at = [&](const char* what) {
        // The returned callback copies the name and the start frame, because the parameter of the
        // outer lambda is gone by the time it runs. The log is a local of the test and can be held
        // by reference.
        return [&log, what, f0] {
            log.push_back(std::string(what) + "@" + std::to_string(Time::frameCount - f0));
        };
    };
    // In time order, x runs from 0 to 0.5 s, then the callback, then y from 0.5 to 1 s. Join
    // starts the scale together with y, so it ends at 0.75 s, and the interval moves the end to
    // 1.25 s. InsertCallback takes a time from the start of the sequence, wherever it stands in
    // the chain. At 60 frames a second that gives 15, 30, 30, 45, 60 and 75.
    Tweens::CreateSequence()
        ->Append(Tweens::MoveLocalX(tf(), 1, 0.5f)->SetEase(Ease::Linear)->OnComplete(at("x")))
        ->AppendCallback(at("cb"))
        ->Append(Tweens::MoveLocalY(tf(), 2, 0.5f)->SetEase(Ease::Linear)->OnComplete(at("y")))
        ->Join(Tweens::ScaleX(tf(), 3, 0.25f)->SetEase(Ease::Linear)->OnComplete(at("scale")))
        ->AppendInterval(0.25f)
        ->InsertCallback(0.25f, at("mid"))
        ->OnComplete(at("sequence"));
    // 45 frames in, x has arrived at 1 and y is halfway to 2.
    Seconds(0.75f);
    ExpectNear(tf()->localPosition(), {1, 1, 0});  // y started from where it stood when its turn came
    Seconds(1);
    EXPECT_EQ(log, (std::vector<std::string>{"mid@15", "x@30", "cb@30", "scale@45", "y@60", "sequence@75"}));

    // Relative steps chain from where the one before ended; a restarting loop begins all over.
    tf()->SetLocalPosition({});
    int calls = 0;
    // One loop lasts 0.5 s and takes x from 0 over 1 to 2. The restart puts x back to 0, so 0.1 s
    // into the second loop it reads 0.1 / 0.25 = 0.4 and not 2.4. The callback runs once in each
    // loop.
    Tweens::CreateSequence()
        ->Append(Tweens::MoveLocalX(tf(), 1, 0.25f)->SetRelative()->SetEase(Ease::Linear))
        ->Append(Tweens::MoveLocalX(tf(), 1, 0.25f)->SetRelative()->SetEase(Ease::Linear))
        ->AppendCallback([&] { ++calls; })
        ->SetLoops(2, LoopType::Restart);
    Seconds(0.5f);
    EXPECT_NEAR(tf()->localPosition().x, 2.0f, 1e-3f);
    Seconds(0.1f);
    EXPECT_NEAR(tf()->localPosition().x, 0.4f, 1e-3f);
    Seconds(0.4f);
    EXPECT_NEAR(tf()->localPosition().x, 2.0f, 1e-3f);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, SpeedBasedDurationFollowsTheDistance) {
    int done = 0;
    // When speed-based, the last number is a speed: 3 units at 2 a second take 1.5 s, and 90
    // degrees at 180 a second take 0.5 s.
    Tweens::MoveLocalX(tf(), 3, 2)->SetSpeedBased()->SetEase(Ease::Linear)->OnComplete([&] { ++done; });
    Tweens::LocalRotate(tf(), {0, 0, 90}, 180)->SetSpeedBased()->SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(tf()->localPosition().x, 1.0f, 1e-3f);
    EXPECT_NEAR(tf()->localEulerAngles().z, 90.0f, 1e-3f);
    // This brings the total to 1.45 s, three frames short of the end, so the completion must still
    // be open.
    Seconds(0.95f);
    EXPECT_EQ(done, 0);
    Seconds(0.05f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(tf()->localPosition().x, 3);
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZero) {
    Time::timeScale = 0;
    Tweens::MoveLocalX(tf(), 1, 0.5f);
    // SetUpdate(true) moves this tween to unscaled time, as the last argument of DelayedCall does
    // below. The tween before it stays on scaled time and does not leave its start.
    TweenHandle popup = Tweens::MoveLocalY(tf(), 1, 0.5f)->SetUpdate(true);
    TweenHandle call = Tweens::DelayedCall(
        0.2f, [] {}, true);
    Seconds(0.5f);
    Time::timeScale = 1;
    EXPECT_FLOAT_EQ(tf()->localPosition().x, 0);
    EXPECT_FLOAT_EQ(tf()->localPosition().y, 1);
    EXPECT_FALSE(popup.IsActive());
    EXPECT_FALSE(call.IsActive());
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    std::vector<std::string> log;
    TweenHandle move = Tweens::MoveLocalX(tf(), 1, 1)->OnComplete([&] { log.push_back("complete"); });
    float v = 0;
    TweenHandle value = Tweens::ToFloat(
                            go, [&] { return v; }, [&](float x) { v = x; }, 1, 1)
                            ->OnUpdate([&] { log.push_back("update"); })
                            ->OnKill([&] { log.push_back("kill"); });
    // One step acts on the object that is about to go and one on its parent, so losing the target
    // of a step can be told apart from losing the whole sequence.
    TweenHandle seq = Tweens::CreateSequence()
                          ->Append(Tweens::ScaleX(tf(), 2, 0.5f))
                          ->Append(Tweens::MoveLocalY(parent->transform(), 1, 0.5f))
                          ->OnComplete([&] { log.push_back("sequence"); });
    Seconds(0.25f);
    Object::Destroy(go);
    t.Step(1, kFrame);  // it goes at the end of this frame
    // Drops the updates logged while the target was alive. From here on, any "update", "kill" or
    // "complete" would come from a tween whose target is gone.
    log.clear();
    Seconds(2);
    EXPECT_TRUE(log == std::vector<std::string>{"sequence"})
        << "only the sequence, whose own target lives, ends";
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_FLOAT_EQ(parent->transform()->localPosition().y, 1);
}

TEST_F(TweenTest, TweenOutlivesTheDeactivationOfItsObject) {
    Tweens::MoveLocalX(tf(), 1, 0.5f);
    // Switching off the parent makes the child inactive too. Unlike a component's sequences, the
    // tween runs on and reaches its end.
    parent->SetActive(false);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(tf()->localPosition().x, 1);
}

TEST_F(TweenTest, DelayRelativeAndRotationWays) {
    std::vector<std::string> log;
    Tweens::MoveLocalX(tf(), 2, 0.5f)->SetRelative()->SetDelay(0.5f)->SetEase(Ease::Linear)->OnStart([&] {
        log.push_back("start");
    });
    tf()->SetLocalPosition({1, 0, 0});  // the start is read when the delay ends
    // At 0.25 s the delay still holds and the start callback has not run. At 0.75 s the move is
    // half done, at 1 + 2 * 0.5 = 2, and at 1 s it ends at 3.
    Seconds(0.25f);
    EXPECT_TRUE(log.empty());
    Seconds(0.5f);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_NEAR(tf()->localPosition().x, 2.0f, 1e-3f);
    Seconds(0.25f);
    EXPECT_NEAR(tf()->localPosition().x, 3.0f, 1e-3f);

    // From 350° to 10°: the short way passes 0°, the long way 180°.
    for (auto [mode, half] :
         {std::pair{RotateMode::Fast, 0.0f}, std::pair{RotateMode::FastBeyond360, 180.0f}}) {
        // Fast adds 20 degrees, 350 to 370, and is at 360 halfway, which is 0. FastBeyond360 goes
        // down by 340 and is at 180 halfway.
        tf()->SetLocalEulerAngles({0, 0, 350});
        Tweens::LocalRotate(tf(), {0, 0, 10}, 1, mode)->SetEase(Ease::Linear);
        Seconds(0.5f);
        // DeltaAngle measures around the circle, so a reading of 359.999 counts as close to 0,
        // where a plain difference would be nearly 360.
        EXPECT_NEAR(Mathf::DeltaAngle(tf()->localEulerAngles().z, half), 0, 1e-2f);
        Seconds(0.5f);
        EXPECT_NEAR(tf()->localEulerAngles().z, 10, 1e-2f);
    }
    // A wheel spun to −720° turns two whole turns backwards, in either mode.
    for (RotateMode mode : {RotateMode::Fast, RotateMode::FastBeyond360}) {
        tf()->SetLocalEulerAngles({});
        Tweens::LocalRotate(tf(), {0, 0, -720}, 1, mode)->SetEase(Ease::Linear);
        // The wheel turns back 720 degrees a second. After 0.25 s it is at -180, which reads 180
        // and would fit either direction. After 0.45 s it is at -324, which reads 36, while a
        // forward turn would read 324.
        Seconds(0.25f);
        EXPECT_NEAR(tf()->localEulerAngles().z, 180, 1e-2f);
        Seconds(0.2f);
        EXPECT_NEAR(tf()->localEulerAngles().z, 36, 1e-2f);
        // Completes the full second, so this tween is over before the next mode starts on the same
        // transform.
        Seconds(0.55f);
    }
}

TEST_F(TweenTest, HandlesReadEmptyAfterTheTweenEnds) {
    TweenHandle old = Tweens::MoveLocalX(tf(), 1, 0.1f);
    Seconds(0.2f);
    EXPECT_FALSE(old.IsActive());
    // The freed slot goes to a new tween; the old handle must not find it.
    TweenHandle fresh = Tweens::MoveLocalY(tf(), 1, 1);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(old.IsActive());
    // A kill through the old handle must not reach the tween that now has the slot.
    old.Kill();  // harmless
    EXPECT_TRUE(fresh.IsActive());
    // A callback that kills every tween mid-step leaves nothing half-run.
    int after = 0;
    // Both calls fall due in the same step. The KillAll from the first has to stop the second
    // before it runs, and it also ends the one-second tween that is still on its way.
    Tweens::DelayedCall(0.1f, [] { Tweens::KillAll(); });
    Tweens::DelayedCall(0.1f, [&] { ++after; });
    Seconds(0.2f);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(fresh.IsActive());
}

}  // namespace
}  // namespace tw::test
