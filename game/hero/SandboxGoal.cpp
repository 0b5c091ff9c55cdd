#include "game/hero/SandboxGoal.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/GameConfig.h"
#include "game/hero/HeroController.h"
#include "game/ui/UiManager.h"

namespace tw {

REGISTER_COMPONENT(SandboxGoal);
REGISTER_COMPONENT(SandboxStage);

void SandboxGoal::OnTriggerEnter2D(Collider2D* other) {
    HeroController* hero = HeroController::Instance;
    if (reached || !hero || !other || !other->CompareTag(std::string(GameConfig::Hero))) return;
    if (hero->HasLost() || hero->IsWin()) return;
    reached = true;
    hero->ChangeState(HeroState::Happy);
    hero->StartSequence(hero->IEShowPanelWin());
}

void SandboxGoal::Reflect(TypeInfo<SandboxGoal>& t) {
    t.Field("reached", &SandboxGoal::reached);
}

namespace {

// Kept across the trip through the main scene; brings the sandbox back once the managers are up.
class SandboxReturn : public Behaviour {
public:
    std::string scene;
    void Start() override { StartSequence(Back()); }

private:
    Sequence Back() {
        Until uiReady([] { return UiManager::Instance != nullptr; });
        co_await uiReady;
        UiManager::Instance->ClearPopup();  // the home screen the main scene opened
        SceneManager::LoadScene(scene);
        Object::Destroy(gameObject());
    }
};

}  // namespace

void SandboxStage::Awake() {
    if (UiManager::Instance) return;
    Scene* own = gameObject()->scene();
    if (!own) return;
    Log::Info("Sandbox: no persistent managers yet, going through the main scene");
    // Nothing of the sandbox starts on this first pass: the hero would begin its level twice.
    for (GameObject* root : own->GetRootGameObjects())
        if (root != gameObject()) root->SetActive(false);
    GameObject* back = GameObject::Create("SandboxReturn");
    Engine::Get().DontDestroyOnLoad(back);
    back->AddComponent<SandboxReturn>()->scene = own->name();
    SceneManager::LoadScene("Main");
}

void SandboxStage::Reflect(TypeInfo<SandboxStage>& t) {
    (void)t;
}

}  // namespace tw
