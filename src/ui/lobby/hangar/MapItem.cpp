/*
 * Fills a tile from an arena id by following the arena record to its item record, which supplies
 * the localized name and the picture code. The work runs as a routine that waits until the tile
 * has started.
 */
#include "ui/lobby/hangar/MapItem.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/RankTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/core/App.h"

namespace ui::hangar {

TL_COMPONENT(MapItem);

void MapItem::describe(engine::Fields& fields) {
    fields.add("_picture", _picture);
    fields.add("_nameText", _nameText);
}

void MapItem::SetMap(int id) {
    // Hosted by the application object: an inactive tile cannot run routines of its own.
    framework::App* app = framework::App::Instance();
    engine::Component* host = app ? static_cast<engine::Component*>(app) : this;
    host->startRoutine(Fill(engine::Ref<MapItem>(this), id), "MapItem.SetMap");
}

// The tile can go away during the wait, so the reference is tested before each use of a member.
engine::Routine MapItem::Fill(engine::Ref<MapItem> self, int id) {
    while (self && !self->started()) co_await engine::nextFrame();
    if (!self || !_data) co_return;
    const data::GameArenaRecord* arena = _data->game->gameArenaTable->GetRecordById(id);
    const data::ItemRecord* item = arena ? _data->game->itemTable->GetRecordById(arena->idItem) : nullptr;
    // An unknown arena or item leaves the tile as it was.
    if (!item) co_return;
    if (_nameText && _localeService) {
        framework::ILocaleService* locale = _localeService.get();
        // The name is copied so that the stored action owns its text key.
        const std::string name = item->name;
        locale->AddLoacalizedFieldAction(*_nameText, [locale, name] { return locale->GetString(name); });
    }
    // A missing picture shows none.
    if (_picture) _picture->setSprite("Arenas/" + item->code);
}

}  // namespace ui::hangar
