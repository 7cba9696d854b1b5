#include "DataFixture.h"

#include <gtest/gtest.h>

namespace data::testing {
namespace {

TEST(ShippedGame, LoadsBothDatabases) {
    ShippedGame g;
    EXPECT_TRUE(g.game->WasInited());
    EXPECT_TRUE(g.user->WasInited());
    EXPECT_EQ(g.game->tankTable->Count(), 15);
    EXPECT_EQ(g.Me().id, 1);
}

}  // namespace
}  // namespace data::testing
