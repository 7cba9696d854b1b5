/*
 * Shows the player's rank badge and rating, both read afresh from the player data service at each
 * redraw. A registered binding triggers redraws, and a routine adds one as soon as the component
 * has started.
 */
#include "ui/progression/RatingHolder.h"

#include "engine/core/TypeRegistry.h"
#include "ui/progression/RankItem.h"

#include <fmt/format.h>

namespace ui::progression {

TL_COMPONENT(RatingHolder);

void RatingHolder::describe(engine::Fields& fields) {
    fields.add("_rankItem", _rankItem);
    fields.add("_ratingText", _ratingText);
}

void RatingHolder::onAppInitialized() {
    _bindingHandle = _playerDataService->AddPlayerDataBinding([self = engine::Ref<RatingHolder>(this)](bool instant) {
        if (self) self->Init(instant);
    });
    startRoutine(InitWhenStarted(), "Init");
}

engine::Routine RatingHolder::InitWhenStarted() {
    co_await waitForStarted();
    Init(false);
}

void RatingHolder::Init(bool instant) {
    (void)instant;
    if (_rankItem) _rankItem->SetRank(_playerDataService->Rank());
    if (_ratingText) _ratingText->setText(fmt::format("{0}", _playerDataService->Rating()));
}

void RatingHolder::onDestroy() {
    // The binding belongs to this object and has to be given back; a handle of 0 means there is
    // none.
    if (_bindingHandle) _playerDataService->RemovePlayerDataBinding(_bindingHandle);
    _bindingHandle = 0;
    DIBehaviour::onDestroy();
}

}  // namespace ui::progression
