#include "engine/core/LargePages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace engine {

// The second start finds the tunable that the first one set, so the program starts again at most once; a value the
// user chose, off included, stays as it is.
TEST(LargePages, AddTheHugeHeapTunableOnceAndKeepTheUsersOwn) {
    struct Case {
        const char* current;
        std::optional<std::string> with;
    };
    const Case cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1"},
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        {"glibc.malloc.hugetlb=1", std::nullopt},
        {"glibc.malloc.hugetlb=0", std::nullopt},
        {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current ? c.current : "(none)");
        EXPECT_EQ(LargePages::TunablesWith(c.current), c.with);
        if (c.with) {
            EXPECT_EQ(LargePages::TunablesWith(c.with->c_str()), std::nullopt);
        }
    }
}

}  // namespace engine
