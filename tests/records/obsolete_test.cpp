/*
 * Checks the conversion of old game records, whose click lines hold screen pixels, into records
 * that hold field squares. A test writes a record, opens it as the global game record, queues the
 * button presses on the headless platform and then calls OBSOLETE_FIX. The presses must be queued
 * first, because the question is asked and answered inside that call. Results are read from the
 * platform's transcript, the file on disk, the open record and the flags in GLOBAL. The last test
 * reaches the same conversion through prepareReplay.
 */
#include "records/obsolete.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "records/archive.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "records/record_file.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

// The transcript entry for the question, compared whole. The caption starts with a blank, which
// windowCount must be given too.
const std::string WARNING =
    "window \" Warning\" | \"The format of some data in the selected file\" | \"is obsolete and "
    "must be converted to be used.\" | \"Do you want the program to convert the data?\" buttons "
    "\"Yes\" \"No\"";

// The line end follows the last line as well, so the result is a complete file. Passing "\r\n"
// gives a Windows text file.
std::string joined(const std::vector<std::string>& lines, const std::string& end = "\n") {
    std::string s;
    for (const std::string& l : lines) s += l + end;
    return s;
}

// A failed read is recorded as a test failure but does not stop the caller, who gets whatever was
// read.
std::vector<std::string> fileLines(const std::string& path) {
    std::vector<std::string> lines;
    EXPECT_TRUE(readAllLines(path, lines));
    return lines;
}

// A click as old records hold it, with the pixel right-aligned in four columns.
std::string oldClick(const char* label, int pixel) { return recordLine(label, rightInt(pixel, 4)); }
// Once a record is converted, its lines are 21 columns wide, including those whose content did not
// change.
std::string padded(const std::string& line) { return fixedText(line, 21); }

class ObsoleteTest : public ::testing::Test {
protected:
    void SetUp() override { p = &test::freshGame(); }
    // GoogleTest runs this before it destroys the fixture, so both global files are closed before
    // dir goes away and neither stays open for the next test.
    void TearDown() override {
        gameRecord().close();
        drawLog().close();
    }

    // Writes the record and opens it as the game record being prepared.
    void openRecord(const std::string& content) {
        writeFile(path, content);
        ASSERT_TRUE(gameRecord().open(path, RecordFile::Mode::Existing));
        gameRecord().seekEnd();  // the check must rewind by itself
    }
    // The caption is matched from the start of the entry up to its closing quote, so a longer
    // caption beginning the same way is not counted.
    std::size_t windowCount(const std::string& caption) const {
        std::size_t n = 0;
        for (const std::string& line : p->transcript)
            if (line.rfind("window \"" + caption + "\"", 0) == 0) ++n;
        return n;
    }

    TempDir dir;
    headless::HeadlessPlatform* p = nullptr;
    const std::string path = "record.txt";
};

// The lines are shorter than 21 columns, so comparing the content also shows that a current record
// is not rewritten just to pad it.
TEST_F(ObsoleteTest, ARecordWithoutOldLinesIsLeftAloneWithoutAQuestion) {
    const std::string content =
        "mFlag       1\njclick         5\niclick         8\nrightClick  F\n";
    openRecord(content);
    GLOBAL.obsoleteRecord = true;  // from an earlier game

    OBSOLETE_FIX();  // a question would find no scripted answer and throw
    EXPECT_FALSE(GLOBAL.obsoleteRecord);
    EXPECT_EQ(readFile(path), content);
    EXPECT_EQ(gameRecord().position(), 0u);
}

TEST_F(ObsoleteTest, ConvertsPixelsToSquaresWithTheFieldGeometry) {
    // Pixels are worked out from the live field geometry, so the cases hold for any square size
    // above zero.
    const Global& g = GLOBAL;
    const int sq = g.squareSize;
    ASSERT_GT(sq, 0);
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    };
    // Inside the field a column is (pixel - fieldLeft) / squareSize + 1: an offset of sq - 1 still
    // gives 1 and an offset of sq gives 2. Row 8 starts 7 squares below the top. Clicks left or
    // right of the field become columns 0 and 21, just outside 1 to 20, while rows are held within
    // 1 to 15. Only the labels jMouse and iMouse are converted.
    const std::vector<Case> cases = {
        {"one pixel left of the field", oldClick("jMouse", g.fieldLeft - 1), "jclick         0"},
        {"far left of the field", oldClick("jMouse", 0), "jclick         0"},
        {"one pixel right of the field", oldClick("jMouse", g.fieldRight + 1), "jclick        21"},
        {"a pixel too wide for its columns", recordLine("jMouse", "12345"), "jclick        21"},
        {"the field's west edge", oldClick("jMouse", g.fieldLeft), "jclick         1"},
        {"last pixel of column 1", oldClick("jMouse", g.fieldLeft + sq - 1), "jclick         1"},
        {"first pixel of column 2", oldClick("jMouse", g.fieldLeft + sq), "jclick         2"},
        {"the field's east edge", oldClick("jMouse", g.fieldRight), "jclick        20"},
        {"one pixel above the field", oldClick("iMouse", g.fieldTop - 1), "iclick         1"},
        {"far above the field", oldClick("iMouse", 0), "iclick         1"},
        {"row 8", oldClick("iMouse", g.fieldTop + 7 * sq + sq / 2), "iclick         8"},
        {"below the field", oldClick("iMouse", g.fieldTop + 40 * sq), "iclick        15"},
        {"another label with Mouse", recordLine("xMouse", "  12"), recordLine("xMouse", "  12")},
        {"a current line", "offReady    T", "offReady    T"},
        {"the end of a play", "End Play #    1", "End Play #    1"},
    };
    std::vector<std::string> before;
    for (const Case& c : cases) before.push_back(c.before);
    openRecord(joined(before, "\r\n"));  // written by the old program on Windows
    p->press("Yes");

    OBSOLETE_FIX();
    ASSERT_EQ(windowCount(" Warning"), 1u);
    EXPECT_EQ(p->transcript[0], WARNING);
    EXPECT_FALSE(GLOBAL.obsoleteRecord);
    // The answer must not stay set after the question has been dealt with.
    EXPECT_FALSE(GLOBAL.yesPressed);

    const std::vector<std::string> after = fileLines(path);
    // Conversion is line for line, so the cases can be compared by index.
    ASSERT_EQ(after.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(after[i], padded(cases[i].after));
        EXPECT_EQ(after[i].size(), 21u);
    }
    // The open game record now holds the converted lines, from its first one.
    EXPECT_EQ(gameRecord().lines(), after);
    EXPECT_EQ(gameRecord().position(), 0u);
    EXPECT_EQ(readFile(path).find('\r'), std::string::npos);
}

// Old lines stand near the start, in the middle and at the very end, so a conversion that stops
// early or drops its last line shows up.
TEST_F(ObsoleteTest, ALongRecordKeepsEveryLine) {
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i) lines.push_back(i % 2 ? "offReady    T" : "setOffense  F");
    lines[10] = oldClick("jMouse", GLOBAL.fieldLeft - 1);
    lines[1500] = oldClick("iMouse", GLOBAL.fieldTop - 1);
    lines[2999] = oldClick("jMouse", GLOBAL.fieldRight + 1);
    openRecord(joined(lines));
    p->press("Yes");

    OBSOLETE_FIX();
    const std::vector<std::string> after = fileLines(path);
    ASSERT_EQ(after.size(), 3000u);
    EXPECT_EQ(after[10], padded("jclick         0"));
    EXPECT_EQ(after[1500], padded("iclick         1"));
    EXPECT_EQ(after[2999], padded("jclick        21"));
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i == 10 || i == 1500 || i == 2999) continue;
        // An ASSERT stops at the first wrong line; one shifted line would otherwise report
        // thousands of failures.
        ASSERT_EQ(after[i], padded(lines[i])) << "line " << i + 1;
    }
    EXPECT_FALSE(GLOBAL.obsoleteRecord);
}

TEST_F(ObsoleteTest, DecliningLeavesTheFileUntouchedAndAsksAgainNextTime) {
    const std::string content = joined(
        {"mFlag       1", oldClick("jMouse", 700), oldClick("iMouse", 300), "rightClick  T"});
    openRecord(content);
    // The second round runs on the same open record without reopening it. The flag stays set and
    // the record is back at its start, so the question comes again. The transcript is not cleared,
    // hence the window count equals the attempt number.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        p->press("No");
        OBSOLETE_FIX();
        EXPECT_TRUE(GLOBAL.obsoleteRecord);
        EXPECT_FALSE(GLOBAL.yesPressed);
        EXPECT_EQ(readFile(path), content);
        EXPECT_EQ(gameRecord().position(), 0u);
        EXPECT_EQ(windowCount(" Warning"), static_cast<std::size_t>(attempt));
    }
}

TEST_F(ObsoleteTest, ARecordThatCannotBeConvertedStaysAsItWas) {
    struct Case {
        const char* what;
        std::string content;
        bool blockWrite;  // the new file cannot be made
        std::string said;
    };
    const std::vector<Case> cases = {
        {"pixel value unreadable", joined({oldClick("jMouse", 700), recordLine("iMouse", "  ?7")}),
         false, "\"Line 2 of \"record.txt\"\""},
        {"converted record cannot be written", joined({oldClick("jMouse", 700)}), true,
         "\"The converted record could not be written to \"record.txt\".\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p->transcript.clear();
        // Clears what the previous case left under the temporary name.
        fs::remove_all(path + ".tmp");
        // A directory that is not empty takes the temporary file's name, so no file can be created
        // there.
        if (c.blockWrite) fs::create_directories(path + ".tmp/x");
        openRecord(c.content);
        p->press("Yes");
        // Answers the message that follows the failed conversion; "Yes" was used up by the
        // question.
        p->press("OK");

        OBSOLETE_FIX();
        EXPECT_TRUE(GLOBAL.obsoleteRecord);
        EXPECT_EQ(readFile(path), c.content);
        ASSERT_EQ(windowCount(" Record Not Converted"), 1u);
        // Two more entries follow the message in the transcript, so it is third from the end.
        const std::string& shown = p->transcript[p->transcript.size() - 3];
        EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
        EXPECT_NE(shown.find("\"Nothing was converted: the game record is unchanged.\""),
                  std::string::npos);
    }
}

// The check runs inside the preparation of an archived replay.
TEST_F(ObsoleteTest, AnObsoleteArchivedGameIsConvertedOrLeftWhenReplayIsPrepared) {
    fs::create_directories(ARCHIVE_DIR);
    const std::vector<std::string> record = {"offReady    T",
                                             "setOffense  F",
                                             "mFlag       1",
                                             oldClick("jMouse", GLOBAL.fieldLeft - 1),
                                             oldClick("iMouse", GLOBAL.fieldTop - 1),
                                             "rightClick  F",
                                             "End Play #    1",
                                             "exitPlay    T"};
    const std::string gamePath = ARCHIVE_DIR + "/old_game.txt";
    writeFile(ARCHIVE_DIR + "/old_rNumbers.txt", drawLine(0.5) + "\n" + drawLine(0.25) + "\n");
    // Declining comes first and converting second, with the record and transcript set up anew each
    // time, so the rounds do not depend on each other.
    for (bool convert : {false, true}) {
        SCOPED_TRACE(convert ? "Yes" : "No");
        writeFile(gamePath, joined(record));
        p->transcript.clear();
        p->press(convert ? "Yes" : "No");
        // Only a converted record gets as far as the replay options, so only that round needs a
        // second answer.
        if (convert) p->press("REPLAY");

        // Declining makes the preparation fail, and the checks below expect both the record and
        // the draw log to be closed again.
        EXPECT_EQ(prepareReplay("old"), convert);
        EXPECT_EQ(windowCount(" Warning"), 1u);
        EXPECT_EQ(windowCount("Replay Options"), convert ? 1u : 0u);
        if (convert) {
            EXPECT_EQ(fileLines(gamePath)[3], padded("jclick         0"));
            EXPECT_EQ(fileLines(gamePath)[4], padded("iclick         1"));
            // The open record must hold the converted lines, not those read before the question.
            EXPECT_EQ(gameRecord().lines(), fileLines(gamePath));
            EXPECT_EQ(gameRecord().position(), 0u);
            EXPECT_EQ(GLOBAL.playsInGame, 1);
        } else {
            EXPECT_EQ(readFile(gamePath), joined(record));
            EXPECT_FALSE(gameRecord().isOpen());
            EXPECT_FALSE(drawLog().isOpen());
        }
    }
}

}  // namespace
}  // namespace tc
