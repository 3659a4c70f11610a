#include "records/record_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "records/lines.h"

namespace tc {

namespace fs = std::filesystem;

namespace {

// A control character: below a blank but a tab, a line feed or a carriage return, or DEL.
inline bool isControl(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

// Some byte of content is a control character. Sixteen bytes at a time where the compiler
// offers vectors: a record of forty thousand lines is checked at every replay.
bool anyControl(const std::string& content) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
    const std::size_t n = content.size();
    std::size_t i = 0;
#if defined(__GNUC__)
    using Bytes = unsigned char __attribute__((vector_size(16)));
    using Flags = signed char __attribute__((vector_size(16)));
    Flags found{};
    for (; i + 16 <= n; i += 16) {
        Bytes v;
        std::memcpy(&v, bytes + i, 16);
        found |= ((v < 0x20) & (v != '\t') & (v != '\n') & (v != '\r')) | (v == 0x7F);
    }
    for (int k = 0; k < 16; ++k)
        if (found[k]) return true;
#endif
    for (; i < n; ++i)
        if (isControl(bytes[i])) return true;
    return false;
}

// The first line (from 1) holding a control character other than a tab (a carriage return
// counts only where it does not end a line); 0 for none. One cheap pass over the bytes.
std::size_t firstControlLine(const std::string& content) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
    const std::size_t n = content.size();
    const bool any = anyControl(content);
    std::size_t at = n;
    if (any)
        for (std::size_t i = 0; i < n; ++i)
            if (isControl(bytes[i])) {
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

// Calls add(begin, size) for each line of content: LF or CRLF ends; a last line without an
// end still counts.
template <class Add>
void splitLines(const std::string& content, Add add) {
    // Record lines are a dozen or so characters: one search called for each would cost more
    // than the line.
    const char* const text = content.data();
    const std::size_t n = content.size();
    std::size_t start = 0;
    const auto lineEndsAt = [&](std::size_t i) {
        const std::size_t stop = i > start && text[i - 1] == '\r' ? i - 1 : i;
        add(start, stop - start);
        start = i + 1;
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: a mask of the line feeds among them, taken lowest first.
    const __m128i feed = _mm_set1_epi8('\n');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, feed)));
             mask != 0; mask &= mask - 1)
            lineEndsAt(i + static_cast<std::size_t>(__builtin_ctz(mask)));
    }
#endif
    for (; i < n; ++i)
        if (text[i] == '\n') lineEndsAt(i);
    if (start < n) add(start, (text[n - 1] == '\r' ? n - 1 : n) - start);
}

// The whole content of a file, in one read of its size.
bool slurp(const std::string& path, std::string& content) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    content.clear();
    // The size is a first guess; the file is read to its end whatever it holds now.
    std::size_t have = 0;
    content.resize(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0) + 1);
    for (;;) {
        if (have == content.size()) content.resize(content.size() * 2 + 4096);
        const ssize_t got = ::read(fd, content.data() + have, content.size() - have);
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    ::close(fd);
    content.resize(have);
    return true;
}

// Shows a damaged line in a message without flooding it.
std::string quoted(std::string_view line) {
    std::string shown = line.size() > 40 ? std::string(line.substr(0, 40)) + "..." : std::string(line);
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
    if (!slurp(path, text_)) return fail("cannot be read", SIZE_MAX);
    // Record lines are short: one reservation for the usual count saves regrowing.
    spans_.reserve(text_.size() / 14 + 1);
    splitLines(text_, [this](std::size_t begin, std::size_t size) { spans_.push_back({begin, size}); });
    controlLine_ = firstControlLine(text_);
    needsNewline_ = !text_.empty() && text_.back() != '\n';
    open_ = true;
    return true;
}

void RecordFile::close() {
    if (out_) {
        std::fclose(out_);
        out_ = nullptr;
    }
    open_ = false;
    text_.clear();
    spans_.clear();
    lineCopies_.clear();
    pos_ = 0;
    needsNewline_ = false;
}

void RecordFile::addLine(std::string_view line) {
    spans_.push_back({text_.size(), line.size()});
    text_.append(line);
    text_.push_back('\n');
}

const std::vector<std::string>& RecordFile::lines() const {
    if (lineCopies_.size() > spans_.size()) lineCopies_.clear();
    lineCopies_.reserve(spans_.size());
    for (std::size_t i = lineCopies_.size(); i < spans_.size(); ++i) lineCopies_.emplace_back(line(i));
    return lineCopies_;
}

bool RecordFile::append(const std::string& line) {
    if (!open_) return fail("is not open for writing", SIZE_MAX);
    // The line joins the game in memory even when the disk refuses it, so the running game
    // (and an instant replay of it) stays whole; the caller hears of the failure.
    addLine(line);
    if (!out_) {
        // Opened at the first append, so an archived game can be replayed from a read-only
        // directory.
        out_ = std::fopen(path_.c_str(), "ab");
        if (!out_) return fail("cannot be written", spans_.size() - 1);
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
        return fail(std::string("cannot be written: ") + std::strerror(why), spans_.size() - 1);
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
    if (pos_ >= spans_.size()) return false;
    out.assign(line(pos_));
    ++pos_;
    return true;
}

void RecordFile::stepBack() {
    if (pos_ > 0) --pos_;
}

void RecordFile::rewind() { pos_ = 0; }

void RecordFile::seekEnd() { pos_ = spans_.size(); }

bool RecordFile::fail(const std::string& what, std::size_t lineIndex) {
    error_.file = path_;
    error_.line = lineIndex == SIZE_MAX ? 0 : static_cast<int>(lineIndex + 1);
    error_.what = what;
    return false;
}

bool RecordFile::noLineToRead() {
    if (!open_)
        fail("is not open", SIZE_MAX);
    else
        fail("no such line: the file ends after line " + std::to_string(pos_), pos_);
    return false;
}

// On a failed typed read the position stays at the offending line.

bool RecordFile::readLabel(std::string& label12) {
    std::string_view line;
    if (!nextForRead(line)) return false;
    label12.assign(line.substr(0, 12));
    label12.resize(12, ' ');
    ++pos_;
    return true;
}

bool RecordFile::readLogical12(bool& v) {
    std::string_view line;
    if (!nextForRead(line)) return false;
    if (!readLogicalField(line, 13, v))
        return fail("T or F expected in column 13, found " + quoted(line), pos_);
    ++pos_;
    return true;
}

bool RecordFile::noIntAt(std::string_view line, int col, int width) {
    return fail("a number expected in columns " + std::to_string(col) + "-" +
                    std::to_string(col - 1 + width) + ", found " + quoted(line),
                pos_);
}

bool RecordFile::readText12(int width, std::string& v) {
    std::string_view line;
    if (!nextForRead(line)) return false;
    if (line.size() <= 12)
        return fail("a value expected from column 13, found " + quoted(line), pos_);
    v.assign(line.substr(12, static_cast<std::size_t>(width > 0 ? width : 0)));
    v.resize(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
    ++pos_;
    return true;
}

bool RecordFile::readInt16(int width, int& v) {
    std::string_view line;
    if (!nextForRead(line)) return false;
    if (!readIntField(line, 17, width, v))
        return fail("a number expected in columns 17-" + std::to_string(16 + width) +
                        ", found " + quoted(line),
                    pos_);
    ++pos_;
    return true;
}

bool RecordFile::readDraw(double& v) {
    std::string_view line;
    if (!nextForRead(line)) return false;
    double d = 0.0;
    if (!readDrawField(line, d) || !(d >= 0.0 && d <= 1.0))
        return fail("a draw from 0 to 1 expected, found " + quoted(line), pos_);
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
    out.clear();
    out.reserve(content.size() / 14 + 1);
    splitLines(content, [&](std::size_t begin, std::size_t size) { out.emplace_back(content, begin, size); });
    return true;
}

}  // namespace tc
