/*
 * Parses JSON with nlohmann's callback parser and turns its exceptions into one-line messages.
 * While the text is read, the callback keeps a stack of the open objects and arrays. If a number
 * overflows, that stack still stands where parsing stopped and supplies the field path. Syntax
 * errors use the library's own description instead, and long keys and values are shortened before
 * they enter a message.
 */
#include "engine/core/JsonText.h"

#include <vector>

namespace tw {
namespace {

// Follows where the parser is, so an error can name the field it was reading.
class PathTracker {
public:
    // For {"events":[{},{},{"x":1e400}]} the two finished objects raise the array's index to 2,
    // then the key x is stored on the third object's level, so Where() gives "events[2].x".
    template <class JsonType>
    bool operator()(int, nlohmann::json::parse_event_t event, JsonType& parsed) {
        using E = nlohmann::json::parse_event_t;
        switch (event) {
            case E::object_start: levels_.push_back({false, {}, 0}); break;
            case E::array_start: levels_.push_back({true, {}, 0}); break;
            // A key event comes only inside an open object, so levels_ is not empty here. Each key
            // overwrites its predecessor.
            case E::key: levels_.back().key = parsed.template get<std::string>(); break;
            case E::object_end:
            case E::array_end:
                // Pop first: the finished container is itself an element of its parent, and
                // Advance must count it there.
                levels_.pop_back();
                Advance();
                break;
            case E::value: Advance(); break;
        }
        // Returning false would make the library drop the value from the result.
        return true;
    }

    std::string Where() const {
        std::string where;
        for (const Level& l : levels_) {
            if (l.array) {
                where += "[" + std::to_string(l.index) + "]";
            } else if (!l.key.empty()) {
                where += (where.empty() ? "" : ".") + Excerpt(l.key, 40);
            }
        }
        // Deep nesting makes a long path: the innermost part says where.
        return where.size() <= 120 ? where : "..." + where.substr(where.size() - 100);
    }

private:
    // One open container: `index` matters for arrays, `key` for objects, where it stays empty
    // until the first key is read.
    struct Level {
        bool array;
        std::string key;
        size_t index;
    };
    // Counts a finished element. Objects need no count because the next key replaces the old one,
    // and after the outermost container closes there is no level left.
    void Advance() {
        if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
    }
    std::vector<Level> levels_;
};

// The library's message without its "[json.exception...] " tag and without the text last read,
// which may be long.
std::string Reason(const nlohmann::json::exception& e) {
    std::string what = e.what();
    if (auto tag = what.find("] "); what.starts_with("[json.") && tag != std::string::npos) what.erase(0, tag + 2);
    if (auto cut = what.find("; last read"); cut != std::string::npos) what.erase(cut);
    return Excerpt(what, 160);
}

}  // namespace

// On success `error` keeps whatever it held before, so callers should test the returned optional.
template <class JsonType>
std::optional<JsonType> ParseJsonText(std::string_view text, const std::string& name, std::string& error,
                                      bool allowComments) {
    // Declared outside the try block so that the handler can still ask it for the path.
    PathTracker tracker;
    try {
        // std::ref is essential: the library holds the callback in a std::function, which would
        // otherwise fill a copy and leave this tracker empty. The `true` asks for exceptions, on
        // which both handlers rely.
        return JsonType::parse(text.begin(), text.end(), std::ref(tracker), true, allowComments);
    } catch (const nlohmann::json::out_of_range& e) {
        // This handler must precede the general one, since out_of_range derives from nlohmann's
        // exception class.
        std::string where = tracker.Where();
        std::string number = e.what();
        // The library quotes the offending number, so "... parsing '1e400'" yields 1e400. Without
        // a pair of quotes the number is left out of the message.
        auto open = number.find('\''), close = number.rfind('\'');
        number = open != std::string::npos && close > open ? number.substr(open + 1, close - open - 1) : "";
        error = name + ": " + (where.empty() ? "" : where + ": ") + "number out of range" +
                (number.empty() ? "" : ": " + Excerpt(number, 40));
    } catch (const nlohmann::json::exception& e) {
        error = name + ": not valid JSON: " + Reason(e);
    }
    return std::nullopt;
}

// The template's body is visible only in this source file, so another JSON type needs its own
// instantiation here to link.
template std::optional<nlohmann::json> ParseJsonText(std::string_view, const std::string&, std::string&, bool);
template std::optional<nlohmann::ordered_json> ParseJsonText(std::string_view, const std::string&, std::string&,
                                                             bool);

// The limit applies to the kept part and the note comes on top: 200 bytes with a limit of 60 give
// 60 bytes followed by "... (200 characters)".
std::string Excerpt(std::string_view value, size_t limit) {
    if (value.size() <= limit) return std::string(value);
    return std::string(value.substr(0, limit)) + "... (" + std::to_string(value.size()) + " characters)";
}

}  // namespace tw
