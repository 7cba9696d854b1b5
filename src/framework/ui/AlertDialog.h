#pragma once

#include "engine/core/Ref.h"
#include "framework/audio/SoundService.h"
#include "framework/ui/BaseDialogController.h"
#include "framework/ui/NotificationParams.h"

#include <any>
#include <string>

namespace engine {
class Button;
class GameObject;
class Label;
}  // namespace engine

namespace framework {

/// The game's message box: a title, a body and one OK button, a yes-no pair, or no button and a busy wheel.
/// The first answer is handed to the caller's handler; later taps on the closing alert are ignored.
class AlertDialog : public BaseDialogController {
public:
    void describe(engine::Fields& fields) override;

    AlertDialog& SetTitle(std::string title);
    AlertDialog& SetTitleAlignment(int alignment);
    AlertDialog& SetBody(std::string body);
    AlertDialog& SetBodyAlignment(int alignment);
    AlertDialog& SetPayload(std::any payload);
    AlertDialog& SetType(AlertDialogType type);
    AlertDialog& SetButtonsText(const std::string& positive, const std::string& negative);
    AlertDialog& SetCloseDelegate(AlertCloseHandler handler);

    void OnPositiveClick() { answer(AlertCloseResult::Positive); }
    void OnNegativeClick() { answer(AlertCloseResult::Negative); }
    void OnShroudClicked() override;

    AlertDialogType type() const { return _type; }
    const std::string& title() const { return _title; }
    const std::string& body() const { return _body; }
    const std::any& payload() const { return _payload; }

protected:
    void awake() override;

private:
    void answer(AlertCloseResult result);

    // The sound service is the only injected member; without one the alert stays silent.
    Inject<ISoundService> _soundService{this};

    std::string _body;
    int _bodyAlignmentOptions = 0;
    engine::Ref<engine::Label> _bodyTextField;
    AlertCloseHandler _closeDelegate;
    engine::Ref<engine::Button> _negativeButton;
    engine::Ref<engine::GameObject> _negativeButtonContainer;
    engine::Ref<engine::Label> _negativeButtonText;
    std::any _payload;
    engine::Ref<engine::Button> _positiveButton;
    engine::Ref<engine::GameObject> _positiveButtonContainer;
    engine::Ref<engine::Label> _positiveButtonText;
    engine::Ref<engine::Button> _singleOkButton;
    engine::Ref<engine::GameObject> _singleOkButtonContainer;
    engine::Ref<engine::Label> _singleOkButtonText;
    std::string _title;
    int _titleAlignmentOptions = 0;
    engine::Ref<engine::Label> _titleTextField;
    AlertDialogType _type = AlertDialogType::Ok;
    engine::Ref<engine::GameObject> _wheel;
    bool _answered = false;
};

}  // namespace framework
