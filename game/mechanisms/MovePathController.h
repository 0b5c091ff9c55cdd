#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"

namespace tw {

class AudioSource;

// Moves `Target` along a polyline of markers at constant speed: one run per request, alternating
// direction, or an endless shuttle from the start. The hero standing on the target rides it.
class MovePathController : public Behaviour {
public:
    std::vector<Ref<GameObject>> Path;  // the markers, in order
    std::vector<Vector3> Path1;         // marker positions when created, in Target's parent's space
    std::vector<Vector3> Path2;         // the same, last to first
    Ref<GameObject> Target;
    float Speed = 0.2f;                 // seconds per world unit of path
    bool DirectTrue = false;            // the last run went along Path1
    float timeMove = 0;                 // path length in x-y, world units
    TweenHandle tween;
    Ref<AudioSource> _audioSource;      // the mover's sound; may be absent
    bool isRun = false;
    bool TriggerHero = false;           // the hero rides the target
    bool HaveAutoMove = false;          // shuttle endlessly from the start
    float TimeDelayAutoMove = 0;        // seconds before the shuttle starts
    // Called after every step of a run (a cart or rope that follows the target hooks in here).
    std::function<void()> onMoveUpdate;

    // One run along the path, the other way from the last; ignored while a run is in progress.
    void ChangInOutBool();
    // Back and forth forever; ChangInOutBool has no effect afterwards.
    void AutoMove();

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void Reflect(TypeInfo<MovePathController>& t);

private:
    Tween* Run();
};

}  // namespace tw
