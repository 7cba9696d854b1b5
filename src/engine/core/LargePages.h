#pragma once

#include <optional>
#include <string>

namespace engine {

/// A busy scene's tens of thousands of small objects (game objects, transforms, components, colliders, shapes) lie
/// scattered over the heap, and a frame reads a little of each: on 4 KiB pages the processor also walks page tables
/// for them, and a battle's logic runs about 1 % slower than on 2 MiB pages. glibc backs its heap with those when its
/// tunable `glibc.malloc.hugetlb` asks, but reads its tunables only when a program starts, so a program that wants
/// them starts itself once more. The heap then holds some 20 MiB more at its peak.
class LargePages final {
public:
    /// The tunables to start again with, given those set now (null for none): the huge-page one added, or none
    /// when it is already there, whatever its value, as the user's choice or the first start's.
    static std::optional<std::string> TunablesWith(const char* current);

    /// Starts the program again with its heap on huge pages, unless it already is or may not be: call it first in
    /// `main`, before anything else has happened. Returns when the program goes on as it is.
    static void RestartOnThem(char** argv);
};

}  // namespace engine
