#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Label;
}

namespace framework {

class LocaleItem;

/// One translated text.
struct LocaleVO {
    std::string LocaleId;
    std::string Text;
    /// "LocaleVO( LocaleId => id, Param => null, Text => text)" for the log.
    std::string ToString() const;
};

/// A language's display name and the code of its table, in the order the options dialog lists them.
using LanguageList = std::vector<std::pair<std::string, std::string>>;

/// A label refreshed at every language change, with the function that gives its text.
struct LocalizedField {
    engine::Label* label;
    std::function<std::string()> text;
};

/// The texts of the current language, by localisation id.
class ILocaleService {
public:
    virtual ~ILocaleService() = default;

    virtual const std::string& CurrentLanguage() const = 0;
    virtual void setCurrentLanguage(std::string name) = 0;
    virtual const LanguageList& AvailableLanguages() const = 0;
    /// Loads the table of `name` (English for an unknown name), stores the choice, refreshes bound labels.
    virtual void SetLanguage(const std::string& name, const std::function<void()>& callback = {}) = 0;
    virtual void SetLocale(LocaleVO locale) = 0;
    virtual void SetString(const std::string& id, std::string text) = 0;
    /// Sets the label of the item's object to the id's text; an unknown id leaves it alone and warns.
    virtual void ApplyLocale(LocaleItem& item, const std::string& id) = 0;
    /// The id's text; empty for an id that no table loaded so far had.
    virtual std::string GetString(const std::string& id) const = 0;
    virtual std::vector<std::string> GetStringArray(const std::string& id, char delimiter) const = 0;
    /// Binds `label` to `text`: set now and after every language change.
    virtual void AddLoacalizedFieldAction(engine::Label& label, std::function<std::string()> text) = 0;
};

}  // namespace framework
