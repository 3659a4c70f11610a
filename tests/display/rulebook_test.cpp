// The shipped rule book: it fits the rules window, and its tables say what the game does —
// the men's speeds, powers, labels and shapes, the pass zones, the tackle and scramble
// chances and the default squares per turn are read from the book and checked against the
// game's own routines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "display/drawman.h"
#include "display/rules_viewer.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "records/settings_file.h"
#include "rules/dice.h"
#include "rules/validators.h"
#include "state/global.h"
#include "state/men.h"
#include "support/test_support.h"

namespace tc {
namespace {

const std::string BOOK = std::string(TURFCLASH_SOURCE_DIR) + "/resources/" + RULES_FILE;

std::vector<std::string> bookLines() {
    std::ifstream in(BOOK, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The book as one text with every line break turned into a blank, for sentences that wrap.
std::string flowed(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + " ";
    return std::regex_replace(out, std::regex(" +"), " ");
}

// Shares of the outcomes of a draw, in whole percent, by sampling r over [0, 1).
template <class Classify>
std::map<std::string, int> percentShares(Classify classify) {
    constexpr int N = 252000;  // a multiple of 63 and of 100: no sample sits on a bound
    std::map<std::string, int> counts;
    for (int i = 0; i < N; ++i) ++counts[classify((i + 0.5) / N)];
    std::map<std::string, int> pct;
    for (const auto& [k, n] : counts) pct[k] = static_cast<int>(std::lround(100.0 * n / N));
    return pct;
}

class RuleBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        lines = bookLines();
        ASSERT_FALSE(lines.empty()) << "cannot read " << BOOK;
    }
    std::vector<std::string> lines;
};

TEST_F(RuleBookTest, FitsTheRulesWindow) {
    // The window uses at most 600 lines of 120 characters. The book is plain text, its
    // tables' columns separated by tabs.
    EXPECT_LE(lines.size(), 600u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 120u) << "line " << i + 1;
        for (unsigned char c : lines[i])
            EXPECT_TRUE((c >= 32 && c <= 126) || c == '\t') << "line " << i + 1 << ": character " << int(c);
    }
    // So the window shows the book to its last word.
    std::string shown;
    ASSERT_TRUE(buildRulesText(BOOK, shown));
    std::string lastLine;
    for (const std::string& l : lines)
        if (l.find_first_not_of(' ') != std::string::npos) lastLine = l;
    EXPECT_NE(shown.find(lastLine), std::string::npos);
    EXPECT_LT(shown.size(), 72000u) << "the text reaches the window's limit";
}

// What DRAWMAN draws for a man: the label and the shape, named as the book names them.
struct Glyph {
    std::string label, shape;
};

Glyph drawnGlyph(int man, bool hisTeamHasTheBall) {
    test::freshGame();
    GLOBAL.redOnOffense = isRed(man) == hisTeamHasTheBall;
    headless::RecordingCanvas canvas;
    DRAWMAN(canvas, man, 10, 8);
    int ellipses = 0, rectOutlines = 0, lines = 0;
    Glyph g;
    for (const headless::DrawCall& c : canvas.calls) {
        using Op = headless::DrawCall::Op;
        if (c.op == Op::FillEllipse) ++ellipses;
        if (c.op == Op::OutlineRect) ++rectOutlines;
        if (c.op == Op::Line) ++lines;
        if (c.op == Op::Text) g.label = c.text;
    }
    if (lines > 0) g.shape = "circle with three spokes";
    else if (ellipses > 0 && rectOutlines > 0) g.shape = "square in circle";
    else if (ellipses > 0) g.shape = "circle in circle";
    else if (rectOutlines == 2) g.shape = "square in square";
    else if (rectOutlines == 1) g.shape = "square";
    return g;
}

TEST_F(RuleBookTest, MenTableAgreesWithTheMenOnTheField) {
    // "8 <tab> 4 <tab> 2 <tab> Q <tab> L2 <tab> circle in circle"
    const std::regex row(R"(^(\d+)\t(\d+)\t(\d+)\t([A-Z][A-Z0-9]?)\t([A-Z][A-Z0-9]?)\t([a-z].*\S)\s*$)");
    int k = 0;
    for (const std::string& l : lines) {
        std::smatch m;
        if (!std::regex_match(l, m, row)) continue;
        ++k;
        SCOPED_TRACE(l);
        ASSERT_EQ(std::stoi(m[1]), k) << "rows out of order";
        resetGlobal();
        EXPECT_EQ(std::stoi(m[2]), speedOf(k)) << "speed";
        EXPECT_EQ(std::stoi(m[3]), powerOf(k)) << "power";
        EXPECT_EQ(std::stoi(m[2]) + std::stoi(m[3]), 6);
        const Glyph offense = drawnGlyph(k, true);
        const Glyph defense = drawnGlyph(k + 11, false);  // the other team's man k
        EXPECT_EQ(m[4].str(), offense.label);
        EXPECT_EQ(m[5].str(), defense.label);
        EXPECT_EQ(m[6].str(), offense.shape);
        EXPECT_EQ(m[6].str(), defense.shape);
    }
    EXPECT_EQ(k, 11) << "the table of men should list all eleven positions";
}

TEST_F(RuleBookTest, ZoneDiagramAgreesWithThePassZones) {
    // The columns at the top ("<tab>1-5<tab>6-10 ..."), then a row a line: its rows at the left
    // and the zones in the columns.
    std::vector<std::pair<int, int>> columns;
    const std::regex head(R"(^\t(\d+)-(\d+)\t(\d+)-(\d+)\t(\d+)-(\d+)\t(\d+)-(\d+)\s*$)");
    for (const std::string& l : lines) {
        std::smatch m;
        if (!std::regex_match(l, m, head)) continue;
        for (int c = 0; c < 4; ++c) columns.emplace_back(std::stoi(m[1 + 2 * c]), std::stoi(m[2 + 2 * c]));
    }
    ASSERT_EQ(columns.size(), 4u);

    const std::regex row(R"(^(\d+)-(\d+)\t(\d+)\t(\d+)\t(\d+)\t(\d+)\s*$)");
    int rows = 0;
    for (const std::string& l : lines) {
        std::smatch m;
        if (!std::regex_match(l, m, row)) continue;
        ++rows;
        const int top = std::stoi(m[1]), bottom = std::stoi(m[2]);
        for (int c = 0; c < 4; ++c) {
            const int zone = std::stoi(m[3 + c]);
            for (int r = top; r <= bottom; ++r)
                for (int col = columns[c].first; col <= columns[c].second; ++col)
                    EXPECT_EQ(passZoneOf(col, r), zone) << "column " << col << ", row " << r;
        }
    }
    EXPECT_EQ(rows, 3);
}

std::string tackleColumn(const std::string& code) {
    if (code.rfind("fumble", 0) == 0) return "Fumble";
    if (code == "tackle-2") return "Back 2";
    if (code == "tackle-1") return "Back 1";
    if (code == "tackle") return "Stop";
    if (code == "tackle+1") return "Fwd 1";
    if (code == "tackle+2") return "Fwd 2";
    if (code == "miss") return "Miss";
    return "unknown " + code;
}

TEST_F(RuleBookTest, TackleChancesAgreeWithTheDice) {
    const std::vector<std::string> heads = {"Fumble", "Back 2", "Back 1", "Stop",
                                            "Fwd 1",  "Fwd 2",  "Miss"};
    size_t header = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        size_t at = 0;
        bool inOrder = true;
        for (const std::string& h : heads) {
            at = lines[i].find(h, at);
            if (at == std::string::npos) {
                inOrder = false;
                break;
            }
        }
        if (inOrder) header = i;
    }
    ASSERT_LT(header, lines.size()) << "no tackle table";

    const std::regex row(R"(^\s*([+-]?\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s*$)");
    int expectedDifference = -2;
    for (size_t i = header + 1; i < lines.size(); ++i) {
        std::smatch m;
        if (!std::regex_match(lines[i], m, row)) break;
        const int difference = std::stoi(m[1]);
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(difference, expectedDifference++);
        const auto shares = percentShares(
            [&](double r) { return tackleColumn(tackleCodeFor(true, difference, r)); });
        for (size_t c = 0; c < heads.size(); ++c) {
            const auto it = shares.find(heads[c]);
            EXPECT_EQ(std::stoi(m[2 + c]), it == shares.end() ? 0 : it->second) << heads[c];
        }
    }
    EXPECT_EQ(expectedDifference, 5) << "rows for differences -2 to +4";

    // The book says a difference below -2 counts as -2.
    for (double r = 0.005; r < 1.0; r += 0.01)
        EXPECT_STREQ(tackleCodeFor(true, -4, r), tackleCodeFor(true, -2, r)) << r;
}

// The scramble outcome a text names: "run", "now", or "move N".
std::string scrambleKind(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text.find("run") != std::string::npos) return "run";
    if (text.find("now") != std::string::npos) return "now";
    std::smatch m;
    if (std::regex_search(text, m, std::regex(R"(move (\d))"))) return "move " + m[1].str();
    return "unknown " + text;
}

TEST_F(RuleBookTest, ScrambleChancesAgreeWithTheDice) {
    std::map<std::string, std::string> kindOf;  // a handful of texts, many draws
    const auto shares = percentShares([&](double r) {
        const std::string text = scrambleTextFor(r);
        auto it = kindOf.find(text);
        if (it == kindOf.end()) it = kindOf.emplace(text, scrambleKind(text)).first;
        return it->second;
    });
    const std::regex row(R"re(^\s*(\d+)%\s+"([^"]+)"\s*$)re");
    std::map<std::string, int> listed;
    int total = 0;
    for (const std::string& l : lines) {
        std::smatch m;
        if (!std::regex_match(l, m, row)) continue;
        listed[scrambleKind(m[2])] = std::stoi(m[1]);
        total += std::stoi(m[1]);
    }
    EXPECT_EQ(total, 100);
    EXPECT_EQ(listed, shares);
}

TEST_F(RuleBookTest, DefaultSquaresAgreeWithTheSettings) {
    test::TempDir dir;  // no settings file here: the defaults
    resetGlobal();
    GLOBAL.minSquares = GLOBAL.maxSquares = 42;
    loadSettings();

    const std::string text = flowed(lines);
    const std::regex said(R"(default[^.]*? (\d+) to (\d+) squares)");
    int found = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), said); it != std::sregex_iterator(); ++it) {
        ++found;
        EXPECT_EQ(std::stoi((*it)[1]), GLOBAL.minSquares) << (*it)[0];
        EXPECT_EQ(std::stoi((*it)[2]), GLOBAL.maxSquares) << (*it)[0];
    }
    EXPECT_GE(found, 1) << "the book should give the default squares per turn";
}

TEST_F(RuleBookTest, KeyboardSectionNamesTheKeysTheGameTakes) {
    // "(0 is zone 10, - zone 11, = zone 12)": the number row's last three keys.
    const std::string book = flowed(lines);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(book, m,
                                  std::regex(R"(\((\S) is zone (\d+), (\S) zone (\d+), (\S) zone (\d+)\))")))
        << "the book does not name the keys of zones 10 to 12";
    for (int i = 1; i <= 5; i += 2) EXPECT_EQ(labelForKey(m[i].str()[0]), m[i + 1].str());
    for (char c : std::string("QFHT123456789")) EXPECT_EQ(labelForKey(c), std::string(1, c));
    EXPECT_NE(book.find("Q, F, H and T run with that back"), std::string::npos);
    EXPECT_NE(book.find("Escape closes the rules, Men, Box Score and Settings windows"),
              std::string::npos);
}

// Every page is listed in the contents ("N.<tab>Title"), in order, and begins with its number
// and title in capitals, underlined to their length.
TEST_F(RuleBookTest, ContentsListEveryPageAndEveryPageIsUnderlined) {
    const std::regex entry(R"(^(\d+)\.\t(\S.*\S)\s*$)");
    std::vector<std::string> listed;
    for (const std::string& l : lines) {
        std::smatch m;
        if (!std::regex_match(l, m, entry)) continue;
        EXPECT_EQ(std::stoi(m[1]), static_cast<int>(listed.size()) + 1) << l;
        std::string title = m[1].str() + ". " + m[2].str();
        for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        listed.push_back(title);
    }
    std::vector<std::string> pages;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (!lines[i].empty() && lines[i + 1] == std::string(lines[i].size(), '-'))
            pages.push_back(lines[i]);
    EXPECT_EQ(pages, listed);
    EXPECT_GE(pages.size(), 19u);
}

// The page on the computer side, its pause, the Play-by-Play and the drive chart's picture
// names them as the windows do, and the viewer shows it whole.
TEST_F(RuleBookTest, APageTellsOfTheComputerThePlayByPlayAndThePicture) {
    test::TempDir dir;  // no settings file: the computer's default pause
    resetGlobal();
    loadSettings();
    size_t first = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("19. THE COMPUTER", 0) == 0) first = i;
    ASSERT_LT(first, lines.size()) << "no page on the computer";
    const std::string page = flowed(std::vector<std::string>(lines.begin() + static_cast<long>(first), lines.end()));
    char pause[64];
    std::snprintf(pause, sizeof pause, "(%.1f seconds unless changed)", GLOBAL.movePause);
    for (const std::string& said :
         {std::string("\"RED Computer\""), std::string("\"YELLOW Computer\""), std::string("\"Club\""),
          std::string("\"Pro\""), std::string("\"All-Pro\""), std::string("\"Computer's Pause Between Moves\""), std::string(pause),
          std::string("EXIT stops it"), std::string("\"Play-by-Play\" in the archive window"),
          std::string("\"Save as Text\""), std::string("\"archived games/NAME play-by-play.txt\""),
          std::string("\"Save Picture\""), std::string("\"archived games/NAME drive chart.png\""),
          std::string("name, date, teams, result and a legend")})
        EXPECT_NE(page.find(said), std::string::npos) << said;
    // Shown to its last line.
    std::string shown;
    ASSERT_TRUE(buildRulesText(BOOK, shown));
    EXPECT_NE(shown.find(lines[first]), std::string::npos);
    EXPECT_NE(shown.find("\"archived games/NAME drive chart.png\"."), std::string::npos);
}

}  // namespace
}  // namespace tc
