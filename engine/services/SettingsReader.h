#pragma once
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <mutex>
#include <sstream>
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

// One settings file of the content (or one given on the command line): the shared current value, read
// on first use with `read`, replaceable by Set and LoadFile. Safe to read from service threads.
template <class T>
class SettingsFile {
public:
    using Reader = bool (*)(SettingsReader&, const nlohmann::json&, T&);
    SettingsFile(const char* contentPath, Reader read) : contentPath_(contentPath), read_(read) {}

    const T& Current() {
        std::lock_guard lock(mutex_);
        if (!resolved_) {
            resolved_ = true;
            auto file = ContentFile();
            std::string text, error;
            T loaded;
            if (std::filesystem::exists(file) && ReadText(file, text, error)) {
                if (Parse(text, file.string(), loaded, error)) {
                    value_ = loaded;
                } else {
                    LogError(error);
                }
            }
        }
        return value_;
    }
    void Set(const T& value) {
        std::lock_guard lock(mutex_);
        value_ = value;
        resolved_ = true;
    }
    bool Parse(const std::string& jsonText, const std::string& fileName, T& out, std::string& error) const {
        nlohmann::json doc;
        if (!SettingsReader::ParseJson(jsonText, fileName, doc, error)) return false;
        T next;
        SettingsReader r(fileName);
        if (!read_(r, doc, next)) {
            error = r.Error();
            return false;
        }
        out = next;
        return true;
    }
    bool LoadFile(const std::filesystem::path& path, std::string& error) {
        std::string text;
        T loaded;
        if (!ReadText(path, text, error) || !Parse(text, path.string(), loaded, error)) return false;
        Set(loaded);
        return true;
    }

private:
    std::filesystem::path ContentFile() const;
    static bool ReadText(const std::filesystem::path& path, std::string& text, std::string& error) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = path.string() + ": cannot open the file";
            return false;
        }
        std::stringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
        return true;
    }
    static void LogError(const std::string& error);

    std::mutex mutex_;
    T value_{};
    bool resolved_ = false;
    const char* contentPath_;
    Reader read_;
};

std::filesystem::path SettingsContentFile(const char* contentPath);
void SettingsLogError(const std::string& error);
template <class T>
std::filesystem::path SettingsFile<T>::ContentFile() const {
    return SettingsContentFile(contentPath_);
}
template <class T>
void SettingsFile<T>::LogError(const std::string& error) {
    SettingsLogError(error);
}

}  // namespace tw
