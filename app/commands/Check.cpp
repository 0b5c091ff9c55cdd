/*
 * Registers the check command, whose runner prints each error ContentLoader finds and turns the
 * result into an exit code, 0 only when there are none.
 */
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/commands/Commands.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/ContentLoader.h"

namespace tw::app {

Runner AddCheckCommand(CLI::App& app, const AppOptions& options) {
    app.add_subcommand("check", "Load every scene and template and report every error");
    // Runs after parsing, so options is held by reference and must outlive the runner.
    return [&options]() -> int {
        if (!PrepareRun(options)) return 1;
        Engine engine;
        Log::SetQuiet(true);
        auto errors = ContentLoader::CheckAll();
        Log::SetQuiet(false);
        for (auto& e : errors) std::cout << e << "\n";
        std::cout << (errors.empty() ? "content ok\n"
                                     : std::to_string(errors.size()) + " content error(s)\n");
        return errors.empty() ? 0 : 1;
    };
}

}  // namespace tw::app
