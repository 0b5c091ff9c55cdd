/*
 * Builds a grid of level buttons the first time it is shown and reuses it afterwards. Show
 * activates the object and calls Fill, which gives each button a listener that leads to LoadLevel.
 * LoadLevel stores the choice in the save data, hides the grid and hands over to ScreenActions.
 */
#include "game/ui/ScrollViewTest.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfig.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/ScreenActions.h"

namespace tw {

void ScrollViewTest::Fill() {
    RectTransform* area = content.Get();
    // filled_ is set only once content exists, so a Show without it can still fill the grid later.
    if (filled_ || !area) return;
    filled_ = true;
    // Rounds up so that a part-filled last row gets its height: 101 levels in 5 columns need 21
    // rows. The extra 40 units leave 20 above and 20 below.
    const int rows = (GameConfig::MAX_LEVEL + columns - 1) / columns;
    area->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rows * cell + 40);
    for (int level = 0; level < GameConfig::MAX_LEVEL; ++level) {
        GameObject* go = GameObject::Create("Level" + std::to_string(level), area->transform());
        auto* rect = go->AddComponent<RectTransform>();
        rect->SetAnchors({0, 1}, {0, 1});
        rect->SetSizeDelta({cell - 20, cell - 20});
        // Measured from the top left corner, with y running downwards as negative. At the default
        // sizes level 7 is in column 2, row 1, which gives x 2.5 * 180 + 20 = 470 and y -1.5 * 180
        // - 20 = -290.
        rect->SetAnchoredPosition(
            {(level % columns + 0.5f) * cell + 20, -((level / columns) + 0.5f) * cell - 20});
        auto* image = go->AddComponent<Image>();
        image->sprite = "ui_button_blue";
        image->imageType = ImageType::Sliced;
        // level is captured by value, so each button keeps its own number.
        go->AddComponent<Button>()->onClick.AddListener([this, level] { LoadLevel(level); });
        GameObject* label = GameObject::Create("Text", go->transform());
        auto* labelRect = label->AddComponent<RectTransform>();
        // Anchors on opposite corners with no size delta stretch the label over the whole button.
        labelRect->SetAnchors({0, 0}, {1, 1});
        labelRect->SetSizeDelta({0, 0});
        auto* text = label->AddComponent<Text>();
        text->text = std::to_string(level + 1);
        text->fontSize = 60;
        text->bold = true;
        text->alignment = TextAnchor::MiddleCenter;
        text->outlineWidth = 3;
    }
}

void ScrollViewTest::Show() {
    gameObject()->SetActive(true);
    Fill();
}

void ScrollViewTest::Hide() {
    gameObject()->SetActive(false);
}

void ScrollViewTest::LoadLevel(int level) {
    ScreenActions::Click();
    // Levels count from 0 here, though the labels count from 1. It must be set before
    // LoadCurrentLevel, which starts whatever CurrentLevel holds.
    SaveLoadData::Data.CurrentLevel = level;
    Hide();
    ScreenActions::LoadCurrentLevel();
}

void ScrollViewTest::Reflect(TypeInfo<ScrollViewTest>& t) {
    t.Field("content", &ScrollViewTest::content)
        .Field("columns", &ScrollViewTest::columns)
        .Field("cell", &ScrollViewTest::cell)
        .Op("Show", &ScrollViewTest::Show)
        .Op("Hide", &ScrollViewTest::Hide);
}
REGISTER_COMPONENT(ScrollViewTest);

}  // namespace tw
