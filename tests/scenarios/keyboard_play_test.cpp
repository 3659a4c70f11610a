// A game played from the keyboard leaves exactly the records of the same game played with the
// mouse; Escape leaves the windows it closes without saving.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "scenarios/scenario.h"

namespace tc::test {
namespace {

// Two plays and an archived game, written with {placeholders} for what a key can do: each is
// either a button pressed by its label or the key that presses it.
const std::string GAME = R"(
seed 7
autook on
draw 0.9 0.9
press "Play a New Game"
press "Start the Scrimmage"
{ready}
{Q}
draw 0.0
{done}
click 4 8 right
draw 0.0
click 4 11 left
click 9 11 right
click 9 12 left
click 6 11 right
draw 0.4
click 4 11 left
{next}
{ready}
{zone10}
{done}
press "EXIT"
field 1 "keys"
{save}
press "QUIT"
)";

std::string fill(const std::map<std::string, std::string>& with) {
    std::string s = GAME;
    for (const auto& [name, line] : with) s = std::regex_replace(s, std::regex("\\{" + name + "\\}"), line);
    return s;
}

TEST(KeyboardPlay, KeysLeaveTheSameRecordsAsTheMouse) {
    Scenario mouse, keys;
    mouse.run(fill({{"ready", R"(press "Then Click Here to CALL THE PLAY")"},
                    {"Q", R"(press "Q")"},
                    {"done", R"(press "Click When Done")"},
                    {"next", R"(press "Line Up For Next Play")"},
                    {"zone10", R"(press "10")"},
                    {"save", R"(press "SAVE")"}}));
    keys.run(fill({{"ready", "key Enter"},
                   {"Q", "key q"},
                   {"done", "key Enter"},
                   {"next", "key Enter"},
                   {"zone10", "key 0"},
                   {"save", "key Enter"}}));
    ASSERT_TRUE(mouse.quit) << mouse.all();
    ASSERT_TRUE(keys.quit) << keys.all();
    for (const char* f : {"archived games/keys_game.txt", "archived games/keys_rNumbers.txt",
                          "archived games/keys_boxScore.txt"}) {
        EXPECT_FALSE(mouse.file(f).empty()) << f;
        EXPECT_EQ(keys.file(f), mouse.file(f)) << f;
    }
    // The zone was called by its key: the pass to zone 10 is in the record.
    EXPECT_NE(keys.file("archived games/keys_game.txt").find("passZone    10"), std::string::npos);
}

// Every window a player meets on the way through two games and a replay answers Enter with its
// default (or only) button and Escape with its way out; the name of the last game is shown
// selected, so the name typed replaces it.
TEST(KeyboardPlay, EveryWindowAnswersEnterAndEscape) {
    Scenario s;
    s.run(R"(
seed 7
autook on
draw 0.9 0.9
press "Play a New Game"
key Enter
key Enter
key q
draw 0.0
key Enter
click 4 8 right
draw 0.0
click 4 11 left
click 9 11 right
click 9 12 left
click 6 11 right
draw 0.4
click 4 11 left
key Enter
press "EXIT"
field 1 "First game"
key Enter
press "Play a New Game"
key Enter
press "EXIT"
type 1 "ProKeyboard game"
key Enter
press "Archived Games"
select 1
key Enter
key Enter
key Enter
press "Archived Games"
select 2
press "Play-by-Play"
key Escape
key Escape
press "QUIT"
)");
    ASSERT_TRUE(s.quit) << s.all();
    EXPECT_FALSE(s.file("archived games/First game_game.txt").empty());
    EXPECT_FALSE(s.file("archived games/ProKeyboard game_game.txt").empty()) << s.all();
    // The replay of the first game ends with Exit, not with "Extend the Game".
    const int completed = s.find(R"(window "" | "Replay is Completed" buttons "Exit" "Extend the Game")");
    ASSERT_GT(completed, 0) << s.all();
    EXPECT_EQ(s.find("> key Enter", completed), completed + 2);
    bool playByPlay = false;
    for (const std::string& l : s.transcript())
        playByPlay |= l.rfind(R"(window " Play-by-Play: ProKeyboard game")", 0) == 0;
    EXPECT_TRUE(playByPlay) << s.all();
}

TEST(KeyboardPlay, EscapeLeavesTheSettingsUnsaved) {
    Scenario s;
    s.run(R"(
press "Settings"
field 1 "5"
radio "Fast"
key Escape
press "RULES"
key Escape
press "Men"
key Escape
press "Settings"
state
)");
    EXPECT_EQ(s.waitingAt, " SETTINGS") << s.all();
    EXPECT_FALSE(std::filesystem::exists(s.dir.path() / "settings.txt"));
    EXPECT_EQ(GLOBAL.minSquares, 3);
    EXPECT_EQ(GLOBAL.replaySpeed, "moderate");
}

}  // namespace
}  // namespace tc::test
