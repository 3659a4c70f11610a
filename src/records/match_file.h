// A match: games between the same two sides until one has won a majority of them (first to
// 2 of 3, 3 of 5, 4 of 7). Each game is an ordinary archived game named after the match
// ("Friday match — game 2"); the match itself is a small file beside them,
// "archived games/NAME match.txt", written whole (a temporary file renamed into place) after
// each game, so a kill between two games loses nothing of it:
//
//   Match       Friday match
//   Games       3
//   Offense 1st RED
//   Game 1      RED     touchdown  Friday match — game 1
//   Game 2      YELLOW  safety     Friday match — game 2
//   Score       RED 1 YELLOW 1
//
// Labels fill columns 1-12, values start at column 13. A game line holds the winner (RED,
// YELLOW or none) in 8 columns, how the game ended (touchdown, safety or unfinished) in 11,
// then the game's name to the end of the line. The score line is written for the reader's
// eye; reading recounts it from the games and refuses a file where the two differ.
#pragma once

#include <string>
#include <vector>

namespace tc {

inline const std::string MATCH_SUFFIX = " match.txt";

struct MatchGame {
    std::string name;  // the archived game's name
    int winner = 0;    // 1 RED, 2 YELLOW, 0 none (left unfinished)
    std::string how;   // "touchdown", "safety" or "unfinished"
    bool operator==(const MatchGame&) const = default;
};

struct MatchRecord {
    std::string name;
    int length = 3;        // games a match may take: 3, 5 or 7
    int firstOffense = 1;  // the side on offense first in the match's first game (the coin toss)
    std::vector<MatchGame> games;  // in the order played

    int wins(int side) const;
    // The side that has won a majority of the match's games, 0 while none has.
    int winner() const;
    bool over() const { return winner() != 0; }
    // The number the next game gets (1 for the first).
    int nextGame() const { return static_cast<int>(games.size()) + 1; }
    // The side on offense first in game n: the coin toss decides game 1, then it alternates.
    int offenseFirstIn(int n) const { return n % 2 == 1 ? firstOffense : 3 - firstOffense; }
    bool operator==(const MatchRecord&) const = default;
};

// The name of game n of the match: "Friday match — game 2".
std::string matchGameName(const std::string& match, int n);
// A match name that is a safe game name and leaves room for " — game 7" within a game
// name's 40 characters; not blank.
bool safeMatchName(const std::string& name);
// "archived games/" + name + " match.txt".
std::string matchPath(const std::string& name);

// The match file's lines, and back. parseMatch says why a file is refused (the line and what
// was expected).
std::vector<std::string> matchLines(const MatchRecord& m);
bool parseMatch(const std::vector<std::string>& lines, MatchRecord& m, std::string& why);

// Writes the match file whole; false with why when it cannot.
bool writeMatch(const MatchRecord& m, std::string& why);
// Reads "archived games/NAME match.txt"; false with why (the file named) when it is missing
// or damaged.
bool readMatch(const std::string& name, MatchRecord& m, std::string& why);

// The matches of the archive, by name.
std::vector<std::string> listMatches();
// Matches neither side has won yet, the newest file first.
std::vector<std::string> unfinishedMatches();

}  // namespace tc
