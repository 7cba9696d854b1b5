/*
 * Turns YAML text into FieldValue trees through yaml-cpp and reports failures as AssetError with a
 * name and, where known, a line. A file is read whole and handed to the text reader, which parses
 * it and converts the nodes recursively. The field context then raises errors in the same form
 * while those values are loaded.
 */
#include "engine/assets/YamlFile.h"

#include "engine/core/Errors.h"

#include <yaml-cpp/yaml.h>

#include <fstream>
#include <sstream>

namespace engine {
namespace {

int LineOf(const YAML::Node& node) { return node.Mark().line >= 0 ? node.Mark().line + 1 : 0; }

FieldValue Convert(const YAML::Node& node, const std::string& name) {
    FieldValue value;
    switch (node.Type()) {
        case YAML::NodeType::Undefined:
        case YAML::NodeType::Null: break;
        case YAML::NodeType::Scalar: {
            // yaml-cpp tags a quoted scalar "!", so a quoted "null" stays text while a bare null
            // leaves the value null.
            const bool quoted = node.Tag() == "!";
            const std::string& text = node.Scalar();
            if (!quoted && (text == "~" || text == "null" || text == "Null" || text.empty())) break;
            value = FieldValue::Text(text);
            break;
        }
        case YAML::NodeType::Sequence:
            value = FieldValue::List();
            for (const YAML::Node& item : node) value.items.push_back(Convert(item, name));
            break;
        case YAML::NodeType::Map:
            value = FieldValue::Map();
            for (const auto& entry : node) {
                const std::string key = entry.first.as<std::string>();
                // Checked before appending, because the member list would otherwise hold both
                // entries.
                if (value.member(key))
                    throw AssetError(name + ":" + std::to_string(LineOf(entry.first)) + ": '" + key + "' is given twice");
                FieldValue member = Convert(entry.second, name);
                // A value without a position of its own takes its key's line, so errors about it
                // still point into the file.
                if (member.line == 0) member.line = LineOf(entry.first);
                value.members.emplace_back(key, std::move(member));
            }
            break;
    }
    // Set last, because the cases above replace the whole value and would drop a line set earlier.
    value.line = LineOf(node);
    return value;
}

}  // namespace

FieldValue ReadYamlText(std::string_view text, const std::string& name) {
    try {
        return Convert(YAML::Load(std::string(text)), name);
    } catch (const YAML::Exception& error) {
        throw AssetError(name + ":" + std::to_string(error.mark.line + 1) + ": " + error.msg);
    }
}

FieldValue ReadYamlFile(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(name + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return ReadYamlText(text.str(), name);
}

void FileFieldContext::fail(int line, const std::string& message) const {
    throw AssetError(line > 0 ? _file + ":" + std::to_string(line) + ": " + message : _file + ": " + message);
}

void FileFieldContext::resolveLater(const FieldValue& link, std::function<bool(Object*)>, std::string) {
    fail(link.line, "a link like '" + link.text + "' can only point into an object tree");
}

}  // namespace engine
