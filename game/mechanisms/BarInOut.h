#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"

namespace tw {

class AudioSource;

// A sliding bar: wired events, level controllers or its own repeating timer move the child `Bar`
// between two local coordinates. Whoever lands on it (the hero from above, listed tags always) rides
// along as a child of `Bar`.
class BarInOut : public Behaviour {
public:
    float PossIn = 0;   // local coordinate when in: target of true, value at 0 of the float moves
    float PossOut = 0;  // local coordinate when out: target of false, value at 1
    Ref<GameObject> Bar;
    float MoveTime = 0.2f;  // seconds per move
    Vector3 possBar;        // local position of Bar when created
    TweenHandle barTween;
    bool NonTriggerHero = false;
    std::vector<Ref<GameObject>> AddTagTrigger;  // each entry's tag rides too
    Ref<AudioSource> audioSource;                // the sliding sound; may be absent
    bool _autoMoveDirect = false;
    bool HaveAutoMoveX = false;
    bool HaveAutoMoveY = false;  // only when HaveAutoMoveX is off
    float TimeStartAutoMove = 0;
    float TimeRepeatAutoMove = 2;
    bool isClick = false;      // the last boolean request served
    bool isFirtClick = false;  // any boolean request served yet

    void ChangInOutBool(bool t);
    void ChangInOutBool_TransY(bool t);
    void ChangInOutFloat(float t);
    void ChangInOutFloat_TransY(float t);
    // True when t repeats the last served request and is to be ignored; otherwise records it.
    bool CheckClickContinuity(bool t);
    void MoveRepeatX();
    void MoveRepeatY();
    void SetAutoMoveX();
    void SetAutoMoveY();

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<BarInOut>& t);

private:
    void Move(bool t, bool alongY);
    bool MatchesTagList(const GameObject& other) const;
    std::vector<std::string> tagsAtAwake_;  // AddTagTrigger's tags, for entries destroyed since
};

}  // namespace tw
