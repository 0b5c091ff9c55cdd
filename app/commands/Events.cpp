#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "app/commands/Commands.h"
#include "engine/services/EventTable.h"

namespace tw::app {

// `tapwalk events [--last N]`: the analytics and attribution events recorded in the data folder,
// oldest first, one per line.
Runner AddEventsCommand(CLI::App& app, const AppOptions& options) {
    auto* cmd = app.add_subcommand("events", "Print the analytics and attribution events recorded so far");
    auto last = std::make_shared<int>(0);
    cmd->add_option("--last", *last, "Only the newest N events")->check(CLI::Range(1, 1000000000));
    return [&options, last]() -> int {
        const std::filesystem::path file = std::filesystem::path(options.dataDir) / EventTable::FileName;
        std::string error;
        auto events = EventTable::ReadFile(file, *last, error);
        if (!events) {
            std::cerr << "error: " << error << "\n";
            return 1;
        }
        for (const RecordedEvent& e : *events) std::cout << FormatEvent(e) << "\n";
        if (events->empty()) std::cout << "no events recorded in " << file.string() << "\n";
        return 0;
    };
}

}  // namespace tw::app
