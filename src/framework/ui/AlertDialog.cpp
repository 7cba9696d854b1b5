/*
 * Fills a message box through setters and turns the first click into one answer. The setters
 * return the dialog so that they can be chained, and none depends on another having run before it.
 * Clicks on the buttons and on the shroud meet in answer, which plays a sound, calls the stored
 * handler with the payload and starts the close routine of the base class.
 */
#include "framework/ui/AlertDialog.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "framework/audio/SoundService.h"

namespace framework {

TL_COMPONENT(AlertDialog);

void AlertDialog::describe(engine::Fields& fields) {
    // The base adds its own clips, curves and durations; without this call they would be missing
    // from the fields.
    BaseDialogController::describe(fields);
    fields.add("_bodyTextField", _bodyTextField);
    fields.add("_negativeButton", _negativeButton);
    fields.add("_negativeButtonContainer", _negativeButtonContainer);
    fields.add("_negativeButtonText", _negativeButtonText);
    fields.add("_positiveButton", _positiveButton);
    fields.add("_positiveButtonContainer", _positiveButtonContainer);
    fields.add("_positiveButtonText", _positiveButtonText);
    fields.add("_singleOkButton", _singleOkButton);
    fields.add("_singleOkButtonContainer", _singleOkButtonContainer);
    fields.add("_singleOkButtonText", _singleOkButtonText);
    fields.add("_titleTextField", _titleTextField);
    fields.add("_wheel", _wheel);
}

void AlertDialog::awake() {
    BaseDialogController::awake();
    // The single OK button gives the same Positive result as the yes button, so a handler cannot
    // tell the two apart by the result.
    if (_singleOkButton) _singleOkButton->onClick.add(*this, [this] { OnPositiveClick(); });
    if (_positiveButton) _positiveButton->onClick.add(*this, [this] { OnPositiveClick(); });
    if (_negativeButton) _negativeButton->onClick.add(*this, [this] { OnNegativeClick(); });
}

AlertDialog& AlertDialog::SetTitle(std::string title) {
    // The text is stored even when there is no label to show it, so title() returns it either way.
    _title = std::move(title);
    if (_titleTextField) _titleTextField->setText(_title);
    return *this;
}

AlertDialog& AlertDialog::SetTitleAlignment(int alignment) {
    _titleAlignmentOptions = alignment;
    if (_titleTextField) _titleTextField->setAlignment(alignment);
    return *this;
}

AlertDialog& AlertDialog::SetBody(std::string body) {
    _body = std::move(body);
    if (_bodyTextField) _bodyTextField->setText(_body);
    return *this;
}

AlertDialog& AlertDialog::SetBodyAlignment(int alignment) {
    _bodyAlignmentOptions = alignment;
    if (_bodyTextField) _bodyTextField->setAlignment(alignment);
    return *this;
}

AlertDialog& AlertDialog::SetPayload(std::any payload) {
    _payload = std::move(payload);
    return *this;
}

AlertDialog& AlertDialog::SetCloseDelegate(AlertCloseHandler handler) {
    // There is room for one handler: a later call replaces the earlier one.
    _closeDelegate = std::move(handler);
    return *this;
}

AlertDialog& AlertDialog::SetType(AlertDialogType type) {
    _type = type;
    // A known type turns one flag on, and all the containers are then written, so changing the
    // type also hides what the former type showed. YesNo sets pair alone: both paired buttons
    // appear, while the OK button and the wheel go.
    bool pair = false, single = false, wheel = false;
    switch (type) {
        case AlertDialogType::Ok: single = true; break;
        case AlertDialogType::YesNo: pair = true; break;
        case AlertDialogType::None: wheel = true; break;
        // A value outside the three kinds (a cast number) is kept but shows and hides nothing; the log names it.
        default: engine::Log::error("Unknown alert dialog type: {}", static_cast<int>(type)); return *this;
    }
    if (_positiveButtonContainer) _positiveButtonContainer->setActive(pair);
    if (_negativeButtonContainer) _negativeButtonContainer->setActive(pair);
    if (_singleOkButtonContainer) _singleOkButtonContainer->setActive(single);
    if (_wheel) _wheel->setActive(wheel);
    return *this;
}

AlertDialog& AlertDialog::SetButtonsText(const std::string& positive, const std::string& negative) {
    // The positive text goes to the OK button as well as the yes button, so the call works before
    // or after SetType.
    if (_singleOkButtonText) _singleOkButtonText->setText(positive);
    if (_positiveButtonText) _positiveButtonText->setText(positive);
    if (_negativeButtonText) _negativeButtonText->setText(negative);
    return *this;
}

void AlertDialog::OnShroudClicked() {
    // An alert of type None stays open on a shroud tap, as it offers no answer. Unlike the base
    // class, this override does not look at isCloseEnable.
    if (_type == AlertDialogType::Ok || _type == AlertDialogType::YesNo) OnNegativeClick();
}

void AlertDialog::answer(AlertCloseResult result) {
    // A closing alert still takes taps until it is gone; only the first one is the player's answer.
    if (_answered) return;
    // Set before the handler runs, so a click raised from inside the handler cannot give a second
    // answer.
    _answered = true;
    if (ISoundService* sound = _soundService.getOrNull()) sound->PlaySound("UITap", false, true);
    if (_closeDelegate) _closeDelegate(result, _payload);
    startRoutine(close(false), "close");
}

}  // namespace framework
