/*
 * Fills one table row from a player's match record, as StatsScreen does right after creating the
 * row. SetData writes the whole row in one call and keeps nothing of the record; a widget that is
 * not set is skipped.
 */
#include "ui/battle/flow/StatsScreenItem.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "match/PlayerGameInfo.h"

#include <fmt/format.h>

namespace ui::battle {

TL_COMPONENT(StatsScreenItem);

void StatsScreenItem::describe(engine::Fields& fields) {
    fields.add("_bg", _bg);
    fields.add("_oddColor", _oddColor);
    fields.add("_evenColor", _evenColor);
    fields.add("_alliesNameColor", _alliesNameColor);
    fields.add("_enemiesNameColor", _enemiesNameColor);
    fields.add("_playerNameColor", _playerNameColor);
    fields.add("_name", _name);
    fields.add("_killCount", _killCount);
    fields.add("_assistKillCount", _assistKillCount);
    fields.add("_pointCaptureCount", _pointCaptureCount);
    fields.add("_summCount", _summCount);
    fields.add("_mvpHolder", _mvpHolder);
}

void StatsScreenItem::SetData(const match::PlayerGameInfo& info, bool isMVP, int index, bool isAllies, std::int32_t localId) {
    // Rows are odd or even as counted from 1, while index counts from 0: index 0 takes the odd
    // colour, 1 the even one, 2 the odd one again.
    if (_bg) _bg->setColor(index % 2 == 0 ? _oddColor : _evenColor);
    if (_name) {
        // The local player's colour wins over the side's colour, so the side matters just for the
        // other rows.
        _name->setColor(info.id == localId ? _playerNameColor : isAllies ? _alliesNameColor : _enemiesNameColor);
        // Names come from other players: never read as mark-up.
        _name->setRichText(false);
        _name->setText(info.name.empty() ? "UnNamed" : info.name);
    }
    const auto write = [](engine::Ref<engine::Label>& label, int value) {
        if (label) label->setText(fmt::format("{0}", value));
    };
    write(_killCount, info.killCount);
    write(_assistKillCount, info.assistKillCount);
    write(_pointCaptureCount, info.pointCaptureCount);
    write(_summCount, info.TotalScore());
    if (_mvpHolder) _mvpHolder->setActive(isMVP);
}

}  // namespace ui::battle
