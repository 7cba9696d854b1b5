/*
 * Reads a settings file into an object of the registered type that it names. A file with `use` is
 * read as layers: LoadLayers calls itself for the used file first, then loads this file's fields
 * over the result. The loader is registered for SettingsAsset itself, so one loader serves every
 * settings class.
 */
#include "engine/assets/SettingsAsset.h"

#include "engine/assets/Assets.h"
#include "engine/assets/YamlFile.h"
#include "engine/core/Errors.h"
#include "engine/core/Ref.h"

#include <algorithm>

namespace engine {

std::string SettingsAsset::typeName() const {
    // typeid of `*this` gives the type of the actual object, so a subclass gets its own name.
    std::string registered = SettingsTypes::NameOf(typeid(*this));
    return registered.empty() ? DemangledName(typeid(*this)) : registered;
}

namespace {

/// Reads one settings file over the file it uses, if any; `chain` holds the files being read, to refuse a loop.
std::unique_ptr<SettingsAsset> LoadLayers(const std::filesystem::path& file, Assets& assets, std::vector<std::string>& chain) {
    FileFieldContext context(assets.folder().describe(file));
    // The chain holds described names, so two spellings of one file count as the same.
    if (std::find(chain.begin(), chain.end(), context.file()) != chain.end()) context.fail(0, "uses itself");
    chain.push_back(context.file());
    const FieldValue document = ReadYamlFile(file, context.file());
    if (document.kind != FieldValue::Kind::Map) context.fail(document.line, "expected 'type:' and 'fields:'");
    for (const auto& [key, value] : document.members)
        if (key != "type" && key != "fields" && key != "use")
            context.fail(value.line, "unknown key '" + key + "' (expected type, use and fields)");
    const FieldValue* type = document.member("type");
    if (type && type->kind != FieldValue::Kind::Text) context.fail(type->line, "expected a type name");
    std::unique_ptr<SettingsAsset> settings;
    if (const FieldValue* use = document.member("use")) {
        const std::filesystem::path base = assets.folder().find(use->asText(), {".yaml"});
        if (base.empty()) context.fail(use->line, "no settings '" + use->text + "' to use");
        // Read into a new object and not taken from the cache, because the fields below are
        // written into it and would otherwise change the settings that others share.
        settings = LoadLayers(base, assets, chain);
        // With `use` the type comes from the used file; `type` may be left out, and is only
        // compared when given.
        if (type && settings->typeName() != type->text)
            context.fail(type->line, "uses " + settings->typeName() + " settings, not " + type->text);
    } else {
        if (!type) context.fail(document.line, "names no settings type ('type:')");
        settings = SettingsTypes::Create(type->text);
        if (!settings) context.fail(type->line, "unknown settings type '" + type->text + "'");
    }
    // Loaded last, so this file's values win over those of the used file.
    if (const FieldValue* fields = document.member("fields")) LoadFields(*settings, *fields, context, settings->typeName());
    return settings;
}

std::shared_ptr<SettingsAsset> LoadSettingsFile(const std::filesystem::path& file, Assets& assets) {
    std::vector<std::string> chain;
    return LoadLayers(file, assets, chain);
}

[[maybe_unused]] const bool kRegistered = [] {
    Assets::registerLoader<SettingsAsset>({".yaml"}, LoadSettingsFile);
    return true;
}();

}  // namespace
}  // namespace engine
