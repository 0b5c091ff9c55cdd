/*
 * Registers the notifications command, whose runner reads the record file in the data folder
 * straight from disk, without preparing a run or starting an engine, and prints what it holds.
 */
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/commands/Commands.h"
#include "engine/services/LocalNotifications.h"

namespace tw::app {

// `tapwalk notifications`: the local notifications scheduled in the data folder, one per line, and
// the channels they go out on.
Runner AddNotificationsCommand(CLI::App& app, const AppOptions& options) {
    app.add_subcommand("notifications", "Print the local notifications scheduled so far");
    // The runner keeps a reference to the options, not a copy: it is built before the command line
    // is parsed, so the data folder has to be read when it runs.
    return [&options]() -> int {
        const auto file = std::filesystem::path(options.dataDir) / LocalNotifications::FileName;
        std::string error;
        auto record = NotificationRecord::ReadFile(file, error);
        if (!record) {
            std::cerr << "error: " << error << "\n";
            return 1;
        }
        // An empty list is no error: the channels are still printed below and the exit code stays
        // 0.
        if (record->notifications.empty()) std::cout << "no notifications scheduled in " << file.string() << "\n";
        for (const ScheduledNotification& n : record->notifications)
            std::cout << n.id << " " << n.notification.fireTime.ToInvariantString() << " " << n.channel << " \""
                      << n.notification.title << "\" \"" << n.notification.text << "\"\n";
        for (const NotificationChannel& c : record->channels)
            std::cout << "channel " << c.id << " \"" << c.name << "\" \"" << c.description << "\" "
                      << NotificationImportanceName(c.importance) << "\n";
        return 0;
    };
}

}  // namespace tw::app
