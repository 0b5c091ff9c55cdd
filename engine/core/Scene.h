#pragma once
#include <string>
#include <vector>

namespace tw {

class GameObject;

// A loaded scene: its name, build index and root objects in order.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    GameObject* FindRoot(const std::string& name) const;

private:
    friend class Engine;
    friend class GameObject;
    std::string name_;
    int buildIndex_;
    std::vector<GameObject*> roots_;
};

}  // namespace tw
