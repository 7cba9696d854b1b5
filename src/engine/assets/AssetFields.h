#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Fields.h"

#include <memory>
#include <type_traits>

namespace engine {

/// An asset field is written as its resource path ("Audio/Sound/UITap") and loaded through the game's cache, so that
/// every holder shares one instance. A path that names nothing is an error at the field's line.
template <class T>
    requires(!std::is_base_of_v<Object, T>)
struct FieldTraits<std::shared_ptr<T>> {
    static FieldValue Save(const std::shared_ptr<T>& v) {
        Assets* assets = Assets::current();
        if (!v || !assets) return {};
        return FieldValue::Text(assets->pathOf(v.get()));
    }
    static void Load(std::shared_ptr<T>& v, const FieldValue& value, FieldContext& context) {
        v.reset();
        if (value.isNull() || (value.kind == FieldValue::Kind::Text && value.text.empty())) return;
        Assets* assets = Assets::current();
        if (!assets) context.fail(value.line, "no asset folder to load '" + value.asText() + "' from");
        v = assets->load<T>(value.asText());
        if (!v) context.fail(value.line, "no asset '" + value.text + "'");
    }
};

}  // namespace engine
