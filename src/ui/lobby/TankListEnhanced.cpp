/*
 * Feeds a recycling list with a sort header and tank cards. Initialize registers this object as
 * the list's source, SetData fills the row table and reloads, and the list then calls back through
 * cellSize and cell for the views it needs. The table borrows its record pointers, so the records
 * must outlive their stay in it. Release and onDestroy take the source off again, so that the list
 * does not call into an object that has gone.
 */
#include "ui/lobby/TankListEnhanced.h"

#include "engine/assets/Template.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollView.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "ui/lobby/TanksListItem.h"

#include "ui/lobby/hangar/HangarScreen.h"
#include "ui/lobby/hangar/SortTanksListItem.h"

namespace ui::lobby {

TL_COMPONENT(TankListEnhanced);

void TankListEnhanced::describe(engine::Fields& fields) {
    fields.add("_scroller", _scroller);
    fields.add("_checkImage", _checkImage);
    fields.add("_rectCoef", _rectCoef);
    fields.add("_sortPanelItemSize", _sortPanelItemSize);
    fields.add("_tankListItemPrefab", _tankListItemPrefab);
    fields.add("_sortTanksListItemPrefab", _sortTanksListItemPrefab);
}

void TankListEnhanced::Initialize() {
    const float height = _checkImage ? _checkImage->rectTransform().size().y : 0;
    // The list's own room above and below its cells comes off the height a card may take.
    const engine::vec4 padding = _scroller ? _scroller->padding() : engine::vec4(0);
    // With a height of 1000, a padding of 50 at both ends and a factor of 0.8, a card gets 0.8 *
    // 900 = 720.
    _itemSize = _rectCoef * (height - padding.z - padding.w);
    if (_scroller) _scroller->setSource(this);
    _isSource = true;
    _data.clear();
}

void TankListEnhanced::SetPrefabs(std::shared_ptr<engine::Template> tankCard, std::shared_ptr<engine::Template> sortHeader) {
    _tankListItemPrefab = std::move(tankCard);
    _sortTanksListItemPrefab = std::move(sortHeader);
}

void TankListEnhanced::SetData(const std::vector<data::TankRecord*>* tanks, hangar::HangarScreen* hangarScreen) {
    _hangar = hangarScreen;
    _data.clear();
    if (tanks) _data = *tanks;
    // The null in front makes row 0 the header, so the first tank is row 1. A null or empty input
    // still gives one row.
    _data.insert(_data.begin(), nullptr);
    if (!_scroller) return;
    _scroller->reload();
    // Back to the start, as a fresh list would stand.
    if (auto* scroll = _scroller->getComponent<engine::ScrollView>()) scroll->setNormalizedPosition(engine::vec2(0));
}

float TankListEnhanced::cellSize(int index) { return _data.at(static_cast<std::size_t>(index)) ? _itemSize : _sortPanelItemSize; }

engine::RectTransform& TankListEnhanced::cell(int index, engine::RectTransform* reused, engine::RecyclingList& list) {
    data::TankRecord* tank = _data.at(static_cast<std::size_t>(index));
    const bool wantCard = tank != nullptr;
    // A recycled view is reused only for a row of its own kind. A card offered for the header row
    // does not fit, and a new view is made.
    const bool fits = reused && (reused->getComponent<TanksListItem>() != nullptr) == wantCard;
    engine::RectTransform* view = fits ? reused : nullptr;
    if (!view) {
        const std::shared_ptr<engine::Template>& prefab = wantCard ? _tankListItemPrefab : _sortTanksListItemPrefab;
        engine::GameObject* parent = list.content() ? &list.content()->gameObject() : &list.gameObject();
        // Without a template a bare child takes the place of the view, and it is given a
        // RectTransform below because the list needs one back.
        engine::GameObject& made =
            prefab ? prefab->instantiate(world(), parent) : parent->createChild(wantCard ? "Tank" : "Sort");
        view = made.getComponent<engine::RectTransform>();
        if (!view) view = &made.addComponent<engine::RectTransform>();
    }
    if (TanksListItem* card = view->getComponent<TanksListItem>()) {
        // A reused card still shows its former tank, so it is filled anew each time. The -1 asks
        // for the tank's real level.
        card->InitData(*tank, -1);
        card->OnItemClick = [self = engine::Ref<TankListEnhanced>(this)](data::TankRecord& record, bool owned) {
            if (self) self->OnTankItemClick(&record, owned);
        };
    } else if (auto* header = view->getComponent<hangar::SortTanksListItem>()) {
        header->SetHangarScreenInstance(_hangar);
    }
    return *view;
}

void TankListEnhanced::RefreshActiveItems() {
    if (!_scroller) return;
    // Each visible view already fits its row, so cell refills it in place, with no reload and no
    // jump in the scroll position.
    for (const auto& [index, view] : _scroller->visibleCells()) cell(index, view, *_scroller);
}

void TankListEnhanced::removeCells() {
    if (!_scroller || !_scroller->content()) return;
    for (engine::GameObject* child : _scroller->content()->gameObject().children()) child->destroy();
}

void TankListEnhanced::Clear() {
    _data.clear();
    // Reloading with no rows comes first, then the remaining views are destroyed. The source stays
    // registered, so SetData can fill the list again.
    if (_scroller) _scroller->reload();
    removeCells();
}

void TankListEnhanced::Release() {
    _data.clear();
    // Unlike Clear, this also gives up the source, so Initialize must run again before the list
    // can be filled. The flag keeps a later onDestroy from resetting a source that is no longer
    // this one.
    if (_scroller && _isSource) _scroller->setSource(nullptr);
    _isSource = false;
    removeCells();
}

void TankListEnhanced::OnTankItemClick(const data::TankRecord* tank, bool owned) {
    if (TankItemClick) TankItemClick(tank, owned);
}

void TankListEnhanced::onDestroy() {
    if (_scroller && _isSource) _scroller->setSource(nullptr);
    DIBehaviour::onDestroy();
}

}  // namespace ui::lobby
