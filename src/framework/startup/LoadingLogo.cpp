/*
 * Drives the start-up loading screen. SetLoadingProgress stores a target, and update moves the bar
 * towards it frame by frame, so the shown progress can lag behind the reached one. The bar's own
 * fill amount is the record of what is shown: update reads it back, and WaitForProgress compares
 * it with the target.
 */
#include "framework/startup/LoadingLogo.h"

#include "engine/animation/Tween.h"
#include "engine/assets/AssetFields.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace framework {

TL_COMPONENT(LoadingLogo);
TL_COMPONENT(ViewsContainer);

namespace {
constexpr float kFadeSeconds = 0.33f;
}

void LoadingLogo::describe(engine::Fields& fields) {
    fields.add("_canvasGroup", _canvasGroup);
    fields.add("_loadingPercentage", _loadingPercentage);
    fields.add("_loadingProgressBar", _loadingProgressBar);
    fields.add("_loadingProgressBarSpeed", _loadingProgressBarSpeed);
    fields.add("_tipsList", _tipsList);
    fields.add("_tipsText", _tipsText);
}

void LoadingLogo::onAppInitialized() {
    _loadingProgress = 0;
    if (_loadingProgressBar) _loadingProgressBar->setFillAmount(0);
    // An empty tips list shows no tip rather than failing.
    const std::string tip = _tipsList ? _tipsList->GetRandomTip() : std::string();
    // Without a tip or a locale service the label is set to empty text rather than left with what
    // it held.
    if (_tipsText) {
        ILocaleService* locale = _localeService.getOrNull();
        _tipsText->setText(tip.empty() || !locale ? std::string() : locale->GetString(tip));
    }
    world().dontDestroyOnLoad(gameObject());
}

void LoadingLogo::SetLoadingProgress(float progress) { _loadingProgress = std::clamp(progress, 0.0f, 1.0f); }

float LoadingLogo::shownProgress() const { return _loadingProgressBar ? _loadingProgressBar->fillAmount() : 0.0f; }

void LoadingLogo::update() {
    if (!_loadingProgressBar) return;
    // The speed is in percent and the fill in fractions, hence the 0.01: at speed 60, a frame of
    // 0.05 s adds 0.03.
    float fill = _loadingProgressBar->fillAmount() + world().time().deltaTime() * _loadingProgressBarSpeed * 0.01f;
    // The cap also pulls the bar back at once when the target is lowered, say from 0.5 to 0.3.
    fill = std::min(fill, _loadingProgress);
    _loadingProgressBar->setFillAmount(fill);
    // Rounds to the nearest percent, so a fill of 0.996 already reads 100%.
    if (_loadingPercentage) _loadingPercentage->setText(fmt::format("{}%", static_cast<int>(std::lround(fill * 100))));
}

engine::Routine LoadingLogo::WaitForProgress() {
    while (shownProgress() < _loadingProgress) co_await engine::nextFrame();
}

engine::Routine LoadingLogo::FadeOut() {
    // Without a canvas group the routine ends at once, so a caller that awaits it simply goes on.
    if (!_canvasGroup) co_return;
    co_await engine::tweens::Fade(*_canvasGroup, 0, kFadeSeconds)->finished();
}

void ViewsContainer::describe(engine::Fields& fields) {
    fields.add("BottomLayer", BottomLayer);
    fields.add("TopLayer", TopLayer);
}

}  // namespace framework
