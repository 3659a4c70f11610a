// A game's story, told from its records: the play-by-play text (one paragraph a play) and the
// possessions of the drive chart, both found by replaying the game unseen and comparing its
// state event by event. Nothing is guessed: every sentence comes from the replayed state.
#pragma once

#include <string>
#include <vector>

#include "program/silent_replay.h"
#include "records/story.h"

namespace tc {

struct GameStory {
    std::string text;           // the play-by-play, lines ending in '\n'
    std::vector<Drive> drives;  // in the order they happened
    bool redDefendsWest = false;
    ReplayOutcome outcome;  // how the replay went
};

// The possessions of a story, for the drive chart.
inline Possessions possessionsOf(const GameStory& story) {
    return {story.drives, story.redDefendsWest};
}

// The story of the archived game called name.
GameStory tellGame(const std::string& name);
// The story of the game in "new game/": the game just finished (or left).
GameStory tellCurrentGame();

// "RED 20", "midfield", "YELLOW 5", "the RED end zone": a yard coordinate in the game's terms
// (the West half belongs to the side that defends the West goal).
std::string yardTerms(int yard, bool redDefendsWest);
// "1st and 10", "3rd and goal".
std::string downAndDistance(int down, int scrimLine, int firstDownLine, bool eastward);
// Breaks a paragraph into lines of at most width characters at blanks.
std::string wrapParagraph(const std::string& text, std::size_t width = 78);

}  // namespace tc
