// A replay shown from a later play starts with the banner blank: the banner the play before
// left while it ran unseen is not shown as if it were the shown play's.
#include <gtest/gtest.h>

#include <filesystem>

#include "scenarios/scenario.h"

namespace tc::test {
namespace {

// In each of two plays the quarterback runs and is driven back a square ("Ballcarrier Driven
// Back 1 Space"); then the game is left and archived as "two".
const std::string ONE_PLAY = QB_RUN_PLAY + "press \"Line Up For Next Play\"\n";
const std::string TWO_PLAYS = OPENING + ONE_PLAY + ONE_PLAY + R"(
press "EXIT"
field 1 "two"
press "SAVE"
)";

// The banners of the replay, in order, when the archived game is shown from `first` in a
// fresh program (one that has shown no banner yet).
std::vector<std::string> replayBanners(int first, const std::string& answers) {
    Scenario played;
    played.run(TWO_PLAYS);
    Scenario s;
    std::filesystem::copy(played.dir.path() / "archived games", s.dir.path() / "archived games",
                          std::filesystem::copy_options::recursive);
    s.run("autook on\npress \"Archived Games\"\nselect 1\npress \"Replay\"\nfield 1 \"" +
          std::to_string(first) + "\"\npress \"REPLAY\"\n" + answers);
    const int from = s.find("> press \"REPLAY\"");
    EXPECT_GT(from, 0) << s.all();
    std::vector<std::string> banners;
    for (int i = from; i >= 0 && i < static_cast<int>(s.transcript().size()); ++i)
        if (s.transcript()[i].rfind("banner ", 0) == 0) banners.push_back(s.transcript()[i]);
    return banners;
}

TEST(ReplayBanner, AReplayFromALaterPlayStartsWithTheBannerBlank) {
    // Play 1 ended with "Ballcarrier Driven Back 1 Space"; play 2 shows its own only at its end.
    const auto banners = replayBanners(2, "");
    ASSERT_EQ(banners.size(), 3u);
    EXPECT_EQ(banners[0], R"(banner "Offense Ready")");
    EXPECT_EQ(banners[1], R"(banner "Defense Adjusts")");
    EXPECT_EQ(banners[2], R"(banner "Ballcarrier Driven Back 1 Space")");
}

TEST(ReplayBanner, APlayShownFromItsStartStillShowsItsOwnBanner) {
    const auto banners = replayBanners(1, "press \"Quit Replay\"\n");
    ASSERT_EQ(banners.size(), 3u);
    EXPECT_EQ(banners[0], R"(banner "Offense Ready")");
    EXPECT_EQ(banners[2], R"(banner "Ballcarrier Driven Back 1 Space")");
}

}  // namespace
}  // namespace tc::test
