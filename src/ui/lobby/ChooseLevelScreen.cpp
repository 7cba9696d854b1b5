/*
 * Stores the tapped arena, announces the change and closes; the back button closes without storing
 * or announcing. Either tap sets _closing, so the first one decides and later ones are ignored.
 */
#include "ui/lobby/ChooseLevelScreen.h"

#include "engine/core/TypeRegistry.h"

namespace ui::lobby {

TL_COMPONENT(ChooseLevelScreen);

void ChooseLevelScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_arenaButtons", _arenaButtons);
    fields.add("_backButton", _backButton);
}

void ChooseLevelScreen::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    // Each handler keeps its own copy of the arena id and does not depend on the loop's reference.
    for (const ArenaButton& arena : _arenaButtons)
        if (arena.Button) arena.Button->onClick.add(*this, [this, id = arena.ArenaId] { OnSelectLevel(id); });
    if (_backButton) _backButton->onClick.add(*this, [this] { OnBackButtonClick(); });
}

void ChooseLevelScreen::OnSelectLevel(int arenaId) {
    // A second tap while the dialog leaves changes nothing more.
    if (_closing) return;
    // Stored before CloseDialog dispatches, so a listener that reads the selection finds the new
    // arena.
    _playerDataService->SetSelectedIdLevel(arenaId);
    CloseDialog();
}

void ChooseLevelScreen::CloseDialog() {
    _closing = true;
    dispatch(framework::NotificationType::ChangedSelectedLevelId);
    startRoutine(close(false), "close");
}

void ChooseLevelScreen::OnBackButtonClick() {
    if (_closing) return;
    _closing = true;
    startRoutine(close(false), "close");
}

}  // namespace ui::lobby
