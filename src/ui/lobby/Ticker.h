#pragma once

#include "data/DataContext.h"
#include "data/services/DBDataService.h"
#include "engine/animation/Tween.h"
#include "engine/assets/AssetFields.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"
#include "platform/backend/BackendClient.h"
#include "services/backend/IBackendService.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Template;
}

namespace ui::lobby {

/// One kind of news: its number, its weight in the draw and the text it fills.
struct FrequencyInfo {
    int Id = 0;
    std::string Name;
    int Frequency = 0;
    std::string IdsField;
    void describe(engine::Fields& fields) {
        fields.add("Id", Id);
        fields.add("Name", Name);
        fields.add("Frequency", Frequency);
        fields.add("IdsField", IdsField);
    }
};

/// A chest that news of kind 0 may name, with its colour and weight.
struct CaseInfo {
    std::string IdsText;
    std::string Color;
    int Frequency = 0;
    void describe(engine::Fields& fields) {
        fields.add("IdsText", IdsText);
        fields.add("Color", Color);
        fields.add("Frequency", Frequency);
    }
};

/// Puts mark-up characters of outside text, such as a player's name, beyond the reach of the mark-up.
std::string LiteralText(std::string_view text);
/// The entry of `weights` at which the running sum first reaches `draw` (from 1 to their sum); -1 for none.
int WeightedPick(const std::vector<int>& weights, int draw);

/// The lobby's news strip: made-up news of real players from the rating leaderboard, drawn by weight from the kinds
/// of its template, scrolling from right to left one after another. It stays hidden while there is no one to name.
class Ticker final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(Ticker)

    void describe(engine::Fields& fields) override;

    /// The news of one kind, with fresh random choices; empty for an unknown kind or when no one can be named.
    std::string GenerateText(const FrequencyInfo& kind);
    void GenerateRandomTick();
    /// The leaderboard's answer: the names the strip draws from. The news starts when someone besides the
    /// player is among them.
    void OnLeaderboard(platform::LeaderboardPage entries);

    std::size_t queued() const { return _queue.size(); }
    const std::deque<FrequencyInfo>& queue() const { return _queue; }
    std::size_t shownCount() const;
    float alpha() const { return _canvasGroup ? _canvasGroup->alpha() : 0; }

protected:
    void onAppInitialized() override;
    /// A message rewritten in another language keeps the width of its new text.
    void lateUpdate() override;

private:
    engine::Routine Run();
    engine::Routine AskLeaderboard(std::optional<platform::LeaderboardPage>& page, int start);
    bool HasOtherPlayer(const platform::LeaderboardPage& page) const;
    bool HasEpicTank() const;
    engine::Routine GenerateMessagesCoroutine();
    engine::Routine DrawMessagesCoroutine();
    void fadeTo(float alpha);
    std::optional<std::string> randomName();
    std::string randomTank(std::optional<int> rarity, bool colourByRarity);
    std::string coloured(const std::string& colour, const std::string& text, bool bold = false) const;
    int range(int low, int high);

    std::vector<FrequencyInfo> _frequencyInfo;
    std::vector<CaseInfo> _caseInfo;
    engine::vec2 _showMessages{3, 5};
    float _textSpeed = 200;
    float _distanceBetweenMessages = 200;
    std::string nameColor = "FFFFFF", commonColor = "AEB9C6", rareColor = "4C8DFF", epicColor = "B96BFF",
                tankClassColor = "FFB62E";
    std::shared_ptr<engine::Template> _textFieldPrefab;
    engine::Ref<engine::GameObject> _container;
    engine::Ref<engine::RectTransform> _bg;
    engine::Ref<engine::CanvasGroup> _canvasGroup;

    int _frequencySumm = 0;
    bool _running = false;
    std::deque<FrequencyInfo> _queue;
    platform::LeaderboardPage _leaderboard;
    std::vector<engine::Ref<engine::GameObject>> textsList;
    engine::TweenHandle _canvasGroupTweener;

    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<data::IDBDataService> _dbDataService{this};
    framework::Inject<services::IBackendService> _backendService{this};
    framework::Inject<data::DataContext> _data{this};
};

}  // namespace ui::lobby
