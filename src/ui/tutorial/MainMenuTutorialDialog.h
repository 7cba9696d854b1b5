#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/audio/SoundService.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/BaseDialogController.h"
#include "match/GameService.h"
#include "match/TandemMultiplayerService.h"
#include "services/tutorial/ITutorialService.h"
#include "services/tutorial/TutorialSettings.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace combat {
class Bulwark_MainCamera;
}
namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Label;
class RectTransform;
class Transform;
}  // namespace engine

namespace ui::chests {
class CaseShopItemNew;
}
namespace ui::lobby {
class BattleScreen;
}
namespace ui {
class GameScreen;
class JoystickPositionController;
}  // namespace ui

namespace ui::tutorial {

/// The overlay of one tutorial step: it darkens the screen, lifts the control the step is about above the dark,
/// explains the step in a bubble with a hand pointing at it, waits for the player, plays a check mark and closes,
/// usually asking for the next step as it goes. It works in battle and in the lobby alike.
class MainMenuTutorialDialog final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(MainMenuTutorialDialog)

    void describe(engine::Fields& fields) override;
    void InitWithData(const std::any& data) override;

    /// Draws the dialog above the other dialogs.
    void MoveTop();
    /// Fills and places the bubble and the hand for `control`, or for no control.
    void SetTutorialInfo(const services::TutorialInfo& info, engine::GameObject* control);
    /// The check mark, then the close; `callback` runs in the frame the closing starts.
    engine::Routine ShowCheckAndClose(std::function<void()> callback);
    /// Bound to the OK button of the capture-point picture.
    void OnCloseClick();
    engine::Routine DelayedSelfClosing();

    engine::GameObject* ClickItemHolder() const { return _clickItemHolder.getOrNull(); }
    /// The step this overlay shows, and whether it is already on its way out.
    services::TutorialType type() const { return _type; }
    bool closing() const { return _closing; }
    combat::Bulwark_MainCamera* MainCamera();

    /// The first battle's enemy; shared by the steps that spawn it and wait for its end, which are two dialogs.
    static engine::Ref<engine::GameObject>& bot();

    /// The bubble's height for a text of `textHeight` units.
    static float BubbleHeight(float textHeight, float minHolderSize, float holderPadding);
    /// Where the bubble sits in a dialog of `dialogSize`, for a bubble `height` high.
    static engine::vec2 BubblePosition(const services::TutorialInfo& info, engine::vec2 dialogSize, float height);
    /// A position in the units of the custom bubble position.
    static engine::vec2 CustomPosition(engine::vec2 position, engine::vec2 dialogSize, float height);

protected:
    void awake() override;
    void onDestroy() override;

private:
    using Type = services::TutorialType;

    // Shared mechanics.
    /// Lifts `control` above the backdrop, keeping its place on the screen.
    void Lift(engine::GameObject& control);
    /// Lays out `object` and the rectangles above it at once.
    static void ForceLayout(engine::GameObject& object);
    /// Gives the lifted control back to its former parent, keeping its place on the screen.
    void GiveBack();
    /// Calls `handler` on the next click of `button` until the returned hook is released.
    std::shared_ptr<bool> Hook(engine::Button& button, std::function<void()> handler);
    /// Highlights `control` with this step's bubble and hooks `handler` on `button`.
    void Highlight(engine::GameObject& control, engine::Button& button, std::function<void()> handler);
    const services::TutorialInfo& Info() const;
    void ShowStepBubble(engine::GameObject* control = nullptr);
    engine::Routine SetDescHolderSizeCo(services::TutorialInfo info);
    engine::Routine SlideIn(engine::GameObject& control, engine::GameObject& moving);
    engine::Routine ScaleIn(engine::vec2 endPosition);
    engine::Routine FadeBackdrop(float to, float duration);
    void CloseWithoutPost();
    void PostNextStep();
    void CheckAndPost();
    void CheckOnly();
    void ShowHand(engine::GameObject* hand, engine::GameObject* at, engine::vec2 offset = {0, 0});
    void ShowHandAtScreen(engine::GameObject* hand, engine::vec2 screen);
    void HideHands();
    void SetBackdropShown(bool shown);
    void SetBackdropAlpha(float alpha);
    engine::vec2 ScreenToDialog(engine::vec2 screen) const;
    void Raise();
    void Lower();
    void Save();

    // The first battle.
    GameScreen* Screen() const;
    JoystickPositionController* Joystick() const;
    engine::Routine WaitForScreen();
    void HoldTank(bool held);
    engine::Routine WelcomeToBattleGround();
    engine::Routine ShowJoystickWithDelay();
    engine::Routine MoveCameraWithDelay();
    engine::Routine ShowRotateTankWithDelay();
    engine::Routine MoveToSecondPointWithDelay();
    engine::Routine SpawnAndAimEnemyWithDelay();
    engine::Routine ShowControlWithDelay(bool fire);
    engine::Routine UseAbilityWithDelay();
    engine::Routine DestroyEnemyWithDelay();
    engine::GameObject* PlaceMarker(engine::vec3 position, float scale, bool keep);
    /// The second destination of the first battle: the one already standing there, or a new one.
    engine::GameObject* SecondMarker();

    // The lobby and the second battle.
    template <class Screen>
    Screen* Find(framework::ViewName view) const;
    engine::Routine MainMenuTutorialStep1WithDelay();
    engine::Routine WaitForCasePreview();
    void ShowMainMenuTutorialStep4(data::MainMenuTab tab, bool sound);
    engine::Routine WaitForHangarShow();
    void ShowMainMenuTutorialStep10();
    engine::Routine WaitForAnimationEnd();
    void ShowGameTutorialStep10();
    void ShowGameTutorialStep11();
    void OnPlayerCapturePointBegin(framework::NotificationType, const framework::NotificationParams&);
    void OnPlayerCaptureThePoint(framework::NotificationType, const framework::NotificationParams&);
    engine::Routine WaitForSecondAndInstantinateBot();
    void ShowGameTutorialStep12();
    void GameTutorialEnd(framework::NotificationType, const framework::NotificationParams&);
    engine::Routine WaitForRanksScreen();
    void ShowMainMenuTutorialStep11();
    engine::Routine WaitForCrewsShow();
    engine::Routine DelayedCrewClosing();
    void ShowMainMenuTutorialStep9();
    void LiftPointIndicators(bool lift);
    std::optional<engine::vec3> ThirdPointCentre() const;
    static chests::CaseShopItemNew* FirstChestTile(lobby::BattleScreen& tab);
    void PlaySound();
    /// Moves the hand off the control it points at by `offset`, turned to point back at it.
    void OffsetHand(engine::vec2 offset);
    void ResetLobbyForFirstChest();

    // Template parts.
    engine::Ref<engine::GameObject> _content, _bg, _hangarBg, _clickItemHolder;
    engine::Ref<engine::RectTransform> _descHolder;
    engine::Ref<engine::Label> _desc, _title;
    engine::Ref<engine::CanvasGroup> _descCanvasGroup;
    engine::Ref<engine::GameObject> _handCursor, _tapHandCursor, _cameraMoveHandCursor, _verticalMoveHandCursor,
        _horizontalMoveHandCursor, _tankMoveHandCursor;
    engine::Ref<engine::Image> _checkImage;
    engine::Ref<engine::GameObject> _okButton, _pointCapturePreview;

    // Tuning.
    float _checkShowDelay = 0.2f;
    float _checkShowDuraion = 0.5f;
    float _checkHideDelay = 0.5f;
    float _minHolderSize = 220;
    float _holderPadding = 45;
    float _startScale = 1.3f;
    float _startScaleDuration = 0.33f;
    float _endScalePause = 2;
    float _endScale = 1;
    float _endScaleDuration = 0.7f;
    engine::vec2 _endPosition{0, 0};
    engine::vec2 _capturePointEndPosition{0, 0};

    // Run time.
    Type _type = Type::GameStep1;
    engine::Ref<engine::GameObject> _clickItem, _revertParent;
    /// The lifted control's place among its siblings and its rectangle, given back with it.
    int _revertIndex = -1;
    struct RectValues {
        engine::vec2 anchorMin{0.5f}, anchorMax{0.5f}, anchoredPosition{0}, sizeDelta{0};
    } _revertRect;
    std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Ref<engine::GameObject>>> _liftedIndicators;
    engine::Ref<engine::GameObject> _target;
    std::vector<std::shared_ptr<bool>> _hooks;
    double _pointCaptureStartTime = 0;
    engine::Ref<combat::Bulwark_MainCamera> mainCamera;
    /// Blocking operations this dialog raised and has not ended; they end with it.
    int _raised = 0;
    bool _closing = false;

    framework::Inject<match::IGameService> _gameService{this};
    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<services::ITutorialService> _tutorialService{this};
    framework::Inject<services::TutorialSettings> _tutorialSettings{this};
    framework::Inject<data::GameSettings> _gameSettings{this};
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<match::ITandemMultiplayerService> _multiplayer{this};
};

}  // namespace ui::tutorial
