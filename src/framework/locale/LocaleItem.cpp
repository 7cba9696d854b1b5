/*
 * Puts translated text on the label beside the component once the application is initialised:
 * LocaleItem a single time through ApplyLocale, LocalizedItem again at each LanguageChanged
 * notification.
 */
#include "framework/locale/LocaleItem.h"

#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace framework {

TL_COMPONENT(LocaleItem);
TL_COMPONENT(LocalizedItem);

void LocaleItem::onAppInitialized() {
    if (ILocaleService* locale = _localeService.getOrNull()) locale->ApplyLocale(*this, LocaleId);
}

void LocalizedItem::onAppInitialized() {
    subscribe(NotificationType::LanguageChanged, &LocalizedItem::OnLanguageChanged);
    Apply();
}

void LocalizedItem::OnLanguageChanged(NotificationType, const NotificationParams&) { Apply(); }

void LocalizedItem::Apply() {
    if (StringId.empty()) return;
    ILocaleService* locale = _localeService.getOrNull();
    std::string text = locale ? locale->GetString(StringId) : std::string();
    // Empty covers a missing service, an unknown id and an entry whose text is empty; the id is
    // shown for all three.
    if (text.empty()) text = StringId;
    if (auto* label = gameObject().getComponent<engine::Label>()) label->setText(std::move(text));
}

}  // namespace framework
