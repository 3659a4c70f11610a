/*
 * Exercises RecordFile, a text file held as lines with one read position, together with the
 * helpers replaceFileLines and readAllLines. Most tests write exact bytes, open them through the
 * fixture's file, and compare the values read, the position and the stored error. Tests of append
 * read the disk back while the file is still open, so memory and disk are checked against each
 * other. The typed reads take their values from fixed columns of the current line; a successful
 * read moves on one line and a failed one stays put. Positions count lines from 0, while error
 * line numbers count from 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "records/record_file.h"
#include "support/test_support.h"

namespace tc {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

class RecordFileTest : public ::testing::Test {
protected:
    // Declared before file, so it is destroyed after it: members are destroyed in reverse order of
    // declaration.
    TempDir dir;
    RecordFile file;
};

TEST_F(RecordFileTest, ExistingModeFailsOnAMissingFile) {
    EXPECT_FALSE(file.open("nothing.txt", RecordFile::Mode::Existing));
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.error().file, "nothing.txt");
    EXPECT_EQ(file.error().line, 0);
    EXPECT_EQ(file.error().message(), "nothing.txt: does not exist");
    // The failed open must not leave an empty file behind as a side effect.
    EXPECT_FALSE(std::filesystem::exists("nothing.txt"));
}

TEST_F(RecordFileTest, TruncateReplacesEarlierContent) {
    writeFile("g.txt", "old line\nother\n");
    ASSERT_TRUE(file.open("g.txt", RecordFile::Mode::Truncate));
    EXPECT_EQ(file.lineCount(), 0u);
    // The old content is gone from the disk as soon as open returns, before any append.
    EXPECT_EQ(readFile("g.txt"), "");
}

TEST_F(RecordFileTest, CreateIfMissingCreatesOrKeeps) {
    ASSERT_TRUE(file.open("new.txt", RecordFile::Mode::CreateIfMissing));
    EXPECT_TRUE(std::filesystem::exists("new.txt"));
    EXPECT_EQ(file.lineCount(), 0u);
    file.close();
    writeFile("kept.txt", "a\nb\n");
    ASSERT_TRUE(file.open("kept.txt", RecordFile::Mode::CreateIfMissing));
    // The line end after "b" closes that line and does not start a third, empty one.
    EXPECT_EQ(file.lines(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(RecordFileTest, EveryAppendReachesTheDiskAtOnce) {
    ASSERT_TRUE(file.open("g.txt", RecordFile::Mode::Truncate));
    ASSERT_TRUE(file.append("mFlag       1"));
    // Read while the file is still open: text held back in a buffer until close would be missing
    // here.
    EXPECT_EQ(readFile("g.txt"), "mFlag       1\n");
    ASSERT_TRUE(file.append("jclick         5"));
    EXPECT_EQ(readFile("g.txt"), "mFlag       1\njclick         5\n");
    EXPECT_EQ(file.lineCount(), 2u);
}

TEST_F(RecordFileTest, AppendAfterALastLineWithoutLineEnd) {
    writeFile("g.txt", "first\nsecond");
    ASSERT_TRUE(file.open("g.txt", RecordFile::Mode::Existing));
    EXPECT_EQ(file.lines(), (std::vector<std::string>{"first", "second"}));
    ASSERT_TRUE(file.append("third"));
    // The append first has to supply the line end that "second" lacks; otherwise the two would
    // join as "secondthird".
    EXPECT_EQ(readFile("g.txt"), "first\nsecond\nthird\n");
}

TEST_F(RecordFileTest, CrlfAndLfLinesReadAlike) {
    // The third line is only "\r\n". It must read as an empty string, not as "\r", and still count
    // as a line.
    writeFile("crlf.txt", "mFlag       1\r\njclick         5\r\n\r\nlast\r\n");
    ASSERT_TRUE(file.open("crlf.txt", RecordFile::Mode::Existing));
    EXPECT_EQ(file.lines(),
              (std::vector<std::string>{"mFlag       1", "jclick         5", "", "last"}));
}

TEST_F(RecordFileTest, ReadStepBackRewindSeekEnd) {
    writeFile("g.txt", "one\ntwo\nthree\n");
    ASSERT_TRUE(file.open("g.txt", RecordFile::Mode::Existing));
    std::string s;
    file.stepBack();  // no effect at the first line
    EXPECT_EQ(file.position(), 0u);
    ASSERT_TRUE(file.readLine(s));
    EXPECT_EQ(s, "one");
    ASSERT_TRUE(file.readLine(s));
    EXPECT_EQ(s, "two");
    // The position goes from 2 back to 1, so the next read gives "two" again.
    file.stepBack();
    ASSERT_TRUE(file.readLine(s));
    EXPECT_EQ(s, "two");
    ASSERT_TRUE(file.readLine(s));
    EXPECT_EQ(s, "three");
    EXPECT_TRUE(file.atEnd());
    EXPECT_FALSE(file.readLine(s));
    // Works after a failed read too: having hit the end does not block later reads.
    file.rewind();
    ASSERT_TRUE(file.readLine(s));
    EXPECT_EQ(s, "one");
    file.seekEnd();
    // The position is the index of the next line to read, so at the end it equals the number of
    // lines, here 3.
    EXPECT_EQ(file.position(), 3u);
    EXPECT_FALSE(file.readLine(s));
}

TEST_F(RecordFileTest, InstantReplayReadsWhatTheGameIsWriting) {
    ASSERT_TRUE(file.open("g.txt", RecordFile::Mode::Truncate));
    file.append("mFlag       2");
    file.append("End Play #    1");
    file.rewind();
    std::string label;
    ASSERT_TRUE(file.readLabel(label));
    // A label is the first 12 columns with its trailing blanks: five letters and seven blanks
    // here.
    EXPECT_EQ(label, "mFlag       ");
    // This fixes the position at 2, the count of lines so far. The line appended next gets index
    // 2, so the read after it finds that line and not the end of the file.
    file.seekEnd();
    file.append("defReady    T");
    bool v = false;
    ASSERT_TRUE(file.readLogical12(v));
    EXPECT_TRUE(v);
    EXPECT_EQ(readFile("g.txt"), "mFlag       2\nEnd Play #    1\ndefReady    T\n");
}

// One typed read of a one-line file.
struct TypedRead {
    // Held without its line end, which the loop adds; a line given with a final "\r" therefore
    // becomes a CRLF line.
    std::string line;
    std::function<bool(RecordFile&, std::string&)> read;  // puts the value as text
    bool ok;
    // Compared only when ok is true, so the failing rows leave it empty.
    std::string value;
};

TEST_F(RecordFileTest, TypedReadsByLayout) {
    auto label = [](RecordFile& f, std::string& out) { return f.readLabel(out); };
    auto logical12 = [](RecordFile& f, std::string& out) {
        bool v = false;
        bool ok = f.readLogical12(v);
        out = v ? "T" : "F";
        return ok;
    };
    // Builds a reader for one field width. The inner lambda copies width, because the parameter is
    // gone by the time the read runs.
    auto int12 = [](int width) {
        return [width](RecordFile& f, std::string& out) {
            int v = 0;
            bool ok = f.readInt12(width, v);
            out = std::to_string(v);
            return ok;
        };
    };
    // Nine columns from column 12, taken as they are: leading blanks belong to the value, as the "
    // safety" row shows.
    auto text12 = [](RecordFile& f, std::string& out) { return f.readText12(9, out); };
    auto int16 = [](RecordFile& f, std::string& out) {
        int v = 0;
        bool ok = f.readInt16(2, v);
        out = std::to_string(v);
        return ok;
    };
    auto draw = [](RecordFile& f, std::string& out) {
        // Starts outside 0..1, so a read that reports success without setting the value would
        // show.
        double v = -1;
        bool ok = f.readDraw(v);
        out = std::to_string(v);
        return ok;
    };
    // Columns count from 0 and values start at column 12, or 16 for int16. Numbers stand to the
    // right of their field: in "jclick        21" columns 12 to 15 hold "  21", which gives 21. A
    // short label such as "pass" is padded to 12 columns. A line that ends before its value column
    // fails instead of giving 0 or blanks. A draw of exactly 1 is accepted, 1.5 and -0.1 are not.
    const std::vector<TypedRead> cases = {
        {"mFlag       1", label, true, "mFlag       "},
        {"pass", label, true, "pass        "},
        {"interception", label, true, "interception"},
        {"rightClick  T", logical12, true, "T"},
        {"setOffense  F", logical12, true, "F"},
        {"setOffense  F\r", logical12, true, "F"},
        {"rightClick  ?", logical12, false, ""},
        {"rightClick", logical12, false, ""},
        {"mFlag       2", int12(1), true, "2"},
        {"jclick        21", int12(4), true, "21"},
        {"manWithBall 19", int12(2), true, "19"},
        {"End Play #    7", int12(3), true, "7"},
        {"End Play #  1234", int12(3), true, "123"},  // only the field's columns
        {"End Play #", int12(3), false, ""},
        {"jclick      abcd", int12(4), false, ""},
        {"Score       touchdown", text12, true, "touchdown"},
        {"Score          safety", text12, true, "   safety"},
        {"Score       ", text12, false, ""},
        {"minimum squares  2", int16, true, "2"},
        {"maximum squares 12", int16, true, "12"},
        {"maximum squares", int16, false, ""},
        {" 0.250000000000", draw, true, std::to_string(0.25)},
        {" 1.000000000000", draw, true, std::to_string(1.0)},
        {"new_dieRoll_tackle", draw, false, ""},
        {" 1.500000000000", draw, false, ""},  // not a draw: outside 0..1
        {"-0.100000000000", draw, false, ""},
    };
    for (const TypedRead& c : cases) {
        writeFile("one.txt", c.line + "\n");
        ASSERT_TRUE(file.open("one.txt", RecordFile::Mode::Existing));
        std::string value;
        EXPECT_EQ(c.read(file, value), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.line;
            EXPECT_EQ(file.position(), 1u) << c.line;
            // The same object serves all rows, so this also shows that the error of an earlier
            // failing row does not survive into a later good one.
            EXPECT_TRUE(file.error().empty()) << c.line;
        } else {
            // The position stays on the damaged line, and the error names it.
            EXPECT_EQ(file.position(), 0u) << c.line;
            EXPECT_EQ(file.error().file, "one.txt") << c.line;
            EXPECT_EQ(file.error().line, 1) << c.line;
            EXPECT_FALSE(file.error().what.empty()) << c.line;
        }
        file.close();
    }
}

TEST_F(RecordFileTest, TypedReadAtEndOfFileNamesTheMissingLine) {
    writeFile("g.txt", "mFlag       1\njclick         4\n");
    ASSERT_TRUE(file.open("g.txt", RecordFile::Mode::Existing));
    int v = 0;
    ASSERT_TRUE(file.readInt12(1, v));
    ASSERT_TRUE(file.readInt12(4, v));
    EXPECT_FALSE(file.readInt12(4, v));
    EXPECT_EQ(file.error().line, 3);
    // rfind with start 0 can match only at the beginning, so this checks the prefix and leaves the
    // rest of the wording free.
    EXPECT_EQ(file.error().message().rfind("g.txt, line 3: ", 0), 0u) << file.error().message();
    std::string label;
    // Cleared so that the next failure has to set the error itself.
    file.clearError();
    EXPECT_TRUE(file.error().empty());
    EXPECT_FALSE(file.readLabel(label));
    EXPECT_EQ(file.error().line, 3);
}

TEST_F(RecordFileTest, AppendToAClosedFileFails) {
    // The fixture's file has not been opened in this test.
    EXPECT_FALSE(file.append("mFlag       1"));
    EXPECT_FALSE(file.error().empty());
}

TEST_F(RecordFileTest, ADirectoryIsNotARecordFile) {
    std::filesystem::create_directory("folder");
    for (auto mode : {RecordFile::Mode::Existing, RecordFile::Mode::CreateIfMissing,
                      RecordFile::Mode::Truncate}) {
        // The modes that may create or empty a file must refuse a directory just as Existing does.
        EXPECT_FALSE(file.open("folder", mode));
        EXPECT_FALSE(file.isOpen());
    }
}

TEST_F(RecordFileTest, CloseForgetsTheLines) {
    writeFile("g.txt", "a\n");
    ASSERT_TRUE(file.open("g.txt", RecordFile::Mode::Existing));
    file.close();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.lineCount(), 0u);
    std::string s;
    EXPECT_FALSE(file.readLine(s));
}

TEST_F(RecordFileTest, ReplaceFileLinesWritesTheWholeFile) {
    // Longer than the new content, so leftover bytes would show if the file were overwritten
    // without being cut.
    writeFile("s.txt", "a much longer earlier content\nwith\nmany\nlines\n");
    ASSERT_TRUE(replaceFileLines("s.txt", {"one", "", "three"}));
    EXPECT_EQ(readFile("s.txt"), "one\n\nthree\n");
    EXPECT_FALSE(std::filesystem::exists("s.txt.tmp"));
    // A missing directory is reported as a failure.
    EXPECT_FALSE(replaceFileLines("no such dir/s.txt", {"x"}));
}

TEST_F(RecordFileTest, ReadAllLinesAcceptsBothLineEnds) {
    std::vector<std::string> lines;
    writeFile("a.txt", "x\r\ny\nz");
    ASSERT_TRUE(readAllLines("a.txt", lines));
    // "z" has no line end and still counts as a line.
    EXPECT_EQ(lines, (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_FALSE(readAllLines("missing.txt", lines));
}

// The lines read in place, the lines as strings and the lines appended afterwards are one
// file: lines() made early keeps up with later appends.
TEST_F(RecordFileTest, LinesInPlaceAndAsStringsAgree) {
    writeFile("g.txt", "jclick        12\r\nmFlag       1\n\nlast without end");
    ASSERT_TRUE(file.open("g.txt", RecordFile::Mode::Existing));
    const std::vector<std::string> read = {"jclick        12", "mFlag       1", "", "last without end"};
    // Called before the appends on purpose: the strings made here must grow with the file later.
    EXPECT_EQ(file.lines(), read);
    ASSERT_EQ(file.lineCount(), read.size());
    for (std::size_t i = 0; i < read.size(); ++i) EXPECT_EQ(file.line(i), read[i]);
    ASSERT_TRUE(file.append("rightClick  T"));
    // At 51 characters this is past the in-object buffer of the common std::string
    // implementations, so both short and long strings are covered.
    ASSERT_TRUE(file.append("a line longer than any short string kept inside one"));
    EXPECT_EQ(file.line(4), "rightClick  T");
    EXPECT_EQ(file.line(5), "a line longer than any short string kept inside one");
    EXPECT_EQ(file.lines().size(), 6u);
    EXPECT_EQ(file.lines().back(), file.line(5));
    file.seekTo(4);
    EXPECT_TRUE(file.nextLabelIs("rightClick"));
    // The whole label has to match, apart from its trailing blanks; a prefix is not enough.
    EXPECT_FALSE(file.nextLabelIs("right"));
    // Appending leaves the earlier bytes alone: the CRLF of the first line stays, and only the
    // missing line end before the first new line is added.
    EXPECT_EQ(readFile("g.txt"), "jclick        12\r\nmFlag       1\n\nlast without end\n"
                                 "rightClick  T\na line longer than any short string kept inside one\n");
    file.close();
    ASSERT_TRUE(file.open("g.txt", RecordFile::Mode::Existing));
    // Reading from disk again gives the same six lines as the copy kept in memory.
    EXPECT_EQ(file.lines().size(), 6u);
}

// Where a control character lies in a long file, and which bytes are none: the check runs
// over many bytes at a time, and a character in any place of a block, or in the short tail
// after the last whole block, is found on its line.
TEST_F(RecordFileTest, ControlCharactersAreFoundWhereverTheyLie) {
    const std::string line = "jclick        12\n";  // 17 bytes: blocks and lines never align
    std::string clean;
    for (int i = 0; i < 40; ++i) clean += line;
    struct Case {
        std::size_t at;  // byte replaced
        char c;
        std::size_t line;  // the control line expected (0: none)
    };
    const Case cases[] = {
        {0, '\x01', 1},    {15, '\x1f', 1},  {16, '\x00', 1}, {17, '\x7f', 2},
        {300, '\x1b', 18}, {679, '\x02', 40}, {5, '\t', 0},    {33, '\x7e', 0},
        {40, '\r', 3},     {16, '\r', 0},     {200, ' ', 0},
    };
    for (const Case& k : cases) {
        std::string content = clean;
        content[k.at] = k.c;
        // "\r" before a line end is a CRLF line end; "\r" inside a line is a control character.
        if (k.c == '\r' && k.at % 17 == 16) content.insert(k.at + 1, "\n");
        writeFile("c.txt", content);
        ASSERT_TRUE(file.open("c.txt", RecordFile::Mode::Existing));
        EXPECT_EQ(file.controlLine(), k.line) << "byte " << k.at;
    }
    writeFile("c.txt", clean + "tail\x05");
    ASSERT_TRUE(file.open("c.txt", RecordFile::Mode::Existing));
    EXPECT_EQ(file.controlLine(), 41u);
}

}  // namespace
}  // namespace tc
