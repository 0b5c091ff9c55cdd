/*
 * Schedules one local notification per launch, with wording chosen by the weekday. Awake fills the
 * text lists and keeps a single controller across scene loads. Start then reports whether a
 * notification opened the game, picks channel, title and text through ChoiceFor, and hands them to
 * PushNotification with a delay that depends on the current hour. The lists must be filled before
 * ChoiceFor runs, since it looks titles up by position.
 */
#include "game/services/NotificationController.h"

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/services/LocalNotifications.h"
#include "game/services/API.h"

namespace tw {

void NotificationController::Reflect(TypeInfo<NotificationController>& t) {
    t.Field("_notificationsDay2", &NotificationController::_notificationsDay2)
        .Field("_notificationsDay3", &NotificationController::_notificationsDay3)
        .Field("_notificationsDay4", &NotificationController::_notificationsDay4)
        .Field("_notificationsDay5", &NotificationController::_notificationsDay5)
        .Field("_notificationsDay6", &NotificationController::_notificationsDay6)
        .Field("_notificationsDay7", &NotificationController::_notificationsDay7)
        .Field("_notificationsDay8", &NotificationController::_notificationsDay8)
        .Field("Tittle", &NotificationController::Tittle)
        .Op("CheckOpenAppNotification", &NotificationController::CheckOpenAppNotification);
}
REGISTER_COMPONENT(NotificationController);

void NotificationController::Awake() {
    FillTexts();
    if (Instance && Instance != this) {
        Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    Engine::Get().DontDestroyOnLoad(gameObject());
}

void NotificationController::OnDestroy() {
    // A copy on its way out leaves the pointer to the surviving controller alone.
    if (Instance == this) Instance = nullptr;
}

// Appends to the lists and replaces nothing. ChoiceFor takes the front text, so one already in a
// list wins over the one added here. The seven titles give each weekday its own position.
void NotificationController::FillTexts() {
    _notificationsDay2.push_back("😝 Many new Mossbrook challenge are waiting for you to explore. 🙌");
    _notificationsDay3.push_back("💝 More challenge are available just for you! 😘");
    // Begins with an invisible variation selector (U+FE0F), as written.
    _notificationsDay4.push_back("\xEF\xB8\x8F🎉 Surely you have a grateful time with Mossbrook. 🔥");
    _notificationsDay5.push_back("💥 Come on! enjoy adventure puzzle right away! 💫 ");
    _notificationsDay6.push_back("🎇 Time for party? Try to solve new puzzles in this game. 💞");
    _notificationsDay7.push_back("Time to relax and become a Vorire Zirovu! 😚");
    _notificationsDay8.push_back("Time to relax and become a Vorire Zirovu! 😚");
    for (const char* title : {"⏰ It's time to relax 😍", "😚 Snail need help! 💗",
                              "🤘 Help snail overcome more challenge today 🤗", "👋 Lovely Snail are waiting for you. 👻",
                              "💓 Have fun and relax with the game . 💓", "⚡ Light up your day with Mossbrook.",
                              "🌸 You'll never be bored. 💖"})
        Tittle.push_back(title);
}

// Wednesday (3) gives fromMonday 2: channel "Thursday", the third title and _notificationsDay5.
// Sunday (0) gives fromMonday 6: channel "Monday", the seventh title and _notificationsDay2.
NotificationController::Choice NotificationController::ChoiceFor(int weekday) const {
    // Monday's launch speaks of Tuesday, and so on round the week.
    static const char* const kChannels[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    const std::vector<std::string>* const texts[] = {&_notificationsDay2, &_notificationsDay3, &_notificationsDay4,
                                                     &_notificationsDay5, &_notificationsDay6, &_notificationsDay7,
                                                     &_notificationsDay8};
    // The remainder of a negative number is negative in C++, so 7 is added before the second
    // remainder: -1 becomes 6, and 7 becomes 0.
    const int day = ((weekday % 7) + 7) % 7;
    const int fromMonday = (day + 6) % 7;  // Monday 0 … Sunday 6
    // Sunday is handled apart because fromMonday + 1 would be 7, one past the last list. An empty
    // list gives an empty text, while a missing title makes at() throw.
    const std::vector<std::string>& text = day == 0 ? *texts[0] : *texts[fromMonday + 1];
    return {kChannels[(fromMonday + 1) % 7], Tittle.at(fromMonday), text.empty() ? std::string() : text.front()};
}

void NotificationController::Start() {
    if (Instance != this) return;  // a copy on its way out
    CheckOpenAppNotification();
    const DateTime now = Clock::Now();
    const Choice c = ChoiceFor(now.DayOfWeek());
    PushNotification(c.title, c.channel, c.text, DelayMinutes(now.hour));
}

void NotificationController::CheckOpenAppNotification() {
    // There is an intent only when a notification opened the game. Its channel is a weekday name,
    // so the report shows which day's message worked.
    auto intent = LocalNotifications::Get().GetLastNotificationIntent();
    if (intent && API::Instance) API::Instance->LogEventOpenFromNotification(intent->channel);
}

void NotificationController::PushNotification(const std::string& tittle, const std::string& idChanel,
                                              const std::string& info, int time) {
    LocalNotifications& service = LocalNotifications::Get();
    // The channel is registered before sending, because Android does not show a notification whose
    // channel does not exist.
    service.RegisterNotificationChannel(
        {idChanel, idChanel + " Channel", "Generic notifications", NotificationImportance::High});
    // The time is in minutes: 90 becomes 5400 seconds. It is widened to 64 bits before the
    // multiplication, so a large value cannot overflow an int.
    const LocalNotification notification{tittle, info, Clock::Now().AddSeconds(int64_t{time} * 60)};
    const int id = service.SendNotification(notification, idChanel);
    // Asks about the identifier just returned, so this concerns the new notification and not one
    // from an earlier launch.
    switch (service.CheckScheduledNotificationStatus(id)) {
        case NotificationStatus::Scheduled:
            service.UpdateScheduledNotification(id, notification, idChanel);
            break;
        case NotificationStatus::Delivered:
            service.CancelNotification(id);
            break;
        case NotificationStatus::Unknown:
            service.SendNotification(notification, idChanel);
            break;
        case NotificationStatus::Unavailable:
            break;
    }
}

}  // namespace tw
