/*
 * Runs one tutorial step per dialog: InitWithData reads the step kind and starts its routine or
 * method, which usually lifts a control above the dark backdrop, shows a text bubble and a hand,
 * and waits for a press or a notification. Highlight joins these parts, and the press handler
 * gives the control back and starts the closing. A step ends through ShowCheckAndClose, with or
 * without a request for the next step, or through CloseWithoutPost when something it needs is
 * missing. The _closing flag lets one of these endings through. Lifted controls, hooks and raised
 * blocking operations are recorded in members, so that onDestroy can undo what is still open.
 */
#include "ui/tutorial/MainMenuTutorialDialog.h"

#include "combat/aim/Bulwark_MainCamera.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserTable.h"
#include "engine/assets/AssetFields.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/ui/NotificationParams.h"

#include <algorithm>
#include <stdexcept>

namespace ui::tutorial {

TL_COMPONENT(MainMenuTutorialDialog);

namespace {

/// (sx, sy) of the nine bubble alignments, upper left first.
constexpr engine::vec2 kAlignSigns[] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
// Seconds for the bubble to go from clear to opaque after it has been measured and placed.
constexpr float kBubbleFade = 0.5f;
// Seconds for the backdrop to clear when a step closes with its check; the capture step passes its
// own, longer time.
constexpr float kBackdropFade = 0.33f;

// Lays out a parent before its children, since a child's rectangle is derived from its parent's.
// Objects without a RectTransform are passed over, but their children are still visited.
void LayOutTree(engine::GameObject& object) {
    if (engine::RectTransform* rect = engine::RectOf(object)) rect->applyLayout();
    for (engine::GameObject* child : object.children()) LayOutTree(*child);
}

}  // namespace

void MainMenuTutorialDialog::ForceLayout(engine::GameObject& object) {
    // A control shown this frame has not been laid out by the canvas yet; its rectangle is measured now.
    std::vector<engine::GameObject*> chain;
    // The ancestors are collected from the nearest upwards and then applied in reverse, outermost
    // first. For a button in a tile in a panel, the order is panel, tile, button; the other way
    // round, the tile would be computed from a stale panel.
    for (engine::GameObject* at = object.parent(); at; at = at->parent()) chain.push_back(at);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (engine::RectTransform* rect = engine::RectOf(**it)) rect->applyLayout();
    LayOutTree(object);
}

// The string keys are independent of the members as far as the compiler can tell: renaming a
// member does not change its key, so the two have to be kept in step by hand.
void MainMenuTutorialDialog::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_content", _content);
    fields.add("_bg", _bg);
    fields.add("_hangarBg", _hangarBg);
    fields.add("_clickItemHolder", _clickItemHolder);
    fields.add("_descHolder", _descHolder);
    fields.add("_desc", _desc);
    fields.add("_descCanvasGroup", _descCanvasGroup);
    fields.add("_title", _title);
    fields.add("_handCursor", _handCursor);
    fields.add("_tapHandCursor", _tapHandCursor);
    fields.add("_cameraMoveHandCursor", _cameraMoveHandCursor);
    fields.add("_verticalMoveHandCursor", _verticalMoveHandCursor);
    fields.add("_horizontalMoveHandCursor", _horizontalMoveHandCursor);
    fields.add("_tankMoveHandCursor", _tankMoveHandCursor);
    fields.add("_checkImage", _checkImage);
    fields.add("_okButton", _okButton);
    fields.add("_pointCapturePreview", _pointCapturePreview);
    fields.add("_checkShowDelay", _checkShowDelay);
    fields.add("_checkShowDuraion", _checkShowDuraion);
    fields.add("_checkHideDelay", _checkHideDelay);
    fields.add("_minHolderSize", _minHolderSize);
    fields.add("_holderPadding", _holderPadding);
    fields.add("_startScale", _startScale);
    fields.add("_startScaleDuration", _startScaleDuration);
    fields.add("_endScalePause", _endScalePause);
    fields.add("_endScale", _endScale);
    fields.add("_endScaleDuration", _endScaleDuration);
    fields.add("_endPosition", _endPosition);
    fields.add("_capturePointEndPosition", _capturePointEndPosition);
}

// One reference shared by all instances of the dialog. Each step has its own dialog, so an enemy
// stored here by one step can still be reached by the dialog of a later one.
engine::Ref<engine::GameObject>& MainMenuTutorialDialog::bot() {
    static engine::Ref<engine::GameObject> enemy;
    return enemy;
}

// The padding counts above and below the text. With a minimum of 100 and a padding of 20, a text
// 40 high needs 80 and gets 100, while a text 90 high gets 130.
float MainMenuTutorialDialog::BubbleHeight(float textHeight, float minHolderSize, float holderPadding) {
    return std::max(minHolderSize, textHeight + 2 * holderPadding);
}

// The position is given in halves of the dialog, measured from its centre, and the bubble is then
// raised by half its height. For a dialog of 1280 by 720, position (0.5, -0.5) and height 100, the
// result is (320, -130).
engine::vec2 MainMenuTutorialDialog::CustomPosition(engine::vec2 position, engine::vec2 dialogSize, float height) {
    return {dialogSize.x * 0.25f * position.x * 2, dialogSize.y * 0.25f * position.y * 2 + height * 0.5f};
}

// A custom position wins over the alignment. Otherwise the bubble stands a quarter of the dialog's
// size off the centre: alignment 0 with height 100 in 1280 by 720 gives (-320, 230). Values
// outside 0 to 8 are clamped, so that the table is not read beyond its ends.
engine::vec2 MainMenuTutorialDialog::BubblePosition(const services::TutorialInfo& info, engine::vec2 dialogSize, float height) {
    if (info.isCustomDescriptionPosition) return CustomPosition(info.DescriptionPosition, dialogSize, height);
    const int align = std::clamp(info.descriptionAlign, 0, 8);
    const engine::vec2 sign = kAlignSigns[align];
    return {sign.x * dialogSize.x * 0.25f, sign.y * dialogSize.y * 0.25f + height * 0.5f};
}

// Hides what a step has to switch on for itself, so nothing is visible between the dialog's
// creation and InitWithData. The OK button is connected once here for whichever step shows it.
void MainMenuTutorialDialog::awake() {
    BaseDialogController::awake();
    if (_content) _content->setActive(false);
    if (_tankMoveHandCursor) _tankMoveHandCursor->setActive(false);
    if (_checkImage) _checkImage->setFillAmount(0);
    if (_okButton)
        if (auto* button = _okButton->getComponent<engine::Button>()) button->onClick.add(*this, [this] { OnCloseClick(); });
}

void MainMenuTutorialDialog::onDestroy() {
    // A lifted control goes back rather than die with the overlay, and what the overlay raised ends with it.
    GiveBack();
    LiftPointIndicators(false);
    // The listeners stay on buttons that belong to other screens; clearing their shared flags
    // makes them do nothing from now on.
    for (auto& hook : _hooks) *hook = false;
    while (_raised > 0) Lower();
    BaseDialogController::onDestroy();
}

// Expects exactly a TutorialType in the any; a different type, even an int of the same value,
// throws. The kind is stored before the switch because Info reads it when a step fills its bubble.
void MainMenuTutorialDialog::InitWithData(const std::any& data) {
    BaseDialogController::InitWithData(data);
    const auto* type = std::any_cast<services::TutorialType>(&data);
    if (!type) throw std::invalid_argument("the tutorial dialog opens with a step kind");
    _type = *type;
    // Each step starts with the usual backdrop on and the hangar's off. This precedes the switch
    // because some steps run at once inside it and change the backdrop themselves.
    SetBackdropShown(true);
    if (_hangarBg) _hangarBg->setActive(false);
    switch (_type) {
        case Type::GameStep1: startRoutine(WelcomeToBattleGround(), "WelcomeToBattleGround"); break;
        case Type::GameStep2: startRoutine(ShowJoystickWithDelay(), "ShowJoystickWithDelay"); break;
        case Type::GameStep4: startRoutine(MoveCameraWithDelay(), "MoveCameraWithDelay"); break;
        case Type::GameStep3: startRoutine(ShowRotateTankWithDelay(), "ShowRotateTankWithDelay"); break;
        case Type::GameStep3_1: startRoutine(MoveToSecondPointWithDelay(), "MoveToSecondPointWithDelay"); break;
        case Type::GameStep5: startRoutine(SpawnAndAimEnemyWithDelay(), "SpawnAndAimEnemyWithDelay"); break;
        case Type::GameStep6: startRoutine(ShowControlWithDelay(false), "ShowZoomWithDelay"); break;
        case Type::GameStep7: startRoutine(ShowControlWithDelay(true), "HitEnemyWithDelay"); break;
        case Type::GameStep8: startRoutine(UseAbilityWithDelay(), "UseAbilityWithDelay"); break;
        case Type::GameStep9: startRoutine(DestroyEnemyWithDelay(), "DestroyEnemyWithDelay"); break;
        case Type::MainMenuStep1: startRoutine(MainMenuTutorialStep1WithDelay(), "MainMenuTutorialStep1WithDelay"); break;
        case Type::MainMenuStep2: startRoutine(WaitForCasePreview(), "WaitForCasePreview"); break;
        case Type::MainMenuStep4: ShowMainMenuTutorialStep4(data::MainMenuTab::Hangar, true); break;
        case Type::MainMenuStep5: startRoutine(WaitForHangarShow(), "WaitForHangarShow"); break;
        case Type::MainMenuStep10: ShowMainMenuTutorialStep10(); break;
        case Type::MainMenuStep6: ShowMainMenuTutorialStep4(data::MainMenuTab::Lobby, false); break;
        case Type::MainMenuStep7: startRoutine(WaitForAnimationEnd(), "WaitForAnimationEnd"); break;
        case Type::GameStep10: ShowGameTutorialStep10(); break;
        case Type::GameStep11: ShowGameTutorialStep11(); break;
        case Type::GameStep12: ShowGameTutorialStep12(); break;
        case Type::MainMenuStep8: startRoutine(WaitForRanksScreen(), "WaitForRanksScreen"); break;
        case Type::MainMenuStep11: ShowMainMenuTutorialStep11(); break;
        case Type::MainMenuStep12: startRoutine(WaitForCrewsShow(), "WaitForCrewsShow"); break;
        case Type::MainMenuStep9: ShowMainMenuTutorialStep9(); break;
        // A kind without a case here throws instead of leaving an empty overlay open, so a new
        // kind needs its own case.
        default: throw std::out_of_range("no tutorial step is set up for this kind");
    }
    MoveTop();
    // The one the service raised before it asked for this dialog.
    dispatch(framework::NotificationType::UIBlockingOperationEnd);
}

void MainMenuTutorialDialog::MoveTop() { gameObject().setAsLastSibling(); }

// ---- the bubble ----

const services::TutorialInfo& MainMenuTutorialDialog::Info() const {
    static const services::TutorialInfo none;
    const services::TutorialInfo* info = _tutorialSettings ? _tutorialSettings->GetTutorialInfoByType(_type) : nullptr;
    return info ? *info : none;
}

// The control is optional: without it the bubble appears, but no hand is placed.
void MainMenuTutorialDialog::ShowStepBubble(engine::GameObject* control) {
    SetTutorialInfo(Info(), control);
    if (_content) _content->setActive(true);
}

void MainMenuTutorialDialog::SetTutorialInfo(const services::TutorialInfo& info, engine::GameObject* control) {
    // The bubble stays invisible until SetDescHolderSizeCo has measured the new text and placed
    // it; otherwise it would be seen for a frame with the old size and position.
    if (_descCanvasGroup) _descCanvasGroup->setAlpha(0);
    if (_title) _title->setText(info.title);
    if (info.description.empty()) {
        if (_descHolder) _descHolder->gameObject().setActive(false);
    } else {
        if (_descHolder) _descHolder->gameObject().setActive(true);
        const std::string description = _localeService ? _localeService->GetString(info.description) : info.description;
        // A title is put on a line of its own above the description, in the same label. Without a
        // title the description stands alone, and without a locale service the raw description is
        // shown and the title left out.
        const std::string text =
            info.title.empty() || !_localeService ? description : _localeService->GetString(info.title) + "\n" + description;
        // Players' names never reach this label; its texts are the game's own.
        if (_desc) _desc->setText(text);
        startRoutine(SetDescHolderSizeCo(info), "SetDescHolderSizeCo");
    }
    // The hand is hidden first, so it does not stay at an earlier place when this step's entry
    // asks for none.
    if (_handCursor) _handCursor->setActive(false);
    if (info.showHandCursor && control) ShowHand(_handCursor.getOrNull(), control);
}

// The info is taken by value because the routine continues in later frames: the copy lives in the
// coroutine, while a reference would rely on the caller's object still being there.
engine::Routine MainMenuTutorialDialog::SetDescHolderSizeCo(services::TutorialInfo info) {
    // The label has just been given its text; the height is read a frame later, and the bubble is
    // sized, placed and faded in after that.
    co_await engine::nextFrame();
    if (!_descHolder || !_desc) co_return;
    const float height = BubbleHeight(_desc->preferredHeight(), _minHolderSize, _holderPadding);
    _descHolder->setSize(1, height);
    const engine::RectTransform* own = engine::RectOf(gameObject());
    // A size to fall back on when the dialog has no RectTransform, so that the position can still
    // be computed.
    const engine::vec2 size = own ? own->size() : engine::vec2(1280, 720);
    _descHolder->setAnchoredPosition(BubblePosition(info, size, height));
    const double start = world().time().time();
    while (_descCanvasGroup) {
        // Progress follows world time, not a count of frames: 0.25 seconds in, the alpha is 0.5 at
        // whatever frame rate.
        const float t = static_cast<float>(world().time().time() - start) / kBubbleFade;
        _descCanvasGroup->setAlpha(std::min(1.0f, t));
        if (t >= 1) break;
        co_await engine::nextFrame();
    }
}

// Brings the bubble in at the place SetTutorialInfo gives it, holds it there to be read, then
// shrinks or grows it to its final scale while it travels to endPosition, clear of the play area's
// middle if the settings say so.
engine::Routine MainMenuTutorialDialog::ScaleIn(engine::vec2 endPosition) {
    if (!_descHolder) co_return;
    engine::Transform& bubble = _descHolder->transform();
    const float height = _descHolder->size().y;
    // The inner routine works through references to locals of the outer one. That holds because
    // the outer routine awaits it each time, so its frame outlives the inner one; starting it
    // without awaiting would break this.
    auto scaleTo = [&](float from, float to, float duration) -> engine::Routine {
        const double start = world().time().time();
        for (;;) {
            const float t = std::min(1.0f, static_cast<float>(world().time().time() - start) / duration);
            const float s = from + (to - from) * t;
            bubble.setLocalScale({s, s, s});
            if (t >= 1) break;
            co_await engine::nextFrame();
        }
    };
    bubble.setLocalScale({0, 0, 0});
    co_await scaleTo(0, _startScale, _startScaleDuration);
    // The pause counts from the start of the growth, so the growth's own time is taken off. With a
    // pause of 2 and a growth of 0.5 the wait is 1.5 seconds; a pause shorter than the growth
    // gives no wait.
    co_await engine::seconds(std::max(0.0f, _endScalePause - _startScaleDuration));
    const engine::RectTransform* own = engine::RectOf(gameObject());
    const engine::vec2 size = own ? own->size() : engine::vec2(1280, 720);
    // Read only after the pause, because SetDescHolderSizeCo sets the bubble's place a frame after
    // this routine begins. Read at the top, the travel would start from the old place.
    const engine::vec2 from = _descHolder->anchoredPosition();
    const engine::vec2 to = CustomPosition(endPosition, size, height);
    const double start = world().time().time();
    for (;;) {
        const float t = std::min(1.0f, static_cast<float>(world().time().time() - start) / _endScaleDuration);
        const float s = _startScale + (_endScale - _startScale) * t;
        bubble.setLocalScale({s, s, s});
        _descHolder->setAnchoredPosition(from + (to - from) * t);
        if (t >= 1) break;
        co_await engine::nextFrame();
    }
}

// ---- hands, backdrop and blocking ----

engine::vec2 MainMenuTutorialDialog::ScreenToDialog(engine::vec2 screen) const {
    // Converts screen coordinates into the dialog's own. Without a RectTransform they pass through
    // unchanged, and a failed conversion gives the dialog's origin.
    const engine::RectTransform* own = engine::RectOf(gameObject());
    if (!own) return screen;
    return own->screenToLocal(screen).value_or(engine::vec2(0));
}

// Places the hand on the middle of a control. The control is laid out first, since its rectangle
// may not be computed yet in the frame it appears. The offset is added after the conversion and is
// therefore in the dialog's units, not in screen pixels.
void MainMenuTutorialDialog::ShowHand(engine::GameObject* hand, engine::GameObject* at, engine::vec2 offset) {
    if (!hand || !at) return;
    ForceLayout(*at);
    engine::vec2 screen(at->transform().position());
    // A rectangle at (100, 200), 80 wide and 40 high, gives (140, 220). An object without a
    // RectTransform keeps the x and y of its position as the screen point.
    if (const engine::RectTransform* rect = engine::RectOf(*at)) {
        const engine::Rect r = rect->screenRect();
        screen = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    if (engine::RectTransform* handRect = engine::RectOf(*hand)) handRect->setAnchoredPosition(ScreenToDialog(screen) + offset);
    hand->setActive(true);
}

// The variant for targets that are known as a screen point and have no control to measure.
void MainMenuTutorialDialog::ShowHandAtScreen(engine::GameObject* hand, engine::vec2 screen) {
    if (!hand) return;
    if (engine::RectTransform* handRect = engine::RectOf(*hand)) handRect->setAnchoredPosition(ScreenToDialog(screen));
    hand->setActive(true);
}

void MainMenuTutorialDialog::HideHands() {
    for (auto* hand : {_handCursor.getOrNull(), _cameraMoveHandCursor.getOrNull(), _tankMoveHandCursor.getOrNull(),
                       _tapHandCursor.getOrNull(), _verticalMoveHandCursor.getOrNull()})
        if (hand) hand->setActive(false);
}

void MainMenuTutorialDialog::SetBackdropShown(bool shown) {
    if (_bg) _bg->setActive(shown);
}

// Sets the alpha of the whole group, which is separate from the colour of the backdrop's image;
// the ranks step changes the latter.
void MainMenuTutorialDialog::SetBackdropAlpha(float alpha) {
    if (!_bg) return;
    if (auto* group = _bg->getComponent<engine::CanvasGroup>()) group->setAlpha(alpha);
}

// Fades from whatever alpha the backdrop has now, so a fade that begins at 0.6 and goes to 0
// stands at 0.3 halfway. The object stays active at alpha 0. The group is held in a Ref because
// the dialog's objects may be destroyed between two frames.
engine::Routine MainMenuTutorialDialog::FadeBackdrop(float to, float duration) {
    engine::CanvasGroup* group = _bg ? _bg->getComponent<engine::CanvasGroup>() : nullptr;
    if (!group) co_return;
    engine::Ref<engine::CanvasGroup> fading(group);
    const float from = group->alpha();
    const double start = world().time().time();
    while (fading) {
        const float t = std::min(1.0f, static_cast<float>(world().time().time() - start) / duration);
        fading->setAlpha(from + (to - from) * t);
        if (t >= 1) break;
        co_await engine::nextFrame();
    }
}

// Counts this dialog's own blocking operations, so that onDestroy can end as many as are still
// open. Dispatching the start directly would bypass that count.
void MainMenuTutorialDialog::Raise() {
    ++_raised;
    dispatch(framework::NotificationType::UIBlockingOperationStart);
}

void MainMenuTutorialDialog::Lower() {
    // A surplus call is ignored; otherwise it would end an operation that someone else has raised.
    if (_raised <= 0) return;
    --_raised;
    dispatch(framework::NotificationType::UIBlockingOperationEnd);
}

// ---- lifting controls ----

void MainMenuTutorialDialog::Lift(engine::GameObject& control) {
    // Moves a control onto the overlay so it shows above the backdrop, and records what GiveBack
    // needs to undo that. There is one set of records, so a control lifted earlier goes back
    // first. Without a holder nothing is moved, and GiveBack later finds nothing to return.
    GiveBack();
    if (!_clickItemHolder) return;
    ForceLayout(control);
    _clickItem = &control;
    // Parent, index and rectangle are recorded before setParent, which changes them.
    _revertParent = control.parent();
    _revertIndex = control.siblingIndex();
    engine::RectTransform* rect = engine::RectOf(control);
    if (rect) {
        _revertRect = {rect->anchorMin(), rect->anchorMax(), rect->anchoredPosition(), rect->sizeDelta()};
        const engine::Rect before = rect->screenRect();
        const engine::vec3 scale = _clickItemHolder->transform().lossyScale();
        control.setParent(_clickItemHolder.getOrNull(), true);
        // Fixed anchors at the holder's centre, so that the control keeps its rectangle on the screen.
        rect->setAnchors(engine::vec2(0.5f), engine::vec2(0.5f));
        // The measured rectangle is in screen pixels, while the size is set in the holder's units.
        // With a scale of 2, a control of 200 by 80 pixels becomes 100 by 40 units. A zero scale
        // is replaced by 1 to avoid a division by zero.
        const engine::vec2 units(scale.x != 0 ? scale.x : 1, scale.y != 0 ? scale.y : 1);
        rect->setSizeDelta(engine::vec2(before.width, before.height) / units);
        // The anchored position refers to the pivot, so the pivot's screen point is what gets
        // converted. With x at 100, a width of 200 and a pivot of 0.5, it lies at 200.
        const engine::vec2 pivotScreen(before.x + before.width * rect->pivot().x, before.y + before.height * rect->pivot().y);
        const engine::RectTransform* holder = engine::RectOf(*_clickItemHolder);
        const engine::vec2 centre =
            holder ? engine::vec2(holder->rect().x + holder->rect().width * 0.5f, holder->rect().y + holder->rect().height * 0.5f)
                   : engine::vec2(0);
        const engine::vec2 local = holder ? holder->screenToLocal(pivotScreen).value_or(centre) : pivotScreen;
        // The anchors sit at the holder's centre, so the position is counted from there and not
        // from the holder's local origin.
        rect->setAnchoredPosition(local - centre);
    } else {
        control.setParent(_clickItemHolder.getOrNull(), true);
    }
    control.setAsLastSibling();
}

// Puts the lifted control back as it was. The press handlers, ShowCheckAndClose and onDestroy may
// call it in turn: the first call clears _clickItem, and later ones return at once.
void MainMenuTutorialDialog::GiveBack() {
    if (!_clickItem) return;
    engine::GameObject& control = *_clickItem;
    _clickItem.reset();
    // If the old parent has been destroyed there is nowhere to return to, and the control stays
    // under the holder.
    if (!_revertParent) return;
    control.setParent(_revertParent.getOrNull(), true);
    if (engine::RectTransform* rect = engine::RectOf(control)) {
        // The anchors are restored first, because the size delta and the anchored position are
        // measured against them.
        rect->setAnchors(_revertRect.anchorMin, _revertRect.anchorMax);
        rect->setSizeDelta(_revertRect.sizeDelta);
        rect->setAnchoredPosition(_revertRect.anchoredPosition);
    }
    // setParent has appended the control at the end, so its old place among the siblings is set
    // again. The parent may have lost children meanwhile: an old index of 3 is used with four
    // children but skipped with three.
    if (_revertIndex >= 0 && _revertParent && _revertIndex < static_cast<int>(_revertParent->childCount()))
        control.setSiblingIndex(_revertIndex);
}

// Adds a listener that fires once. The flag is shared by the listener and _hooks, so onDestroy can
// switch off a listener that still hangs on another screen's button, and the flag outlives the
// dialog as long as the listener does.
std::shared_ptr<bool> MainMenuTutorialDialog::Hook(engine::Button& button, std::function<void()> handler) {
    auto live = std::make_shared<bool>(true);
    _hooks.push_back(live);
    button.onClick.add(*this, [live, handler = std::move(handler)] {
        // The flag has to be cleared before the handler is called, so that a second press, even
        // one during the handler, does nothing.
        if (!*live) return;
        *live = false;
        handler();
    });
    return live;
}

// The control is lifted before the bubble is shown, so the hand is measured against its place on
// the overlay. Control and button may differ: a whole tile is lifted while the press comes from
// the button inside it.
void MainMenuTutorialDialog::Highlight(engine::GameObject& control, engine::Button& button, std::function<void()> handler) {
    Lift(control);
    ShowStepBubble(&control);
    Hook(button, std::move(handler));
}

// ---- closing ----

engine::Routine MainMenuTutorialDialog::ShowCheckAndClose(std::function<void()> callback) {
    // A second call, from a double press or after CloseWithoutPost, ends here, so the next step is
    // not asked for twice by one closing.
    if (_closing) co_return;
    _closing = true;
    // Input stays blocked until the check has been shown; the Lower further down matches this
    // call.
    Raise();
    startRoutine(FadeBackdrop(0, kBackdropFade), "FadeBackdrop");
    if (_hangarBg)
        if (auto* group = _hangarBg->getComponent<engine::CanvasGroup>()) group->setAlpha(0);
    HideHands();
    co_await engine::nextFrame();
    MoveTop();
    // The check and its sound belong to the bubble: a step whose bubble is hidden closes without
    // them and without the pause.
    if (_descHolder && _descHolder->gameObject().activeInHierarchy() && _checkImage) {
        if (_soundService) _soundService->PlaySound("UIButton", false, true);
        const double start = world().time().time();
        while (_checkImage) {
            const float t = std::min(1.0f, static_cast<float>(world().time().time() - start) / _checkShowDuraion);
            _checkImage->setFillAmount(t);
            if (t >= 1) break;
            co_await engine::nextFrame();
        }
        co_await engine::seconds(_checkHideDelay);
    }
    // The callback comes last: the control is back in its place and the close has been started
    // before the next step is asked for, so the new dialog does not meet a control that is still
    // lifted.
    Lower();
    GiveBack();
    startRoutine(close(false), "close");
    if (callback) callback();
}

void MainMenuTutorialDialog::PostNextStep() { dispatch(framework::NotificationType::ShowNextStepMainMenuTutorial); }

// The ending for steps after which the dialog itself asks for the next one. The request goes out
// after the check has been shown, not at the press.
void MainMenuTutorialDialog::CheckAndPost() {
    startRoutine(ShowCheckAndClose([this] { PostNextStep(); }), "ShowCheckAndClose");
}

// The same closing without the request, used where the press itself opens another screen or the
// battle has ended.
void MainMenuTutorialDialog::CheckOnly() { startRoutine(ShowCheckAndClose(nullptr), "ShowCheckAndClose"); }

void MainMenuTutorialDialog::OnCloseClick() { CheckAndPost(); }

// Closes a step that has no control to press, after a second, with the same check and request as a
// pressed one.
engine::Routine MainMenuTutorialDialog::DelayedSelfClosing() {
    co_await engine::seconds(1);
    CheckAndPost();
}

// The way out when a step cannot find its screen or button: no check and no request for the next
// step. It shares _closing with ShowCheckAndClose, so whichever comes first decides how the dialog
// ends.
void MainMenuTutorialDialog::CloseWithoutPost() {
    if (_closing) return;
    _closing = true;
    GiveBack();
    startRoutine(close(true), "close");
}

// Writes the current user record, or does nothing when a link of the chain to it is missing.
void MainMenuTutorialDialog::Save() {
    if (_data && _data->user && _data->user->user) _data->user->user->Current().Save();
}

}  // namespace ui::tutorial
