/*
 * Loads the text tables of a language into one map from id to text and pushes the result to the
 * labels. Run picks the language, from the stored choice or the system, and hands it to
 * SetLanguage, which reads the main table and then the area tables, merges them into the map and
 * only then tells listeners and bound labels. Later entries overwrite earlier ones with the same
 * id, so the reading order decides which text wins.
 */
#include "framework/locale/LocaleService.h"

#include "engine/assets/Assets.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/locale/LocaleItem.h"
#include "platform/device/Preferences.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace framework {

namespace {

const LanguageList kLanguages = {
    {"English", "EN"},    {"Russian", "RU"},
    {"German", "DE"},     {"Spanish", "ES"},
    {"French", "FR"},     {"Spanish(LATAM)", "ES(LATAM)"},
    {"Portuguese", "PT"}, {"Portuguese(BR)", "PT(BR)"},
    {"Turkish", "TR"},    {"Thai", "TH"},
};

}  // namespace

std::string LocaleVO::ToString() const { return "LocaleVO( LocaleId => " + LocaleId + ", Param => null, Text => " + Text + ")"; }

const LanguageList& LocaleService::AvailableLanguages() const { return kLanguages; }

// Matches the display name exactly: "Spanish(LATAM)" gives "ES(LATAM)", while "spanish" matches
// nothing and gives "EN".
std::string LocaleService::codeOf(const std::string& name) const {
    for (const auto& [display, code] : kLanguages)
        if (display == name) return code;
    return "EN";
}

void LocaleService::storeChoice(const std::string& name) {
    if (_preferences) _preferences->setString(kLanguageKey, name);
}

void LocaleService::Run() {
    Service::Run();
    std::string name;
    if (_preferences && _preferences->hasKey(kLanguageKey)) {
        name = _preferences->getString(kLanguageKey);
    } else {
        // Only reached without a stored choice. A system language outside the list, such as
        // "Italian", leaves the name at English.
        const std::string system = _systemLanguage ? _systemLanguage() : std::string();
        name = "English";
        for (const auto& entry : kLanguages)
            if (entry.first == system) name = system;
        storeChoice(name);
    }
    SetLanguage(name);
}

namespace {

/// Appends the entries of one text table; false when the file is not a JSON list.
bool appendTable(const std::filesystem::path& file, std::vector<LocaleVO>& entries) {
    std::ifstream in(file);
    // With exceptions off, malformed or unreadable input gives a discarded value, which is not an
    // array and so ends in false below.
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    if (!table.is_array()) return false;
    for (const nlohmann::json& entry : table) {
        // A malformed entry is skipped by itself; the rest of the table still loads.
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) continue;
        // An entry without a text shows as blank rather than as its id.
        const auto text = entry.find("text");
        // Only an absent or non-string text becomes a space. An empty string stays empty, and
        // LocalizedItem then shows the id.
        entries.push_back({entry["id"].get<std::string>(),
                           text != entry.end() && text->is_string() ? text->get<std::string>() : std::string(" ")});
    }
    return true;
}

}  // namespace

std::vector<LocaleVO> LocaleService::readTable(const std::string& code) const {
    engine::Assets* assets = engine::Assets::current();
    const std::string path = "localization/text_" + code;
    const std::filesystem::path file = assets ? assets->folder().find(path, {".json"}) : std::filesystem::path();
    if (file.empty()) {
        logError("No text table {}", path);
        return {};
    }
    std::vector<LocaleVO> entries;
    if (!appendTable(file, entries)) logError("The text table {} is not a JSON list", path);
    // Each area of the game keeps its texts in a folder of its own beside the main table, one file a language.
    std::vector<std::filesystem::path> areas;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(file.parent_path(), error))
        if (item.is_directory()) areas.push_back(item.path());
    // Directory order is unspecified, so sorting fixes which area wins a shared id: with "lobby"
    // and "shop", the text from "shop" is kept.
    std::sort(areas.begin(), areas.end());
    for (const std::filesystem::path& area : areas) {
        const std::string areaPath = "localization/" + area.filename().string() + "/text_" + code;
        // The assets pointer cannot be null here, since a null one left the file path empty and
        // returned above.
        const std::filesystem::path areaFile = assets->folder().find(areaPath, {".json"});
        // An area without a file for this language is passed over silently; only a file that is
        // not a list is logged.
        if (!areaFile.empty() && !appendTable(areaFile, entries)) logError("The text table {} is not a JSON list", areaPath);
    }
    return entries;
}

// The order matters: the map is filled before the notification, because listeners such as
// LocalizedItem read their text from it at once. The callback comes last, when the bound labels
// are refreshed too.
void LocaleService::SetLanguage(const std::string& name, const std::function<void()>& callback) {
    storeChoice(name);
    _currentLanguage = name;
    // The map is not emptied: an id missing from the new table keeps the text it had.
    for (LocaleVO& entry : readTable(codeOf(name))) SetLocale(std::move(entry));
    engine::Log::info("Language changed: {}", name);
    notify(NotificationType::LanguageChanged);
    std::erase_if(_loacalizedFieldAction, [](const BoundLabel& bound) { return !bound.label; });
    // Walks a copy because a text function may bind another label, and growing the list would
    // invalidate the loop. The label is tested again since an earlier call may have removed it.
    for (const BoundLabel& bound : std::vector(_loacalizedFieldAction))
        if (bound.label) bound.label->setText(bound.text());
    if (callback) callback();
}

void LocaleService::SetLocale(LocaleVO locale) {
    // The id is copied first because it is needed twice, as the map key and inside the stored
    // entry.
    std::string id = locale.LocaleId;
    _locales[std::move(id)] = std::move(locale);
}

void LocaleService::SetString(const std::string& id, std::string text) { SetLocale({id, std::move(text)}); }

std::string LocaleService::GetString(const std::string& id) const {
    auto it = _locales.find(id);
    return it == _locales.end() ? std::string() : it->second.Text;
}

// Keeps empty parts, so the result has one part more than there are delimiters: "a,b," split at
// ',' gives "a", "b" and "". An empty or unknown text gives one empty string.
std::vector<std::string> LocaleService::GetStringArray(const std::string& id, char delimiter) const {
    const std::string text = GetString(id);
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(delimiter, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

void LocaleService::ApplyLocale(LocaleItem& item, const std::string& id) {
    auto it = _locales.find(id);
    if (it == _locales.end()) {
        engine::Log::warn("Locale ID: '{}' not found", id);
        return;
    }
    if (auto* label = item.gameObject().getComponent<engine::Label>()) label->setText(it->second.Text);
}

// The function is kept and called again at later language changes, so whatever it captures must
// live as long as the label. Binding a label twice keeps both functions, and the later one sets
// the final text.
void LocaleService::AddLoacalizedFieldAction(engine::Label& label, std::function<std::string()> text) {
    label.setText(text());
    _loacalizedFieldAction.push_back({engine::Ref<engine::Label>(&label), std::move(text)});
}

std::string DesktopLanguageName() {
    static const std::pair<const char*, const char*> kCodes[] = {
        {"en", "English"}, {"ru", "Russian"},    {"de", "German"},  {"es", "Spanish"},
        {"fr", "French"},  {"pt", "Portuguese"}, {"tr", "Turkish"}, {"th", "Thai"},
    };
    // The first variable that is set and not empty decides, even when its language is not listed:
    // LC_ALL as "C" gives an empty name whatever LANG holds.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        // Two letters drop the region, so "pt_BR.UTF-8" gives "Portuguese" and not
        // "Portuguese(BR)".
        const std::string language = std::string(value).substr(0, 2);
        for (const auto& [code, name] : kCodes)
            if (language == code) return name;
        return {};
    }
    return {};
}

}  // namespace framework
