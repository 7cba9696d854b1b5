#pragma once

#include "engine/core/Fields.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Reads a YAML file into neutral values that remember their lines. Plain scalars become text (null for "~", "null"
/// and nothing), so that each field parses its own type; a quoted scalar is always text. A file that is not YAML
/// throws AssetError "name:line: ...", with `name` the file's resource path.
FieldValue ReadYamlFile(const std::filesystem::path& file, const std::string& name);
FieldValue ReadYamlText(std::string_view text, const std::string& name);

/// Where values of one file are loaded: names the file in errors. Links are not allowed here.
class FileFieldContext : public FieldContext {
public:
    explicit FileFieldContext(std::string file) : _file(std::move(file)) {}
    [[noreturn]] void fail(int line, const std::string& message) const override;
    void resolveLater(const FieldValue& link, std::function<bool(Object*)> accept, std::string what) override;
    const std::string& file() const { return _file; }

private:
    std::string _file;
};

}  // namespace engine
