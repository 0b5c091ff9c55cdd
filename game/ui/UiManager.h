#pragma once
#include <any>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ContentLoader.h"
#include "engine/reflect/Registry.h"
#include "game/ui/GamePopup.h"

namespace tw {

class Canvas;
class CanvasGroup;
class RectTransform;
class SuperImage;
class PanelTop;
class PanelBot;
using PanelTopRef = Ref<PanelTop>;
using PanelBotRef = Ref<PanelBot>;

// Shows every screen: creates each popup type once from "Popups/" + its type name, stacks it over
// the dim overlay, and carries the in-level bars, the no-connection notice, the sound and music
// buttons and the video-capture mode. Kept across scene changes; a second copy destroys itself.
class UiManager : public Behaviour {
public:
    static constexpr const char* POPUP_RESOURCE_PATH = "Popups/";
    Ref<Canvas> rootCanvas;
    Ref<SuperImage> superImage;
    Ref<RectTransform> gamePopupParent;
    PanelTopRef PanelTop;
    PanelBotRef PanelBot;
    Prefab ratingPopupTemplate;
    Ref<GameObject> NotInternet;
    Ref<GameObject> EffectGetPuzzle;
    Ref<GameObject> EffectGetPuzzleUi;
    Ref<Transform> canvasTrans;
    static inline UiManager* Instance = nullptr;
    float SizeScale = 1;
    std::map<std::string, Ref<GamePopup>> gamePopups;
    Ref<GamePopup> currentPopup;
    bool ModeQuayVideo = false;  // video-capture mode: every level open, an interface hide button
    Ref<CanvasGroup> canvasGroup;
    Ref<GameObject> BtnHideUi;

    template <class T>
    T* ShowPopup(const std::any& data = {}, std::function<void()> closeCallback = {}, bool isHideLastPopup = true,
                 bool isShowSuperImage = true) {
        T* popup = GetPopup<T>();
        if (!popup) return nullptr;
        currentPopup = popup;
        BringOverlayUnder(popup);
        popup->Show(popup, isHideLastPopup, data, std::move(closeCallback), isShowSuperImage);
        return popup;
    }
    template <class T>
    T* GetPopup() {
        return dynamic_cast<T*>(Create(KeyOf<T>()));
    }
    template <class T>
    T* LoadPopup() {
        T* popup = GetPopup<T>();
        if (popup) popup->gameObject()->SetActive(false);
        return popup;
    }
    template <class T>
    bool HasShowPopup() const {
        auto it = gamePopups.find(KeyOf<T>());
        return it != gamePopups.end() && it->second && it->second->gameObject()->activeSelf();
    }

    void HideCurrentPopup();
    void ClearPopup();
    void ShowSuperImage();
    void HideSuperImage();
    // The overlay goes to the front, then the popup in front of it.
    void BringOverlayUnder(GamePopup* popup);

    void ButtonSound();
    void ButtonMusic();
    void ButtonHideUi();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(TypeInfo<UiManager>& t);

private:
    template <class T>
    static std::string KeyOf() {
        const TypeDesc* d = Registry::Find(typeid(T));
        return d ? d->name : std::string();
    }
    GamePopup* Create(const std::string& key);
};

}  // namespace tw
