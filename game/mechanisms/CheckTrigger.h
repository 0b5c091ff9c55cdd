#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/WiredEvent.h"

namespace tw {

// One tag of a contact relay: contacts are counted, so several colliders of one object, or several
// objects of the tag, give one enter and one exit.
struct CheckTriggerData {
    std::string TagCompare;
    int TriggerTimes = 0;  // current contacts with objects of the tag
    WiredEvent<Collider2D*> OnTriggerEnter;
    WiredEvent<Collider2D*> OnTriggerExit;
    static void Reflect(TypeInfo<CheckTriggerData>& t);
};

struct CheckCollisionData {
    std::string TagCompare;
    int TriggerTimes = 0;
    WiredEvent<Collider2D*> OnCollisionEnter;
    WiredEvent<Collider2D*> OnCollisionExit;
    static void Reflect(TypeInfo<CheckCollisionData>& t);
};

// Turns trigger contacts with objects of chosen tags into events carrying the other collider.
class CheckTrigger : public Behaviour {
public:
    std::vector<CheckTriggerData> checkTriggerDatas;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<CheckTrigger>& t);
};

// The same for solid contacts; the tag compared is that of the other body's object.
class CheckCollision : public Behaviour {
public:
    std::vector<CheckCollisionData> checkCollisionData;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionExit2D(const Collision2D& collision) override;
    static void Reflect(TypeInfo<CheckCollision>& t);
};

}  // namespace tw
