/*
 * Declares the dialogs service, which is driven either by direct calls through IDialogsService or
 * by notifications handed to onNotification. Open dialogs are tracked in a stack and in a map by
 * string, with their shrouds in a second map. The scene roots for the bottom, top and locker
 * layers come from outside through the root setters, so they belong in place before dialogs are
 * made.
 */
#pragma once

#include "engine/core/Ref.h"
#include "framework/core/Service.h"
#include "framework/ui/IDialogsService.h"
#include "framework/ui/IOffersService.h"
#include "framework/ui/UISystemSettings.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace framework {

class BaseDialogController;
class IDialogController;
class IUILocker;
class Shroud;

/// The one place where dialogs are made, layered, remembered and closed; also shows the input locker while
/// blocking operations are open and turns the whole interface off, on, invisible or visible.
class DialogsService final : public Service, public IDialogsService {
public:
    TL_OWN_FRAME_STEPS(DialogsService)

    TL_INJECTION_ALIAS(IDialogsService)

    IDialogsService& setBottomDialogsRootTransform(engine::GameObject* root) override;
    // Can return null, for instance while no bottom root has been set, so a caller checks the
    // result before use.
    engine::GameObject* getBottomDialogsRootTransform() const override { return _dialogsBottomRoot.getOrNull(); }
    IDialogsService& setTopDialogsRootTransform(engine::GameObject* root) override;
    engine::GameObject* getTopDialogsRootTransform() const override { return _dialogsTopRoot.getOrNull(); }
    IDialogsService& setLockerRootTransform(engine::GameObject* root) override;

    BaseDialogController& createDialog(ViewName view, DialogCreationOptions options) override;
    // This overload is not part of IDialogsService, so it needs the concrete type. The caller
    // supplies the template instead of having it found from the view.
    BaseDialogController& createDialog(const engine::Template& prefab, ViewName view, DialogCreationOptions options);
    void closeDialog(const std::string& id) override;
    void closeDialogByName(ViewName view, bool instant) override;
    BaseDialogController* GetOpenedDialogByName(ViewName view) const override;
    engine::GameObject& addViewFromPrefab(const engine::Template& prefab) override;
    BaseDialogController* GetLastDialog() const override { return _lastDialog.getOrNull(); }
    engine::vec2 DialogsRootSize() const override { return _dialogsRootSize; }
    void setDialogsRootSize(engine::vec2 size) override { _dialogsRootSize = size; }

    std::uint32_t blockingOperationsCount() const { return _blockingOperationsCount; }
    // Follows the locker pointer, not the blocking count, so the two getters can be compared
    // independently.
    bool lockerShown() const { return _uiLocker != nullptr; }
    std::size_t openDialogCount() const { return dialogStack.size(); }
    Shroud* shroudOf(const BaseDialogController& dialog) const;

    /// For tests and for a service made outside the application.
    void setSettings(UISystemSettings* settings) { _uiSystemSettings.set(settings); }
    void setOffersService(IOffersService* offers) { _offersService.set(offers); }

protected:
    std::optional<std::vector<NotificationType>> observedNotifications() const override;
    void onNotification(NotificationType type, const NotificationParams& params) override;

private:
    void showDialog(const NotificationParams& params);
    template <class Dialog>
    Dialog& showAlertLike(ViewName view, const NotificationParams& params);
    // The choice depends on OffersOptions as well as on the data. std::any gives back only the
    // exact type stored, so a sender must store std::shared_ptr<const OfferInfo> itself, not a
    // pointer to a derived record.
    const engine::Template* offerScreenPrefab(const std::any& data);
    void addBlockingOperation(const std::string& description);
    void removeBlockingOperation(const std::string& description);
    void setLayersActive(bool active);
    void setLayersAlpha(float alpha);
    engine::GameObject& bottomRoot();
    void onClosingBegin(IDialogController& dialog);
    void onClosed(IDialogController& dialog);

    // The settings first: injection stops at the first member it cannot fill, and the offers may be missing.
    Inject<UISystemSettings> _uiSystemSettings{this};
    Inject<IOffersService> _offersService{this};

    std::map<std::string, engine::Ref<BaseDialogController>> _dialogsById;
    std::map<std::string, engine::Ref<Shroud>> _shroudsByDialog;
    // Keeps an order, which "newest" needs when closing by name. The map by id cannot give it,
    // since string keys sort "10" before "9".
    std::vector<engine::Ref<BaseDialogController>> dialogStack;
    // Unsigned, so an end without a matching start must not be subtracted: 0 - 1 would wrap to
    // 4294967295.
    std::uint32_t _blockingOperationsCount = 0;
    engine::Ref<engine::GameObject> _dialogsBottomRoot;
    engine::Ref<engine::GameObject> _dialogsTopRoot;
    engine::Ref<BaseDialogController> _lastDialog;
    engine::Ref<engine::GameObject> _lockerRoot;
    engine::Ref<engine::GameObject> _uiLockerObject;
    // A raw pointer does not notice when its object is destroyed, so it has to be set back to null
    // together with the locker; lockerShown() reads nothing else.
    IUILocker* _uiLocker = nullptr;
    std::int32_t _viewIdsCounter = 0;
    engine::vec2 _dialogsRootSize{0};
};

}  // namespace framework
