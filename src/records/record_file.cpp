#include "records/record_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "records/lines.h"

namespace tc {

namespace fs = std::filesystem;

namespace {

// Splits file content into lines: LF or CRLF ends; a last line without an end still counts.
// The first line (from 1) holding a control character other than a tab (a carriage return
// counts only where it does not end a line); 0 for none. One cheap pass over the bytes.
std::size_t firstControlLine(const std::string& content) {
    static const auto control = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 0x20; ++c) t[c] = 1;
        t['\t'] = t['\n'] = t['\r'] = 0;
        t[0x7F] = 1;
        return t;
    }();
    const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
    const std::size_t n = content.size();
    unsigned any = 0;
    for (std::size_t i = 0; i < n; ++i) any |= control[bytes[i]];
    std::size_t at = n;
    if (any)
        for (std::size_t i = 0; i < n; ++i)
            if (control[bytes[i]]) {
                at = i;
                break;
            }
    for (std::size_t cr = content.find('\r'); cr != std::string::npos && cr < at;
         cr = content.find('\r', cr + 1))
        if (cr + 1 < n && content[cr + 1] != '\n') at = cr;
        else if (cr + 1 == n) at = cr;
    if (at == n) return 0;
    return static_cast<std::size_t>(std::count(content.begin(), content.begin() + at, '\n')) + 1;
}

void splitLines(const std::string& content, std::vector<std::string>& out) {
    out.clear();
    // Record lines are short: one reservation for the usual count saves regrowing.
    out.reserve(content.size() / 14 + 1);
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t nl = content.find('\n', start);
        std::size_t end = nl == std::string::npos ? content.size() : nl;
        std::size_t stop = end;
        if (stop > start && content[stop - 1] == '\r') --stop;
        out.emplace_back(content, start, stop - start);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
}

bool slurp(const std::string& path, std::string& content) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0) return false;
    content.resize(static_cast<std::size_t>(size));
    in.read(content.data(), size);
    if (in.bad() || in.gcount() != size) return false;
    return true;
}

// Shows a damaged line in a message without flooding it.
std::string quoted(const std::string& line) {
    std::string shown = line.size() > 40 ? line.substr(0, 40) + "..." : line;
    return "\"" + shown + "\"";
}

}  // namespace

std::string FileError::message() const {
    if (line > 0) return file + ", line " + std::to_string(line) + ": " + what;
    return file + ": " + what;
}

RecordFile::~RecordFile() { close(); }

bool RecordFile::open(const std::string& path, Mode mode) {
    close();
    path_ = path;
    error_ = {};
    lines_.clear();
    pos_ = 0;
    needsNewline_ = false;
    controlLine_ = 0;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return fail("is a directory, not a file", SIZE_MAX);

    if (mode == Mode::Truncate) {
        out_ = std::fopen(path.c_str(), "wb");
        if (!out_) return fail("cannot be created", SIZE_MAX);
        open_ = true;
        return true;
    }

    bool exists = fs::exists(path, ec);
    if (!exists) {
        if (mode == Mode::Existing) return fail("does not exist", SIZE_MAX);
        out_ = std::fopen(path.c_str(), "ab");
        if (!out_) return fail("cannot be created", SIZE_MAX);
        open_ = true;
        return true;
    }
    std::string content;
    if (!slurp(path, content)) return fail("cannot be read", SIZE_MAX);
    splitLines(content, lines_);
    controlLine_ = firstControlLine(content);
    needsNewline_ = !content.empty() && content.back() != '\n';
    open_ = true;
    return true;
}

void RecordFile::close() {
    if (out_) {
        std::fclose(out_);
        out_ = nullptr;
    }
    open_ = false;
    lines_.clear();
    pos_ = 0;
    needsNewline_ = false;
}

bool RecordFile::append(const std::string& line) {
    if (!open_) return fail("is not open for writing", SIZE_MAX);
    // The line joins the game in memory even when the disk refuses it, so the running game
    // (and an instant replay of it) stays whole; the caller hears of the failure.
    lines_.push_back(line);
    if (!out_) {
        // Opened at the first append, so an archived game can be replayed from a read-only
        // directory.
        out_ = std::fopen(path_.c_str(), "ab");
        if (!out_) return fail("cannot be written", lines_.size() - 1);
    }
    bool ok = true;
    if (needsNewline_) {
        ok = std::fputc('\n', out_) != EOF;
        if (ok) needsNewline_ = false;
    }
    ok = ok && std::fwrite(line.data(), 1, line.size(), out_) == line.size();
    ok = ok && std::fputc('\n', out_) != EOF;
    ok = ok && std::fflush(out_) == 0;
    if (!ok) {
        const int why = errno;
        std::clearerr(out_);
        return fail(std::string("cannot be written: ") + std::strerror(why), lines_.size() - 1);
    }
    return true;
}

namespace {
bool syncing = true;
}

void setDiskSync(bool on) { syncing = on; }
bool diskSync() { return syncing; }

bool syncToDisk(const std::string& path, bool directory) {
    if (!syncing) return true;
    const int fd = ::open(path.c_str(), O_RDONLY | (directory ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool RecordFile::sync() {
    if (!out_) return true;
    if (std::fflush(out_) != 0 || (syncing && ::fsync(::fileno(out_)) != 0)) {
        const int why = errno;
        std::clearerr(out_);
        return fail(std::string("cannot be written to the disk: ") + std::strerror(why), SIZE_MAX);
    }
    return true;
}

bool RecordFile::readLine(std::string& out) {
    if (pos_ >= lines_.size()) return false;
    out.assign(lines_[pos_]);
    ++pos_;
    return true;
}

void RecordFile::stepBack() {
    if (pos_ > 0) --pos_;
}

void RecordFile::rewind() { pos_ = 0; }

void RecordFile::seekEnd() { pos_ = lines_.size(); }

bool RecordFile::fail(const std::string& what, std::size_t lineIndex) {
    error_.file = path_;
    error_.line = lineIndex == SIZE_MAX ? 0 : static_cast<int>(lineIndex + 1);
    error_.what = what;
    return false;
}

const std::string* RecordFile::nextForRead() {
    if (!open_) {
        fail("is not open", SIZE_MAX);
        return nullptr;
    }
    if (pos_ >= lines_.size()) {
        fail("no such line: the file ends after line " + std::to_string(pos_), pos_);
        return nullptr;
    }
    return &lines_[pos_];
}

// On a failed typed read the position stays at the offending line.

bool RecordFile::readLabel(std::string& label12) {
    const std::string* line = nextForRead();
    if (!line) return false;
    label12.assign(*line, 0, 12);
    label12.resize(12, ' ');
    ++pos_;
    return true;
}

bool RecordFile::readLogical12(bool& v) {
    const std::string* line = nextForRead();
    if (!line) return false;
    if (!readLogicalField(*line, 13, v))
        return fail("T or F expected in column 13, found " + quoted(*line), pos_);
    ++pos_;
    return true;
}

bool RecordFile::readInt12(int width, int& v) {
    const std::string* line = nextForRead();
    if (!line) return false;
    if (!readIntField(*line, 13, width, v))
        return fail("a number expected in columns 13-" + std::to_string(12 + width) +
                        ", found " + quoted(*line),
                    pos_);
    ++pos_;
    return true;
}

bool RecordFile::readText12(int width, std::string& v) {
    const std::string* line = nextForRead();
    if (!line) return false;
    if (line->size() <= 12)
        return fail("a value expected from column 13, found " + quoted(*line), pos_);
    v.assign(*line, 12, static_cast<std::size_t>(width > 0 ? width : 0));
    v.resize(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
    ++pos_;
    return true;
}

bool RecordFile::readInt16(int width, int& v) {
    const std::string* line = nextForRead();
    if (!line) return false;
    if (!readIntField(*line, 17, width, v))
        return fail("a number expected in columns 17-" + std::to_string(16 + width) +
                        ", found " + quoted(*line),
                    pos_);
    ++pos_;
    return true;
}

bool RecordFile::readDraw(double& v) {
    const std::string* line = nextForRead();
    if (!line) return false;
    double d = 0.0;
    if (!readDrawField(*line, d) || !(d >= 0.0 && d <= 1.0))
        return fail("a draw from 0 to 1 expected, found " + quoted(*line), pos_);
    v = d;
    ++pos_;
    return true;
}

bool replaceFileLines(const std::string& path, const std::vector<std::string>& lines) {
    std::error_code ec;
    fs::path target(path);
    fs::path temp = target;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        for (const std::string& line : lines) out << line << '\n';
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    // The new content is on the disk before it takes the old one's name.
    if (!syncToDisk(temp.string())) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool readAllLines(const std::string& path, std::vector<std::string>& out) {
    std::string content;
    if (!slurp(path, content)) return false;
    splitLines(content, out);
    return true;
}

bool RecordFile::nextLabelIs(const char* label) const {
    if (pos_ >= lines_.size()) return false;
    const std::string& line = lines_[pos_];
    const std::size_t n = std::strlen(label);
    if (line.size() < n || line.compare(0, n, label) != 0) return false;
    // The rest of the 12-character label is blank.
    const std::size_t end = std::min<std::size_t>(12, line.size());
    for (std::size_t i = n; i < end; ++i)
        if (line[i] != ' ') return false;
    return true;
}

}  // namespace tc
