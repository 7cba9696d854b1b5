/*
 * Makes type names readable through the C++ ABI's demangler, whose malloc'd result is released
 * with free; on failure the raw name is returned.
 */
#include "engine/core/Ref.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace engine
