/*
 * Draws the level buttons and decoration cones of the map from the save record and writes the
 * player's choices back to it. Each part is filled by its Init method and then answers presses: a
 * level button stores the chosen level and opens the play panel, while a cone is finished either
 * by pieces or by a video. A piece build goes through the map: BtnBuyPieces leaves a callback
 * there, and BuildSuccess spends the pieces when it is called. Both parts look for their
 * PanelSelectMap up the parents if none is set.
 */
#include "game/ui/MapParts.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/SaveLoadData.h"
#include "game/services/SoundManager.h"
#include "game/ui/PanelSelectMap.h"
#include "game/ui/ScreenActions.h"

namespace tw {

namespace {

// The search starts at from's own object and climbs to the root, so the nearest match wins; null
// when there is none.
template <class T>
T* FindAbove(Component* from) {
    for (Transform* t = from->transform(); t; t = t->parent())
        if (T* found = t->gameObject()->GetComponent<T>()) return found;
    return nullptr;
}

void SetShown(Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// An entry of a save list, 0 when the list is shorter.
int Entry(const std::vector<int32_t>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ButtonTestLv

PanelSelectMap* ButtonTestLv::Map() {
    if (!map) map = FindAbove<PanelSelectMap>(this);
    return map.Get();
}

// Levels count from 0 but are labelled from 1: with CurrentLevelMax 4, level 4 is open and reads
// "5", while level 5 shows the padlock.
void ButtonTestLv::InitButtonLevel(int level) {
    Level = level;
    const SaveLoadData& data = SaveLoadData::Data;
    const bool locked = level > data.CurrentLevelMax;
    if (Text* label = TxtLevel.Get()) {
        label->SetText(std::to_string(level + 1));
        SetShown(label, !locked);
    }
    SetShown(IconLock.Get(), locked);
    // The third child marks a level that holds a puzzle piece, found or still to find.
    Transform* self = transform();
    if (self->childCount() < 3) return;
    GameObject* marker = self->GetChild(2)->gameObject();
    const GameManager* game = GameManager::Instance;
    // Both ends of the range are checked before indexing, so a level past the end of
    // Level_Get_Pieces counts as holding no piece.
    const bool holds = game && level >= 0 && static_cast<size_t>(level) < game->Level_Get_Pieces.size() &&
                       game->Level_Get_Pieces[static_cast<size_t>(level)];
    if (!holds) {
        marker->SetActive(false);
        return;
    }
    // A level the save list does not reach gives 0 and so shows Piece_Off.
    if (Image* image = marker->GetComponent<Image>())
        image->SetSprite(Entry(data.LstLevel_Pieces_active, level) != 0 ? game->Piece_Active : game->Piece_Off);
    marker->SetActive(true);
}

void ButtonTestLv::ButtonSelectlv() {
    SaveLoadData& data = SaveLoadData::Data;
    if (Level > data.CurrentLevelMax) return;
    ScreenActions::Click();
    // The last level is the furthest a choice goes: the in-level bars read the per-level lists.
    data.CurrentLevel = std::min(Level, GameConfig::MAX_LEVEL - 1);
    // Saved before the map is looked up, so the choice is kept even when there is no map to
    // refresh.
    SaveLoadData::SaveData();
    if (PanelSelectMap* m = Map()) {
        m->InitData();  // the chosen button lights up and the hero walks over
        m->InitPanelPlay();
    }
}

void ButtonTestLv::Reflect(TypeInfo<ButtonTestLv>& t) {
    t.Field("TxtLevel", &ButtonTestLv::TxtLevel)
        .Field("IconLock", &ButtonTestLv::IconLock)
        .Field("Level", &ButtonTestLv::Level)
        .Field("map", &ButtonTestLv::map)
        .Op("InitButtonLevel", &ButtonTestLv::InitButtonLevel)
        .Op("ButtonSelectlv", &ButtonTestLv::ButtonSelectlv);
}
REGISTER_COMPONENT(ButtonTestLv);

// ---------------------------------------------------------------------------------------------
// TrafficCone

PanelSelectMap* TrafficCone::Map() {
    if (!map) map = FindAbove<PanelSelectMap>(this);
    return map.Get();
}

// Looks up Icon's animator once and keeps it; null when there is no Icon or it has no animator,
// which callers must check.
Animator* TrafficCone::Reveal() {
    if (!IconAnimator && Icon) IconAnimator = Icon->gameObject()->GetComponent<Animator>();
    return IconAnimator.Get();
}

void TrafficCone::Start() {
    SetShown(VFXBuild.Get(), false);
    if (Animator* reveal = Reveal()) reveal->SetEnabled(false);
}

// Resets the cone to unbuilt first, then the save entry decides: each early return leaves the cone
// standing, and only a finished decoration reaches the last two lines. For a piece cone with entry
// 0, showBtnPieces true and pieces 5, the button appears with price 5; with showBtnPieces false
// the bare cone stays and SpricePieces keeps its earlier value.
void TrafficCone::InitData(bool isWatchVideo, const std::string& icon, int index, int pieces, bool showBtnPieces) {
    isWatchVideo_ = isWatchVideo;
    if (Image* picture = Icon.Get()) {
        picture->SetSprite(icon);
        // Comes after SetSprite, since the native size is that of the sprite now set.
        picture->SetNativeSize();
        // A finished decoration stands still; only a build plays the reveal.
        if (Animator* reveal = Reveal()) reveal->SetEnabled(false);
        picture->transform()->SetLocalScale({1, 1, 1});
        SetShown(picture, false);
    }
    SetShown(ImgTraffic.Get(), true);
    Index = index;
    SetShown(ButtonPieces.Get(), false);
    SetShown(ButtonWatchAds.Get(), false);
    const SaveLoadData& data = SaveLoadData::Data;
    if (isWatchVideo) {
        if (Entry(data.LstDeco_SelectMap_Rewards, Index) != 1) {
            SetShown(ButtonWatchAds.Get(), true);
            return;
        }
    } else if (Entry(data.LstDeco_SelectMap_Pieces, Index) != 1) {
        if (showBtnPieces) {
            SetShown(ButtonPieces.Get(), true);
            SpricePieces = pieces;
            if (Text* price = TxtSpricePieces.Get()) price->SetText(std::to_string(pieces));
        }
        return;
    }
    SetShown(Icon.Get(), true);
    SetShown(ImgTraffic.Get(), false);
}

void TrafficCone::BtnBuyPieces() {
    PanelSelectMap* m = Map();
    if (!m) return;
    // Nothing is spent here; the count only picks the panel, so at price 5 a count of 4 leads to
    // the shortage panel and 5 to the build panel.
    if (SaveLoadData::Data.CountPieces < SpricePieces) {
        m->ButtonShow_PanelNotEnoughPieces(SpricePieces);
        return;
    }
    // The callback can outlive this cone, so it holds a Ref and checks it instead of capturing
    // this.
    Ref<TrafficCone> self(this);
    m->BuildSucces = [self] {
        if (TrafficCone* cone = self.Get()) cone->BuildSuccess();
    };
    if (Icon) m->SetBuildPreview(Icon->sprite);
    m->ButtonShow_PanelBuild(SpricePieces);
}

void TrafficCone::PlayReveal() {
    if (GameObject* fx = VFXBuild.Get()) {
        fx->SetActive(false);  // restarts its burst
        fx->SetActive(true);
    }
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySound(sound->SFX_reaveal_construction, 1, false);
    SetShown(Icon.Get(), true);
    if (Animator* reveal = Reveal()) reveal->SetEnabled(true);
    SetShown(ImgTraffic.Get(), false);
}

void TrafficCone::BuildSuccess() {
    SaveLoadData& data = SaveLoadData::Data;
    // Pieces spent elsewhere since the build panel opened: nothing happens.
    if (data.CountPieces < SpricePieces) return;
    // Checked before the deduction, so an index outside the save list costs no pieces.
    if (Index < 0 || static_cast<size_t>(Index) >= data.LstDeco_SelectMap_Pieces.size()) return;
    data.CountPieces -= SpricePieces;
    // Posted after the deduction because PanelTop, which listens for it, reads CountPieces from
    // the record and not from the event.
    EventDispatcherExtension::PostEvent(EventID::Piece_Change);
    data.LstDeco_SelectMap_Pieces[static_cast<size_t>(Index)] = 1;
    SaveLoadData::SaveData();
    SetShown(ButtonPieces.Get(), false);
    // The next decoration is offered first, so that the reveal below plays on the built picture.
    if (PanelSelectMap* m = Map()) m->InitTrafficCone_Pieces();
    PlayReveal();
}

void TrafficCone::BtbWatchAds() {
    Ref<TrafficCone> self(this);
    ScreenActions::ShowVideo([self] {
        TrafficCone* cone = self.Get();
        if (!cone) return;
        SaveLoadData& data = SaveLoadData::Data;
        // Index is read when the video's callback runs, not when the button was pressed; out of
        // range, nothing is recorded or revealed.
        if (cone->Index < 0 || static_cast<size_t>(cone->Index) >= data.LstDeco_SelectMap_Rewards.size()) return;
        data.LstDeco_SelectMap_Rewards[static_cast<size_t>(cone->Index)] = 1;
        cone->PlayReveal();
        SaveLoadData::SaveData();
        SetShown(cone->ButtonWatchAds.Get(), false);
    });
}

void TrafficCone::Reflect(TypeInfo<TrafficCone>& t) {
    t.Field("ButtonPieces", &TrafficCone::ButtonPieces)
        .Field("ButtonWatchAds", &TrafficCone::ButtonWatchAds)
        .Field("VFXBuild", &TrafficCone::VFXBuild)
        .Field("Icon", &TrafficCone::Icon)
        .Field("IconAnimator", &TrafficCone::IconAnimator)
        .Field("ImgTraffic", &TrafficCone::ImgTraffic)
        .Field("TxtSpricePieces", &TrafficCone::TxtSpricePieces)
        .Field("SpricePieces", &TrafficCone::SpricePieces)
        .Field("Index", &TrafficCone::Index)
        .Field("map", &TrafficCone::map)
        .Op("BtnBuyPieces", &TrafficCone::BtnBuyPieces)
        .Op("BuildSuccess", &TrafficCone::BuildSuccess)
        .Op("BtbWatchAds", &TrafficCone::BtbWatchAds);
}
REGISTER_COMPONENT(TrafficCone);

}  // namespace tw
