#pragma once

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

#include <string>

namespace engine {

/// A plain object of tuning values kept in a file under a resource path ("Settings/GameSettings"). The file names
/// its type and lists its fields:
///
///     type: GameSettings
///     fields: {Loader: Loader/GameLoader, killScore: 5}
///
/// With `use: Settings/Other` a file starts from another settings file of the same type and sets what differs.
/// A subclass lists its fields in describe() and registers itself with TL_SETTINGS in its .cpp file.
class SettingsAsset {
public:
    virtual ~SettingsAsset() = default;
    virtual void describe(Fields& fields) = 0;

    /// The name under which the type was registered.
    std::string typeName() const;
};

using SettingsTypes = TypeRegistry<SettingsAsset>;

/// Registers a settings class so that files can name it; put it in the class's .cpp file.
#define TL_SETTINGS(Type) \
    [[maybe_unused]] static const bool TL_CONCAT(tlSettings_, __LINE__) = ::engine::SettingsTypes::Register<Type>(#Type)

}  // namespace engine
