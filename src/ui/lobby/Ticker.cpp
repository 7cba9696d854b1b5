/*
 * Fills and scrolls a strip of generated news lines. Once the app is initialized, a start-up
 * routine waits for an account id, fetches a leaderboard page and hands it to OnLeaderboard, which
 * starts two long-running routines. One draws news kinds by weight into _queue; the other takes
 * them out, builds a label for each and moves it across the strip. The text itself is made late,
 * in a callback given to the locale service, so the queue holds kinds and not finished sentences.
 * The leaderboard page must be stored before any text is generated, because the names come from
 * it.
 */
#include "ui/lobby/Ticker.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/RankTables.h"
#include "data/gamedb/TankTables.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/util/MyRandom.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

namespace ui::lobby {

TL_COMPONENT(Ticker);

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr double kFirstWaitSeconds = 1.5;
constexpr double kAccountPollSeconds = 0.3;
constexpr double kQueuePollSeconds = 0.5;
constexpr std::size_t kMostQueued = 4;
// The start is drawn from 51 to 199 inclusive, and 100 entries are asked for, so a start of 51
// covers places 51 to 150.
constexpr int kLeaderboardFirst = 51, kLeaderboardLast = 199, kLeaderboardCount = 100;
constexpr int kRankLow = 2, kRankHigh = 8, kCountLow = 2, kCountHigh = 6;
constexpr const char* kNoName = "noname";
constexpr const char* kClassIds[] = {"ids_mbt", "ids_lt", "ids_td"};

// An empty string counts as blank too. The unsigned char parameter matters: isspace is undefined
// for negative values, which bytes of UTF-8 names can be where char is signed.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

std::string LiteralText(std::string_view text) {
    // A zero-width space after each '<' keeps the mark-up from reading a tag there.
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '<') out += "\u200B";
    }
    return out;
}

// With weights 5, 0, 3 the running sums are 5, 5, 8: draws 1 to 5 give index 0 and draws 6 to 8
// give index 2. The check for a positive weight keeps a disabled entry from being chosen even with
// a draw of 0. A draw above the sum, or an empty list, gives -1.
int WeightedPick(const std::vector<int>& weights, int draw) {
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i];
        if (sum >= draw && weights[i] > 0) return static_cast<int>(i);
    }
    return -1;
}

void Ticker::describe(engine::Fields& fields) {
    fields.add("_frequencyInfo", _frequencyInfo);
    fields.add("_caseInfo", _caseInfo);
    fields.add("_showMessages", _showMessages);
    fields.add("_textSpeed", _textSpeed);
    fields.add("_distanceBetweenMessages", _distanceBetweenMessages);
    fields.add("nameColor", nameColor);
    fields.add("commonColor", commonColor);
    fields.add("rareColor", rareColor);
    fields.add("epicColor", epicColor);
    fields.add("tankClassColor", tankClassColor);
    fields.add("_textFieldPrefab", _textFieldPrefab);
    fields.add("_container", _container);
    fields.add("_bg", _bg);
    fields.add("_canvasGroup", _canvasGroup);
}

void Ticker::onAppInitialized() {
    for (const FrequencyInfo& kind : _frequencyInfo) _frequencySumm += kind.Frequency;
    startRoutine(Run(), "Ticker");
}

// Changes the width and keeps the height. A scroll already under way keeps the distances measured
// when its message was created.
void Ticker::lateUpdate() {
    for (const engine::Ref<engine::GameObject>& message : textsList) {
        if (!message) continue;
        auto* text = message->getComponent<engine::Label>();
        auto* rect = message->getComponent<engine::RectTransform>();
        if (text && rect) rect->setSizeDelta({text->preferredWidth(), rect->sizeDelta().y});
    }
}

// The upper bound is exclusive, so callers add 1 to include their last value and pass a
// container's size as it is.
int Ticker::range(int low, int high) { return framework::URandom::global().Range(low, high); }

// The account id has to be known first: it is what separates the player's own entry from the
// others. If the last request brings no page, the news does not start.
engine::Routine Ticker::Run() {
    if (_canvasGroup) _canvasGroup->setAlpha(0);
    co_await engine::seconds(kFirstWaitSeconds);
    while (!_backendService || _backendService->BackendId().empty()) co_await engine::seconds(kAccountPollSeconds);
    std::optional<platform::LeaderboardPage> page;
    co_await AskLeaderboard(page, range(kLeaderboardFirst, kLeaderboardLast + 1));
    // A board too short to reach the middle places, as a small back-end's is, is read from its top instead.
    if (page && !HasOtherPlayer(*page)) co_await AskLeaderboard(page, 1);
    if (page) OnLeaderboard(*page);
}

engine::Routine Ticker::AskLeaderboard(std::optional<platform::LeaderboardPage>& page, int start) {
    // Shared with the answer, which may come after this routine is gone.
    auto answer = std::make_shared<std::optional<std::optional<platform::LeaderboardPage>>>();
    // The outer optional tells whether the answer has come, the inner one whether it holds a page.
    // The callback captures just the shared holder, not this object or the caller's page.
    _backendService->GetGlobalLeaderBoard([answer](const std::optional<platform::LeaderboardPage>& result) { *answer = result; },
                                          start, kLeaderboardCount);
    while (!answer->has_value()) co_await engine::nextFrame();
    // Overwrites whatever the caller had, also with an empty result, so a second request replaces
    // the first one's page.
    page = std::move(**answer);
}

bool Ticker::HasOtherPlayer(const platform::LeaderboardPage& page) const {
    const std::string me = _backendService ? _backendService->BackendId() : std::string();
    return std::ranges::any_of(page, [&me](const platform::LeaderboardEntry& entry) { return entry.accountId != me; });
}

bool Ticker::HasEpicTank() const {
    for (data::TankRecord* tank : _dbDataService->GetTankList())
        if (_dbDataService->GetItemRarityByItemId(tank->idItem) == data::ItemRarity::Epic) return true;
    return false;
}

void Ticker::OnLeaderboard(platform::LeaderboardPage entries) {
    // Once the news runs, later pages are ignored, which keeps a second pair of routines from
    // starting. A page without other players leaves _running false, so a later page can still
    // start it.
    if (!_canvasGroup || _running) return;
    _leaderboard = std::move(entries);
    // With no one but the player to name, the strip stays hidden.
    if (!randomName()) return;
    _running = true;
    startRoutine(GenerateMessagesCoroutine(), "GenerateMessages");
    startRoutine(DrawMessagesCoroutine(), "DrawMessages");
}

std::size_t Ticker::shownCount() const {
    return static_cast<std::size_t>(
        std::count_if(textsList.begin(), textsList.end(), [](const auto& label) { return bool(label); }));
}

engine::Routine Ticker::GenerateMessagesCoroutine() {
    // The first item is queued before any wait, so the drawing routine finds work at once.
    GenerateRandomTick();
    for (;;) {
        co_await engine::seconds(framework::URandom::global().Range(_showMessages.x, _showMessages.y));
        // A queue of 4 still passes the check, so this loop can fill it to 5 entries before it
        // skips a turn.
        if (_queue.size() <= kMostQueued) GenerateRandomTick();
    }
}

void Ticker::GenerateRandomTick() {
    if (_frequencySumm <= 0) return;
    // An epic tank's news needs an epic tank and a chest to name.
    const bool epicNews = !_caseInfo.empty() && HasEpicTank();
    std::vector<int> weights;
    // An excluded kind gets weight 0 instead of being left out, so positions in weights still
    // match _frequencyInfo. For example, 10, 20, 5 with the first excluded becomes 0, 20, 5: the
    // draw runs from 1 to 25, and 21 picks the third kind.
    for (const FrequencyInfo& kind : _frequencyInfo) weights.push_back(kind.Id == 0 && !epicNews ? 0 : kind.Frequency);
    // Summed again because _frequencySumm still includes an excluded kind; drawing up to that
    // total could run past the last weight.
    const int sum = std::accumulate(weights.begin(), weights.end(), 0);
    if (sum <= 0) return;
    const int picked = WeightedPick(weights, range(1, sum + 1));
    if (picked >= 0) _queue.push_back(_frequencyInfo[static_cast<std::size_t>(picked)]);
}

void Ticker::fadeTo(float alpha) {
    if (!_canvasGroup) return;
    // The previous fade is stopped first; otherwise two tweens would write the same alpha.
    if (_canvasGroupTweener) _canvasGroupTweener->kill();
    _canvasGroupTweener = engine::tweens::Fade(*_canvasGroup, alpha, kFadeSeconds);
}

// Handles one message and starts its own successor midway, so several of these can be scrolling
// while a single one waits on the queue.
engine::Routine Ticker::DrawMessagesCoroutine() {
    while (_queue.empty()) co_await engine::seconds(kQueuePollSeconds);
    // Copied, not referenced, because the next line removes the entry and the callback below needs
    // the kind later.
    const FrequencyInfo kind = _queue.front();
    _queue.pop_front();
    if (!_textFieldPrefab || !_container) co_return;
    fadeTo(1);
    engine::GameObject& made = _textFieldPrefab->instantiate(world(), _container.getOrNull());
    engine::Ref<engine::GameObject> label(&made);
    textsList.push_back(label);
    auto* text = made.getComponent<engine::Label>();
    auto* rect = made.getComponent<engine::RectTransform>();
    if (!text || !rect) co_return;
    // The callback can outlive this routine, so it holds the kind by value and reaches the ticker
    // through a Ref that it tests. The width is measured after this call, since the text comes
    // from the callback.
    _localeService->AddLoacalizedFieldAction(
        *text, [self = engine::Ref<Ticker>(this), kind] { return self ? self->GenerateText(kind) : std::string(); });
    const float width = text->preferredWidth();
    rect->setSizeDelta({width, rect->sizeDelta().y});
    const float gap = _distanceBetweenMessages, strip = _bg ? _bg->size().x : 0;
    const float startX = rect->anchoredPosition().x;
    auto moveTo = [rect](float from, float to, float seconds) {
        return engine::tweens::Value(rect->gameObject(), from, to, seconds,
                                     [rect](float x) { rect->setAnchoredPosition({x, rect->anchoredPosition().y}); });
    };
    // Both legs divide distance by the same speed, so the pace does not change between them. With
    // width 300, gap 200 and speed 200, the first leg covers 500 units in 2.5 seconds; a strip of
    // 1000 then takes 5 more.
    co_await moveTo(startX, startX - (width + gap), (width + gap) / _textSpeed)->setEase(engine::Ease::Linear).finished();
    // The label may have been destroyed while the routine was suspended.
    if (!label) co_return;
    // The next message may enter now, a gap behind this one.
    startRoutine(DrawMessagesCoroutine(), "DrawMessages");
    co_await moveTo(startX - (width + gap), startX - (width + gap + strip), strip / _textSpeed)
        ->setEase(engine::Ease::Linear)
        .finished();
    // The list is cleaned before the test below, or this message would count as still shown and
    // the strip would not fade out. A later message fades it in again.
    std::erase_if(textsList, [&](const auto& other) { return !other || other.getOrNull() == label.getOrNull(); });
    if (_queue.empty() && textsList.empty()) fadeTo(0);
    if (label) label->destroy();
}

std::optional<std::string> Ticker::randomName() {
    const std::string me = _backendService ? _backendService->BackendId() : std::string();
    // Pointers into _leaderboard, so the replacement for a blank name is written back to the
    // stored page.
    std::vector<platform::LeaderboardEntry*> others;
    for (platform::LeaderboardEntry& entry : _leaderboard)
        if (entry.accountId != me) others.push_back(&entry);
    if (others.empty()) return std::nullopt;
    platform::LeaderboardEntry& picked = *others[static_cast<std::size_t>(range(0, static_cast<int>(others.size())))];
    if (Blank(picked.displayName)) picked.displayName = kNoName;
    return picked.displayName;
}

// The colour is hex digits without the hash sign. The text goes in unchanged, so outside text must
// pass through LiteralText first.
std::string Ticker::coloured(const std::string& colour, const std::string& text, bool bold) const {
    return bold ? fmt::format("<color=#{}><b>{}</b></color>", colour, text) : fmt::format("<color=#{}>{}</color>", colour, text);
}

// No rarity means any tank; no match gives an empty string. With colourByRarity, Epic and Rare get
// their own colours and the rest the common one; without it, the epic colour is used whatever the
// rarity.
std::string Ticker::randomTank(std::optional<int> rarity, bool colourByRarity) {
    std::vector<data::TankRecord*> tanks;
    for (data::TankRecord* tank : _dbDataService->GetTankList())
        if (!rarity || static_cast<int>(_dbDataService->GetItemRarityByItemId(tank->idItem)) == *rarity) tanks.push_back(tank);
    if (tanks.empty()) return {};
    const data::TankRecord& tank = *tanks[static_cast<std::size_t>(range(0, static_cast<int>(tanks.size())))];
    const data::ItemRarity of = _dbDataService->GetItemRarityByItemId(tank.idItem);
    std::string colour = commonColor;
    if (!colourByRarity || of == data::ItemRarity::Epic) colour = epicColor;
    if (colourByRarity && of == data::ItemRarity::Rare) colour = rareColor;
    return coloured(colour, tank.tankName);
}

std::string Ticker::GenerateText(const FrequencyInfo& kind) {
    const std::optional<std::string> name = randomName();
    if (!name) return {};
    const std::string player = coloured(nameColor, LiteralText(*name), true);
    const std::string format = _localeService->GetString(kind.IdsField);
    auto fill = [&format](auto&&... args) {
        try {
            // The pattern is a localized string known only at run time. One that refers to an
            // argument not passed here throws, and the news becomes an empty text.
            return fmt::format(fmt::runtime(format), args...);
        } catch (const fmt::format_error&) {
            return std::string();
        }
    };
    switch (kind.Id) {
        case 0: {
            const std::string tank = randomTank(static_cast<int>(data::ItemRarity::Epic), false);
            // Without an Epic tank there is no such news.
            if (tank.empty() || _caseInfo.empty()) return {};
            std::vector<int> weights;
            for (const CaseInfo& chest : _caseInfo) weights.push_back(chest.Frequency);
            const int sum = std::accumulate(weights.begin(), weights.end(), 0);
            const int picked = sum > 0 ? WeightedPick(weights, range(1, sum + 1)) : -1;
            // If the chest weights add up to 0, picked is -1 and the first chest is used; the
            // emptiness check above makes index 0 valid.
            const CaseInfo& chest = _caseInfo[static_cast<std::size_t>(std::max(picked, 0))];
            return fill(player, tank, coloured(chest.Color, _localeService->GetString(chest.IdsText)));
        }
        case 1:
        case 2:
        case 3:
        case 6: return fill(player);
        case 4: {
            const int rank = range(kRankLow, kRankHigh + 1);
            const data::PlayerRankRecord* record =
                _data && _data->game ? _data->game->playerRankTable->GetRecordById(rank) : nullptr;
            // Without a record for the rank, its name is filled in as empty text and the number
            // still appears if the pattern uses it.
            return fill(player, rank, record ? _localeService->GetString(record->name) : std::string());
        }
        case 5: return fill(player, range(kCountLow, kCountHigh + 1));
        case 7: return fill(player, randomTank(std::nullopt, true));
        case 8: {
            const int count = range(kCountLow, kCountHigh + 1);
            // The bound 3 must match the number of entries in kClassIds.
            const std::string tankClass = _localeService->GetString(kClassIds[range(0, 3)]);
            return fill(player, count, coloured(tankClassColor, tankClass, true));
        }
        default: return {};
    }
}

}  // namespace ui::lobby
