#include "records/archive_ops.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "records/boxscore.h"
#include "records/game_files.h"
#include "records/record_file.h"

namespace tc {

namespace fs = std::filesystem;

namespace {

const std::string JOURNAL_HEAD = "TURFCLASH archive journal";
const std::string JOURNAL_END = "end";

// The three files of a game, in the order a save moves them.
const char* const SAVE_SUFFIXES[3] = {"_boxScore.txt", "_game.txt", "_rNumbers.txt"};
const char* const NEW_FILES[3] = {"boxScore.txt", "game.txt", "rNumbers.txt"};
// ... and every file of an archived game, in the order a rename moves them and a delete
// removes them: the game record first, so that a game stops being listed before it loses any
// other file. The play-by-play and the drive chart are saved from the archive window.
const std::vector<std::string> GAME_SUFFIXES = {"_game.txt", "_rNumbers.txt", "_boxScore.txt",
                                                " play-by-play.txt", " drive chart.png"};
const std::string ASIDE = ".replaced";
// What replaceFileLines writes before it renames the file into place.
const std::string TEMP = ".tmp";
// A file of a game received from another program, written before it moves into place.
const std::string RECEIVED = ".received";

ArchiveFiles defaultFiles;
ArchiveFiles* current = &defaultFiles;

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool syncPath(const std::string& path, int flags) {
    return syncToDisk(path, (flags & O_DIRECTORY) != 0);
}

std::string parentOf(const std::string& path) {
    const std::string dir = fs::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

std::string errorText() { return std::strerror(errno); }

// ---- the journal -------------------------------------------------------------------------------

struct Journal {
    std::vector<ArchiveStep> steps;
    std::size_t done = 0;   // steps done, in order
    bool undo = false;      // the operation failed: the done steps are being moved back
    std::size_t undoCount = 0;
};

std::string stepLine(const ArchiveStep& s) {
    return s.kind == ArchiveStep::Kind::Move ? "move\t" + s.from + "\t" + s.to : "remove\t" + s.from;
}

// False when the file is not a whole journal (it was never published: ignored).
bool readJournal(const std::string& path, Journal& j) {
    std::vector<std::string> lines;
    if (!readAllLines(path, lines) || lines.empty() || lines[0] != JOURNAL_HEAD) return false;
    std::size_t i = 1;
    for (; i < lines.size() && lines[i] != JOURNAL_END; ++i) {
        const std::string& l = lines[i];
        const std::size_t t1 = l.find('\t');
        if (t1 == std::string::npos) return false;
        ArchiveStep s;
        const std::string kind = l.substr(0, t1);
        if (kind == "move") {
            const std::size_t t2 = l.find('\t', t1 + 1);
            if (t2 == std::string::npos) return false;
            s.kind = ArchiveStep::Kind::Move;
            s.from = l.substr(t1 + 1, t2 - t1 - 1);
            s.to = l.substr(t2 + 1);
        } else if (kind == "remove") {
            s.kind = ArchiveStep::Kind::Remove;
            s.from = l.substr(t1 + 1);
        } else {
            return false;
        }
        j.steps.push_back(s);
    }
    if (i >= lines.size()) return false;
    for (++i; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        unsigned long n = 0;
        if (l.rfind("done ", 0) == 0 && std::sscanf(l.c_str() + 5, "%lu", &n) == 1) {
            j.done = std::max<std::size_t>(j.done, n);
        } else if (l.rfind("undo ", 0) == 0 && std::sscanf(l.c_str() + 5, "%lu", &n) == 1) {
            j.undo = true;
            j.undoCount = n;
        }
    }
    if (j.done > j.steps.size()) j.done = j.steps.size();
    if (j.undoCount > j.steps.size()) j.undoCount = j.steps.size();
    return true;
}

void syncArchiveDirectories(ArchiveFiles& files) {
    files.syncDirectory(ARCHIVE_DIR);
    files.syncDirectory(NEW_GAME_DIR);
    files.syncDirectory(".");
}

// Moves the first `count` steps back, last first. A step is moved back only where its file
// stands at its new place and its old place is free, so moving back twice (after a stop in
// the middle) does no harm. stuck: the files that would not go back.
void moveBack(ArchiveFiles& files, const std::vector<ArchiveStep>& steps, std::size_t count,
              std::string& stuck) {
    for (std::size_t k = count; k-- > 0;) {
        const ArchiveStep& s = steps[k];
        if (s.kind != ArchiveStep::Kind::Move) continue;
        if (!exists(s.to) || exists(s.from)) continue;
        std::string why;
        if (!files.move(s.to, s.from, why)) stuck += (stuck.empty() ? "" : ", ") + ("\"" + s.to + "\"");
    }
}

}  // namespace

// ---- the default file operations ---------------------------------------------------------------

bool ArchiveFiles::move(const std::string& from, const std::string& to, std::string& why) {
    std::error_code ec;
    if (exists(to)) {
        why = "\"" + to + "\" already exists";
        return false;
    }
    fs::rename(from, to, ec);
    if (ec) why = ec.message();
    return !ec;
}

bool ArchiveFiles::remove(const std::string& path, std::string& why) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) why = ec.message();
    return !ec;
}

bool ArchiveFiles::publish(const std::string& path, const std::vector<std::string>& lines,
                           std::string& why) {
    if (!replaceFileLines(path, lines)) {
        why = "\"" + path + "\" cannot be written";
        return false;
    }
    syncPath(path, O_RDONLY);
    syncDirectory(parentOf(path));
    return true;
}

bool ArchiveFiles::appendLine(const std::string& path, const std::string& line, std::string& why) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    if (fd < 0) {
        why = errorText();
        return false;
    }
    const std::string text = line + "\n";
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (!ok) why = errorText();
    ok = ok && (!diskSync() || ::fsync(fd) == 0);
    ::close(fd);
    return ok;
}

void ArchiveFiles::syncDirectory(const std::string& dir) { syncPath(dir, O_RDONLY | O_DIRECTORY); }

ArchiveFiles& archiveFiles() { return *current; }

void setArchiveFiles(ArchiveFiles* files) { current = files ? files : &defaultFiles; }

// ---- operations ------------------------------------------------------------------------------

bool runArchiveOperation(const std::vector<ArchiveStep>& steps, std::string& problem) {
    ArchiveFiles& files = archiveFiles();
    problem.clear();
    // An operation a stop left behind is finished first: one journal at a time.
    if (exists(ARCHIVE_JOURNAL) && !recoverArchive()) {
        problem = "an earlier change to the archive could not be finished (\"" + ARCHIVE_JOURNAL +
                  "\").";
        return false;
    }
    std::vector<std::string> journal{JOURNAL_HEAD};
    for (const ArchiveStep& s : steps) journal.push_back(stepLine(s));
    journal.push_back(JOURNAL_END);
    std::string why;
    if (!files.publish(ARCHIVE_JOURNAL, journal, why)) {
        problem = "the archive journal could not be written: " + why + ".";
        return false;
    }
    std::string leftBehind;  // files late removals could not remove
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const ArchiveStep& s = steps[i];
        why.clear();
        bool ok = s.kind == ArchiveStep::Kind::Move ? files.move(s.from, s.to, why)
                                                      : files.remove(s.from, why);
        // Removals come after every move: the operation has already taken effect, and what
        // a failed one leaves is a file that no game lists. It is named to the caller.
        const bool late = s.kind == ArchiveStep::Kind::Remove && i > 0;
        if (!ok && late) {
            leftBehind += (leftBehind.empty() ? "\"" : ", \"") + s.from + "\"" +
                          (why.empty() ? "" : " (" + why + ")");
            continue;
        }
        std::size_t doneCount = i + (ok ? 1 : 0);
        if (ok && !files.appendLine(ARCHIVE_JOURNAL, "done " + std::to_string(i + 1), why)) {
            // A removal made cannot be undone: the operation goes on (a restart redoes it).
            if (s.kind == ArchiveStep::Kind::Remove) continue;
            ok = false;
            problem = "the archive journal could not be written: " + why + ".";
        } else if (!ok) {
            problem = s.kind == ArchiveStep::Kind::Move
                          ? "\"" + s.from + "\" could not be moved to \"" + s.to + "\"."
                          : "\"" + s.from + "\" could not be removed" +
                                (why.empty() ? "." : ": " + why + ".");
        }
        if (ok) continue;
        std::string ignored;
        files.appendLine(ARCHIVE_JOURNAL, "undo " + std::to_string(doneCount), ignored);
        std::string stuck;
        moveBack(files, steps, doneCount, stuck);
        syncArchiveDirectories(files);
        if (doneCount == 0 || stuck.empty()) {
            files.remove(ARCHIVE_JOURNAL, ignored);
            if (doneCount > 0) problem += " The files already moved were moved back.";
        } else {
            // The journal stays: the next start moves them back.
            problem += " These could not be moved back: " + stuck + ".";
        }
        return false;
    }
    syncArchiveDirectories(files);
    files.remove(ARCHIVE_JOURNAL, why);
    files.syncDirectory(".");
    if (!leftBehind.empty()) problem = "These files could not be removed: " + leftBehind + ".";
    return true;
}

namespace {

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A write into "archived games/" that a stop cut short leaves its temporary file (a record
// converted from the old layout, before its rename; a received game's file before the
// operation that moves it began). No game lists it: it goes, unless the operation still to be
// finished (keep) moves it. Only files named as a game's file with ".tmp" or ".received"
// after it are touched.
void removeUnfinishedWrites(ArchiveFiles& files, const std::vector<std::string>& keep) {
    std::error_code ec;
    fs::directory_iterator it(ARCHIVE_DIR, ec);
    if (ec) return;
    std::vector<std::string> unfinished;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string file = it->path().filename().string();
        const std::string path = ARCHIVE_DIR + "/" + file;
        std::string stem;
        if (endsWith(file, TEMP))
            stem = file.substr(0, file.size() - TEMP.size());
        else if (endsWith(file, RECEIVED))
            stem = file.substr(0, file.size() - RECEIVED.size());
        else
            continue;
        if (std::find(keep.begin(), keep.end(), path) != keep.end()) continue;
        for (const std::string& suffix : GAME_SUFFIXES)
            if (endsWith(stem, suffix)) unfinished.push_back(path);
    }
    std::string why;
    for (const std::string& path : unfinished) files.remove(path, why);
}

}  // namespace

bool recoverArchive() {
    ArchiveFiles& files = archiveFiles();
    std::string why;
    std::vector<std::string> pendingFrom;
    {
        Journal pending;
        if (exists(ARCHIVE_JOURNAL) && readJournal(ARCHIVE_JOURNAL, pending))
            for (const ArchiveStep& step : pending.steps) pendingFrom.push_back(step.from);
    }
    removeUnfinishedWrites(files, pendingFrom);
    const std::string temp = ARCHIVE_JOURNAL + ".tmp";
    if (exists(temp)) files.remove(temp, why);  // never published: the operation never began
    if (!exists(ARCHIVE_JOURNAL)) return true;
    Journal j;
    if (!readJournal(ARCHIVE_JOURNAL, j)) {
        files.remove(ARCHIVE_JOURNAL, why);
        return true;
    }
    bool ok = true;
    if (j.undo) {
        std::string stuck;
        moveBack(files, j.steps, j.undoCount, stuck);
        ok = stuck.empty();
    } else {
        for (std::size_t i = j.done; i < j.steps.size(); ++i) {
            const ArchiveStep& s = j.steps[i];
            if (s.kind == ArchiveStep::Kind::Remove) {
                files.remove(s.from, why);
            } else if (exists(s.from)) {
                // Not yet moved (a step moved but not yet marked done has no file left here).
                if (!files.move(s.from, s.to, why)) {
                    ok = false;
                    break;
                }
            }
            if (!files.appendLine(ARCHIVE_JOURNAL, "done " + std::to_string(i + 1), why)) {
                ok = false;
                break;
            }
        }
    }
    syncArchiveDirectories(files);
    if (ok) {
        files.remove(ARCHIVE_JOURNAL, why);
        files.syncDirectory(".");
    }
    return ok;
}

bool archiveChangePending() {
    Journal j;
    return exists(ARCHIVE_JOURNAL) && readJournal(ARCHIVE_JOURNAL, j);
}

bool pendingChangeUsesNewGame() {
    Journal j;
    if (!exists(ARCHIVE_JOURNAL) || !readJournal(ARCHIVE_JOURNAL, j)) return false;
    const std::string folder = NEW_GAME_DIR + "/";
    for (const ArchiveStep& s : j.steps)
        if (s.from.rfind(folder, 0) == 0 || s.to.rfind(folder, 0) == 0) return true;
    return false;
}

const std::vector<std::string>& archivedGameSuffixes() { return GAME_SUFFIXES; }

namespace {

// The steps of putting files in place under name (moves into the archive): an archived game
// of that name steps aside first, its three files as a save always moved them, then what was
// saved of it, which would tell the wrong game beside the new one; it is removed last.
std::vector<ArchiveStep> replacingSteps(const std::string& name, const std::vector<ArchiveStep>& moves) {
    std::vector<ArchiveStep> steps, asides;
    std::vector<std::string> oldSuffixes(std::begin(SAVE_SUFFIXES), std::end(SAVE_SUFFIXES));
    oldSuffixes.insert(oldSuffixes.end(), GAME_SUFFIXES.begin() + 3, GAME_SUFFIXES.end());
    for (const std::string& suffix : oldSuffixes) {
        const std::string old = archivedPath(name, suffix);
        if (!exists(old)) continue;
        // A file set aside by an earlier save that never finished is of no game.
        if (exists(old + ASIDE)) steps.push_back({ArchiveStep::Kind::Remove, old + ASIDE, ""});
        asides.push_back({ArchiveStep::Kind::Move, old, old + ASIDE});
    }
    steps.insert(steps.end(), asides.begin(), asides.end());
    steps.insert(steps.end(), moves.begin(), moves.end());
    for (const ArchiveStep& a : asides) steps.push_back({ArchiveStep::Kind::Remove, a.to, ""});
    return steps;
}

}  // namespace

std::vector<ArchiveStep> saveSteps(const std::string& name) {
    std::vector<ArchiveStep> moves;
    for (int k = 0; k < 3; ++k) {
        const std::string from = newGamePath(NEW_FILES[k]);
        if (!exists(from)) continue;  // a game without a box score still archives
        moves.push_back({ArchiveStep::Kind::Move, from, archivedPath(name, SAVE_SUFFIXES[k])});
    }
    return replacingSteps(name, moves);
}

std::vector<ArchiveStep> renameSteps(const std::string& oldName, const std::string& newName) {
    std::vector<ArchiveStep> steps;
    for (const std::string& suffix : GAME_SUFFIXES) {
        const std::string from = ARCHIVE_DIR + "/" + oldName + suffix;
        if (!exists(from)) continue;  // e.g. a game without box score
        steps.push_back({ArchiveStep::Kind::Move, from, ARCHIVE_DIR + "/" + newName + suffix});
    }
    return steps;
}

std::vector<ArchiveStep> deleteSteps(const std::string& name) {
    std::vector<ArchiveStep> steps;
    for (const std::string& suffix : GAME_SUFFIXES)
        steps.push_back({ArchiveStep::Kind::Remove, ARCHIVE_DIR + "/" + name + suffix, ""});
    return steps;
}

bool archiveReceivedGame(const std::string& name,
                         const std::vector<std::pair<std::string, std::string>>& files,
                         std::string& problem) {
    std::vector<std::string> written;
    const auto dropWritten = [&written] {
        std::string why;
        for (const std::string& w : written) archiveFiles().remove(w, why);
    };
    bool record = false, draws = false;
    std::vector<ArchiveStep> moves;
    for (const auto& [suffix, bytes] : files) {
        if (std::find(std::begin(SAVE_SUFFIXES), std::end(SAVE_SUFFIXES), suffix) == std::end(SAVE_SUFFIXES)) {
            problem = "\"" + suffix + "\" is not a file of an archived game";
            dropWritten();
            return false;
        }
        record = record || suffix == "_game.txt";
        draws = draws || suffix == "_rNumbers.txt";
        const std::string final = archivedPath(name, suffix);
        const std::string path = final + RECEIVED;
        std::string why;
        if (exists(path)) archiveFiles().remove(path, why);  // of a receipt that never finished
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            out.flush();
            if (!out) {
                problem = "\"" + path + "\" cannot be written (is the disk full?)";
                written.push_back(path);
                dropWritten();
                return false;
            }
        }
        written.push_back(path);
        if (!syncToDisk(path)) {
            problem = "\"" + path + "\" cannot be written to the disk";
            dropWritten();
            return false;
        }
        moves.push_back({ArchiveStep::Kind::Move, path, final});
    }
    if (!record || !draws) {
        problem = "the game record and the draw log are both needed";
        dropWritten();
        return false;
    }
    archiveFiles().syncDirectory(ARCHIVE_DIR);
    const std::vector<ArchiveStep> steps = replacingSteps(name, moves);
    if (!runArchiveOperation(steps, problem)) {
        dropWritten();
        return false;
    }
    return true;
}

bool readyToArchive(std::string& why) {
    if (recordWriteFailed() && !rewriteKeptRecords()) {
        why = recordWriteProblem();
        return false;
    }
    if (!rewriteBoxScore()) {
        why = boxScoreWriteProblem();
        return false;
    }
    for (const char* file : {"game.txt", "rNumbers.txt"}) {
        const std::string path = newGamePath(file);
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            why = "\"" + path + "\" is missing: the game cannot be archived without it.";
            return false;
        }
    }
    for (const char* file : {"game.txt", "rNumbers.txt", "boxScore.txt"}) {
        const std::string path = newGamePath(file);
        if (exists(path) && !syncPath(path, O_RDONLY)) {
            why = path + ": cannot be written to the disk: " + errorText();
            return false;
        }
    }
    return true;
}

// ---- the lock of the data folder ----------------------------------------------------------------

namespace {

// The lock is the operating system's (flock) on an open file description of "turfclash.lock".
// It belongs to that description, so the program keeps one open while it holds the folder; the
// system gives the lock up when the program ends, however it ends.
struct HeldLock {
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
};
HeldLock held;

// The file at path is the one open as fd (not removed or replaced since it was opened).
bool sameFile(int fd, const std::string& path, dev_t& dev, ino_t& ino) {
    struct stat open {}, named {};
    if (::fstat(fd, &open) != 0 || ::stat(path.c_str(), &named) != 0) return false;
    dev = open.st_dev;
    ino = open.st_ino;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Takes the lock on fd without waiting. False when another open description holds it.
bool lockOpenFile(int fd) {
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

long readOwner(const std::string& path) {
    std::vector<std::string> lines;
    if (!readAllLines(path, lines) || lines.empty()) return 0;
    char* end = nullptr;
    const long pid = std::strtol(lines[0].c_str(), &end, 10);
    return end && *end == '\0' && pid > 0 ? pid : 0;
}

void dropLock() {
    if (held.fd >= 0) ::close(held.fd);
    held = HeldLock{};
}

}  // namespace

bool holdDataFolder(long& owner) {
    owner = 0;
    if (held.fd >= 0) {
        dev_t dev;
        ino_t ino;
        if (sameFile(held.fd, DATA_LOCK, dev, ino)) return true;
        dropLock();  // the file held is no longer this folder's lock file (another folder)
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        bool writable = true;
        int fd = ::open(DATA_LOCK.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            // A folder that cannot take a lock file cannot be written by another copy either;
            // a lock file there that cannot be written is still locked as it is.
            writable = false;
            fd = ::open(DATA_LOCK.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return !exists(DATA_LOCK);
        }
        if (!lockOpenFile(fd)) {
            ::close(fd);
            owner = readOwner(DATA_LOCK);
            return false;
        }
        dev_t dev;
        ino_t ino;
        // Locked, but the name may have been given up (removed) by its holder at the same
        // moment: only the lock of the file that still bears the name counts.
        if (!sameFile(fd, DATA_LOCK, dev, ino)) {
            ::close(fd);
            continue;
        }
        held.fd = fd;
        held.dev = dev;
        held.ino = ino;
        // The process id, for information: whoever finds the folder in use can name us. The
        // lock holds without it.
        const std::string text = std::to_string(static_cast<long>(::getpid())) + "\n";
        const bool written = writable && ::ftruncate(fd, 0) == 0 &&
                             ::pwrite(fd, text.data(), text.size(), 0) ==
                                 static_cast<ssize_t>(text.size());
        static_cast<void>(written);
        return true;
    }
    return false;
}

void releaseDataFolder() {
    if (held.fd < 0) return;
    dev_t dev;
    ino_t ino;
    // The name goes while the lock is still held; a program that opened it just before locks
    // a file without a name and tries again (see holdDataFolder).
    if (sameFile(held.fd, DATA_LOCK, dev, ino)) {
        std::error_code ec;
        fs::remove(DATA_LOCK, ec);
    }
    dropLock();
}

namespace {

// The archive's own file operations with the moves of a caller's mover.
class MoverFiles : public ArchiveFiles {
public:
    MoverFiles(ArchiveFiles& base, const FileMover& mover) : base_(base), mover_(mover) {}
    bool move(const std::string& from, const std::string& to, std::string& why) override {
        return mover_(from, to) || (why = "cannot be moved", false);
    }
    bool remove(const std::string& path, std::string& why) override { return base_.remove(path, why); }
    bool publish(const std::string& path, const std::vector<std::string>& lines,
                 std::string& why) override {
        return base_.publish(path, lines, why);
    }
    bool appendLine(const std::string& path, const std::string& line, std::string& why) override {
        return base_.appendLine(path, line, why);
    }
    void syncDirectory(const std::string& dir) override { base_.syncDirectory(dir); }

private:
    ArchiveFiles& base_;
    const FileMover& mover_;
};

}  // namespace

bool moveArchivedGame(const std::string& oldName, const std::string& newName, std::string& problem,
                      const FileMover& move) {
    const std::vector<ArchiveStep> steps = renameSteps(oldName, newName);
    if (!move) return runArchiveOperation(steps, problem);
    ArchiveFiles& base = archiveFiles();
    MoverFiles files(base, move);
    setArchiveFiles(&files);
    const bool ok = runArchiveOperation(steps, problem);
    setArchiveFiles(&base);
    return ok;
}

}  // namespace tc
