/*
 * Shows the player's balances in the lobby and animates changes to them, flying icons or cards for
 * what was granted. Every counter keeps a shown value apart from the real one in the player data
 * service. The data binding runs UpdateValues, which tweens a decrease down but, unless the update
 * is instant, leaves an increase alone until a fly notification brings its amount. StartFlyCo then
 * raises the shown value towards the real one while the icons land. The shown values have to be
 * read before the binding is added, and flights list their objects in _flying so that onDestroy
 * can remove them.
 */
#include "ui/lobby/TopPanel.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/RankTables.h"
#include "data/gamedb/TankTables.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/ui/NotificationParams.h"
#include "framework/util/MyRandom.h"
#include "ui/lobby/MainMenuPanel.h"
#include "ui/shop/TankItemPurchaseItem.h"
#include "ui/shop/offers/OfferPurchase.h"

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace ui::lobby {

using framework::NotificationParams;
using framework::NotificationType;
using framework::ViewName;

TL_COMPONENT(TopPanel);

void TopPanel::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_coinsText", _coinsText);
    fields.add("_gemsText", _gemsText);
    fields.add("_keysText", _keysText);
    fields.add("_skillPointsText", _skillPointsText);
    fields.add("_playerExpText", _playerExpText);
    fields.add("_playerLevelText", _playerLevelText);
    fields.add("_playerNameText", _playerNameText);
    fields.add("_expBar", _expBar);
    fields.add("_addCoinsButton", _addCoinsButton);
    fields.add("_addGemsButton", _addGemsButton);
    fields.add("_addKeysButton", _addKeysButton);
    fields.add("_optionsButton", _optionsButton);
    fields.add("_profileButton", _profileButton);
    fields.add("_counterAnimationDuration", _counterAnimationDuration);
    fields.add("_defaultStartPosition", _defaultStartPosition);
    fields.add("_coinsSprite", _coinsSprite);
    fields.add("_gemsSprite", _gemsSprite);
    fields.add("_spSprite", _spSprite);
    fields.add("_xpSprite", _xpSprite);
    fields.add("_keysSprite", _keysSprite);
    fields.add("_coinsIco", _coinsIco);
    fields.add("_gemsIco", _gemsIco);
    fields.add("_spIco", _spIco);
    fields.add("_xpIco", _xpIco);
    fields.add("_keysIco", _keysIco);
    fields.add("_flyCoinsMaxCount", _flyCoinsMaxCount);
    fields.add("_flyGemsMaxCount", _flyGemsMaxCount);
    fields.add("_flySPMaxCount", _flySPMaxCount);
    fields.add("_flyXPMaxCount", _flyXPMaxCount);
    fields.add("_flyKeysMaxCount", _flyKeysMaxCount);
    fields.add("_flyCoinsScale", _flyCoinsScale);
    fields.add("_flyGemsScale", _flyGemsScale);
    fields.add("_flySPScale", _flySPScale);
    fields.add("_flyXPScale", _flyXPScale);
    fields.add("_flyKeysScale", _flyKeysScale);
    fields.add("_preFlyDuration", _preFlyDuration);
    fields.add("_preFlyRadius", _preFlyRadius);
    fields.add("_flyDuration", _flyDuration);
    fields.add("_flyPause", _flyPause);
    fields.add("_xEasing", _xEasing);
    fields.add("_yEasing", _yEasing);
    fields.add("_tankItemPrefab", _tankItemPrefab);
    fields.add("_flyCardScale", _flyCardScale);
    fields.add("_cardsFlyAnimationDuration", _cardsFlyAnimationDuration);
    fields.add("_maxCardsCount", _maxCardsCount);
}

void TopPanel::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    // A button that is not set is passed over, so a layout may leave out any of the five.
    auto bind = [this](engine::Ref<engine::Button>& button, void (TopPanel::*action)()) {
        if (button) button->onClick.add(*this, [this, action] { (this->*action)(); });
    };
    // The ways to the bank wait for a shop to lead to.
    auto has = [this](ViewName view) { return _uiSystemSettings && _uiSystemSettings->getDialogPrefabForName(view); };
    // Without a shop prefab the three add buttons are hidden rather than left leading nowhere.
    // They are still bound below, which does nothing while they are inactive.
    const bool shop = has(ViewName::ShopScreen);
    for (engine::Ref<engine::Button>* add : {&_addCoinsButton, &_addGemsButton, &_addKeysButton})
        if (*add && !shop) (*add)->gameObject().setActive(false);
    if (_optionsButton && !has(ViewName::GameOptionsDialog)) _optionsButton->gameObject().setActive(false);
    // The level badge stays, only not as a way to the profile.
    if (_profileButton && !has(ViewName::ProfileDialog)) _profileButton->setEnabled(false);
    bind(_addCoinsButton, &TopPanel::GoToShop);
    bind(_addGemsButton, &TopPanel::GoToShop);
    bind(_addKeysButton, &TopPanel::GoToShop);
    bind(_optionsButton, &TopPanel::OnOptionsClick);
    bind(_profileButton, &TopPanel::OnProfileClick);

    // Start from the real balances before the binding is added. Left at 0, each counter would look
    // like an increase to UpdateValues and, in an update that is not instant, would wait for a
    // flight that nobody sends.
    _currentCoins = _playerDataService->Coins();
    _currentGems = _playerDataService->Gems();
    _currentSkillPoints = _playerDataService->SkillPoints();
    _currentExp = _playerDataService->PlayerExp();
    _currentKeys = _playerDataService->Keys();
    // Every label is written once here, because UpdateValues touches only counters whose shown and
    // real values differ, and after the lines above none do.
    for (int kind = 0; kind < kKindCount; ++kind) counter(static_cast<Kind>(kind)).write();
    // Adding the binding runs it once at once, which also writes the name.
    _bindingHandle = _playerDataService->AddPlayerDataBinding([self = engine::Ref<TopPanel>(this)](bool instant) {
        if (self) self->UpdateValues(instant);
    });

    subscribe(NotificationType::MoveTopTopPanel, &TopPanel::OnMoveTopTopPanel);
    // One handler serves all five kinds and tells them apart by the notification type.
    for (NotificationType fly : {NotificationType::StartFlyCoins, NotificationType::StartFlyGems, NotificationType::StartFlySP,
                                 NotificationType::StartFlyXP, NotificationType::StartFlyKeys})
        subscribe(fly, &TopPanel::OnStartFly);
    subscribe(NotificationType::StartFlyCards, &TopPanel::OnStartFlyCards);
    subscribe(NotificationType::DecrementCoinsInTopPanelForLevel, &TopPanel::OnDecrementCoinsInTopPanelForLevel);
    startRoutine(TryShowOfferFlyResources(), "TryShowOfferFlyResources");
}

engine::Routine TopPanel::TryShowOfferFlyResources() {
    co_await engine::seconds(kOfferFlyDelay);
    if (_offersService) shop::FlyBoughtOfferRewards(*_offersService);
}

void TopPanel::onDestroy() {
    BaseDialogController::onDestroy();
    // Only what this panel sent flying: the top layer also holds the loading screen and alerts.
    for (engine::Ref<engine::GameObject>& icon : _flying)
        if (icon) icon->destroy();
    _flying.clear();
    // 0 is the handle's starting value and stands for no binding, as when the panel goes before
    // onAppInitialized has run.
    if (_bindingHandle) _playerDataService->RemovePlayerDataBinding(_bindingHandle);
}

// Landed icons leave empty entries in _flying until a flight sweeps them out, so the list's size
// would count too many; only entries that still hold an object are counted.
std::size_t TopPanel::flyingCount() const {
    return static_cast<std::size_t>(std::count_if(_flying.begin(), _flying.end(), [](const auto& icon) { return bool(icon); }));
}

// Gives UpdateCounter and StartFlyCo one way to handle all kinds. The result points into this
// panel and its callbacks capture the panel and the player service, so it must not be kept longer
// than either of them.
TopPanel::Counter TopPanel::counter(Kind kind) {
    data::IPlayerDataService& player = *_playerDataService;
    switch (kind) {
        case kCoins:
            return {&_currentCoins, [&player] { return player.Coins(); }, [this] { writeCount(_coinsText, _currentCoins); }};
        case kGems: return {&_currentGems, [&player] { return player.Gems(); }, [this] { writeCount(_gemsText, _currentGems); }};
        case kSkillPoints:
            return {&_currentSkillPoints, [&player] { return player.SkillPoints(); },
                    [this] { writeCount(_skillPointsText, _currentSkillPoints); }};
        case kExp: return {&_currentExp, [&player] { return player.PlayerExp(); }, [this] { UpdateExpText(); }};
        // Keys are answered by the return after the switch, which also gives the function a value
        // on every path. A new kind needs its own case, or it would share the keys' counter.
        case kKeys:
        case kKindCount: break;
    }
    return {&_currentKeys, [&player] { return player.Keys(); }, [this] { writeCount(_keysText, _currentKeys); }};
}

void TopPanel::writeCount(engine::Ref<engine::Label>& label, int value) {
    if (label) label->setText(fmt::format("{}", value));
}

void TopPanel::UpdateValues(bool instant) {
    for (int kind = 0; kind < kKindCount; ++kind) {
        Counter c = counter(static_cast<Kind>(kind));
        // The comparison keeps a change to one balance from restarting the tweens of counters that
        // already show the right number.
        if (*c.shown != c.real()) UpdateCounter(static_cast<Kind>(kind), instant);
    }
    if (_playerNameText) _playerNameText->setText(_playerDataService->PlayerName());
}

void TopPanel::UpdateCounter(Kind kind, bool instant) {
    Counter c = counter(kind);
    // Read once, so that the test and the end of the tween use the same balance even if it changes
    // while the tween runs.
    const int real = c.real();
    // An increase waits for the flight that the granting screen sends with it.
    if (*c.shown < real && !instant) return;
    // Two tweens writing the same shown value would pull it back and forth, so the earlier one is
    // stopped. The new one starts from whatever is shown now: stopped at 90 on the way from 100 to
    // 80, it goes on from 90 to the new balance.
    engine::TweenHandle& running = _counterTweens[static_cast<std::size_t>(kind)];
    if (running) running->kill();
    int* shown = c.shown;
    auto write = c.write;
    running = engine::tweens::Value(gameObject(), static_cast<float>(*shown), static_cast<float>(real), _counterAnimationDuration,
                                    [shown, write](float value) {
                                        *shown = static_cast<int>(std::lround(value));
                                        write();
                                    });
}

// Mixes two sources: the experience is the shown value, which lags behind during a flight, while
// the level and its limits come from the player's real level. It runs on each step of the
// experience tween, so the bar moves together with the number.
void TopPanel::UpdateExpText() {
    const int level = _playerDataService->PlayerLevel();
    const data::PlayerLevelTable* levels = _data && _data->game ? _data->game->playerLevelTable.get() : nullptr;
    const data::PlayerLevelRecord* record = levels ? levels->GetRecordById(level) : nullptr;
    const data::PlayerLevelRecord* next = levels ? levels->GetRecordById(level + 1) : nullptr;
    // Experience counts from the start of the game, not of the level, so the bar needs both ends.
    // With this level at 100 and the next at 300, a shown 150 fills (150 - 100) / (300 - 100) =
    // 0.25. A missing next record makes both ends equal, and missing tables make both 0.
    const int e0 = record ? record->exp : 0;
    const int e1 = next ? next->exp : e0;
    if (_playerExpText) _playerExpText->setText(next ? fmt::format("{} / {}", _currentExp, e1) : fmt::format("{}", _currentExp));
    // At the last level the span is empty and the bar full.
    if (_expBar) _expBar->setFillAmount(e1 == e0 ? 1.0f : static_cast<float>(_currentExp - e0) / static_cast<float>(e1 - e0));
    if (_playerLevelText) _playerLevelText->setText(fmt::format("{}", level));
}

// All three add buttons lead here, so the bank opens the same way whichever balance was tapped.
void TopPanel::GoToShop() {
    _soundService->PlaySound(framework::Sounds::UITap, false, true);
    dispatch(NotificationType::CloseAllDialogsInMainMenu);
    dispatch(NotificationType::OpenBankShopMenu);
}

void TopPanel::OnOptionsClick() {
    dispatch(NotificationType::ShowDialog, framework::ShowDialogNotificationParams::Get(ViewName::GameOptionsDialog));
}

void TopPanel::OnProfileClick() {
    dispatch(NotificationType::ShowDialog, framework::ShowDialogNotificationParams::Get(ViewName::ProfileDialog));
}

void TopPanel::OnMoveTopTopPanel(NotificationType, const NotificationParams&) { gameObject().setAsLastSibling(); }

// Takes the level's coins out of the shown value so that a later flight can bring them in. With a
// real balance of 500 and 200 granted, the panel shows 300, and a flight of 200 raises it to 500.
// No tween is used, and a level without a coin grant changes nothing.
void TopPanel::OnDecrementCoinsInTopPanelForLevel(NotificationType, const NotificationParams&) {
    const data::PlayerLevelTable* levels = _data && _data->game ? _data->game->playerLevelTable.get() : nullptr;
    const data::PlayerLevelRecord* record = levels ? levels->GetRecordById(_playerDataService->PlayerLevel()) : nullptr;
    if (!record || record->addCoins <= 0) return;
    // From the real balance: the shown one may not hold the level's coins yet.
    _currentCoins = _playerDataService->Coins() - record->addCoins;
    writeCount(_coinsText, _currentCoins);
}

void TopPanel::OnStartFly(NotificationType type, const NotificationParams& params) {
    const FlyResourcesVO* request = framework::ParamIf<FlyResourcesVO>(params);
    if (!request) return;
    // Keys are the fallback: StartFlyKeys has no test of its own, so any further type subscribed
    // to this handler needs one.
    Kind kind = kKeys;
    if (type == NotificationType::StartFlyCoins) kind = kCoins;
    if (type == NotificationType::StartFlyGems) kind = kGems;
    if (type == NotificationType::StartFlySP) kind = kSkillPoints;
    if (type == NotificationType::StartFlyXP) kind = kExp;
    const engine::GameObject* from =
        request->StartPosition ? request->StartPosition.getOrNull() : _defaultStartPosition.getOrNull();
    // The position is taken now and passed by value, so the object the flight starts from may
    // vanish while the routine waits. With neither a requested nor a default point, the flight
    // starts at the origin.
    const engine::vec3 start = from ? from->transform().position() : engine::vec3(0);
    startRoutine(StartFlyCo(kind, start, request->Count), "StartFly");
}

void TopPanel::OnStartFlyCards(NotificationType, const NotificationParams& params) {
    const FlyResourcesVO* request = framework::ParamIf<FlyResourcesVO>(params);
    if (!request) return;
    const engine::GameObject* from =
        request->StartPosition ? request->StartPosition.getOrNull() : _defaultStartPosition.getOrNull();
    const engine::vec3 start = from ? from->transform().position() : engine::vec3(0);
    startRoutine(StartFlyCardsCo(start, request->CardId, request->Count), "StartFlyCards");
}

engine::Routine TopPanel::StartFlyCardsCo(engine::vec3 start, int cardId, int count) {
    // Each flight keeps its own cards, so that one started during another strands none.
    std::vector<engine::Ref<shop::TankItemPurchaseItem>> cards;
    engine::GameObject* layer = _dialogsService->getTopDialogsRootTransform();
    const data::ItemRecord* item = _data && _data->game ? _data->game->itemTable->GetRecordById(cardId) : nullptr;
    // A found item proves that _data and its game tables are there, so they are used here without
    // another test.
    const data::TankUpgradeRecord* upgrade =
        item && item->Type() == data::ItemType::TankUpgrade ? _data->game->tankUpgradeTable->GetRecordByItemId(cardId) : nullptr;
    const engine::vec3 gather = _defaultStartPosition ? _defaultStartPosition->transform().position() : start;
    // Caps the objects, not the grant: with the default limit of 15, a count of 40 makes 15 cards
    // and a count of 3 makes 3. A negative count makes none.
    const int made = std::max(0, std::min(_maxCardsCount, count));
    for (int i = 0; i < made && _tankItemPrefab && layer && item; ++i) {
        engine::GameObject& object = _tankItemPrefab->instantiate(world(), layer);
        object.transform().setPosition(start);
        object.transform().setLocalScale(engine::vec3(_flyCardScale));
        auto* card = object.getComponent<shop::TankItemPurchaseItem>();
        engine::vec3 offset(0);
        if (card && item->Type() == data::ItemType::TankCard) {
            card->InitFromCardId(cardId, count);
            framework::MyRandom& random = framework::URandom::visual();
            // The square root spreads the cards evenly over the disc. A draw of 0.25 gives half
            // the radius, 35 of the default 70, and that inner circle holds a quarter of the area.
            const float radius = _preFlyRadius * std::sqrt(random.value());
            const float angle = glm::radians(360.0f * random.value());
            offset = engine::vec3(radius * std::cos(angle), radius * std::sin(angle), 0);
        } else if (card && upgrade) {
            // A whole tank: every card lands on the point itself.
            card->InitFromUpgradeId(upgrade->id);
        }
        engine::tweens::Move(object, gather + offset, _preFlyDuration);
        _flying.emplace_back(&object);
        if (card) cards.emplace_back(card);
    }
    // Runs after the cards are initialised, so that the count text stays hidden whatever the setup
    // wrote. The fade overlaps the move to the gathering point, as neither is awaited.
    for (engine::Ref<shop::TankItemPurchaseItem>& card : cards) {
        card->HideCountText();
        if (engine::CanvasGroup* group = card->ItemCanvasGroup()) {
            group->setAlpha(0);
            engine::tweens::Fade(*group, 1, kCardsFadeDuration);
        }
    }
    // Counted from the creation of the cards, so the fade of 0.5 seconds is part of this one
    // second.
    co_await engine::seconds(kCardsShowDuration);
    const auto* bar = dynamic_cast<MainMenuPanel*>(_dialogsService->GetOpenedDialogByName(ViewName::MainMenuPanel));
    // The landing place is the second entry, hence the test for more than one. When there is no
    // bar, the reference keeps the empty temporary vector alive to the end of the routine.
    const auto& entries = bar ? bar->itemsData() : std::vector<MainMenuPanelData>{};
    const MainMenuPanelItem* hangar = entries.size() > 1 ? entries[1].Item.getOrNull() : nullptr;
    for (engine::Ref<shop::TankItemPurchaseItem>& card : cards) {
        // A card can be destroyed during any of the waits, so each is tested again just before it
        // is used.
        if (!card) continue;
        // Without the tab bar there is nowhere to land.
        if (!hangar) {
            card->gameObject().destroy();
            continue;
        }
        card->StartFly(hangar->gameObject().transform().position(), _cardsFlyAnimationDuration, true);
        co_await engine::seconds(_flyPause);
    }
    std::erase_if(_flying, [](const auto& object) { return !object; });
}

engine::Routine TopPanel::StartFlyCo(Kind kind, engine::vec3 start, int amount) {
    // The rows must stand in the order of Kind, since kind is the index. The array lives in the
    // routine's frame, so the reference taken from it below stays valid across the waits.
    const std::array<FlightKind, kKindCount> kinds{{{_coinsSprite, _coinsIco, _flyCoinsMaxCount, _flyCoinsScale},
                                                    {_gemsSprite, _gemsIco, _flyGemsMaxCount, _flyGemsScale},
                                                    {_spSprite, _spIco, _flySPMaxCount, _flySPScale},
                                                    {_xpSprite, _xpIco, _flyXPMaxCount, _flyXPScale},
                                                    {_keysSprite, _keysIco, _flyKeysMaxCount, _flyKeysScale}}};
    const FlightKind& flight = kinds[static_cast<std::size_t>(kind)];
    // Only the icons are limited; the counter still rises by the whole amount. A grant of 500
    // flies 20 icons by default, a grant of 3 flies 3.
    const int icons = std::max(0, std::min(flight.maxCount, amount));

    // Each flight adds its own amount as it arrives, so overlapping flights add up; never beyond the real balance.
    Counter c = counter(kind);
    auto added = std::make_shared<int>(0);
    // The delay covers the wait before take-off and the first icon's flight, so counting begins as
    // that icon lands. With the defaults and 20 icons it runs from 1.0 to 2.5 seconds. It does not
    // depend on the icons: without a template or a layer the number still rises.
    engine::tweens::Value(gameObject(), 0, static_cast<float>(std::max(0, amount)),
                          _flyDuration + _flyPause * static_cast<float>(icons),
                          [c, added](float value) {
                              // Taking the difference of rounded totals loses nothing: totals of
                              // 33, 67 and 100 give steps of 33, 34 and 33. The limit then stops
                              // at the real balance, so 100 shown plus 60 becomes 150 if that is
                              // the balance. A shown value already above the balance is held, not
                              // lowered.
                              const int step = static_cast<int>(std::lround(value)) - *added;
                              *added += step;
                              *c.shown = std::min(*c.shown + step, std::max(*c.shown, c.real()));
                              c.write();
                          })
        ->setDelay(2 * _flyDuration);

    engine::GameObject* layer = _dialogsService->getTopDialogsRootTransform();
    std::vector<engine::Ref<engine::GameObject>> made;
    for (int i = 0; i < icons && flight.icon && layer; ++i) {
        engine::GameObject& icon = flight.icon->instantiate(world(), layer);
        icon.transform().setPosition(start);
        icon.transform().setLocalScale(engine::vec3(flight.scale));
        // Uniform inside the circle: the square root spreads the radius.
        framework::MyRandom& random = framework::URandom::visual();
        const float radius = _preFlyRadius * std::sqrt(random.value());
        const float angle = glm::radians(360.0f * random.value());
        engine::tweens::Move(icon, start + engine::vec3(radius * std::cos(angle), radius * std::sin(angle), 0), _preFlyDuration);
        made.emplace_back(&icon);
        _flying.emplace_back(&icon);
    }
    // This is one _flyDuration, not _preFlyDuration, and the counter's delay above relies on it.
    co_await engine::seconds(_flyDuration);
    for (engine::Ref<engine::GameObject>& icon : made) {
        if (icon && flight.target) {
            const engine::vec3 to = flight.target->transform().position();
            // Separate easings for the two axes bend the path: by default x rushes ahead while y
            // starts slowly. Both tweens last equally long, so the icon can be destroyed when the
            // y tween ends.
            engine::tweens::MoveX(*icon, to.x, _flyDuration)->setEase(_xEasing);
            engine::tweens::MoveY(*icon, to.y, _flyDuration)->setEase(_yEasing).onComplete([icon] {
                if (icon) icon->destroy();
            });
        }
        // The pause is kept even for an icon that is gone or has no target, which holds the
        // routine to the counter's timing.
        co_await engine::seconds(_flyPause);
    }
    co_await engine::seconds(_flyPause);
    // Icons still in the air stay listed, so onDestroy can reach them; a later flight's sweep
    // drops their empty entries.
    std::erase_if(_flying, [](const auto& icon) { return !icon; });
    _soundService->PlaySound(framework::Sounds::UICoins, false, true);
    // Lets the last icons land and the counter finish before the end is announced. With the
    // defaults and 20 icons this comes at about 2.55 seconds, one pause after the counter's 2.5.
    co_await engine::seconds(2 * _flyDuration);
    dispatch(NotificationType::FlyResourcesAnimationEnd);
}

}  // namespace ui::lobby
