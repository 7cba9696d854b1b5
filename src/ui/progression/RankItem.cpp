/*
 * Draws a rank badge from a rank number: icon, number line and name. SetRank turns away a badge
 * that is switched off, queues the rank while the badge has not started, and otherwise reaches
 * Show through a routine; onAppInitialized empties the queue through the same Show. Both labels
 * get locale actions instead of plain text, and the static helpers serve the other rank views as
 * well.
 */
#include "ui/progression/RankItem.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/RankTables.h"
#include "data/settings/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/progression/LocalizedFormat.h"

#include <fmt/format.h>

#include <utility>

namespace ui::progression {

TL_COMPONENT(RankItem);

void RankItem::describe(engine::Fields& fields) {
    fields.add("_icon", _icon);
    fields.add("_rankNumber", _rankNumber);
    fields.add("_rankName", _rankName);
}

std::string RankItem::RankNumberText(const framework::ILocaleService& locale, int rank) {
    if (rank == 0) return LocalizedFormat(locale, "ids_unranked");
    return LocalizedFormat(locale, "ids_rank_l_x", rank);
}

engine::Color RankItem::RankColor(const data::DataContext& data, int rank) {
    // Ranks index the colour list directly: with 5 colours, ranks 0 to 4 match, while -1 or 5
    // falls back to the default colour.
    if (!data.settings || rank < 0 || rank >= static_cast<int>(data.settings->playerRankColors.size())) return engine::Color{};
    const data::Color& c = data.settings->playerRankColors[static_cast<std::size_t>(rank)];
    return engine::Color{c.r, c.g, c.b, c.a};
}

bool RankItem::SwitchedOn(const engine::GameObject& object) {
    if (!object.isAttached()) return false;
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (!o->activeSelf()) return false;
    return true;
}

void RankItem::SetRank(int rank) {
    if (!SwitchedOn(gameObject())) return;
    if (!started()) {
        _pendingRanks.push_back(rank);
        return;
    }
    startRoutine(WaitForStart(rank), "SetRank");
}

void RankItem::onAppInitialized() {
    // Ranks are shown in the order they were set, so the last one decides the icon.
    for (int rank : std::exchange(_pendingRanks, {})) Show(rank);
}

void RankItem::ShowIcon(bool show) {
    if (_icon) _icon->gameObject().setActive(show);
}

engine::Routine RankItem::WaitForStart(int rank) {
    co_await waitForStarted();
    Show(rank);
}

void RankItem::Show(int rank) {
    const data::PlayerRankRecord* record =
        _data && _data->game && _data->game->playerRankTable ? _data->game->playerRankTable->GetRecordById(rank) : nullptr;
    if (_rankNumber && _locale)
        _locale->AddLoacalizedFieldAction(*_rankNumber, [locale = _locale.get(), rank] { return RankNumberText(*locale, rank); });
    if (_rankName && _locale && record)
        _locale->AddLoacalizedFieldAction(*_rankName,
                                          [locale = _locale.get(), id = record->name] { return locale->GetString(id); });
    // A rank without a record still gets an icon from its own number, so 7 gives "Ranks/Rank7";
    // its name label is left as it was.
    if (_icon) _icon->setSprite(fmt::format("{}{}", kIconPath, record ? record->id : rank));
}

}  // namespace ui::progression
