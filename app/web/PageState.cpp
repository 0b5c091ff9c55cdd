// Where the game is, for the page: the browser test follows a first start with it (start-up scene,
// ads, story, home) and knows where a finger closes an ad. The page calls it between frames.
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/reflect/Registry.h"
#include "engine/services/AdOverlay.h"
#include "game/ui/GamePopup.h"

namespace {

// The last answer; the page copies it (UTF8ToString) before it asks again.
std::string answer;

std::string TopPopup() {
    const tw::GamePopup* popup = tw::GamePopup::CurrentPopup();
    const tw::TypeDesc* type = popup ? tw::Registry::Find(typeid(*popup)) : nullptr;
    return type ? type->name : std::string();
}

// The full-screen placeholder (an ad or a form) and, once it shows, its close button's centre as a
// fraction of the canvas (0..1 from the top left), where a finger closes it.
nlohmann::json Overlay() {
    const tw::AdOverlay::FullScreenView* view = tw::AdOverlay::Get().Current();
    if (!view) return nullptr;
    nlohmann::json overlay = {{"id", view->id}, {"title", view->presentation.title}, {"close", nullptr}};
    if (view->CloseShown()) {
        const tw::Vector2 c = tw::AdOverlay::OnScreen(tw::AdOverlay::CloseButtonRect()).center();
        overlay["close"] = {c.x / static_cast<float>(tw::Screen::width()),
                            c.y / static_cast<float>(tw::Screen::height())};
    }
    return overlay;
}

}  // namespace

// JSON: {"scene": the active scene's name ("LoadingGame", "Main", "Level 0"), "popup": the type of
// the popup on top ("PanelStory", "PanelHome", "PanelWin", "" when none), "overlay": null or
// {"id": which one, "title": "Interstitial", "close": null or [x, y]}}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tapwalk_state() {
    const tw::Scene* scene = tw::SceneManager::GetActiveScene();
    answer = nlohmann::json{{"scene", scene ? scene->name() : std::string()},
                            {"popup", TopPopup()},
                            {"overlay", Overlay()}}
                 .dump();
    return answer.c_str();
}
