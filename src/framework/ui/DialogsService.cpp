/*
 * Creates, tracks and closes dialogs in answer to notifications, and shows a locker while blocking
 * operations run. The show requests end in createDialog, which instantiates a template, records
 * the dialog under a fresh id and on dialogStack, and starts its opening. Closing goes the other
 * way round: a request starts the dialog's close routine, and the dialog's own events lead back
 * here, first to hide the shroud and then to drop the records. The id ties a dialog to its shroud,
 * and the back of the stack is the newest dialog.
 */
#include "framework/ui/DialogsService.h"

#include "engine/assets/Template.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/ui/AlertDialog.h"
#include "framework/ui/BaseDialogController.h"
#include "framework/ui/NotificationParams.h"
#include "framework/ui/Shroud.h"
#include "framework/ui/UILocker.h"

#include <fmt/format.h>

#include <stdexcept>

namespace framework {

namespace {

/// Moves every child of `from` under `to`, in child order, keeping their local layout.
void MoveChildren(engine::GameObject* from, engine::GameObject& to) {
    // Nothing has to move when there was no former root or when the same root is set again.
    if (!from || from == &to) return;
    for (engine::GameObject* child : from->children()) child->setParent(&to);
}

void EnsureCanvasGroup(engine::GameObject& object) {
    // setLayersAlpha works through this group and passes over a layer without one.
    if (!object.getComponent<engine::CanvasGroup>()) object.addComponent<engine::CanvasGroup>();
}

bool MovesTopPanels(ViewName view) {
    return view == ViewName::BattleScreen || view == ViewName::HangarScreen || view == ViewName::SkillTreeScreen ||
           view == ViewName::ShopScreen;
}

}  // namespace

std::optional<std::vector<NotificationType>> DialogsService::observedNotifications() const {
    using enum NotificationType;
    // These are the types that onNotification has a case for; a new case there needs its type here
    // as well.
    return std::vector{
        ShowDialog, CloseDialog, ShowAlert, ShowNotEnoughCoins, UIBlockingOperationStart, UIBlockingOperationEnd, TurnOffUI,
        TurnOnUI,   ShowUI,      HideUI};
}

IDialogsService& DialogsService::setBottomDialogsRootTransform(engine::GameObject* root) {
    // A null root is ignored, so the former one stays in use.
    if (!root) return *this;
    // The children move before the Ref is replaced, as the Ref is the way to the old root. Dialogs
    // opened under the default root follow to the new one in this way.
    MoveChildren(_dialogsBottomRoot.getOrNull(), *root);
    _dialogsBottomRoot.reset(root);
    EnsureCanvasGroup(*root);
    return *this;
}

IDialogsService& DialogsService::setTopDialogsRootTransform(engine::GameObject* root) {
    // Unlike the other two roots, this one accepts null, which clears the layer, and it does not
    // take over the children of the former root.
    _dialogsTopRoot.reset(root);
    if (root) EnsureCanvasGroup(*root);
    return *this;
}

IDialogsService& DialogsService::setLockerRootTransform(engine::GameObject* root) {
    if (!root) return *this;
    MoveChildren(_lockerRoot.getOrNull(), *root);
    _lockerRoot.reset(root);
    return *this;
}

engine::GameObject& DialogsService::bottomRoot() {
    // Made on first need, so that dialogs can open before a scene has supplied its root.
    if (!_dialogsBottomRoot) _dialogsBottomRoot.reset(&world().createObject("~Default Dialogs Root~"));
    return *_dialogsBottomRoot;
}

BaseDialogController& DialogsService::createDialog(ViewName view, DialogCreationOptions options) {
    std::shared_ptr<engine::Template> prefab = _uiSystemSettings->getDialogPrefabForName(view);
    if (!prefab) throw std::runtime_error(fmt::format("The view {} does not have prefab linked", engine::EnumName(view)));
    return createDialog(*prefab, view, options);
}

BaseDialogController& DialogsService::createDialog(const engine::Template& prefab, ViewName view, DialogCreationOptions options) {
    // The id tells apart two dialogs of the same view and is the key in both maps. With the
    // counter at 7, an alert gets id 7 and the name Alert_id:7, and the next dialog gets 8.
    const std::string id = std::to_string(_viewIdsCounter++);
    engine::GameObject& object = prefab.instantiate(world());
    object.setActive(true);
    object.setName(fmt::format("{}_id:{}", engine::EnumName(view), id));
    auto* dialog = object.getComponent<BaseDialogController>();
    if (!dialog)
        throw std::runtime_error(
            fmt::format("The dialog {} does not have BaseDialogController attached", engine::EnumName(view)));
    dialog->setDialogUID(id);
    dialog->setDialogName(view);
    _lastDialog.reset(dialog);
    startRoutine(dialog->InitializeDialog(), "InitializeDialog");

    engine::GameObject& bottom = bottomRoot();
    // The top layer has no default root: without one, a top view and its shroud are left without a
    // parent from here.
    engine::GameObject* layer = IsTopLayerView(view) ? _dialogsTopRoot.getOrNull() : &bottom;
    if (!HasFlag(options, DialogCreationOptions::NoShroud) && _uiSystemSettings->ShroudPrefab()) {
        engine::GameObject& shroudObject = _uiSystemSettings->ShroudPrefab()->instantiate(world());
        shroudObject.setName("Shroud_" + object.name());
        // The shroud joins the layer before the dialog does, so it precedes the dialog in child
        // order.
        if (layer) shroudObject.setParent(layer);
        if (Shroud* shroud = shroudObject.getComponent<Shroud>()) {
            shroud->initialize(dialog);
            // Timed by the dialog's own opening duration, so that the two appear together.
            startRoutine(shroud->show(dialog->inDuration()), "ShroudShow");
            // Recorded only when there is a Shroud component; the look-ups in this class accept a
            // dialog without an entry.
            _shroudsByDialog[id].reset(shroud);
        }
    }
    _dialogsById[id].reset(dialog);
    if (layer) object.setParent(layer);
    if (MovesTopPanels(view)) {
        notify(NotificationType::MoveTopMainMenuPanel);
        notify(NotificationType::MoveTopTopPanel);
    }
    // Listening starts before the dialog is opened, so no event of its closing is missed. The this
    // passed first is the key by which onClosed removes both handlers.
    dialog->onClosingBegin.add(this, [this](IDialogController& d) { onClosingBegin(d); });
    dialog->onClosed.add(this, [this](IDialogController& d) { onClosed(d); });
    startRoutine(dialog->open(HasFlag(options, DialogCreationOptions::DisplayWithoutAnimation)), "open");
    dialogStack.emplace_back(dialog);
    return *dialog;
}

engine::GameObject& DialogsService::addViewFromPrefab(const engine::Template& prefab) {
    // Such a view gets no id, shroud or place on the stack, so closing by id or by name does not
    // find it.
    return prefab.instantiate(world(), &bottomRoot());
}

// Searches from the newest dialog down: with alerts 3 and 5 open, it returns 5. One that is
// already closing still counts here until onClosed removes it.
BaseDialogController* DialogsService::GetOpenedDialogByName(ViewName view) const {
    for (auto it = dialogStack.rbegin(); it != dialogStack.rend(); ++it)
        if (BaseDialogController* dialog = it->getOrNull(); dialog && dialog->DialogName() == view) return dialog;
    return nullptr;
}

void DialogsService::closeDialog(const std::string& id) {
    log("Closing dialog: {}", id);
    auto it = _dialogsById.find(id);
    // An unknown id and a dialog whose object is gone both throw, whereas closing by name just
    // logs a miss.
    if (it == _dialogsById.end() || !it->second) throw std::runtime_error(fmt::format("Can't find dialog {} to close", id));
    startRoutine(it->second->close(false), "close");
}

void DialogsService::closeDialogByName(ViewName view, bool instant) {
    log("Closing dialog: {}", engine::EnumName(view));
    // A dialog already on its way out is passed over, or a second close by name would never reach an older one.
    for (auto it = dialogStack.rbegin(); it != dialogStack.rend(); ++it) {
        BaseDialogController* dialog = it->getOrNull();
        // With alerts 3 and 5 stacked and 5 already closing, the search goes on to 3.
        if (!dialog || dialog->DialogName() != view || dialog->isClosing()) continue;
        startRoutine(dialog->close(instant), "close");
        return;
    }
    engine::Log::info("Can't find dialog {} to close", engine::EnumName(view));
}

Shroud* DialogsService::shroudOf(const BaseDialogController& dialog) const {
    auto it = _shroudsByDialog.find(dialog.DialogUID());
    return it == _shroudsByDialog.end() ? nullptr : it->second.getOrNull();
}

void DialogsService::onClosingBegin(IDialogController& dialog) {
    log("Dialog {} started to close", dialog.DialogUID());
    auto it = _shroudsByDialog.find(dialog.DialogUID());
    // The entry stays in the map until onClosed, and the shroud fades over the dialog's closing
    // duration so that both go together.
    if (it != _shroudsByDialog.end() && it->second) startRoutine(it->second->hide(dialog.outDuration()), "ShroudHide");
}

void DialogsService::onClosed(IDialogController& dialog) {
    // A copy, so that the clean-up below does not depend on the string inside the dialog.
    const std::string id = dialog.DialogUID();
    log("Dialog closed: {}. Id = {}", engine::EnumName(dialog.DialogName()), id);
    // From here on the service no longer follows this dialog, even if StartHide raised the event
    // and the object is shown again later.
    dialog.onClosingBegin.remove(this);
    dialog.onClosed.remove(this);
    _dialogsById.erase(id);
    _shroudsByDialog.erase(id);
    // Dead references go as well: Destroy() on a dialog raises no onClosed, so its entry remains
    // until another dialog closes.
    std::erase_if(dialogStack, [&](const engine::Ref<BaseDialogController>& d) { return !d || d->DialogUID() == id; });
    // The newest remaining dialog becomes the last one; the sweep above has left no dead reference
    // at the back.
    if (!dialogStack.empty()) _lastDialog = dialogStack.back();
}

void DialogsService::onNotification(NotificationType type, const NotificationParams& params) {
    switch (type) {
        case NotificationType::ShowDialog: showDialog(params); break;
        case NotificationType::CloseDialog: {
            const auto& close = ParamAs<CloseDialogNotificationParams>(params);
            closeDialogByName(close.viewName, close.instant);
            break;
        }
        case NotificationType::ShowAlert:
            log("Show alert: {}", ParamAs<ShowAlertNotificationParams>(params).ToString());
            showAlertLike<AlertDialog>(ViewName::Alert, params);
            break;
        case NotificationType::ShowNotEnoughCoins: {
            log("Show not Enough Coins: {}", ParamAs<ShowAlertNotificationParams>(params).ToString());
            // The call is virtual and comes after the alert's texts are set, so a subclass can
            // fill in its own content on top of them.
            showAlertLike<AlertDialog>(ViewName::NotEnoughCoinsDialog, params).InitWithData({});
            break;
        }
        case NotificationType::UIBlockingOperationStart:
        case NotificationType::UIBlockingOperationEnd: {
            // The parameters are optional here, unlike in the cases above that use ParamAs; the
            // fallback text serves the log.
            const auto* blocking = ParamIf<UIBlockingNotificationParams>(params);
            const std::string description = blocking ? blocking->OperationDesctiption : "UNKNOWN";
            if (type == NotificationType::UIBlockingOperationStart)
                addBlockingOperation(description);
            else
                removeBlockingOperation(description);
            break;
        }
        case NotificationType::TurnOffUI: setLayersActive(false); break;
        case NotificationType::TurnOnUI: setLayersActive(true); break;
        // Hiding changes only the alpha and leaves the layers active, whereas TurnOffUI
        // deactivates them.
        case NotificationType::HideUI: setLayersAlpha(0); break;
        case NotificationType::ShowUI: setLayersAlpha(1); break;
        default: break;
    }
}

void DialogsService::showDialog(const NotificationParams& params) {
    const auto& show = ParamAs<ShowDialogNotificationParams>(params);
    // A null result, for another view or for an offer without a usable template, falls back to the
    // template linked to the view.
    const engine::Template* offer = show.viewName == ViewName::OfferScreen ? offerScreenPrefab(show.data) : nullptr;
    BaseDialogController& dialog =
        offer ? createDialog(*offer, show.viewName, show.options) : createDialog(show.viewName, show.options);
    // The dialog is already registered and its opening started when the data arrives.
    dialog.InitWithData(show.data);
}

const engine::Template* DialogsService::offerScreenPrefab(const std::any& data) {
    // The pointer form of any_cast yields null on another type instead of throwing. The type must
    // match exactly: a shared_ptr to a non-const OfferInfo is not recognised.
    const auto* offer = std::any_cast<std::shared_ptr<const OfferInfo>>(&data);
    if (!offer || !*offer) return nullptr;
    if ((*offer)->AlternativeScreenPrefab && _offersService) {
        // The alternative screen is for players who own neither starter pack; one purchase is
        // enough to get the normal screen, and so is a missing offers service. The returned
        // pointer stays owned by the offer inside data.
        const OffersOptions& options = _offersService->OffersOptionsObject();
        if (!options.beginnerStarterPackBuyed && !options.superStarterPackBuyed) return (*offer)->AlternativeScreenPrefab.get();
    }
    return (*offer)->ScreenPrefab.get();
}

template <class Dialog>
Dialog& DialogsService::showAlertLike(ViewName view, const NotificationParams& params) {
    const auto& alert = ParamAs<ShowAlertNotificationParams>(params);
    // The template linked to the view must carry this dialog type or one derived from it, or the
    // cast gives null and the request throws.
    auto* dialog = dynamic_cast<Dialog*>(&createDialog(view, DialogCreationOptions::None));
    if (!dialog) throw std::runtime_error("Could not create Alsert dialog");
    dialog->SetType(alert.alertType)
        .SetTitle(alert.title)
        .SetTitleAlignment(alert.titleAlignment)
        .SetBody(alert.body)
        .SetBodyAlignment(alert.bodyAlignment)
        .SetPayload(alert.payload)
        .SetCloseDelegate(alert.closeDelegate)
        .SetButtonsText(alert.positiveButtonText, alert.negativeButtonText);
    return *dialog;
}

void DialogsService::addBlockingOperation(const std::string& description) {
    // Operations may overlap, so they are counted: after start, start, end the count is 1 and the
    // locker stays, and the next end brings it to 0 and removes it.
    ++_blockingOperationsCount;
    log("Added operation. Description: {}. Blocking operations count: {}", description, _blockingOperationsCount);
    // One locker serves all running operations. Without a template for it, the counting goes on
    // but nothing is shown.
    if (_uiLocker || !_uiSystemSettings->UILockerPrefab()) return;
    engine::GameObject& locker = _uiSystemSettings->UILockerPrefab()->instantiate(world());
    _uiLocker = locker.getComponent<UILocker>();
    _uiLockerObject.reset(&locker);
    // A default root holds the locker until setLockerRootTransform supplies another and moves it
    // there.
    if (!_lockerRoot) _lockerRoot.reset(&world().createObject("Default Locker Root"));
    locker.setParent(_lockerRoot.getOrNull());
}

void DialogsService::removeBlockingOperation(const std::string& description) {
    // An end without a start leaves the count at 0; a negative count would swallow the next start.
    if (_blockingOperationsCount > 0) --_blockingOperationsCount;
    log("Removed operation. Description: {}. Blocking operations count: {}", description, _blockingOperationsCount);
    if (_blockingOperationsCount > 0 || !_uiLocker) return;
    // The locker may have gone with its root; only a live one is asked to go.
    if (_uiLockerObject) _uiLocker->destroy();
    // Both are cleared so that the next start creates a new locker.
    _uiLocker = nullptr;
    _uiLockerObject.reset();
}

void DialogsService::setLayersActive(bool active) {
    if (engine::GameObject* top = _dialogsTopRoot.getOrNull()) top->setActive(active);
    // Read directly rather than through bottomRoot(), which would create a default root merely to
    // switch it.
    if (engine::GameObject* bottom = _dialogsBottomRoot.getOrNull()) bottom->setActive(active);
}

void DialogsService::setLayersAlpha(float alpha) {
    for (engine::GameObject* layer : {_dialogsTopRoot.getOrNull(), _dialogsBottomRoot.getOrNull()})
        if (layer)
            if (auto* group = layer->getComponent<engine::CanvasGroup>()) group->setAlpha(alpha);
}

}  // namespace framework
