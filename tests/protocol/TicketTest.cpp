/*
 * Checks that a ticket yields its claims only with the key that signed it, unaltered and before
 * its expiry. The current time is passed in as a number, so no test has to wait.
 */
#include "protocol/Ticket.h"

#include <gtest/gtest.h>

namespace protocol {
namespace {

TEST(Ticket, HoldsForItsAccountUntilItExpires) {
    const TicketKey key = MakeTicketKey();
    const std::string ticket = MakeTicket(key, {"account-7", 1000});
    // The expiry second itself no longer counts: 999 passes, 1000 is refused.
    auto claims = CheckTicket(key, ticket, 999);
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->accountId, "account-7");
    EXPECT_EQ(claims->expiresAt, 1000);
    EXPECT_FALSE(CheckTicket(key, ticket, 1000)) << "expired";
}

TEST(Ticket, RefusesForgeriesAndForeignKeys) {
    const TicketKey key = MakeTicketKey();
    const std::string ticket = MakeTicket(key, {"a", 5000});
    EXPECT_FALSE(CheckTicket(MakeTicketKey(), ticket, 0)) << "signed with another key";
    std::string tampered = ticket;
    // Picks a letter that differs from the present one, so the ticket is certain to change.
    tampered[2] = tampered[2] == 'A' ? 'B' : 'A';
    // Time 0 lies well before 5000, so expiry cannot be the cause of the refusal.
    EXPECT_FALSE(CheckTicket(key, tampered, 0));
    const std::string truncated = ticket.substr(0, ticket.size() - 1);
    for (std::string_view junk : {std::string_view(""), std::string_view("."), std::string_view("abc"),
                                  std::string_view("abc.def"), std::string_view(".."), std::string_view(truncated)})
        EXPECT_FALSE(CheckTicket(key, junk, 0)) << junk;
    EXPECT_FALSE(CheckTicket(key, std::string(600, 'A') + "." + "B", 0)) << "overlong";
}

TEST(Ticket, TwoTicketsForOneAccountDiffer) {
    const TicketKey key = MakeTicketKey();
    // Key and claims are equal, so something beyond them must vary between tickets.
    EXPECT_NE(MakeTicket(key, {"a", 10}), MakeTicket(key, {"a", 10}));
}

}  // namespace
}  // namespace protocol
