// A record file of a game (the game record or the draw log): kept open for a whole game or
// replay, both appended to and read, with a read position that can step back one line and
// rewind. Every appended line reaches the disk at once (written and flushed), so a crash
// loses nothing already played. The lines are also held in memory, which makes reading,
// stepping back and rewinding cheap for a replay: the file's text is kept whole, as it was
// read, with where each line begins and ends, so a file of forty thousand lines is opened
// with one read and no allocation per line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "records/lines.h"

namespace tc {

// Where a read went wrong: the file, the 1-based line number and what is wrong.
struct FileError {
    std::string file;
    int line = 0;
    std::string what;
    bool empty() const { return what.empty(); }
    std::string message() const;  // "FILE, line N: WHAT" (or without the line when 0)
};

class RecordFile {
public:
    enum class Mode {
        Existing,        // open an existing file; fails when it is missing
        CreateIfMissing, // open, creating an empty file when missing; keeps its content
        Truncate,        // create or rewrite from empty
    };

    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile();

    // Opens the file; the read position is its first line. False (with error()) on failure.
    bool open(const std::string& path, Mode mode);
    void close();
    bool isOpen() const { return open_; }
    const std::string& path() const { return path_; }

    // Appends one line at the end of the file (written and flushed now). False on a write
    // failure (full disk, ...), with error().
    bool append(const std::string& line);
    // Makes the lines appended so far durable (flushed and synced to the disk). False on
    // failure, with error(). Nothing to do for a file never appended to.
    bool sync();

    // Reads the next line (without its line end) and advances. False at the end of the file.
    bool readLine(std::string& out);
    // The read position moves back one line (no effect at the first line).
    void stepBack();
    void rewind();
    // Moves the read position past the last line.
    void seekEnd();
    // Moves the read position to line index i (past the last line at most).
    void seekTo(std::size_t i) { pos_ = i < spans_.size() ? i : spans_.size(); }
    std::size_t position() const { return pos_; }   // index of the next line to read
    std::size_t lineCount() const { return spans_.size(); }
    // Line i (from 0, i < lineCount()), without its line end; valid until the next append,
    // open or close.
    std::string_view line(std::size_t i) const {
        return std::string_view(text_.data() + spans_[i].begin, spans_[i].size);
    }
    // Every line as a string of its own, made when first asked for (and kept up to date by
    // later appends): for the few callers that copy or compare the whole file.
    const std::vector<std::string>& lines() const;
    bool atEnd() const { return pos_ >= spans_.size(); }
    // The first line (from 1) that holds a control character other than a tab — a file
    // that is not text; 0 when there is none. Found while the file is read.
    std::size_t controlLine() const { return controlLine_; }

    // Typed reads of the next line, by the game record's layouts. Each returns false and sets
    // error() when the file has ended or the line does not hold the value in its columns; the
    // read position then stays at that line.
    bool readLabel(std::string& label12);              // first 12 characters, blank-padded
    bool readLogical12(bool& v);                       // label, then T/F in column 13
    // label, then an integer in 13..12+width (inline: a replay reads every click through it)
    bool readInt12(int width, int& v) {
        std::string_view line;
        if (!nextForRead(line)) return false;
        if (!readIntField(line, 13, width, v)) [[unlikely]]
            return noIntAt(line, 13, width);
        ++pos_;
        return true;
    }
    bool readText12(int width, std::string& v);        // label, then text in 13..12+width
    bool readInt16(int width, int& v);                 // 16-column label, integer from column 17
    // The draw log's draw lines: a decimal number from 0 to 1.
    bool readDraw(double& v);

    // The next line's label (its first 12 characters, trailing blanks ignored) is `label`;
    // the read position does not move. Cheap: nothing is copied.
    bool nextLabelIs(std::string_view label) const {
        if (pos_ >= spans_.size()) return false;
        const std::string_view l = line(pos_);
        if (l.size() < label.size() || l.compare(0, label.size(), label) != 0) return false;
        // The rest of the 12-character label is blank.
        const std::size_t end = l.size() < 12 ? l.size() : 12;
        for (std::size_t i = label.size(); i < end; ++i)
            if (l[i] != ' ') return false;
        return true;
    }

    const FileError& error() const { return error_; }
    void clearError() { error_ = {}; }

private:
    bool fail(const std::string& what, std::size_t lineIndex);
    // The next line for a typed read, or false (with error()) at the end of the file.
    bool nextForRead(std::string_view& line) {
        if (pos_ < spans_.size()) [[likely]] {
            line = this->line(pos_);
            return true;
        }
        return noLineToRead();
    }
    bool noLineToRead();
    bool noIntAt(std::string_view line, int col, int width);  // the failure, with its message
    void addLine(std::string_view line);
    struct Span {
        std::size_t begin = 0, size = 0;
    };
    std::string path_;
    bool open_ = false;
    std::FILE* out_ = nullptr;   // append connection, opened at the first append
    bool needsNewline_ = false;  // the file's last line has no line end yet
    std::string text_;           // the file's text as read, then every appended line
    std::vector<Span> spans_;    // where each line lies in text_
    mutable std::vector<std::string> lineCopies_;  // lines(), made on demand
    std::size_t pos_ = 0;
    FileError error_;
    std::size_t controlLine_ = 0;
};

// Whether writes are synced to the disk (on by default). Scratch folders of tests and tools
// that throw their files away turn it off: a sync costs milliseconds on a real disk.
void setDiskSync(bool on);
bool diskSync();
// fsync of a file or (directoryToo) a directory by path; true when done or when syncing is off.
bool syncToDisk(const std::string& path, bool directory = false);

// Writes all lines to path through a temporary file in the same directory that is then
// moved over it, so a failure midway never leaves a half-written file. False on failure.
bool replaceFileLines(const std::string& path, const std::vector<std::string>& lines);

// Reads every line of a text file (LF or CRLF). False when it cannot be opened.
bool readAllLines(const std::string& path, std::vector<std::string>& out);

}  // namespace tc
