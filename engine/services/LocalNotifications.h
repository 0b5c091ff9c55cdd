#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"

namespace tw {

enum class NotificationImportance { None, Low, Default, High };
enum class NotificationStatus { Unavailable, Unknown, Scheduled, Delivered };

struct NotificationChannel {
    std::string id, name, description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct LocalNotification {
    std::string title, text;
    DateTime fireTime;  // local time
};

struct ScheduledNotification {
    int id = 0;
    std::string channel;
    LocalNotification notification;
};

// What the application was opened with: the notification the player tapped.
struct NotificationIntent {
    int id = 0;
    std::string channel;
    LocalNotification notification;
};

// What the stand-in keeps in "notifications.json" of the data folder: the channels and every
// notification scheduled and not yet cancelled or opened.
struct NotificationRecord {
    int nextId = 1;
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> notifications;

    // nullopt with the reason when the file is unreadable; an absent file is an empty record.
    static std::optional<NotificationRecord> ReadFile(const std::filesystem::path& file, std::string& error);
    bool WriteFile(const std::filesystem::path& file, std::string& error) const;
    const ScheduledNotification* Find(int id) const;
};

// Stand-in for the phone's local notifications: channels, notifications scheduled at a local time,
// their status by the clock (scheduled until the fire time, delivered after), and the notification
// that launched the application. Everything is written through to the data folder, where a test or
// `tapwalk notifications` reads it; with no data folder it stays in memory.
class LocalNotifications : public EngineSystem {
public:
    static constexpr const char* FileName = "notifications.json";
    static constexpr const char* Source = "notifications";  // its records in the event table

    LocalNotifications();
    static LocalNotifications& Get() { return Engine::Get().System<LocalNotifications>(); }

    // The next launch was started by tapping this notification (the command line, tests). Read once
    // when the service starts.
    static void SetLaunchingNotification(std::optional<NotificationIntent> intent);

    void RegisterNotificationChannel(const NotificationChannel& channel);  // replaces one with the same id
    // The id of the new notification; 0 when the channel was never registered.
    int SendNotification(const LocalNotification& notification, const std::string& channel);
    NotificationStatus CheckScheduledNotificationStatus(int id) const;
    // Same id, new content.
    void UpdateScheduledNotification(int id, const LocalNotification& notification, const std::string& channel);
    void CancelNotification(int id);
    // The notification that opened the application, once; later calls give nothing.
    std::optional<NotificationIntent> GetLastNotificationIntent();

    const NotificationRecord& Record() const { return record_; }
    const std::filesystem::path& FilePath() const { return path_; }

private:
    void Write();
    NotificationRecord record_;
    std::filesystem::path path_;
    std::optional<NotificationIntent> intent_;
};

const char* NotificationImportanceName(NotificationImportance importance);

}  // namespace tw
