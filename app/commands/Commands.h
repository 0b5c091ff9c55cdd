#pragma once
#include <functional>

#include "app/AppOptions.h"

namespace CLI {
class App;
}

namespace tw::app {

// A command adds its options to the command line and returns what runs it once parsed.
using Runner = std::function<int()>;

// The game itself: the window by default, --headless off-screen, --replay and --record.
Runner AddPlayOptions(CLI::App& app, const AppOptions& options);
// Subcommands; each runs only when its name was given.
Runner AddScreenshotCommand(CLI::App& app, const AppOptions& options);
Runner AddCheckCommand(CLI::App& app, const AppOptions& options);
Runner AddEventsCommand(CLI::App& app, const AppOptions& options);
Runner AddNotificationsCommand(CLI::App& app, const AppOptions& options);
// play --level N --replay FILE --expect win|lose: a level played from a replay, judged by its end.
Runner AddPlayLevelCommand(CLI::App& app, const AppOptions& options);
// verify: every replay of every level (and no input, which must not win), in parallel, as a table.
Runner AddVerifyCommand(CLI::App& app, const AppOptions& options);
// gallery: every level at its start and after its winning replay, and a contact sheet of them all.
Runner AddGalleryCommand(CLI::App& app, const AppOptions& options);

}  // namespace tw::app
