/*
 * Keeps one shared list of hands without duplicates, dropping entries whose object is gone before
 * the list is used, so HideAll can call each remaining hand without a check.
 */
#include "game/ui/TutorialHands.h"

#include <algorithm>

namespace tw {

void TutorialHands::Add(GameObject* hand) {
    if (!hand) return;
    std::erase_if(hands_, [](const Ref<GameObject>& h) { return !h; });
    for (auto& h : hands_)
        if (h.Get() == hand) return;
    hands_.emplace_back(hand);
}

void TutorialHands::HideAll() {
    std::erase_if(hands_, [](const Ref<GameObject>& h) { return !h; });
    for (auto& h : hands_) h->SetActive(false);
}

size_t TutorialHands::Count() {
    std::erase_if(hands_, [](const Ref<GameObject>& h) { return !h; });
    return hands_.size();
}

}  // namespace tw
