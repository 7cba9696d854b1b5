/*
 * Draws the stretch of rating between two ranks as a bar with rewards along it, and pays a reward
 * when it is tapped. It is set up in one of two ways: SetRankInfoByRank takes the ranks from a
 * card in the list, while SetRankInfo derives them from the player's rank after a battle and adds
 * the gain or loss. Both fix the rating bounds and the bar width, which DrawTrophies needs to
 * place the rewards. A finger landing is tested against those rewards and, where one is waiting,
 * leads to the payment, which is saved together with its mark.
 */
#include "ui/progression/TrophyRoadView.h"

#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/RankTables.h"
#include "data/userdb/UserDBManager.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/core/App.h"
#include "framework/ui/NotificationParams.h"
#include "ui/lobby/TopPanel.h"
#include "ui/progression/FreeChestGrant.h"
#include "ui/progression/LocalizedFormat.h"
#include "ui/progression/RankItem.h"
#include "ui/progression/RanksScreenNew.h"
#include "ui/progression/ResultProgressItem.h"
#include "ui/progression/TrophyListItem.h"
#include "ui/shop/chests/ChestRewards.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui::progression {

using framework::NotificationType;
using State = data::UserRaitingRewardTable::RaitingRewardStates;

TL_COMPONENT(TrophyRoadView);

namespace {
// Where a value lies between the bounds: 150 in 100 to 200 gives 0.5. The result is not clamped,
// so 250 gives 1.5 and callers must allow for that. Equal bounds would divide by 0 and give full
// or empty instead.
float Fraction(int value, int minimum, int maximum) {
    if (maximum == minimum) return value >= maximum ? 1.f : 0.f;
    return static_cast<float>(value - minimum) / static_cast<float>(maximum - minimum);
}
}  // namespace

// The direction comes from win alone and the sign of income is dropped. In a range of 100 to 200,
// a win of 30 ending at 130 gives before 100, current 0 and win 0.3; a loss of 20 ending at 130
// gives before 150, current 0.3 and lose 0.5. The part by which the longer bar exceeds the current
// one is the change.
ResultRoadBars ComputeResultRoadBars(bool win, int rating, int income, int minimum, int maximum) {
    ResultRoadBars bars;
    const int change = std::abs(income);
    bars.before = win ? rating - change : rating + change;
    const float before = Fraction(bars.before, minimum, maximum);
    const float after = Fraction(rating, minimum, maximum);
    if (win) {
        bars.current = before;
        bars.win = after;
        bars.labelAt = before;
    } else {
        bars.current = after;
        bars.lose = before;
        bars.labelAt = after;
    }
    return bars;
}

void TrophyRoadView::describe(engine::Fields& fields) {
    fields.add("_bgRect", _bgRect);
    fields.add("_fillRect", _fillRect);
    fields.add("_loseBar", _loseBar);
    fields.add("_winBar", _winBar);
    fields.add("_currentBar", _currentBar);
    fields.add("_nextRankRect", _nextRankRect);
    fields.add("_nextRankIcon", _nextRankIcon);
    fields.add("_nextRankName", _nextRankName);
    fields.add("_nextRankIndex", _nextRankIndex);
    fields.add("_incomeScaleRect", _incomeScaleRect);
    fields.add("_currentRatingText", _currentRatingText);
    fields.add("_toNextRankText", _toNextRankText);
    fields.add("_incomeText", _incomeText);
    fields.add("_prevRankRect", _prevRankRect);
    fields.add("_prevRankIcon", _prevRankIcon);
    fields.add("_prevRankName", _prevRankName);
    fields.add("_prevRankIndex", _prevRankIndex);
    fields.add("_trophyTemplate", _trophyTemplate);
    fields.add("_resultScale", _resultScale);
}

void TrophyRoadView::onAppInitialized() {
    _fingerHandle = engine::Input::onFingerDown(
        [self = engine::Ref<TrophyRoadView>(this)](const engine::Finger& finger) {
            if (self) self->OnFingerDown(finger);
        },
        &gameObject());
    // Applies a request that came before the start. The exchange empties _pendingRanks first, so
    // it is applied once.
    if (_pendingRanks) {
        const auto [prevRank, nextRank, itemSize, isPrev] = *std::exchange(_pendingRanks, std::nullopt);
        ApplyRanks(prevRank, nextRank, itemSize, isPrev);
    }
}

void TrophyRoadView::onDestroy() {
    if (_fingerHandle) engine::Input::removeListener(_fingerHandle);
    _fingerHandle = 0;
    DIBehaviour::onDestroy();
}

// Before the start the request is merely stored, a later one replacing it, and onAppInitialized
// carries it out.
void TrophyRoadView::SetRankInfoByRank(int prevRank, int nextRank, float itemSize, bool isPrev) {
    if (!RankItem::SwitchedOn(gameObject())) return;
    if (!started()) {
        _pendingRanks = std::tuple{prevRank, nextRank, itemSize, isPrev};
        return;
    }
    ApplyRanks(prevRank, nextRank, itemSize, isPrev);
}

// Laid out at once, before the card first shows its information: the road's rewards are fixed at its first draw.
void TrophyRoadView::ApplyRanks(int prevRank, int nextRank, float itemSize, bool isPrev) {
    data::PlayerRankTable* ranks = _data->game->playerRankTable.get();
    const data::PlayerRankRecord* prev = ranks->GetRecordById(prevRank);
    const data::PlayerRankRecord* next = ranks->GetRecordById(nextRank);
    // The stretch needs a rating at both ends, so if either rank has no record the whole road is
    // switched off.
    if (!prev || !next) {
        gameObject().setActive(false);
        return;
    }
    _minRating = prev->raiting;
    _maxRating = next->raiting;
    if (_currentBar) _currentBar->SetValue(Fraction(_playerDataService->Rating(), _minRating, _maxRating));
    DrawRankBlock(prevRank, _prevRankIcon.getOrNull(), _prevRankName.getOrNull(), _prevRankIndex.getOrNull());
    DrawRankBlock(nextRank, _nextRankIcon.getOrNull(), _nextRankName.getOrNull(), _nextRankIndex.getOrNull());
    // One end is moved outwards, chosen by isPrev, and the bar grows with it.
    if (isPrev)
        SetPrevSize(itemSize);
    else
        SetNextSize(itemSize);
    _checkRating = _playerDataService->Rating();
}

// Null parts are skipped. The icon depends on the number alone and is set even without a record,
// while the name needs one.
void TrophyRoadView::DrawRankBlock(int rank, engine::Image* icon, engine::Label* name, engine::Label* index) {
    const data::PlayerRankRecord* record = _data->game->playerRankTable->GetRecordById(rank);
    if (icon) icon->setSprite(std::string(RankItem::kIconPath) + std::to_string(rank));
    if (name && record)
        _locale->AddLoacalizedFieldAction(*name, [locale = _locale.get(), id = record->name] { return locale->GetString(id); });
    if (index)
        _locale->AddLoacalizedFieldAction(
            *index, [locale = _locale.get(), rank] { return LocalizedFormat(*locale, "ids_rank_l_x", rank); });
}

// Moves the lower rank to -sizeDeltaX and lengthens the bar by the distance covered: from -300
// with a size of 500 it goes to -500 and the bar gains 200. Repeating the same size adds 0.
void TrophyRoadView::SetPrevSize(float sizeDeltaX) {
    if (!_prevRankRect) return;
    const engine::vec2 old = _prevRankRect->anchoredPosition();
    _prevRankRect->setAnchoredPosition({-sizeDeltaX, old.y});
    SetProgressBarSize(std::abs(-sizeDeltaX - old.x));
}

// The mirror image of SetPrevSize: from 300 with a size of 500 the upper rank goes to 500 and the
// bar gains 200.
void TrophyRoadView::SetNextSize(float sizeDeltaX) {
    if (!_nextRankRect) return;
    const engine::vec2 old = _nextRankRect->anchoredPosition();
    _nextRankRect->setAnchoredPosition({sizeDeltaX, old.y});
    SetProgressBarSize(std::abs(sizeDeltaX - old.x));
}

// Background and fill grow by the same amount so that they keep matching. _barWidth is refreshed
// here because DrawTrophies turns ratings into offsets with it.
void TrophyRoadView::SetProgressBarSize(float delta) {
    for (engine::RectTransform* rect : {_bgRect.getOrNull(), _fillRect.getOrNull()})
        if (rect) rect->setSizeDelta(rect->sizeDelta() + engine::vec2(delta, 0));
    if (_bgRect) _barWidth = _bgRect->sizeDelta().x;
}

void TrophyRoadView::SetRankInfo(bool win, int incomingRatingPoints) {
    // The result dialog sets its road up while it is still waking it.
    if (!started()) framework::App::inject(*this);
    data::PlayerRankTable* ranks = _data->game->playerRankTable.get();
    const int rank = _playerDataService->Rank();
    const int rating = _playerDataService->Rating();
    // Normally the stretch runs from the player's rank to the next. At the top rank there is no
    // next one, so the stretch below is shown: with ranks 0 to 10, rank 4 gives 4 to 5 and rank 10
    // gives 9 to 10. If rank 0 is the sole rank, both ends are 0, which Fraction and DrawTrophies
    // can handle.
    const int low = ranks->GetRecordById(rank + 1) ? rank : std::max(0, rank - 1);
    const int high = ranks->GetRecordById(rank + 1) ? rank + 1 : rank;
    const data::PlayerRankRecord* lowRecord = ranks->GetRecordById(low);
    const data::PlayerRankRecord* highRecord = ranks->GetRecordById(high);
    if (!lowRecord || !highRecord) return;
    _minRating = lowRecord->raiting;
    _maxRating = highRecord->raiting;

    if (_currentRatingText) _currentRatingText->setText(_locale->GetString("ids_current_rating") + fmt::format(" {0}", rating));
    // A win has its plus sign written out, while a loss prints the number's own sign, so -20 reads
    // "-20".
    if (_incomeText)
        _incomeText->setText(win ? fmt::format("+{}", incomingRatingPoints) : fmt::format("{:+}", incomingRatingPoints));

    const ResultRoadBars bars = ComputeResultRoadBars(win, rating, incomingRatingPoints, _minRating, _maxRating);
    if (_loseBar) _loseBar->SetValue(bars.lose);
    if (_currentBar) _currentBar->SetValue(bars.current);
    if (_winBar) _winBar->SetValue(bars.win);
    // The income text takes the colour of the bar that shows the change.
    ResultProgressItem* coloured = win ? _winBar.getOrNull() : _loseBar.getOrNull();
    if (_incomeText && coloured) _incomeText->setColor(coloured->BarColor());
    if (_incomeText && _incomeScaleRect) {
        engine::RectTransform& label = _incomeText->rectTransform();
        // labelAt is an unclamped fraction: after a win of 30 that ends at 105 in a range of 100
        // to 200 it is -0.25. The limits keep the text on the scale in such cases.
        const float x = std::clamp(bars.labelAt, kLabelMin, kLabelMax) * _incomeScaleRect->size().x;
        label.setAnchoredPosition({x, label.anchoredPosition().y});
    }
    // At the top rank the rating can exceed the upper bound, and the text then says 0 rather than
    // a negative number.
    if (_toNextRankText)
        _toNextRankText->setText(_locale->GetString("ids_to_next_rank") + fmt::format(" {0}", std::max(0, _maxRating - rating)));

    DrawRankBlock(low, _prevRankIcon.getOrNull(), _prevRankName.getOrNull(), _prevRankIndex.getOrNull());
    DrawRankBlock(high, _nextRankIcon.getOrNull(), _nextRankName.getOrNull(), _nextRankIndex.getOrNull());
    if (_bgRect) _barWidth = _bgRect->size().x;
    // DrawTrophies reads the mode, the rating before the battle and the bar width, so all three
    // have to be set before it is called.
    _isResult = true;
    _checkRating = bars.before;
    DrawTrophies();
}

void TrophyRoadView::DrawTrophies() {
    if (!_fillRect) return;
    // The rewards are fetched at the first draw and kept; a later draw rebuilds the cards from the
    // same list, even if the bounds have changed since. The bounds must therefore be right before
    // the first call.
    if (!_rewards) _rewards = _data->game->raitingRewardTable->GetRange(_minRating, _maxRating);
    for (engine::GameObject* child : _fillRect->gameObject().children()) child->destroy();
    _trophies.clear();
    if (!_trophyTemplate) return;
    const data::UserRaitingRewardTable* states = _data->user ? _data->user->userRaitingReward.get() : nullptr;
    // At least 1, so that equal bounds do not divide by 0.
    const float span = static_cast<float>(std::max(1, _maxRating - _minRating));
    for (data::RaitingRewardRecord* reward : *_rewards) {
        engine::GameObject& made = _trophyTemplate->instantiate(world(), &_fillRect->gameObject());
        auto* trophy = made.getComponent<TrophyListItem>();
        if (!trophy) {
            made.destroy();
            continue;
        }
        if (_isResult) {
            made.transform().setLocalScale(engine::vec3(_resultScale));
            if (trophy->TapToTake()) trophy->TapToTake()->setActive(false);
        }
        // Offsets are proportional to rating: on a bar 400 wide for 100 to 200, a reward at 150
        // stands at 200.
        if (auto* rect = made.getComponent<engine::RectTransform>())
            rect->setAnchoredPosition({_barWidth * static_cast<float>(reward->raiting - _minRating) / span, 0});
        trophy->Init(*reward);
        // Marks a trophy as new when its rating lies above the one before the battle and it is
        // waiting to be taken. With 95 before, a waiting reward at 100 counts, while one at 90 was
        // already there and does not. RanksScreenNew clears the mark when it is destroyed.
        if (_isResult && _checkRating < reward->raiting && states && states->GetState(reward->id) == State::NotComplete)
            _playerDataService->NewTrophy = true;
        _trophies.emplace_back(trophy);
    }
}

// A road takes taps if it has trophies, its own canvas group is not fully transparent and the
// ranks screen is the topmost dialog. Each road listens to all finger landings, so this keeps
// hidden roads and those of the result dialog from paying.
bool TrophyRoadView::AcceptsTaps() const {
    if (_trophies.empty()) return false;
    const auto* group = getComponent<engine::CanvasGroup>();
    if (!group || group->alpha() <= 0) return false;
    return dynamic_cast<RanksScreenNew*>(_dialogsService->GetLastDialog()) != nullptr;
}

void TrophyRoadView::OnFingerDown(const engine::Finger& finger) {
    if (!gameObject().activeInHierarchy() || !AcceptsTaps()) return;
    const data::UserRaitingRewardTable* states = _data->user ? _data->user->userRaitingReward.get() : nullptr;
    // Works on a copy because the notifications sent inside the loop may lead to a redraw, which
    // would replace _trophies during the iteration. The null test then skips cards that have gone.
    const std::vector<engine::Ref<TrophyListItem>> trophies = _trophies;
    for (const engine::Ref<TrophyListItem>& trophy : trophies) {
        if (!trophy) continue;
        const auto* rect = trophy->getComponent<engine::RectTransform>();
        if (!rect || !rect->containsScreenPoint(finger.screenPosition)) continue;
        // Sent for a hit trophy whatever its state. RanksScreenNew responds by disabling the
        // scroll view and disregarding the next lift, so the tap does not also move the row.
        dispatch(NotificationType::RankScreenDisableScroll);
        // A reward at a rank threshold lies on two roads, each with its own look of it: only the table says
        // whether it is still to take.
        const State now =
            states && trophy->RaitingRewardRecord() ? states->GetState(trophy->RaitingRewardRecord()->id) : State::NotFound;
        if (now != trophy->GetState()) trophy->SetState(now);
        // A waiting reward is paid and ends the search, so one touch pays one reward; otherwise
        // the loop goes on to trophies that may overlap this one.
        if (now == State::NotComplete) {
            OnGetButtonClick(*trophy);
            return;
        }
    }
}

// Pays the tapped reward by its kind and marks it as taken. The caller has already checked in the
// user's table that it is waiting; this method does not test that again.
void TrophyRoadView::OnGetButtonClick(TrophyListItem& item) {
    const data::RaitingRewardRecord* reward = item.RaitingRewardRecord();
    if (!reward) return;
    _soundService->PlaySound(framework::Sounds::UITap, false, true);
    data::DataContext& data = *_data;
    data::IPlayerDataService& player = *_playerDataService;
    data::ChestRecord* opened = nullptr;
    {
        // The reward and its mark are saved together: a game that ends half-way neither pays it without taking it,
        // which would let it be claimed again, nor takes it unpaid.
        chests::ChestGrantTransaction transaction(data);
        switch (RewardKindOf(*reward, data)) {
            case TrophyRewardKind::Chest: {
                dispatch(NotificationType::CloseDialog,
                         framework::CloseDialogNotificationParams::Get(framework::ViewName::RanksScreen, true));
                const FreeChestGrant grant{data::IncomeItemReasons::ShopFreeChest, data::IncomeMoneyReasons::ShopFreeChest};
                // The granted chest is remembered and not opened here, because the opening has to
                // wait until the transaction's scope has ended.
                opened = grant.Grant(data, player, data.game->chestTable->GetRecordByIdItem(reward->idItem));
                break;
            }
            case TrophyRewardKind::TankCard:
                player.AddItemToInventory(reward->idItem, reward->addItemCount, data::IncomeItemReasons::TrophyRoad);
                dispatch(NotificationType::StartFlyCards, lobby::FlyResourcesVO{{}, reward->addItemCount, reward->idItem});
                break;
            case TrophyRewardKind::Coins:
                dispatch(NotificationType::StartFlyCoins, lobby::FlyResourcesVO{{}, reward->addCoins, 0});
                player.AddCoins(reward->addCoins, data::IncomeMoneyReasons::TrophyRoad);
                break;
            case TrophyRewardKind::Gems:
                dispatch(NotificationType::StartFlyGems, lobby::FlyResourcesVO{{}, reward->addGems, 0});
                player.AddGems(reward->addGems, data::IncomeMoneyReasons::TrophyRoad);
                break;
            case TrophyRewardKind::SkillPoints:
                dispatch(NotificationType::StartFlySP, lobby::FlyResourcesVO{{}, reward->addSkillPoints, 0});
                // Skill points are added directly to the user's record, which therefore has to be
                // saved here.
                if (data.user && data.user->user) {
                    data::UserRecord& record = data.user->user->Current();
                    record.skillPoints += reward->addSkillPoints;
                    record.Save();
                }
                break;
            case TrophyRewardKind::OtherItem:
            case TrophyRewardKind::None: break;
        }
        // Must stay inside the transaction's scope, so that payment and mark are saved as one.
        if (data.user && data.user->userRaitingReward) data.user->userRaitingReward->Complete(reward->id);
    }
    // The look is read back from the table instead of being assumed, so the card shows what was
    // really recorded.
    if (data.user && data.user->userRaitingReward) item.SetState(data.user->userRaitingReward->GetState(reward->id));
    if (opened) dispatch(NotificationType::OpenContainerFromLobby, opened);
}

}  // namespace ui::progression
