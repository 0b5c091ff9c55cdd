// The tapwalk executable: the game in a window or headless, and the content tools.
#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/commands/Commands.h"
#include "engine/core/Background.h"
#include "engine/core/Log.h"

// Every command is registered before the command line is parsed, and one runner is called
// afterwards. Its return value is the exit code of the program.
int main(int argc, char** argv) {
    using namespace tw::app;
    CLI::App app{"Tapwalk: a physics puzzle game"};
    // No subcommand at all is allowed and means playing the game.
    app.require_subcommand(0, 1);
    // Options of the whole program may follow a command's name too.
    app.fallthrough();

    // The runners hold references to this object, so it has to stay in place until the chosen one
    // has returned.
    AppOptions options;
    // Set before the option is added, because capture_default_str takes the value of that moment
    // for the help text.
    options.dataDir = DefaultDataDir().string();
    app.add_option("--data-dir", options.dataDir, "Folder of the save store")->capture_default_str();
    app.add_option("--content", options.contentDir, "Folder of the game's content")
        ->check(CLI::ExistingDirectory);
    app.add_option("--seed", options.seed, "Seed of the random source")->capture_default_str();
    app.add_option("--ads", options.adsFile, "Settings of the stand-in ad, analytics and attribution services")
        ->check(CLI::ExistingFile);
    app.add_option("--remote", options.remoteFile, "Settings of the stand-in remote configuration")
        ->check(CLI::ExistingFile);
    app.add_option("--from-notification", options.fromNotification,
                   "Start as if opened by tapping this scheduled notification (its id, or a channel)");
    app.add_option("--clock-start", options.clockStart,
                   "Local time at the first frame of a run without a window, MM/dd/yyyy HH:mm:ss")
        ->capture_default_str();

    app.add_flag("--verbose", options.verbose, "Also print the log's information lines (on standard error)");
    app.add_flag("--single-threaded", options.singleThreaded,
                 "Do the engine's background work on the frame loop, as the browser build does");

    // These options belong to the program itself. The play subcommand has a --replay of its own,
    // which is matched first when it follows that name.
    const Runner play = AddPlayOptions(app, options);
    struct Command {
        const char* name;
        Runner run;
    };
    // Each name has to equal the one its function registers, since the lookup below goes by it.
    // Building the table is also what adds the subcommands to the parser.
    const Command commands[] = {
        {"screenshot", AddScreenshotCommand(app, options)},
        {"check", AddCheckCommand(app, options)},
        {"events", AddEventsCommand(app, options)},
        {"notifications", AddNotificationsCommand(app, options)},
        {"play", AddPlayLevelCommand(app, options)},
        {"verify", AddVerifyCommand(app, options)},
        {"gallery", AddGalleryCommand(app, options)},
    };
    // Returns from main on a parse error or after printing the help. The values in options are
    // final only past this line.
    CLI11_PARSE(app, argc, argv);
    // Warnings and errors always; the information lines only when asked for.
    tw::Log::SetPrintLevel(options.verbose ? tw::LogLevel::Info : tw::LogLevel::Warning);
    tw::Background::SetSingleThreaded(options.singleThreaded);

    // At most one subcommand can have been given, so the order of the table does not matter.
    for (const Command& c : commands)
        if (app.got_subcommand(c.name)) return c.run();
    return play();
}
