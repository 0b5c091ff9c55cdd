/*
 * Keeps notifications and their channels in memory and, when a key-value store is open, mirrors
 * each change into a JSON file beside the store's own. Construction loads that record, then takes
 * the tapped notification's intent from a process-wide holder, so SetLaunchingNotification has to
 * run before the service is first used. The methods that change something edit record_ and rewrite
 * the whole file through Write. No timer runs here: the status comes from comparing the stored
 * fire time with the clock.
 */
#include "engine/services/LocalNotifications.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/EventTable.h"
#include "engine/store/KeyValueStore.h"

namespace tw {
namespace {

std::optional<NotificationIntent>& PendingIntent() {
    static std::optional<NotificationIntent> intent;
    return intent;
}

// Indexed by the numeric value of the enum, so the order has to stay None 0, Low 1, Default 2,
// High 3. The file stores these names too: renaming one makes a record that holds the old name
// fail to load.
constexpr const char* kImportanceNames[] = {"none", "low", "default", "high"};

}  // namespace

const char* NotificationImportanceName(NotificationImportance importance) {
    return kImportanceNames[static_cast<int>(importance)];
}

std::optional<NotificationRecord> NotificationRecord::ReadFile(const std::filesystem::path& file,
                                                               std::string& error) {
    NotificationRecord record;
    std::error_code ec;
    // A path that cannot be checked also counts as absent, since ec keeps exists from throwing and
    // it then returns false.
    if (!std::filesystem::exists(file, ec)) return record;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken or empty text yields a discarded value, which the is_object test
    // below turns into an error.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    auto fail = [&](const std::string& what) -> std::optional<NotificationRecord> {
        error = file.string() + ": " + what;
        return std::nullopt;
    };
    if (!doc.is_object()) return fail("not a notification record (expected a JSON object)");
    // A missing key or a wrong type throws and ends in the catch below, so one bad entry rejects
    // the entire record instead of loading part of it.
    try {
        record.nextId = doc.value("nextId", 1);
        for (const auto& c : doc.value("channels", nlohmann::json::array())) {
            NotificationChannel channel{c.at("id"), c.at("name"), c.at("description")};
            const std::string importance = c.at("importance");
            auto it = std::find(std::begin(kImportanceNames), std::end(kImportanceNames), importance);
            if (it == std::end(kImportanceNames)) return fail("channel \"" + channel.id + "\": unknown importance");
            // The position in the name table is the enum value: "high" is found at 3, which is
            // High.
            channel.importance = static_cast<NotificationImportance>(it - std::begin(kImportanceNames));
            record.channels.push_back(channel);
        }
        const auto list = doc.value("notifications", nlohmann::json::array());
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& n = list[i];
            ScheduledNotification s{n.at("id"), n.at("channel"), {n.at("title"), n.at("text"), {}}};
            auto at = DateTime::ParseInvariant(n.at("fireTime").get<std::string>());
            if (!at) return fail("notifications[" + std::to_string(i) + "].fireTime: expected MM/dd/yyyy HH:mm:ss");
            s.notification.fireTime = *at;
            record.notifications.push_back(s);
        }
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("damaged: ") + e.what());
    }
    return record;
}

bool NotificationRecord::WriteFile(const std::filesystem::path& file, std::string& error) const {
    nlohmann::json doc = {{"nextId", nextId}, {"channels", nlohmann::json::array()},
                          {"notifications", nlohmann::json::array()}};
    for (const auto& c : channels)
        doc["channels"].push_back({{"id", c.id}, {"name", c.name}, {"description", c.description},
                                   {"importance", NotificationImportanceName(c.importance)}});
    for (const auto& n : notifications)
        doc["notifications"].push_back({{"id", n.id}, {"channel", n.channel}, {"title", n.notification.title},
                                        {"text", n.notification.text},
                                        {"fireTime", n.notification.fireTime.ToInvariantString()}});
    // Writes beside the target and renames over it, so a write that fails leaves the previous
    // record in place. The inner block closes the stream before the rename.
    auto temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << "\n";
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) error = "cannot replace " + file.string() + ": " + ec.message();
    return !ec;
}

const ScheduledNotification* NotificationRecord::Find(int id) const {
    for (const auto& n : notifications)
        if (n.id == id) return &n;
    return nullptr;
}

void LocalNotifications::SetLaunchingNotification(std::optional<NotificationIntent> intent) {
    PendingIntent() = std::move(intent);
}

LocalNotifications::LocalNotifications() {
    if (KeyValueStore::Current().IsOpen()) {
        path_ = KeyValueStore::Current().FilePath().parent_path() / FileName;
        std::string error;
        if (auto record = NotificationRecord::ReadFile(path_, error)) {
            record_ = std::move(*record);
        } else {
            // Keep the damaged file for inspection; scheduling goes on in a fresh record.
            auto aside = path_;
            aside += ".damaged";
            std::error_code ec;
            // Has to happen before the first Write, which would replace the file at path_. record_
            // still has its defaults, so ids start again at 1.
            std::filesystem::rename(path_, aside, ec);
            Log::Error("Notifications: " + error + "; moved to " + aside.string());
        }
    }
    // Emptied as it is read, so a service started again in the same process does not see the same
    // tap twice.
    intent_ = std::exchange(PendingIntent(), std::nullopt);
    if (intent_) EventTable::Get().Record(Source, "opened", {{"id", intent_->id}, {"channel", intent_->channel}});
    // A tapped notification leaves the shade.
    if (intent_ && record_.Find(intent_->id)) CancelNotification(intent_->id);
}

void LocalNotifications::Write() {
    std::string error;
    if (!path_.empty() && !record_.WriteFile(path_, error)) Log::Warning("Notifications: " + error);
}

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    auto it = std::find_if(record_.channels.begin(), record_.channels.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (it != record_.channels.end())
        *it = channel;
    else
        record_.channels.push_back(channel);
    Write();
}

int LocalNotifications::SendNotification(const LocalNotification& notification, const std::string& channel) {
    const bool known = std::any_of(record_.channels.begin(), record_.channels.end(),
                                   [&](const NotificationChannel& c) { return c.id == channel; });
    if (!known) {
        Log::Warning("Notifications: channel \"" + channel + "\" is not registered; nothing scheduled");
        return 0;
    }
    // Ids grow from 1, which leaves 0 free to mean failure. The counter is saved with the record:
    // with nextId 7 this returns 7 and the file holds 8, so cancelling 7 does not free its number,
    // even after a restart.
    const int id = record_.nextId++;
    record_.notifications.push_back({id, channel, notification});
    Write();
    EventTable::Get().Record(Source, "scheduled",
                             {{"id", id}, {"channel", channel}, {"fire_time", notification.fireTime.ToInvariantString()}});
    return id;
}

NotificationStatus LocalNotifications::CheckScheduledNotificationStatus(int id) const {
    const ScheduledNotification* n = record_.Find(id);
    if (!n) return NotificationStatus::Unknown;
    // A fire time equal to now already counts as delivered. Cancelled and opened notifications
    // have left the record and are Unknown, not Delivered.
    return n->notification.fireTime > Clock::Now() ? NotificationStatus::Scheduled : NotificationStatus::Delivered;
}

void LocalNotifications::UpdateScheduledNotification(int id, const LocalNotification& notification,
                                                     const std::string& channel) {
    // An unknown id changes nothing and writes nothing. Moving the fire time of a delivered
    // notification into the future makes it Scheduled again.
    for (auto& n : record_.notifications)
        if (n.id == id) {
            n.notification = notification;
            n.channel = channel;
            Write();
            return;
        }
}

void LocalNotifications::CancelNotification(int id) {
    auto& list = record_.notifications;
    const auto before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(), [id](const ScheduledNotification& n) { return n.id == id; }),
               list.end());
    // An id that matched nothing leaves the file untouched.
    if (list.size() != before) Write();
}

std::optional<NotificationIntent> LocalNotifications::GetLastNotificationIntent() {
    return std::exchange(intent_, std::nullopt);
}

}  // namespace tw
