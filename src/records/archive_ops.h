// Changes to the archive that survive a kill at any instant. Each save, overwrite, rename and
// delete is a short list of steps (moves and removals of files). Before the first step the
// list is published as a journal ("archive journal.txt" in the data folder, written whole
// under a temporary name and then renamed into place); after each step a "done" line is
// appended to it; at the end it is removed. A program started after a kill finishes the
// steps still to do (recoverArchive), so every game is found complete under exactly one
// name. The archived files keep their names and formats: three per game, side by side, and
// beside them the game's saved play-by-play and drive chart when it has them.
//
// The steps go through a small seam (ArchiveFiles) so that tests can make any step fail or
// stop the program there.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tc {

inline const std::string ARCHIVE_JOURNAL = "archive journal.txt";
inline const std::string DATA_LOCK = "turfclash.lock";

// What the archive operations do to files. The default works on the real file system.
class ArchiveFiles {
public:
    virtual ~ArchiveFiles() = default;
    // Renames from to `to`; never over an existing file. False (with why) on failure.
    virtual bool move(const std::string& from, const std::string& to, std::string& why);
    // Removes a file; a file already gone counts as removed.
    virtual bool remove(const std::string& path, std::string& why);
    // Writes lines to path whole: a temporary file, synced, renamed over path.
    virtual bool publish(const std::string& path, const std::vector<std::string>& lines,
                         std::string& why);
    // Appends one line to a file and syncs it.
    virtual bool appendLine(const std::string& path, const std::string& line, std::string& why);
    // Makes the entries of a directory (moves, removals) durable.
    virtual void syncDirectory(const std::string& dir);
};

// The seam in use; setArchiveFiles(nullptr) restores the default.
ArchiveFiles& archiveFiles();
void setArchiveFiles(ArchiveFiles* files);

struct ArchiveStep {
    enum class Kind { Move, Remove };
    Kind kind = Kind::Move;
    std::string from;  // the file moved or removed
    std::string to;    // where it goes (moves)
};

// Runs the steps as one operation. On a failed step the moves already made are moved back
// (in reverse order) and problem says what happened; the removals come last, so nothing
// removed needs to come back. True when the operation took effect; problem then names the
// files a late removal could not remove ("" when there are none).
bool runArchiveOperation(const std::vector<ArchiveStep>& steps, std::string& problem);

// At start-up: finishes the operation a stopped program left half done, removes a journal
// that was never published and the temporary files of writes into "archived games/" that a
// stop cut short. True when there was nothing to do or it was finished.
bool recoverArchive();

// A whole journal is waiting: an operation was stopped and not yet finished.
bool archiveChangePending();
// The waiting operation still names files of "new game/" (a save stopped half way): the game
// there is the one it saves, so nothing may write a new game over it until it is finished.
bool pendingChangeUsesNewGame();

// The files of an archived game, name + each of these: the game record first, then the draw
// log, the box score, and what the archive window and the Box Score window saved of it.
const std::vector<std::string>& archivedGameSuffixes();

// The steps of each operation on the archive (name = a game's name, trailing blanks cut).
// Saving the game of "new game/" under name; when an archived game of that name exists, its
// files step aside first and are removed last (an overwrite: its saved play-by-play and drive
// chart, which tell the old game, go with it).
std::vector<ArchiveStep> saveSteps(const std::string& name);
std::vector<ArchiveStep> renameSteps(const std::string& oldName, const std::string& newName);
std::vector<ArchiveStep> deleteSteps(const std::string& name);

// A game received whole from another program (the host of a network game), kept under name
// byte for byte. files holds, by suffix ("_game.txt", "_rNumbers.txt", "_boxScore.txt"), the
// bytes of each; the game record and the draw log are required. Each file is written and
// synced beside its place (NAME_game.txt.received, ...); then they move into place as one
// journaled operation, an archived game of that name stepping aside as in a save. False with
// problem, the archive as it was.
bool archiveReceivedGame(const std::string& name,
                         const std::vector<std::pair<std::string, std::string>>& files,
                         std::string& problem);

// Before a save: the game in "new game/" must be whole. Files whose writing failed are
// written again from the lines held in memory (the box score from the counters); the game
// record and the draw log must be there; all three are synced to the disk. False, with why,
// when the game cannot be saved as it is.
bool readyToArchive(std::string& why);

// The data folder belongs to one running program: it holds the operating system's lock on the
// open file "turfclash.lock", which goes with the program however it ends, so no lock is ever
// left stale; the file also holds the program's process id, for information only. True when
// this program holds it (again: a second call costs nothing); else owner is the process id
// the other program wrote (0 when it cannot be read).
bool holdDataFolder(long& owner);
// Gives the lock up (at QUIT, and after a command-line option).
void releaseDataFolder();

// Moves one file; false when it cannot. The default mover never replaces an existing file.
using FileMover = std::function<bool(const std::string& from, const std::string& to)>;

// Gives the archived game oldName the name newName: its files move in the order of
// archivedGameSuffixes(); a file the game does not have is passed over. When one move fails,
// the files already moved are moved back, and problem says what happened.
bool moveArchivedGame(const std::string& oldName, const std::string& newName, std::string& problem,
                      const FileMover& move = {});

}  // namespace tc
