#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tw {

class GameObject;
class Scene;

// Where "@path" references of one content file are resolved: the objects that file made.
struct ContentScope {
    std::string file;
    GameObject* root = nullptr;           // a template: "@" is its root, "@A/B" is below it
    std::vector<GameObject*>* roots = nullptr;  // a scene: "@A/B" starts at the root object A
};

// State of one load: the error list and the references still to be resolved.
class LoadContext {
public:
    // Every fault names the file, the object path and the field.
    void Error(const std::string& message);
    bool HasErrors() const { return !errors_.empty(); }
    const std::vector<std::string>& Errors() const { return errors_; }

    // The place now being read, for messages.
    std::string file;
    std::string objectPath;
    std::string field;

    // The template files being expanded, outermost first, and how deep objects nest here.
    std::vector<std::string> templateChain;
    int depth = 0;

    ContentScope* scope = nullptr;
    ContentScope* PushScope(ContentScope s) {
        scopes_.push_back(std::move(s));
        return &scopes_.back();
    }

    // A reference resolved after every object of the load exists. `assign` gets the object the path
    // names (or null for a null reference) and returns an error text, or "" when it fits.
    void AddReference(const std::string& path, std::function<std::string(GameObject*)> assign,
                      const void* slot = nullptr);
    // Drops the references still to be written into [begin, end): a list read again (a template's
    // list replaced by an instance's) frees the items the first read pointed them at.
    void DropReferencesInto(const void* begin, const void* end);
    // Work that needs resolved references (wired events check their targets' operations).
    void AddLateStep(std::function<void()> step) { lateSteps_.push_back(std::move(step)); }
    void ResolveAll();

    GameObject* ResolvePath(const ContentScope& scope, const std::string& path, std::string& error) const;

private:
    struct Pending {
        std::string path, file, objectPath, field;
        ContentScope* scope;
        std::function<std::string(GameObject*)> assign;
        const void* slot;
    };
    std::vector<std::string> errors_;
    std::deque<ContentScope> scopes_;
    std::vector<Pending> pending_;
    std::vector<std::function<void()>> lateSteps_;
};

}  // namespace tw
