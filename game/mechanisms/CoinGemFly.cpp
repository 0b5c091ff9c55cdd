/*
 * Plays a coin shower as a timed sequence. ShowCoinFly replaces a running show; the sequence then
 * clears leftover coins, spawns new ones at intervals and gives each its own tween of a drop and a
 * flight. The tweens run beside the spawning loop and report through a shared arrival counter,
 * which moves the label on and lets the sequence finish. The callback comes last, after the label
 * has its final value.
 */
#include "game/mechanisms/CoinGemFly.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/flow/Tweens.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/Text.h"
#include "game/core/SaveLoadData.h"

namespace tw {

void CoinGemFly::CleanUp() {
    // Coins that have landed were destroyed on arrival but keep their place in the list, so their
    // references are tested first.
    for (auto& coin : coinFlies)
        if (coin) Object::Destroy(coin.Get());
    coinFlies.clear();
    for (auto& move : coinFliesMoveSequence) move.Kill();
    coinFliesMoveSequence.clear();
}

void CoinGemFly::OnDisable() {
    CleanUp();
}

void CoinGemFly::ShowCoinFly(Vector2 targetPos, int lastCoin, Text* coinText,
                             std::function<void()> showCallback) {
    StopSequence(show_);
    // The label is held as a Ref from here on, so a label destroyed during the show is skipped and
    // not written to.
    show_ = StartSequence(IEShowCoinFly(targetPos, lastCoin, coinText, std::move(showCallback)));
}

Sequence CoinGemFly::IEShowCoinFly(Vector2 targetPos, int lastCoin, Ref<Text> coinText,
                                   std::function<void()> showCallback) {
    CleanUp();
    // The goal is read once, so coins earned during the show do not shift the count under way.
    const int finalCoin = SaveLoadData::Data.Coin;
    // With the default range 8 to 11 this gives 8, 9 or 10 coins. The lower bound of 1 keeps the
    // division by count valid for a range of zeros.
    const int count = std::max(1, Random::Range(numbeItemFlyRange[0], numbeItemFlyRange[1]));
    // Shared by the tween callbacks and the final wait, so it lives until the last of them is
    // gone, and a new show counts on its own.
    auto arrived = std::make_shared<int>(0);
    for (int i = 0; i < count && coinFlyTemp; ++i) {
        const Vector3 origin = transform()->position();
        const Vector2 scatter = Random::insideUnitCircle() * randomRangeAroundStartPoint;
        GameObject* coin = Instantiate(coinFlyTemp.Get(), {origin.x + scatter.x, origin.y + scatter.y, 0},
                                       Quaternion::identity(), transform());
        if (!coin) break;
        coin->SetActive(true);
        coinFlies.emplace_back(coin);
        Transform* t = coin->transform();
        TweenSequence* move = Tweens::CreateSequence();
        move->Append(Tweens::Move(t, t->position() + itemDownPosition, timeItemFlyDown))
            ->Append(Tweens::Move(t, {targetPos.x, targetPos.y, 0}, timeItemFlyUp))
            ->SetDelay(delayStartMoveSequence)
            ->SetTarget(this)
            ->OnComplete([this, self = Ref<CoinGemFly>(this), coinRef = Ref<GameObject>(coin), arrived, count,
                          lastCoin, finalCoin, coinText] {
                ++*arrived;
                if (!self) return;
                if (coinEffect && coinRef) {
                    coinEffect->transform()->SetPosition(coinRef->transform()->position());
                    coinEffect->Play();
                }
                if (coinText) {
                    // For example, from 100 to 150 with 8 coins, the second arrival has a share of
                    // 0.25 and shows 100 + 12 = 112, the half coin being cut off.
                    const float share =
                        std::min(static_cast<float>(*arrived) / static_cast<float>(count), 1.0f);
                    coinText->SetText(
                        std::to_string(lastCoin + static_cast<int>((finalCoin - lastCoin) * share)));
                }
                if (coinRef) Object::Destroy(coinRef.Get());
            });
        coinFliesMoveSequence.emplace_back(move);
        // Flights overlap. With the default times a coin lands about 1.2 s after its spawn (0.2 +
        // 0.5 + 0.5), while the next one follows after 0.15 s.
        co_await Wait(timePerItemFlySpawn);
    }
    Until allArrived([arrived, count] { return *arrived >= count; });
    co_await allArrived;
    // Written again from the integer, because the float arithmetic above can be off by a little
    // for large amounts.
    if (coinText) coinText->SetText(std::to_string(finalCoin));
    if (showCallback) showCallback();
}

void CoinGemFly::Reflect(TypeInfo<CoinGemFly>& t) {
    t.Field("coinFlyTemp", &CoinGemFly::coinFlyTemp)
        .Field("coinEffect", &CoinGemFly::coinEffect)
        .Field("numbeItemFlyRange", &CoinGemFly::numbeItemFlyRange)
        .Field("timeItemFlyDown", &CoinGemFly::timeItemFlyDown)
        .Field("timeItemFlyUp", &CoinGemFly::timeItemFlyUp)
        .Field("randomRangeAroundStartPoint", &CoinGemFly::randomRangeAroundStartPoint)
        .Field("delayStartMoveSequence", &CoinGemFly::delayStartMoveSequence)
        .Field("timePerItemFlySpawn", &CoinGemFly::timePerItemFlySpawn)
        .Field("itemDownPosition", &CoinGemFly::itemDownPosition);
}

REGISTER_COMPONENT(CoinGemFly);

}  // namespace tw
