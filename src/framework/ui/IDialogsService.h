#pragma once

#include "engine/core/Math.h"
#include "framework/ui/ViewName.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Template;
class Transform;
}  // namespace engine

namespace framework {

class BaseDialogController;

/// Makes, layers, finds and closes the game's dialogs.
class IDialogsService {
public:
    virtual ~IDialogsService() = default;

    /// Moves the dialogs of the current bottom root under `root` and makes it the bottom layer.
    virtual IDialogsService& setBottomDialogsRootTransform(engine::GameObject* root) = 0;
    virtual engine::GameObject* getBottomDialogsRootTransform() const = 0;
    virtual IDialogsService& setTopDialogsRootTransform(engine::GameObject* root) = 0;
    virtual engine::GameObject* getTopDialogsRootTransform() const = 0;
    virtual IDialogsService& setLockerRootTransform(engine::GameObject* root) = 0;

    /// A new dialog of `view` from its template; throws std::runtime_error when the view has none.
    virtual BaseDialogController& createDialog(ViewName view, DialogCreationOptions options) = 0;
    /// Closes the dialog with this id, animated; throws std::runtime_error for an unknown id.
    virtual void closeDialog(const std::string& id) = 0;
    /// Closes the newest open dialog of `view` that is not already closing; logs when there is none.
    virtual void closeDialogByName(ViewName view, bool instant) = 0;
    virtual BaseDialogController* GetOpenedDialogByName(ViewName view) const = 0;
    /// The template under the bottom root, with no dialog bookkeeping.
    virtual engine::GameObject& addViewFromPrefab(const engine::Template& prefab) = 0;
    /// The dialog made last, or after a close the newest still open; a closed one when none is left.
    virtual BaseDialogController* GetLastDialog() const = 0;

    virtual engine::vec2 DialogsRootSize() const = 0;
    virtual void setDialogsRootSize(engine::vec2 size) = 0;
};

}  // namespace framework
