#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/animation/Curve.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "framework/ui/IDialogController.h"
#include "framework/ui/IDialogsService.h"

#include <optional>
#include <string>

namespace framework {

/// The base of every screen and dialog: opened with an animation, filled with data, and closed with an animation
/// that announces itself first and ends by destroying the dialog's object.
class BaseDialogController : public DIBehaviour, public IDialogController {
public:
    void describe(engine::Fields& fields) override;

    ViewName DialogName() const override { return _dialogName; }
    void setDialogName(ViewName name) override { _dialogName = name; }
    const std::string& DialogUID() const override { return _dialogUID; }
    void setDialogUID(std::string id) override { _dialogUID = std::move(id); }
    engine::CanvasGroup* group() const override { return _group.getOrNull(); }
    void setGroup(engine::CanvasGroup* group) { _group.reset(group); }
    /// Seconds; a duration of exactly 0 reads as 0.01 so that it can divide.
    float inDuration() const override { return _inDuration == 0 ? 0.01f : _inDuration; }
    float outDuration() const override { return _outDuration == 0 ? 0.01f : _outDuration; }
    bool isAnimating() const override { return _isAnimating; }
    void setIsAnimating(bool animating) { _isAnimating = animating; }
    bool IsCloseEnable() const override { return isCloseEnable; }
    void setIsCloseEnable(bool enable) override { isCloseEnable = enable; }
    bool isClosing() const override { return _isClosing; }

    void InitWithData(const std::any& data) override { (void)data; }
    void OnShroudClicked() override;
    /// Destroys the dialog's object without raising its events.
    void Destroy() override;
    engine::Routine InitializeDialog() override;
    engine::Routine open(bool instant) override;
    engine::Routine close(bool instant) override;

    /// For a close button: closes through the dialogs service when closing is enabled.
    void HandleCloseButton();
    /// Shows the same object again without making it anew; the counterpart of StartHide.
    virtual void StartDisplay(bool instant);
    /// Hides the object, deactivating it rather than destroying it.
    virtual void StartHide(bool instant);

    void startBlockingOperation(const std::optional<std::string>& description = std::nullopt);
    void endBlockingOperation(const std::optional<std::string>& description = std::nullopt);

protected:
    void onAppInitialized() override;
    void onDisable() override;
    void onDestroy() override;

    virtual void GetDialogData() {}
    /// Takes the durations from the show and hide clips.
    virtual void SetDialogData();
    virtual void SetButtonListeners() {}
    /// Raises onClosed; subclasses that override it call it.
    virtual void onClosedInternal();

    Inject<IDialogsService> _dialogsService{this};

    engine::Ref<engine::CanvasGroup> _group;
    engine::Ref<engine::ClipPlayer> _animation;
    std::optional<engine::AnimationClip> _showClip;
    std::optional<engine::AnimationClip> _hideClip;
    engine::Curve _inCurve;
    engine::Curve _outCurve;
    float _inDuration = 0.33f;
    float _outDuration = 0.33f;
    bool _animAlpha = true;
    bool _animScale = true;
    bool isCloseEnable = true;
    bool _isAnimating = false;

private:
    bool playsClips(const std::optional<engine::AnimationClip>& clip) const { return _animation && clip.has_value(); }
    void applyProgress(float from, float to, float progress);
    void setShown(float alpha, float scale);
    engine::Routine animate(bool in);
    engine::Routine display();
    engine::Routine hide();

    std::string _dialogUID;
    ViewName _dialogName = ViewName::ResultScreen;
    bool _isClosing = false;
};

}  // namespace framework
