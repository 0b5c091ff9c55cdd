#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"
#include "engine/physics/Rigidbody2D.h"

namespace tw {

class BarInOut;
class InsertId;

// A sliding-block puzzle: each direction button slides every block one step that way where its way
// is free (tested before anything moves). Blocks laid out in order by their ids (1 2 / 4 3 with four
// blocks, 1 2 3 / 6 5 4 with six) solve it: the Complete sign shows, the clamps let the wooden ball
// go, and every button is dead from then on. Only layouts of 4 or 6 blocks can be solved.
class Level71Controller : public Behaviour {
public:
    std::vector<Ref<InsertId>> LstInsertIds;  // the blocks
    bool IsMove = false;                      // a slide is running (stays set once solved)
    Ref<InsertId> InsertId_1;                 // the block whose Id is 1, found when first active
    std::vector<std::string> LayerHit;        // layers of the blocks and what stops them
    Ref<GameObject> Complete;                 // shown when solved
    Ref<BarInOut> Clip1;                      // the clamps holding the ball
    Ref<BarInOut> Clip2;
    Ref<Rigidbody2D> WoodBall;                // made dynamic when solved

    void ButtonMoveLeft() { Slide(0); }
    void ButtonMoveRight() { Slide(1); }
    void ButtonMoveUp() { Slide(2); }
    void ButtonMoveDown() { Slide(3); }
    // Called by each block when its slide ends; the last one to finish decides.
    void SlideDone();
    // Whether the blocks stand in the solved order now.
    bool CheckWin() const;
    bool Solved() const { return solved_; }

    void Start() override;
    std::string ContentError() const;
    static void Reflect(TypeInfo<Level71Controller>& t);

private:
    void Slide(int direction);
    int sliding_ = 0;
    bool solved_ = false;
};

// One block of the puzzle: its place in the solution (Id, 1-based) and the step it slides.
class InsertId : public Behaviour {
public:
    static constexpr float SlideSeconds = 0.5f;

    Ref<tw::Level71Controller> controller;  // its puzzle
    int Id = 0;
    bool MoveLeft = false;
    bool MoveRight = false;
    bool MoveUp = false;
    bool MoveDown = false;
    float distanceX = 1.5f;  // a step left or right, world units
    float distanceY = 1.28f; // a step up or down
    std::vector<std::string> LayerHit;
    TweenHandle slide;

    // Slides one step in the one direction flag that is set, if fewer than two colliders lie along
    // one unit that way (its own is the first); otherwise it stays put for the same time.
    void SlidingItem();
    // Whether a step that way is free; clears the flag when it is not.
    void CheckWay();
    // The block one unit away in direction (0 left, 1 right, 2 up, 3 down), or null.
    InsertId* Neighbour(int direction) const;

    static void Reflect(TypeInfo<InsertId>& t);
};

}  // namespace tw
