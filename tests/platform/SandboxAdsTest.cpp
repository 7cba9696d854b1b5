/*
 * Drives the ads sandbox by hand, with advance moving its clock and poll delivering answers. The
 * tests follow one video from start to finish and then the ways a show can end otherwise, checking
 * that each show is answered exactly once.
 */
#include "platform/ads/SandboxAds.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::testing {
namespace {

struct Shown {
    std::vector<ShowResult> results;
    AdsClient::ShowCallback collect() {
        // The callback keeps a pointer to this object, which must therefore stay in place until
        // its show is answered.
        return [this](ShowResult result) { results.push_back(result); };
    }
};

TEST(SandboxAdsTest, AVideoRunsOnRealTimeAndAnswersOnceAfterIt) {
    SandboxAds ads(/*videoSeconds=*/5);
    EXPECT_FALSE(ads.isReady("doubleReward"));
    ads.initialize("1234567", false);
    ads.poll();
    ASSERT_TRUE(ads.isReady("doubleReward"));

    Shown shown;
    ads.show("doubleReward", shown.collect());
    EXPECT_TRUE(ads.isShowing());
    EXPECT_FALSE(ads.isReady("doubleReward"));
    EXPECT_FALSE(ads.isReady("caseOpenSpeedUp")) << "no placement is ready during a video";
    ASSERT_TRUE(ads.currentVideo());
    // Four steps of one second leave a 5-second video unfinished; the fifth reaches its end.
    for (int frame = 0; frame < 4; ++frame) {
        ads.advance(1.0);
        ads.poll();
    }
    EXPECT_TRUE(shown.results.empty());
    ads.advance(1.0);
    EXPECT_TRUE(ads.isShowing()) << "until just before the callback";
    ads.poll();
    EXPECT_EQ(shown.results, std::vector<ShowResult>{ShowResult::Finished});
    EXPECT_FALSE(ads.isShowing());
    // A further poll must not repeat the answer.
    ads.poll();
    EXPECT_EQ(shown.results.size(), 1u);
}

TEST(SandboxAdsTest, SkipsFailuresAndASecondShowEachAnswerOnce) {
    SandboxAds ads;
    Shown shown;
    ads.show("doubleReward", shown.collect());
    ads.poll();
    EXPECT_EQ(shown.results, std::vector<ShowResult>{ShowResult::Failed}) << "not initialised";

    ads.initialize("1234567", true);
    ads.poll();
    ads.show("caseOpenSpeedUp", shown.collect());
    Shown second;
    // Asking during a running video fails this request alone; the first video goes on and is then
    // skipped.
    ads.show("doubleReward", second.collect());
    ads.skip();
    ads.poll();
    EXPECT_EQ(shown.results.back(), ShowResult::Skipped);
    EXPECT_EQ(second.results, std::vector<ShowResult>{ShowResult::Failed});

    ads.setPlacementReady("tankShopGenerateSpeedUp", false);
    EXPECT_FALSE(ads.isReady("tankShopGenerateSpeedUp"));
    ads.show("tankShopGenerateSpeedUp", shown.collect());
    ads.poll();
    EXPECT_EQ(shown.results.back(), ShowResult::Failed);
    ads.failNextShow();
    ads.show("additionalFreeCase", shown.collect());
    ads.poll();
    EXPECT_EQ(shown.results.back(), ShowResult::Failed);
    // Four shows went to this list, ending as not initialised, skipped, placement not ready and
    // forced failure. The refused second show has its own.
    EXPECT_EQ(shown.results.size(), 4u);
    EXPECT_EQ(Name(ShowResult::Skipped), "Skipped");
}

}  // namespace
}  // namespace platform::testing
