#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

class LoadingScence;
class Text;

// The age gate of the very first start: a birth-year picker with arrows, a confirm button that
// appears once the medium rectangle beside it has loaded (or after five seconds), and a countdown
// that closes the gate by itself.
class ChooseYear : public Behaviour {
public:
    static constexpr const char* kYearKey = "yearDefault";  // the last chosen birth year
    static constexpr int kDefaultYear = 2005;
    static constexpr int kLatestYear = 2014;
    static constexpr int kEarliestYear = 1920;

    Ref<Text> TxtYearLeft, TxtYearChoose, TxtYearRight;
    Ref<Text> TxtHead;
    Ref<GameObject> BtnConfirm;
    Ref<GameObject> BtnNoShare;
    Ref<LoadingScence> loading;
    int32_t yearDefault = kDefaultYear;
    Ref<GameObject> imgLogo;
    std::vector<std::string> StringInitData{"Thanks for choosing our game!",
                                            "Choosing your birth year!",
                                            "Auto close and show later in 5",
                                            "Auto close and show later in 4",
                                            "Auto close and show later in 3",
                                            "Auto close and show later in 2",
                                            "Auto close and show later in 1",
                                            "Auto close and show later in 0"};

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // A year arrow: sl is the step (−1, +1).
    void AddYear(int sl);
    void Confirm();
    // The second button: the player would rather not say. The loading goes on and no year is kept.
    void NoShare();

    Sequence RunChooseYear();
    Sequence AutoClose();

    static void Reflect(TypeInfo<ChooseYear>& t);

private:
    void WriteYears();
    void ShowButtons(bool shown);
    void ShowHeading(int index);
    void RestartAutoClose();
    SequenceHandle autoClose;
};

}  // namespace tw
