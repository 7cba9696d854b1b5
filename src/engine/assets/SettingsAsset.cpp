#include "engine/assets/SettingsAsset.h"

#include "engine/assets/Assets.h"
#include "engine/assets/YamlFile.h"
#include "engine/core/Errors.h"
#include "engine/core/Ref.h"

namespace engine {

std::string SettingsAsset::typeName() const {
    std::string registered = SettingsTypes::NameOf(typeid(*this));
    return registered.empty() ? DemangledName(typeid(*this)) : registered;
}

namespace {

std::shared_ptr<SettingsAsset> LoadSettingsFile(const std::filesystem::path& file, Assets& assets) {
    FileFieldContext context(assets.folder().describe(file));
    const FieldValue document = ReadYamlFile(file, context.file());
    if (document.kind != FieldValue::Kind::Map) context.fail(document.line, "expected 'type:' and 'fields:'");
    for (const auto& [key, value] : document.members)
        if (key != "type" && key != "fields") context.fail(value.line, "unknown key '" + key + "' (expected type and fields)");
    const FieldValue* type = document.member("type");
    if (!type || type->kind != FieldValue::Kind::Text) context.fail(document.line, "names no settings type ('type:')");
    std::unique_ptr<SettingsAsset> settings = SettingsTypes::Create(type->text);
    if (!settings) context.fail(type->line, "unknown settings type '" + type->text + "'");
    if (const FieldValue* fields = document.member("fields")) LoadFields(*settings, *fields, context, type->text);
    return std::shared_ptr<SettingsAsset>(std::move(settings));
}

[[maybe_unused]] const bool kRegistered = [] {
    Assets::registerLoader<SettingsAsset>({".yaml"}, LoadSettingsFile);
    return true;
}();

}  // namespace
}  // namespace engine
