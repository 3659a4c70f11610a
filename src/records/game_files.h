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
// The names of "archived games/*" + suffix (name = file name less the suffix), sorted.
std::vector<std::string> listArchiveNames(const std::string& suffix);

// A game name that stays inside "archived games/": valid UTF-8, no "/" or "\", not "." or
// "..", no control character, at most 40 characters. A blank name is allowed.
bool safeGameName(const std::string& name);

// Names are text in UTF-8 and measured in characters, not bytes.
bool validUtf8(const std::string& text);
std::size_t nameLength(const std::string& name);  // characters (invalid bytes count one each)
// At most `characters` characters, cut on a character boundary; bytes that are no part of a
// valid character are left out, so the result is always valid UTF-8.
std::string cutName(const std::string& name, std::size_t characters = 40);
// The name padded with blanks to 40 characters (never cut): the form gameName holds.
std::string paddedName(const std::string& name);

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
// The first write failure of the game's record files, as "FILE, line N: WHAT" ("" for none).
const std::string& recordWriteProblem();
// Makes both record files durable: at the end of every play (the "End Play #" line) and
// before a save moves them. A failure counts as a write failure.
bool syncRecords();
// Closes the game record and the draw log. After a live game whose files could not all be
// written, their lines (all held in memory) are kept so that a save can write them whole.
void closeGameFiles(bool live);
// Writes the kept lines of the last live game whole into "new game/" again (after a write
// failure). True when done (the failure is then forgotten) or when nothing was kept.
bool rewriteKeptRecords();

// Draw-log header: "minimum squares " + 2-wide minimum, "maximum squares " + maximum,
// "new_dieRoll_tackle", "turns_may_pass", "state_hash". The game now recorded is one with
// state hashes (recordsStateHashes()).
void writeDrawLogHeader(int minSquares, int maxSquares);
// Appends one draw line to the draw log.
void writeDrawLine(double value);

// Reads the draw-log header of an archived game (drawLog() open, at its first line): the
// newest, current, earlier and earliest generations. Sets minSquares, maxSquares,
// newDieRollTackle and turnsMayPass in GLOBAL, and whether the game records state hashes.
// False (with drawLog().error()) when a header line is damaged.
bool readDrawLogHeader();
// Instant replay: rewinds the draw log and skips its header, keeping the limits in force.
void skipDrawLogHeader();

// State hashes. A game whose draw-log header carries the "state_hash" marker follows every
// "End Play #" line of its game record with a "stateHash   " line: eight hexadecimal digits
// from column 13, the hash of the position (stateHash) and the number on the "End Play #"
// line, taken when that line is written. Its replay compares them play by play. Older games
// have no such lines and replay as before.
inline const char* const STATE_HASH_LABEL = "stateHash";
// The game being recorded or replayed is one with state hashes: set by writeDrawLogHeader
// (true) and readDrawLogHeader (as the header says), kept by skipDrawLogHeader.
bool recordsStateHashes();
void setRecordsStateHashes(bool on);
// The records of the end of a play: "End Play #" with the play's number and, in a game with
// state hashes, its "stateHash" line; then both record files are made durable.
void writeEndPlayRecords(int playNumber);

}  // namespace tc
