#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace engine {

/// Where the part of one target type sits in objects of each concrete type. A concrete type puts its T part at one
/// fixed offset (or has none), so one dynamic_cast per concrete type answers every later cast to T.
class CastMemo {
public:
    /// The offset for an object whose concrete type has no T part.
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;

    /// The offset from the object to its T part, kNone, or null while the concrete type has not been cast yet.
    const std::ptrdiff_t* find(const std::type_info& concrete) const {
        const auto it = _offsets.find(&concrete);
        return it == _offsets.end() ? nullptr : &it->second;
    }
    void remember(const std::type_info& concrete, std::ptrdiff_t offset) { _offsets.emplace(&concrete, offset); }

private:
    // Keyed by the type's record: two records of one type (from two libraries) only take two entries.
    std::unordered_map<const std::type_info*, std::ptrdiff_t> _offsets;
};

/// The offsets last looked up, one slot for each few bits of a type record's address, in front of the memo: a
/// search of the scene meets a handful of concrete types over and over.
struct CastSlots {
    static constexpr std::size_t kCount = 64;
    struct Slot {
        const std::type_info* type;
        std::ptrdiff_t offset;
    };
    Slot slots[kCount];

    Slot& of(const std::type_info& concrete) { return slots[(reinterpret_cast<std::uintptr_t>(&concrete) >> 4) % kCount]; }
};

/// dynamic_cast<T*>(object), remembered per concrete type. The scene's searches cast every component that they pass,
/// several times a frame, and a plain dynamic_cast walks the class tree and compares type names each time.
template <class T, class C>
T* RememberedCast(C* object) {
    if constexpr (std::is_base_of_v<T, C>) {
        return object;
    } else if constexpr (std::is_final_v<T> && std::is_base_of_v<C, T>) {
        // Nothing derives from T: the object is a T exactly when its concrete type is T.
        return object && typeid(*object) == typeid(T) ? static_cast<T*>(object) : nullptr;
    } else {
        if (!object) return nullptr;
        thread_local CastSlots recent{};
        const std::type_info& concrete = typeid(*object);
        char* const at = reinterpret_cast<char*>(const_cast<std::remove_const_t<C>*>(object));
        CastSlots::Slot& slot = recent.of(concrete);
        if (slot.type != &concrete) {
            thread_local CastMemo memo;
            const std::ptrdiff_t* offset = memo.find(concrete);
            if (!offset) {
                T* const cast = dynamic_cast<T*>(object);
                memo.remember(concrete, cast ? reinterpret_cast<const char*>(cast) - at : CastMemo::kNone);
                offset = memo.find(concrete);
            }
            slot = {&concrete, *offset};
        }
        return slot.offset == CastMemo::kNone ? nullptr : reinterpret_cast<T*>(at + slot.offset);
    }
}

}  // namespace engine
