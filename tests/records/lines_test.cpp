/*
 * Checks the helpers that format and read the fixed-column lines of the records. One group of
 * tests covers writing: trimming, padding, right-aligning and printing draws. The other covers
 * reading the same kinds of field back by a column that counts from 1 and a width. The readers
 * return whether the field was good and store the value through a reference, so the tests start
 * that variable at a value that would show a missing store. The draw tests join both directions: a
 * written draw must read back as exactly the value roundDraw gives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "records/lines.h"

namespace tc {
namespace {

// Blank here means the space character alone: leading spaces stay, and a trailing tab is kept.
TEST(Lines, RtrimCutsOnlyTrailingBlanks) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"", ""},           {"   ", ""},           {"safety   ", "safety"},
        {"  lead", "  lead"}, {"a b  ", "a b"}, {"tab\t", "tab\t"},
    };
    // The quotes make blanks at the end of the input visible in a failure message.
    for (const Case& c : cases) EXPECT_EQ(rtrim(c.in), c.out) << '"' << c.in << '"';
}

// The result has exactly n characters: longer text loses its right end, shorter text gets blanks
// on the right, and n = 0 gives an empty string.
TEST(Lines, FixedTextCutsOrPads) {
    struct Case {
        std::string in;
        int n;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"mFlag", 12, "mFlag       "},
        {"interception", 12, "interception"},
        {"manWithBallX", 11, "manWithBall"},
        {"", 3, "   "},
        {"abc", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fixedText(c.in, c.n), c.out) << c.in;
}

// The width is a minimum, and the minus sign counts toward it. -7 in width 3 gets one blank, while
// 123 in width 2 comes out as all three digits and pushes the line wider.
TEST(Lines, RightIntAlignsAndNeverLosesDigits) {
    struct Case {
        long long v;
        int width;
        std::string out;
    };
    const std::vector<Case> cases = {
        {7, 3, "  7"},     {-7, 3, " -7"},   {0, 1, "0"},       {12, 2, "12"},
        {123, 2, "123"},   {-100, 3, "-100"}, {1000, 3, "1000"}, {21, 4, "  21"},
        {-5, 2, "-5"},     {99, 2, "99"},
    };
    for (const Case& c : cases) EXPECT_EQ(rightInt(c.v, c.width), c.out) << c.v;
}

// Trailing blanks go before the alignment: "safety   " already fills 9 columns, yet its 6 letters
// move right behind 3 blanks. Like rightInt, text longer than the width is not cut.
TEST(Lines, RightTextAlignsTheTrimmedText) {
    EXPECT_EQ(rightText("safety   ", 9), "   safety");
    EXPECT_EQ(rightText("touchdown", 9), "touchdown");
    EXPECT_EQ(rightText("", 3), "   ");
    EXPECT_EQ(rightText("longer text", 4), "longer text");
}

TEST(Lines, LogicalIsOneLetter) {
    EXPECT_EQ(logical(true), "T");
    EXPECT_EQ(logical(false), "F");
}

// The 15 columns are one blank, one digit, the point and twelve decimals. The last decimal is
// rounded, not cut: 6e-13 becomes 0.000000000001 while 1e-13 becomes 0. A draw just below 1 can
// therefore be written as 1.000000000000.
TEST(Lines, DrawLineIsFifteenColumnsWithTwelveDecimals) {
    struct Case {
        double v;
        std::string out;
    };
    const std::vector<Case> cases = {
        {0.0, " 0.000000000000"},
        {1.0, " 1.000000000000"},
        {0.5, " 0.500000000000"},
        {1e-13, " 0.000000000000"},
        {6e-13, " 0.000000000001"},
        {0.123456789012, " 0.123456789012"},
        {0.12345678901249, " 0.123456789012"},
        {0.12345678901251, " 0.123456789013"},
        {0.9999999999994, " 0.999999999999"},
        {0.9999999999996, " 1.000000000000"},
        {0.4, " 0.400000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawLine(c.v), c.out) << c.v;
        EXPECT_EQ(drawLine(c.v).size(), 15u) << c.v;
    }
}

TEST(Lines, RoundDrawIsTheValueAReaderGetsBack) {
    const std::vector<double> values = {0.0,           1.0,         0.5,
                                        1e-13,         0.123456789012345,
                                        0.39999999999996, 0.48,      2.0 / 3.0,
                                        0.9999999999996, 0.7071067811865476,
                                        17.0 / 63.0,   1.0 / 3.0};
    for (double v : values) {
        // No draw is negative, so a reader that reports success without storing a value fails the
        // comparison with roundDraw.
        double back = -1.0;
        ASSERT_TRUE(readDrawField(drawLine(v), back)) << v;
        EXPECT_EQ(roundDraw(v), back) << v;
        // Writing the rounded value again gives the same line.
        EXPECT_EQ(drawLine(roundDraw(v)), drawLine(v)) << v;
        // Rounding to twelve decimals moves a value by at most half a unit of the last one, 5e-13.
        // The small excess in the limit allows for floating-point error.
        EXPECT_LE(std::fabs(roundDraw(v) - v), 5.000001e-13) << v;
    }
    EXPECT_EQ(roundDraw(0.39999999999996), 0.4);
}

// The field may be cut short by the line end, and blanks around the number are ignored. Anything
// else left in the field makes it fail: a letter, a second number, a decimal point, a sign without
// digits, a value beyond int, or a column below 1.
TEST(Lines, ReadIntFieldByColumns) {
    struct Case {
        std::string line;
        int col, width;
        bool ok;
        int value;
    };
    const std::vector<Case> cases = {
        {"End Play #    7", 13, 3, true, 7},
        {"End Play #  123", 13, 3, true, 123},
        {"jclick         0", 13, 4, true, 0},
        {"jclick        21", 13, 4, true, 21},
        {"manWithBall 19", 13, 2, true, 19},
        {"minimum squares  3", 17, 2, true, 3},
        {"minimum squares -1", 17, 2, true, -1},
        {"mFlag       1\r", 13, 1, true, 1},          // CRLF line end
        {"iclick       15\r", 13, 4, true, 15},
        {"passZone    +5", 13, 2, true, 5},
        {"Running     -7  ", 13, 3, true, -7},        // trailing blanks ignored
        {"jclick      ", 13, 4, false, 0},            // the line ends before the field
        {"jclick          ", 13, 4, false, 0},        // blank field
        {"jclick       x1", 13, 4, false, 0},
        {"jclick       1 2", 13, 4, false, 0},
        {"jclick       1.5", 13, 4, false, 0},
        {"jclick       -", 13, 4, false, 0},
        {"jclick       99999999999", 13, 12, false, 0},  // beyond an int
        {"abc", 0, 2, false, 0},
    };
    for (const Case& c : cases) {
        int v = -999;
        EXPECT_EQ(readIntField(c.line, c.col, c.width, v), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.line;
        }
    }
}

TEST(Lines, ReadIntFieldReadsOnlyItsColumns) {
    // "12" spans columns 13-14; a field of width 1 sees only the "1".
    int v = 0;
    ASSERT_TRUE(readIntField("passZone    12", 13, 1, v));
    EXPECT_EQ(v, 1);
    ASSERT_TRUE(readIntField("passZone    12", 14, 1, v));
    EXPECT_EQ(v, 2);
}

// Exactly one T or F may stand in the field, anywhere within its width, so "TT" is refused, as is
// a digit.
TEST(Lines, ReadLogicalField) {
    struct Case {
        std::string line;
        int col, width;
        bool ok, value;
    };
    const std::vector<Case> cases = {
        {"runPlay     T", 13, 1, true, true},
        {"runPlay     F", 13, 1, true, false},
        {"runPlay     T\r", 13, 1, true, true},
        {"Mute Sound         T", 17, 4, true, true},
        {"Mute Sound         F", 17, 4, true, false},
        {"runPlay     ", 13, 1, false, false},
        {"runPlay", 13, 1, false, false},
        {"runPlay     X", 13, 1, false, false},
        {"runPlay     1", 13, 1, false, false},
        {"Mute Sound      TT  ", 17, 4, false, false},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected value proves that the reader stored its
        // result.
        bool v = !c.value;
        // Width 1 goes through the overload that takes no width, so both overloads are covered by
        // one table.
        bool ok = c.width == 1 ? readLogicalField(c.line, c.col, v)
                               : readLogicalField(c.line, c.col, c.width, v);
        EXPECT_EQ(ok, c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.line;
        }
    }
}

// The whole line must be one number. Fewer decimals are accepted, but "nan" and "inf" are not,
// although the standard C++ conversions from text would take them.
TEST(Lines, ReadDrawField) {
    struct Case {
        std::string line;
        bool ok;
        double value;
    };
    const std::vector<Case> cases = {
        {" 0.500000000000", true, 0.5},
        {" 0.500000000000\r", true, 0.5},
        {" 1.000000000000", true, 1.0},
        {"0.25", true, 0.25},
        {"", false, 0},
        {"               ", false, 0},
        {"minimum squares  3", false, 0},
        {"new_dieRoll_tackle", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {" 0.5 0.5", false, 0},
        {".", false, 0},
    };
    for (const Case& c : cases) {
        double v = -1;
        EXPECT_EQ(readDrawField(c.line, v), c.ok) << '"' << c.line << '"';
        if (c.ok) {
            // Exact comparison works because 0.5, 1.0 and 0.25 have exact binary forms.
            EXPECT_EQ(v, c.value) << c.line;
        }
    }
}

// The result has the asked width even where the line ends early: columns 2 to 6 of "abc" give "bc"
// and three blanks, and a start past the end gives blanks only.
TEST(Lines, ColumnsPadsShortLines) {
    EXPECT_EQ(columns("minimum squares  3", 1, 15), "minimum squares");
    EXPECT_EQ(columns("minimum squares  3", 17, 2), " 3");
    EXPECT_EQ(columns("abc", 2, 5), "bc   ");
    EXPECT_EQ(columns("abc", 9, 3), "   ");
    EXPECT_EQ(columns("", 1, 2), "  ");
}

}  // namespace
}  // namespace tc
