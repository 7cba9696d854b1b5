#pragma once

#include "engine/core/Routine.h"
#include "framework/ui/ViewName.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
}

namespace framework {

class IDialogController;

/// An event of a dialog. A listener is known by the object that added it, so that object can remove it again.
class DialogEvent {
public:
    using Handler = std::function<void(IDialogController&)>;

    void add(const void* owner, Handler handler) { _listeners.push_back({owner, std::move(handler)}); }
    void remove(const void* owner) {
        std::erase_if(_listeners, [owner](const Entry& e) { return e.owner == owner; });
    }
    std::size_t size() const { return _listeners.size(); }
    void invoke(IDialogController& dialog) const {
        const auto listeners = _listeners;  // A listener may remove itself.
        for (const Entry& entry : listeners) entry.handler(dialog);
    }

private:
    struct Entry {
        const void* owner;
        Handler handler;
    };
    std::vector<Entry> _listeners;
};

/// What the dialogs service and the shroud know of a dialog.
class IDialogController {
public:
    virtual ~IDialogController() = default;

    DialogEvent onClosingBegin;
    DialogEvent onClosed;

    virtual ViewName DialogName() const = 0;
    virtual void setDialogName(ViewName name) = 0;
    virtual const std::string& DialogUID() const = 0;
    virtual void setDialogUID(std::string id) = 0;
    virtual engine::CanvasGroup* group() const = 0;
    virtual float inDuration() const = 0;
    virtual float outDuration() const = 0;
    virtual bool isAnimating() const = 0;
    virtual bool IsCloseEnable() const = 0;
    virtual void setIsCloseEnable(bool enable) = 0;
    /// True from the moment a close begins.
    virtual bool isClosing() const = 0;

    virtual void InitWithData(const std::any& data) = 0;
    virtual void OnShroudClicked() = 0;
    virtual void Destroy() = 0;
    virtual engine::Routine InitializeDialog() = 0;
    virtual engine::Routine open(bool instant) = 0;
    virtual engine::Routine close(bool instant) = 0;
};

}  // namespace framework
