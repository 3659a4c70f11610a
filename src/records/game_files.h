// The files of a game: the current game in "new game/", archived games in "archived games/"
// under their name, and the game record and draw log open while a game or replay runs.
#pragma once

#include <string>
#include <vector>

#include "records/record_file.h"

namespace tc {

inline const std::string NEW_GAME_DIR = "new game";
inline const std::string ARCHIVE_DIR = "archived games";

std::string newGamePath(const std::string& file);  // "new game/" + file
// "archived games/" + name (trailing blanks cut) + suffix ("_game.txt", ...).
std::string archivedPath(const std::string& name, const std::string& suffix);

// Creates "new game/" and "archived games/" when missing. False when one cannot be made.
bool ensureGameDirectories();

// The archived games: every "archived games/*_game.txt", name = file name less "_game.txt",
// sorted by name (all of them, however many).
std::vector<std::string> listArchivedGames();

// A game name that stays inside "archived games/": no "/" or "\", not "." or "..", no
// control character, at most 40 characters. A blank name is allowed.
bool safeGameName(const std::string& name);

// The game record and draw log of the running game or replay.
RecordFile& gameRecord();
RecordFile& drawLog();

// Game-record lines: a 12-character label, then the value from column 13.
std::string recordLine(const std::string& label, const std::string& value);
// Appends one game-record line (live play only; the callers check). Write failures (of the
// game record and of the draw log) are remembered in recordWriteFailed().
void writeRecord(const std::string& label, const std::string& value);
void writeRecordInt(const std::string& label, int value, int width);
void writeRecordLogical(const std::string& label, bool value);
bool recordWriteFailed();
void clearRecordWriteFailed();

// Draw-log header: "minimum squares " + 2-wide minimum, "maximum squares " + maximum,
// "new_dieRoll_tackle", "turns_may_pass".
void writeDrawLogHeader(int minSquares, int maxSquares);
// Appends one draw line to the draw log.
void writeDrawLine(double value);

// Reads the draw-log header of an archived game (drawLog() open, at its first line): the
// newest, current, earlier and earliest generations. Sets minSquares, maxSquares,
// newDieRollTackle and turnsMayPass in GLOBAL. False (with drawLog().error()) when a header line is damaged.
bool readDrawLogHeader();
// Instant replay: rewinds the draw log and skips its header, keeping the limits in force.
void skipDrawLogHeader();

}  // namespace tc
