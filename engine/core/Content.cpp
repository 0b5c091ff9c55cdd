/*
 * Finds the content folder, turns resource paths into template files and parses JSON.
 * ResolveTemplate and ReadJson are separate steps: the first yields a path, or an empty one, and
 * the second opens a file and reports failure through its error text. Both leave exceptions from a
 * missing file out of the picture.
 */
#include "engine/core/Content.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/ContentWatch.h"
#include "engine/core/JsonText.h"

namespace tw {
namespace {
std::filesystem::path& RootRef() {
    // The environment is consulted once, on first use; an unset or empty variable falls back to
    // the built-in folder. SetRoot later assigns through the same reference.
    static std::filesystem::path root = [] {
        if (const char* env = std::getenv("TAPWALK_CONTENT_DIR"); env && *env) return std::filesystem::path(env);
        return std::filesystem::path(TAPWALK_DEFAULT_CONTENT_DIR);
    }();
    return root;
}

bool SafeRelative(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    std::filesystem::path path(p);
    // Whole path parts are compared, so "a/../b" is refused while "a..b" passes.
    return std::none_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; });
}
}  // namespace

const std::filesystem::path& Content::Root() { return RootRef(); }
void Content::SetRoot(std::filesystem::path root) { RootRef() = std::move(root); }

std::filesystem::path Content::ResolveTemplate(const std::string& resourcePath) {
    if (!SafeRelative(resourcePath)) return {};
    std::string rel = resourcePath;
    // The suffix is optional in the input: it is cut here and added again below.
    if (rel.size() > 5 && rel.ends_with(".json")) rel.resize(rel.size() - 5);
    size_t slash = rel.find('/');
    std::filesystem::path candidate;
    if (slash == std::string::npos) {
        candidate = Root() / "prefabs" / (rel + ".json");
    } else {
        std::string folder = rel.substr(0, slash);
        // Just the first folder is lowered: "Popups/PanelWin" becomes popups/PanelWin.json under
        // the root, and the file name keeps its case.
        std::transform(folder.begin(), folder.end(), folder.begin(), [](unsigned char c) { return std::tolower(c); });
        candidate = Root() / folder / (rel.substr(slash + 1) + ".json");
    }
    std::error_code ec;
    return std::filesystem::is_regular_file(candidate, ec) ? candidate : std::filesystem::path{};
}

std::optional<nlohmann::ordered_json> Content::ReadJson(const std::filesystem::path& file, std::string& error) {
    // Noted before opening, so a file that cannot be read is watched too.
    ContentWatch::NoteRead(file);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return ParseJsonText<nlohmann::ordered_json>(buffer.str(), file.string(), error);
}

}  // namespace tw
