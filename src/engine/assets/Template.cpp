/*
 * Turns YAML into trees of TemplateNode, builds game objects from them, and copies live objects.
 * Parsing happens once, when the file is loaded; each build then walks the nodes with a
 * TreeBuilder, which puts a used template down first and the node's own entries over it. Links
 * between objects are noted during the walk and filled in when their targets exist. The tree is
 * built detached and handed to the world or a parent only when complete. Clone() has the same two
 * steps, first the shape and then the fields, so that links inside the original can be turned to
 * the copy.
 */
#include "engine/assets/Template.h"

#include "engine/assets/Assets.h"
#include "engine/assets/YamlFile.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

namespace engine {

const FieldValue* TemplateNode::fieldsOf(std::string_view type) const {
    // The first entry of the type counts. The pointer leads into this node and lasts only as long
    // as its components stay unchanged.
    for (const TemplateComponent& c : components)
        if (c.type == type) return &c.fields;
    return nullptr;
}

namespace {

std::map<std::string, std::string>& Shorthands() {
    // Filled through registerShorthand(). A key must be there before a file that uses it is
    // parsed, since ParseNode refuses keys it does not know.
    static std::map<std::string, std::string> table;
    return table;
}

// A new key of an object has to be added here as well as read in ParseNode.
constexpr std::string_view kNodeKeys[] = {"name",     "use",   "active",     "layer",   "position",
                                          "rotation", "scale", "components", "children"};

TemplateNode ParseNode(const FieldValue& value, const FileFieldContext& context, Assets& assets) {
    if (value.kind != FieldValue::Kind::Map) context.fail(value.line, "expected an object (a map of name, components ...)");
    TemplateNode node;
    node.line = value.line;
    // All the keys are checked before anything else is read, so a misspelt one is reported before
    // a used template is loaded.
    for (const auto& [key, member] : value.members) {
        const bool known = std::find(std::begin(kNodeKeys), std::end(kNodeKeys), key) != std::end(kNodeKeys);
        if (!known && !Shorthands().count(key)) context.fail(member.line, "unknown key '" + key + "' of an object");
    }
    auto text = [&](const FieldValue& v, const char* what) -> const std::string& {
        if (v.kind != FieldValue::Kind::Text) context.fail(v.line, std::string("expected text for ") + what);
        return v.text;
    };
    if (const FieldValue* use = value.member("use")) {
        const std::string& path = text(*use, "use");
        // Goes through the cache, so all nodes that use a template share one parsed copy, and a
        // template that uses itself is refused there.
        node.base = assets.load<Template>(path);
        if (!node.base) context.fail(use->line, "no template '" + path + "' to use");
    }
    if (const FieldValue* name = value.member("name")) node.name = text(*name, "name");
    // The placement values are kept as they were written and turned into numbers at build time. A
    // key that is absent stays null, which tells applyPlacement to leave the earlier layer's value
    // alone.
    if (const FieldValue* v = value.member("active")) node.active = *v;
    if (const FieldValue* v = value.member("layer")) node.layer = *v;
    if (const FieldValue* v = value.member("position")) node.position = *v;
    if (const FieldValue* v = value.member("rotation")) node.rotation = *v;
    if (const FieldValue* v = value.member("scale")) node.scale = *v;
    // Shorthands come before the entries under `components`, in the order of the table and not of
    // the file. If both name one type, the build loads them into the same component, and a field
    // given in both takes its value from `components`.
    for (const auto& [key, type] : Shorthands())
        if (const FieldValue* fields = value.member(key)) node.components.push_back({type, *fields, fields->line});
    if (const FieldValue* components = value.member("components")) {
        if (components->kind != FieldValue::Kind::Map && !components->isNull())
            context.fail(components->line, "expected components as a map from type to fields");
        for (const auto& [type, fields] : components->members) {
            if (!ComponentTypes::Has(type)) context.fail(fields.line, "unknown component '" + type + "'");
            // A type with nothing after it is allowed: it asks for the component without setting
            // fields.
            if (!fields.isNull() && fields.kind != FieldValue::Kind::Map)
                context.fail(fields.line, "expected the fields of " + type + " as a map");
            node.components.push_back({type, fields, fields.line});
        }
    }
    if (const FieldValue* children = value.member("children")) {
        if (children->kind != FieldValue::Kind::List && !children->isNull())
            context.fail(children->line, "expected children as a list");
        for (const FieldValue& child : children->items) node.children.push_back(ParseNode(child, context, assets));
    }
    return node;
}

}  // namespace

void Template::registerShorthand(std::string key, std::string componentType) {
    Shorthands()[std::move(key)] = std::move(componentType);
}

std::shared_ptr<Template> Template::Parse(const FieldValue& document, std::string file, Assets& assets) {
    FileFieldContext context(file);
    TemplateNode root = ParseNode(document, context, assets);
    // Only a template's root is named after its file: "Kit/Tile.yaml" gives "Tile". As this counts
    // as the node's own name, it also replaces the one that a used template gave.
    if (!root.name) root.name = std::filesystem::path(file).stem().string();
    return std::make_shared<Template>(std::move(file), std::move(root));
}

std::shared_ptr<SceneFile> SceneFile::Parse(const FieldValue& document, std::string file, Assets& assets) {
    FileFieldContext context(file);
    if (document.kind != FieldValue::Kind::Map) context.fail(document.line, "expected a scene ('objects:')");
    for (const auto& [key, member] : document.members)
        if (key != "objects") context.fail(member.line, "unknown key '" + key + "' of a scene");
    std::vector<TemplateNode> objects;
    // A scene without `objects` is valid and empty.
    if (const FieldValue* list = document.member("objects")) {
        if (list->kind != FieldValue::Kind::List && !list->isNull()) context.fail(list->line, "expected objects as a list");
        for (const FieldValue& item : list->items) objects.push_back(ParseNode(item, context, assets));
    }
    return std::make_shared<SceneFile>(std::move(file), std::move(objects));
}

namespace {

/// Makes objects from template nodes, then resolves their links once every object exists.
class TreeBuilder final {
public:
    explicit TreeBuilder(World& world) : _world(world) {}

    /// What "$Path" starts from: one object, or the roots of a scene.
    struct Scope {
        // Just one of the two pointers is set. Find() looks at `root` first and takes `roots` to
        // be valid when that is null.
        GameObject* root = nullptr;
        const std::vector<std::unique_ptr<GameObject>>* roots = nullptr;
    };

    std::unique_ptr<GameObject> makeObject(const Template& owner, const TemplateNode& node, Scope scope) {
        auto object = _world.createDetached("GameObject");
        applyLayers(owner, node, *object, scope);
        return object;
    }

    std::unique_ptr<GameObject> makeRoot(const Template& t) {
        auto object = _world.createDetached("GameObject");
        // The object is its own scope, so "$" alone means the root and "$Path" starts below it.
        applyLayers(t, t.root(), *object, Scope{object.get(), nullptr});
        return object;
    }

    void resolveLinks() { resolveFrom(0); }

private:
    // Given to LoadFields for each object. It notes a link instead of following it, as the target
    // may not have been made yet.
    class Context final : public FileFieldContext {
    public:
        Context(TreeBuilder& builder, const std::string& file, Scope scope)
            : FileFieldContext(file), _builder(builder), _scope(scope) {}
        void resolveLater(const FieldValue& link, std::function<bool(Object*)> accept, std::string what) override {
            if (link.kind != FieldValue::Kind::Text || link.text.empty() || link.text[0] != '$')
                fail(link.line, "expected a link like $Path/To/Object");
            _builder._links.push_back({file(), _scope, link, std::move(accept), std::move(what)});
        }

    private:
        TreeBuilder& _builder;
        Scope _scope;
    };

    // Holds all that resolving needs, as the Context that noted the link is gone by then. `accept`
    // fills the field of a component already made, so that component must still exist when the
    // link is resolved.
    struct Pending {
        std::string file;
        Scope scope;
        FieldValue link;
        std::function<bool(Object*)> accept;
        std::string what;
    };

    static GameObject* Find(const Scope& scope, std::string_view path) {
        if (scope.root) return path.empty() ? scope.root : scope.root->find(path);
        // For "Door/Handle/Knob" the head is "Door" and the rest, "Handle/Knob", is looked up
        // below that root. When several roots share the name, one without the rest is passed over
        // and the next is tried.
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        for (const auto& root : *scope.roots) {
            if (root->name() != head) continue;
            if (slash == std::string_view::npos) return root.get();
            if (GameObject* found = root->find(path.substr(slash + 1))) return found;
        }
        return nullptr;
    }

    void resolve(const Pending& link) {
        const FileFieldContext context(link.file);
        const std::string& text = link.link.text;
        // Skips the '$' that resolveLater() has checked for.
        GameObject* target = Find(link.scope, std::string_view(text).substr(1));
        if (!target) context.fail(link.link.line, "dead link '" + text + "': no such object");
        // The object itself is offered first, then its components in order; the first one accepted
        // ends the search. A link can thus name an object and still fill a field that wants a
        // component.
        if (link.accept(target)) return;
        for (const auto& component : target->components())
            if (link.accept(component.get())) return;
        context.fail(link.link.line, "dead link '" + text + "': '" + target->name() + "' has no " + link.what);
    }

    /// Resolves the links noted since `first`, in the order they were written.
    void resolveFrom(std::size_t first) {
        for (std::size_t i = first; i < _links.size(); ++i) resolve(_links[i]);
        // Cuts off only what was just resolved. With three links waiting from outside and two
        // added by a used template, `first` is 3: entries 3 and 4 are resolved and the first three
        // stay.
        _links.resize(first);
    }

    void applyLayers(const Template& owner, const TemplateNode& node, GameObject& object, Scope scope) {
        if (node.base) {
            // A used template's links stay inside its own tree, which is complete here. Resolving them before the
            // next layer loads lets that layer clear or replace them: a later load may free what they would fill.
            const std::size_t first = _links.size();
            // The used template is the owner here, so that errors name its file, and its links
            // start from this object and not from the surrounding tree. Templates that themselves
            // use others are laid down deepest first.
            applyLayers(*node.base, node.base->root(), object, Scope{&object, nullptr});
            resolveFrom(first);
        }
        applyOwn(owner, node, object, scope);
    }

    /// The object's own keys, loaded as fields so that a bad value names its line.
    struct Placement {
        bool active = true;
        int layer = 0;
        vec3 position{0};
        quat rotation{1, 0, 0, 0};
        vec3 scale{1};
        void describe(Fields& fields) {
            fields.add("active", active);
            fields.add("layer", layer);
            fields.add("position", position);
            fields.add("rotation", rotation);
            fields.add("scale", scale);
        }
    };

    static void applyPlacement(const TemplateNode& node, GameObject& object, FieldContext& context) {
        Transform& transform = object.transform();
        // Starts from what the object has now, so a key not given keeps the value of an earlier
        // layer: if the used template sets a position and this node only a scale, the position
        // stays. The values must stand in the order of Placement's members.
        Placement placement{object.activeSelf(), object.layer(), transform.localPosition(), transform.localRotation(),
                            transform.localScale()};
        FieldValue given = FieldValue::Map();
        if (!node.active.isNull()) given.set("active", node.active);
        if (!node.layer.isNull()) given.set("layer", node.layer);
        if (!node.position.isNull()) given.set("position", node.position);
        if (!node.rotation.isNull()) given.set("rotation", node.rotation);
        if (!node.scale.isNull()) given.set("scale", node.scale);
        LoadFields(placement, given, context, "an object");
        object.setActive(placement.active);
        object.setLayer(placement.layer);
        transform.setLocalPosition(placement.position);
        transform.setLocalRotation(placement.rotation);
        transform.setLocalScale(placement.scale);
    }

    void applyOwn(const Template& owner, const TemplateNode& node, GameObject& object, Scope scope) {
        Context context(*this, owner.file(), scope);
        // Without a name the object keeps the one from an earlier layer, or "GameObject" if none
        // was given.
        if (node.name) object.setName(*node.name);
        applyPlacement(node, object, context);
        for (const TemplateComponent& entry : node.components) {
            Component* component = nullptr;
            // An entry whose type the object already has changes that component instead of adding
            // a second. This is how a node adjusts what its used template brought.
            for (const auto& existing : object.components()) {
                if (existing->typeName() != entry.type) continue;
                component = existing.get();
                break;
            }
            if (!component) {
                std::unique_ptr<Component> made = ComponentTypes::Create(entry.type);
                // ParseNode checks the types under `components` but not those behind shorthands,
                // so a shorthand for an unregistered type is refused here.
                if (!made) context.fail(entry.line, "unknown component '" + entry.type + "'");
                component = &object.addComponent(std::move(made));
            }
            LoadFields(*component, entry.fields, context, entry.type);
        }
        // Only children made by an earlier layer can be changed: this layer's own entries may share a name.
        const std::size_t inheritedCount = object.childCount();
        for (const TemplateNode& child : node.children) {
            GameObject* inherited = nullptr;
            // A child changes an inherited one only if it has a name and no `use`. If the used
            // template has a child "Door", an entry "Door" with just a position moves that door;
            // with `use` it becomes a new object next to it. Of several inherited children with
            // the name, the first is taken.
            for (std::size_t i = 0; i < inheritedCount && child.name && !child.base && !inherited; ++i)
                if (object.child(i).name() == *child.name) inherited = &object.child(i);
            if (inherited) {
                // No layers are needed, as a matched child has no `use`. Its links keep the scope
                // of the surrounding tree.
                applyOwn(owner, child, *inherited, scope);
            } else {
                GameObject& made = object.adoptChild(_world.createDetached("GameObject"));
                applyLayers(owner, child, made, scope);
            }
        }
    }

    World& _world;
    std::vector<Pending> _links;
};

}  // namespace

std::unique_ptr<GameObject> Template::build(World& world) const {
    TreeBuilder builder(world);
    auto root = builder.makeRoot(*this);
    // Fills the links of the outermost layer; those of used templates were filled on the way.
    // After this the builder can go.
    builder.resolveLinks();
    return root;
}

GameObject& Template::instantiate(World& world, GameObject* parent) const {
    // Adopted only after the build has succeeded, so a bad field or dead link throws before the
    // world or the parent gets the tree.
    auto root = build(world);
    return parent ? parent->adoptChild(std::move(root)) : world.adoptRoot(std::move(root));
}

GameObject& Template::instantiate(World& world, vec3 position, quat rotation, GameObject* parent) const {
    auto root = build(world);
    // Replaces the position and rotation from the file but leaves its scale. Both are local, so
    // with a parent they are relative to it.
    root->transform().setLocalPosition(position);
    root->transform().setLocalRotation(rotation);
    return parent ? parent->adoptChild(std::move(root)) : world.adoptRoot(std::move(root));
}

std::vector<std::unique_ptr<GameObject>> SceneFile::build(World& world) const {
    TreeBuilder builder(world);
    std::vector<std::unique_ptr<GameObject>> roots;
    // An empty template that only lends the scene's file name to error messages.
    const Template self(_file, TemplateNode{});
    for (const TemplateNode& node : _objects)
        roots.push_back(builder.makeObject(self, node, TreeBuilder::Scope{nullptr, &roots}));
    // Must wait until the loop has made every root, so that an object can link to one further down
    // the file. The links look into `roots`, which therefore has to be complete and alive here.
    builder.resolveLinks();
    return roots;
}

namespace {

/// Where a clone's fields are loaded: links to objects of the original tree are turned into the copy's.
class CloneContext final : public FieldContext {
public:
    explicit CloneContext(const std::unordered_map<const Object*, Object*>& copies) : _copies(copies) {}
    [[noreturn]] void fail(int, const std::string& message) const override { throw AssetError("clone: " + message); }
    void resolveLater(const FieldValue& link, std::function<bool(Object*)> accept, std::string) override {
        // An empty link is left alone, so the field keeps what the new component started with.
        if (link.kind != FieldValue::Kind::Link || !link.object) return;
        auto it = _copies.find(link.object);
        // A link to something outside the copied tree keeps its target: a copied lamp that points
        // to its own bulb gets the new bulb, but one that points to a switch elsewhere shares that
        // switch.
        accept(it == _copies.end() ? link.object : it->second);
    }

private:
    const std::unordered_map<const Object*, Object*>& _copies;
};

// Copies objects, placement and components without their fields, and notes each original with its
// copy. Fields have to wait, since a component may link to a child that is only copied later.
std::unique_ptr<GameObject> CopyShape(const GameObject& original, std::unordered_map<const Object*, Object*>& copies) {
    auto copy = original.world().createDetached(original.name());
    copy->setLayer(original.layer());
    copy->setActive(original.activeSelf());
    copy->transform().setLocalPosition(original.transform().localPosition());
    copy->transform().setLocalRotation(original.transform().localRotation());
    copy->transform().setLocalScale(original.transform().localScale());
    copies[&original] = copy.get();
    for (const auto& component : original.components()) {
        if (component->destroyRequested()) continue;
        const Component& source = *component;
        // The registered name is what Create() needs to make a fresh component of the same class.
        // A class that was never registered cannot be cloned and stops the whole copy.
        const std::string type = ComponentTypes::NameOf(typeid(source));
        std::unique_ptr<Component> made = type.empty() ? nullptr : ComponentTypes::Create(type);
        if (!made)
            throw std::logic_error("cannot clone '" + original.name() + "': " + component->typeName() + " is not registered");
        made->setEnabled(component->enabled());
        copies[component.get()] = &copy->addComponent(std::move(made));
    }
    for (GameObject* child : original.children())
        if (!child->destroyRequested()) copy->adoptChild(CopyShape(*child, copies));
    return copy;
}

}  // namespace

GameObject& Clone(GameObject& original, GameObject* parent) {
    std::unordered_map<const Object*, Object*> copies;
    auto copy = CopyShape(original, copies);
    CloneContext context(copies);
    // The map has no fixed order, which does no harm, as every copy exists before the first field
    // is loaded.
    for (const auto& [from, to] : copies) {
        auto* source = dynamic_cast<Component*>(const_cast<Object*>(from));
        // The map holds game objects too; CopyShape has already given those all they need.
        if (!source) continue;
        auto& target = static_cast<Component&>(*to);
        LoadFields(target, SaveFields(*source), context, source->typeName());
    }
    // Under a parent the copy keeps the original's local placement, now relative to the new
    // parent.
    if (parent) return parent->adoptChild(std::move(copy));
    // A copy without a parent becomes a root, so it takes the original's place in the world: one
    // at (1, 0, 0) under an unturned, unscaled parent at (10, 0, 0) goes to (11, 0, 0). The scale
    // stays the local one.
    copy->transform().setLocalPosition(original.transform().position());
    copy->transform().setLocalRotation(original.transform().rotation());
    return original.world().adoptRoot(std::move(copy));
}

namespace {
// Both kinds read ".yaml", so it is the type asked for, not the file, that decides which parser
// runs.
[[maybe_unused]] const bool kRegistered = [] {
    Assets::registerLoader<Template>({".yaml"}, [](const std::filesystem::path& file, Assets& assets) {
        const std::string name = assets.folder().describe(file);
        return Template::Parse(ReadYamlFile(file, name), name, assets);
    });
    Assets::registerLoader<SceneFile>({".yaml"}, [](const std::filesystem::path& file, Assets& assets) {
        const std::string name = assets.folder().describe(file);
        return SceneFile::Parse(ReadYamlFile(file, name), name, assets);
    });
    return true;
}();
}  // namespace

}  // namespace engine
