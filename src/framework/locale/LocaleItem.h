#pragma once

#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"

#include <string>

namespace framework {

/// Translates the label on its object once, when it starts; it does not follow later language changes.
class LocaleItem final : public DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(LocaleItem)

    void describe(engine::Fields& fields) override { fields.add("LocaleId", LocaleId); }
    std::string LocaleId;

protected:
    void onAppInitialized() override;

private:
    Inject<ILocaleService> _localeService{this};
};

/// Keeps the label on its object in the current language; shows the id itself while no table has it.
class LocalizedItem final : public DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(LocalizedItem)

    void describe(engine::Fields& fields) override { fields.add("StringId", StringId); }
    std::string StringId;
    void Apply();

protected:
    void onAppInitialized() override;

private:
    void OnLanguageChanged(NotificationType type, const NotificationParams& params);

    Inject<ILocaleService> _localeService{this};
};

}  // namespace framework
