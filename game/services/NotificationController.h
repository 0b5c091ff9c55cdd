#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeInfo.h"

namespace tw {

// Schedules one local notification per launch to bring the player back about a day later, with the
// text of the launch's weekday, and reports a launch from a notification. Lives for the whole run;
// copies in a scene entered again remove themselves.
class NotificationController : public Behaviour {
public:
    static inline NotificationController* Instance = nullptr;
    std::vector<std::string> _notificationsDay2, _notificationsDay3, _notificationsDay4, _notificationsDay5,
        _notificationsDay6, _notificationsDay7, _notificationsDay8;
    std::vector<std::string> Tittle;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CheckOpenAppNotification();
    // Registers the channel and schedules one notification `time` minutes from now.
    void PushNotification(const std::string& tittle, const std::string& idChanel, const std::string& info,
                          int time);

    // The notification a launch on `weekday` (0 = Sunday … 6 = Saturday) schedules.
    struct Choice {
        std::string channel, title, text;
    };
    Choice ChoiceFor(int weekday) const;
    // Minutes from a launch at `hour` (0…23) to its notification: the hour counts twice.
    static int DelayMinutes(int hour) { return 60 * hour + 1440; }

    static void Reflect(TypeInfo<NotificationController>& t);

private:
    void FillTexts();
};

}  // namespace tw
