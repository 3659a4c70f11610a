// A game's story, told from its records: the play-by-play text (one paragraph a play) and the
// possessions of the drive chart, both found by replaying the game unseen and comparing its
// state event by event. Nothing is guessed: every sentence comes from the replayed state.
#pragma once

#include <cstddef>
#include <memory>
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

// One play as the play-by-play tells it: its paragraph is the situation, the call, the events
// and the closing, in that order.
struct ToldPlay {
    int number = 0;
    std::string situation;             // "Play 3. RED ball, 1st and 10 at RED 20."
    std::string call;                  // "RED called a run by the halfback (H)."
    std::string shortCall;             // "RED run by H", "YELLOW pass to zone 8"
    std::vector<std::string> events;   // what happened, one sentence each, in order
    std::vector<std::string> closing;  // the gain or loss, first down, change of possession
    bool finished = false;             // the play is over and its closing told
    bool toldInFull = true;            // its events were followed (not only its result)
};
// The play's paragraph before it is broken into lines.
std::string joinedText(const ToldPlay& play);
// The play line by line, as the panel beside the field shows it: the situation, the call (left
// out while it is still the offense's secret), each event, each sentence of the closing.
std::vector<std::string> toldLines(const ToldPlay& play, bool withCall);
// A finished play folded into one line: "Play 2. RED run by H: Gain of 4 yards. First down."
std::string foldedLine(const ToldPlay& play);

class Storyteller;
// The plays of a game told while it runs, live or in a replay, from the same comparison of the
// state event by event that makes the play-by-play: fed at the same moments as the silent
// replay's observer (ReplayStep), with how many lines of the game record and of the draw log
// have been taken so far.
class PlayTeller {
public:
    PlayTeller();
    ~PlayTeller();
    PlayTeller(const PlayTeller& other);
    PlayTeller& operator=(const PlayTeller& other);
    // full: the events of the current play are told; otherwise only its situation, call and
    // result (plays a replay runs unseen, quickly).
    void step(ReplayStep kind, std::size_t record, std::size_t draws, bool full = true);
    // The records have moved on since the last step (an event is being applied).
    bool behind(std::size_t record, std::size_t draws) const;
    // The finished plays, then the play in progress when there is one.
    std::vector<ToldPlay> plays() const;

private:
    std::unique_ptr<Storyteller> impl_;
};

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
