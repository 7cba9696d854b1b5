#pragma once

#include "engine/core/Ref.h"
#include "framework/core/Service.h"
#include "framework/locale/ILocaleService.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {
class Preferences;
}

namespace framework {

/// Holds the texts of the current language, switches languages at run time and refreshes the labels bound to
/// them. The tables are "localization/text_" + code, each a JSON list of {"id", "text"}.
class LocaleService final : public Service, public ILocaleService {
public:
    TL_OWN_FRAME_STEPS(LocaleService)

    TL_INJECTION_ALIAS(ILocaleService)

    /// The preference that keeps the player's choice, as a display name.
    static constexpr const char* kLanguageKey = "Language";

    /// Where the choice is kept; without one it lasts for the run.
    void setPreferences(platform::Preferences* preferences) { _preferences = preferences; }
    /// The device's language as an English name ("German"); English when not set.
    void setSystemLanguage(std::function<std::string()> systemLanguage) { _systemLanguage = std::move(systemLanguage); }

    void Run() override;

    const std::string& CurrentLanguage() const override { return _currentLanguage; }
    void setCurrentLanguage(std::string name) override { _currentLanguage = std::move(name); }
    const LanguageList& AvailableLanguages() const override;
    void SetLanguage(const std::string& name, const std::function<void()>& callback = {}) override;
    void SetLocale(LocaleVO locale) override;
    void SetString(const std::string& id, std::string text) override;
    void ApplyLocale(LocaleItem& item, const std::string& id) override;
    std::string GetString(const std::string& id) const override;
    std::vector<std::string> GetStringArray(const std::string& id, char delimiter) const override;
    void AddLoacalizedFieldAction(engine::Label& label, std::function<std::string()> text) override;

    std::size_t boundLabelCount() const { return _loacalizedFieldAction.size(); }

private:
    /// The table's entries; a table that is missing or not a JSON list is logged and gives none.
    std::vector<LocaleVO> readTable(const std::string& code) const;
    std::string codeOf(const std::string& name) const;
    void storeChoice(const std::string& name);

    struct BoundLabel {
        engine::Ref<engine::Label> label;
        std::function<std::string()> text;
    };

    std::map<std::string, LocaleVO> _locales;
    std::vector<BoundLabel> _loacalizedFieldAction;
    std::string _currentLanguage;
    platform::Preferences* _preferences = nullptr;
    std::function<std::string()> _systemLanguage;
};

/// The English name of the desktop's language, read from the locale environment ("de_DE.UTF-8" gives
/// "German"); empty when it names none.
std::string DesktopLanguageName();

}  // namespace framework
