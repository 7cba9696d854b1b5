/*
 * Keeps the health bar and the hit point text in step with the damage handler of the local player.
 * The values are read directly once at start, then again whenever a health notification names that
 * same handler. A second notification passes timed state icons on to the base class.
 */
#include "ui/battle/hud/PlayerHealthWidget.h"

#include "combat/damage/BaseDamageHandler.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/ui/ProgressBar.h"
#include "match/BaseGameMode.h"

#include <fmt/format.h>

#include <algorithm>

namespace ui {

TL_COMPONENT(PlayerHealthWidget);

namespace {

// Gives null when there is no service, no running mode, or a handler of another type; callers
// treat that as no data.
const combat::BaseDamageHandler* OwnHandler(const match::IGameService* games) {
    match::BaseGameMode* mode = games ? games->gameMode() : nullptr;
    return mode ? dynamic_cast<const combat::BaseDamageHandler*>(mode->OurPlayerDamageHandler()) : nullptr;
}

}  // namespace

void PlayerHealthWidget::describe(engine::Fields& fields) {
    StateIndicatorHost::describe(fields);
    fields.add("fontSizeCurrentHealth", fontSizeCurrentHealth);
    fields.add("fontSizeMaxHealth", fontSizeMaxHealth);
    fields.add("progressBar", progressBar);
    fields.add("healthPointsText", healthPointsText);
}

void PlayerHealthWidget::onAppInitialized() {
    const combat::BaseDamageHandler* own = OwnHandler(_gameService.get());
    Show(own ? own->HitPoints() : 0, own ? own->StartHitPoints() : 0);
    subscribe(framework::NotificationType::HealthPointsChange, &PlayerHealthWidget::OnHealthPointsChange);
    subscribe(framework::NotificationType::AddPlayerIndicator, &PlayerHealthWidget::OnAddPlayerIndicator);
}

void PlayerHealthWidget::Show(int current, int maximum) {
    // The cached pair starts at 0 and 0, so a start without a handler returns here and leaves bar
    // and text untouched.
    if (current == _lastCurrentHitPoints && maximum == _lastMaxHitPoints) return;
    _lastCurrentHitPoints = current;
    _lastMaxHitPoints = maximum;
    // 150 of 200 fills 0.75. Negative hit points give an empty bar, though the text prints the
    // number as it is, and a maximum of 0 avoids the division.
    if (progressBar)
        progressBar->SetValue(maximum > 0 ? std::max(0.0f, static_cast<float>(current) / static_cast<float>(maximum)) : 0);
    if (healthPointsText)
        healthPointsText->setText(
            fmt::format("<size={}>{}/</size><size={}>{}</size>", fontSizeCurrentHealth, current, fontSizeMaxHealth, maximum));
}

void PlayerHealthWidget::OnHealthPointsChange(framework::NotificationType, const framework::NotificationParams& params) {
    // The cast needs this exact pointer type; handlers of other tanks are told apart by address.
    const auto* changed = std::any_cast<combat::BaseDamageHandler*>(&params);
    const combat::BaseDamageHandler* own = OwnHandler(_gameService.get());
    if (!changed || !own || *changed != own) return;
    Show(own->HitPoints(), own->StartHitPoints());
}

void PlayerHealthWidget::OnAddPlayerIndicator(framework::NotificationType, const framework::NotificationParams& params) {
    // Expects a float of seconds, then a std::string name; a payload of other types is ignored.
    const auto* values = std::any_cast<std::vector<std::any>>(&params);
    if (!values || values->size() < 2) return;
    const auto* seconds = std::any_cast<float>(&(*values)[0]);
    const auto* name = std::any_cast<std::string>(&(*values)[1]);
    if (seconds && name) AddEnemyStateIndicator(*seconds, *name);
}

}  // namespace ui
