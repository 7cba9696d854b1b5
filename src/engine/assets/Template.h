#pragma once

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Assets;
class GameObject;
class World;
class Template;

/// One component of a template node: its registered type name and the fields that this file sets.
struct TemplateComponent {
    std::string type;
    FieldValue fields;  ///< A map, or null when the file sets none.
    int line = 0;
};

/// One object of a template file as written, before anything is made of it.
struct TemplateNode {
    int line = 0;
    std::shared_ptr<const Template> base;  ///< The template named by `use`, which this node starts from.
    std::optional<std::string> name;
    FieldValue active, layer, position, rotation, scale;  ///< Null when not given.
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;

    /// The fields this node sets for a component type, or null.
    const FieldValue* fieldsOf(std::string_view type) const;
};

/// An object tree kept in a YAML file: read it, build it without waking it, or instantiate it.
///
///     use: Kit/Tile                       # start from another template, override what differs
///     name: FreeChestTile
///     components:
///       FreeChestTimer: {label: $Countdown, leadTextId: ids_next_available_in}
///     children:
///       - {name: Countdown, use: Kit/Caption}
///
/// A child entry without `use` whose name is that of an inherited child changes that child; any other entry adds one.
/// "$A/B" links to the object A/B below the root of the file that writes it, or to its component of the field's type.
class Template final {
public:
    Template(std::string file, TemplateNode root) : _file(std::move(file)), _root(std::move(root)) {}

    /// Parses a template document; `file` names it in errors.
    static std::shared_ptr<Template> Parse(const FieldValue& document, std::string file, Assets& assets);

    const std::string& file() const { return _file; }
    const TemplateNode& root() const { return _root; }

    /// Makes the whole tree with every field and link set, outside the world: nothing wakes.
    std::unique_ptr<GameObject> build(World& world) const;

    /// Makes the tree under `parent` (or as a root of the active scene) and wakes it there, all at once.
    GameObject& instantiate(World& world, GameObject* parent = nullptr) const;
    /// The same, placed at `position` and `rotation` (local to `parent`) before anything wakes.
    GameObject& instantiate(World& world, vec3 position, quat rotation, GameObject* parent = nullptr) const;

    /// Lets templates write a component's fields as a key of the object: registerShorthand("rect", "RectTransform")
    /// makes `rect: {...}` mean `components: {RectTransform: {...}}`.
    static void registerShorthand(std::string key, std::string componentType);

private:
    std::string _file;
    TemplateNode _root;
};

/// A scene file: its root objects, written as template nodes under `objects:`. Links start at a root's name.
class SceneFile final {
public:
    SceneFile(std::string file, std::vector<TemplateNode> objects) : _file(std::move(file)), _objects(std::move(objects)) {}

    static std::shared_ptr<SceneFile> Parse(const FieldValue& document, std::string file, Assets& assets);

    const std::string& file() const { return _file; }
    const std::vector<TemplateNode>& objects() const { return _objects; }

    /// Makes every root with all fields and links set, outside the world.
    std::vector<std::unique_ptr<GameObject>> build(World& world) const;

private:
    std::string _file;
    std::vector<TemplateNode> _objects;
};

/// Copies a live object and its descendants, with their registered components and described fields; links into the
/// copied tree point into the copy, other links stay. The copy goes under `parent` (or to the top of the active scene
/// at the original's world pose) and wakes there.
GameObject& Clone(GameObject& original, GameObject* parent = nullptr);

}  // namespace engine
