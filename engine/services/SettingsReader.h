#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tw {

// Strict reading of the services' settings files: every key known, every value of the right type,
// and an error that names the file and the key path ("ads.json: mediation.rewarded.fillRate: ...").
// Optional keys that are absent leave the value as it was.
class SettingsReader {
public:
    explicit SettingsReader(std::string fileName) : file_(std::move(fileName)) {}

    static bool ParseJson(const std::string& text, const std::string& fileName, nlohmann::json& out,
                          std::string& error);

    class Scope {
    public:
        explicit Scope(std::vector<std::string>& path) : path_(path) {}
        ~Scope() { path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::vector<std::string>& path_;
    };
    [[nodiscard]] Scope Enter(const std::string& key) {
        path_.push_back(key);
        return Scope(path_);
    }

    bool Fail(const std::string& what);
    const std::string& Error() const { return error_; }

    // j must be an object whose keys are all in `allowed`.
    bool Object(const nlohmann::json& j, std::initializer_list<const char*> allowed);
    bool Object(const nlohmann::json& j, const std::vector<std::string>& allowed);
    bool Int(const nlohmann::json& j, const char* key, int& out);
    bool Bool(const nlohmann::json& j, const char* key, bool& out);
    bool Text(const nlohmann::json& j, const char* key, std::string& out);
    bool TextList(const nlohmann::json& j, const char* key, std::vector<std::string>& out);
    bool Fraction(const nlohmann::json& j, const char* key, float& out);  // 0…1
    bool Seconds(const nlohmann::json& j, const char* key, float& out);   // 0 or more
    // A number (both ends) or [min, max] with 0 ≤ min ≤ max.
    bool Range(const nlohmann::json& j, const char* key, float& min, float& max);

private:
    bool Number(const nlohmann::json& j, const char* key, float& out, float lo, float hi, const char* what);
    std::string file_;
    std::vector<std::string> path_;
    std::string error_;
};

}  // namespace tw
