// Where the game is, for the page: the browser test follows a first start with it (start-up scene,
// ads, story, home) and knows where a finger closes an ad or presses a button of the popup on top.
// The page calls it between frames.
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/reflect/Registry.h"
#include "engine/services/AdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/GamePopup.h"

namespace {

// The last answer; the page copies it (UTF8ToString) before it asks again.
std::string answer;

// A point of the game's screen (y up) as a fraction of the canvas (0..1 from the top left).
nlohmann::json OnCanvas(tw::Vector2 p, bool yUp) {
    const float w = static_cast<float>(tw::Screen::width()), h = static_cast<float>(tw::Screen::height());
    return {p.x / w, (yUp ? h - p.y : p.y) / h};
}

std::string TypeName(const tw::GamePopup* popup) {
    const tw::TypeDesc* type = popup ? tw::Registry::Find(typeid(*popup)) : nullptr;
    return type ? type->name : std::string();
}

// The popup's buttons that take a tap now, by their object's name, with their centres.
nlohmann::json Buttons(const tw::GamePopup* popup) {
    nlohmann::json buttons = nlohmann::json::object();
    if (!popup) return buttons;
    for (const tw::Button* button : popup->gameObject()->GetComponentsInChildren<tw::Button>()) {
        const auto* rect = button->gameObject()->GetComponent<tw::RectTransform>();
        if (rect && button->IsInteractable())
            buttons[button->gameObject()->name()] = OnCanvas(rect->ScreenRect().center(), true);
    }
    return buttons;
}

// The full-screen placeholder (an ad or a form) and, once it shows, its close button's centre as a
// fraction of the canvas (0..1 from the top left), where a finger closes it.
nlohmann::json Overlay() {
    const tw::AdOverlay::FullScreenView* view = tw::AdOverlay::Get().Current();
    if (!view) return nullptr;
    nlohmann::json overlay = {{"id", view->id}, {"title", view->presentation.title}, {"close", nullptr}};
    if (view->CloseShown()) {
        const tw::Vector2 c = tw::AdOverlay::OnScreen(tw::AdOverlay::CloseButtonRect()).center();
        overlay["close"] = OnCanvas(c, false);
    }
    return overlay;
}

}  // namespace

// JSON: {"scene": the active scene's name ("LoadingGame", "Main", "Level 0"), "popup": the type of
// the popup on top ("PanelStory", "PanelHome", "PanelWin", "" when none), "buttons": {"BtnSkip":
// [x, y], ...} of that popup, "overlay": null or {"id": which one, "title": "Interstitial", "close":
// null or [x, y]}}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tapwalk_state() {
    const tw::Scene* scene = tw::SceneManager::GetActiveScene();
    const tw::GamePopup* popup = tw::GamePopup::CurrentPopup();
    answer = nlohmann::json{{"scene", scene ? scene->name() : std::string()},
                            {"popup", TypeName(popup)},
                            {"buttons", Buttons(popup)},
                            {"overlay", Overlay()}}
                 .dump();
    return answer.c_str();
}
