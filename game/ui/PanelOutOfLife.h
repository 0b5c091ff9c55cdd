#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/GamePopup.h"

namespace tw {

class Image;
class Text;

// The life stock: a heart per life and, while not full, the time to the next free life.
class PanelOutOfLife : public GamePopup {
public:
    Ref<GameObject> GroupInfo;  // the countdown group
    Ref<GameObject> BtnWatchAds;
    Ref<Text> lifeCountdownText;
    std::vector<Ref<Image>> HeatImg;
    std::string HeatOn = "ui_screen_heart_on";
    std::string HeatOff = "ui_screen_heart_off";
    int32_t MinutesRemain = 0;
    int32_t SecondsRemain = 0;
    float timeStartScene = 0;  // unscaled seconds when the countdown last started
    int32_t lifeCount = 0;
    double totalSecondRemain = 0;  // seconds to the next life when the countdown started
    double totalSecondRemainNow = 0;

    // Refills what the time away earned, then shows the hearts and the countdown.
    void UpdateLifeCount();
    void ButtonBack();
    void ButtonADSLife();
    // "mm:ss" of the remaining seconds, minutes within the hour.
    static std::string FormatRemaining(double seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Reflect(TypeInfo<PanelOutOfLife>& t);

private:
    void OnLifeChange(const std::any& param);
    void ShowRemaining(double seconds);
    bool updating_ = false;  // AddLife posts Life_Change, which calls back into UpdateLifeCount
    bool listening_ = false;
};

}  // namespace tw
