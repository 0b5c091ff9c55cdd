#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flow/Tween.h"

namespace tw {

class ParticleBurst;
class Text;

// Coins that burst from the effect's place, drop a little and fly to a counter, which counts up to
// the save record's coins as they arrive.
class CoinGemFly : public Behaviour {
public:
    Ref<GameObject> coinFlyTemp;    // template of one flying coin
    Ref<ParticleBurst> coinEffect;  // played where each coin arrives
    std::array<int, 2> numbeItemFlyRange{8,
                                         11};   // coins: from the first (inclusive) to the second (exclusive)
    float timeItemFlyDown = 0.5f;               // seconds of the drop
    float timeItemFlyUp = 0.5f;                 // seconds of the flight to the target
    float randomRangeAroundStartPoint = 0.25f;  // world units of scatter
    float delayStartMoveSequence = 0.2f;        // seconds before each coin moves
    float timePerItemFlySpawn = 0.15f;          // seconds between two coins
    Vector3 itemDownPosition{0, -0.35f, 0};
    std::vector<Ref<GameObject>> coinFlies;
    std::vector<TweenHandle> coinFliesMoveSequence;

    // Stops a show in progress and starts a new one towards targetPos (world); the label counts from
    // lastCoin to the record's coins.
    void ShowCoinFly(Vector2 targetPos, int lastCoin, Text* coinText,
                     std::function<void()> showCallback = {});
    void OnDisable() override;
    static void Reflect(TypeInfo<CoinGemFly>& t);

private:
    void CleanUp();
    Sequence IEShowCoinFly(Vector2 targetPos, int lastCoin, Ref<Text> coinText,
                           std::function<void()> showCallback);
    SequenceHandle show_;
};

}  // namespace tw
