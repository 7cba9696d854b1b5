#pragma once

#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"
#include "framework/startup/TipsSettings.h"

#include <memory>

namespace engine {
class CanvasGroup;
class Image;
class Label;
}  // namespace engine

namespace framework {

/// The loading screen of start-up: a random tip, a bar that fills at a fixed speed but never past the progress
/// start-up has reached, and a percentage.
class LoadingLogo final : public DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(LoadingLogo)

    void describe(engine::Fields& fields) override;

    /// The progress reached, clamped to [0, 1]; the bar never passes it.
    void SetLoadingProgress(float progress);
    float loadingProgress() const { return _loadingProgress; }
    /// Ends in the first frame in which the bar has caught up with the progress.
    engine::Routine WaitForProgress();
    /// Fades the logo out over 0.33 s.
    engine::Routine FadeOut();
    float shownProgress() const;

protected:
    void onAppInitialized() override;
    void update() override;

private:
    Inject<ILocaleService> _localeService{this};

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Label> _loadingPercentage;
    engine::Ref<engine::Image> _loadingProgressBar;
    /// Percent of the bar per second.
    float _loadingProgressBarSpeed = 60;
    std::shared_ptr<TipsSettings> _tipsList;
    engine::Ref<engine::Label> _tipsText;
    float _loadingProgress = 0;
};

/// The root of the two dialog layers.
class ViewsContainer final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(ViewsContainer)

    void describe(engine::Fields& fields) override;

    engine::Ref<engine::GameObject> BottomLayer;
    engine::Ref<engine::GameObject> TopLayer;
};

}  // namespace framework
