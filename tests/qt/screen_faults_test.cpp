// What a player sees on the Qt program, where it once went wrong: the archive list takes the
// focus without choosing a game, the rules viewer shows its forty lines, nothing drawn beside
// the field outlives a redraw, and every window fits the screen it is on.
#define QT_NO_KEYWORDS  // the headless platform behind freshGame has a method named emit

#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <fstream>

#include "display/field_draw.h"
#include "display/metrics.h"
#include "display/rules_viewer.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_platform.h"
#include "qt_test_util.h"
#include "records/archive.h"
#include "state/global.h"
#include "state/lineup.h"
#include "support/test_support.h"

namespace tc::qt {
namespace {

using test::click;
using test::findButton;

// The Qt program on the test's screen, in a working directory of its own.
class qtScreen : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobal();
        setPlatform(&platform);
        COLORS();
        GLOBAL.screenWidth = platform.screenWidth();
        GLOBAL.screenHeight = platform.screenHeight();
        computeMetrics();
    }
    void TearDown() override { setPlatform(nullptr); }

    static QRect screen() { return QGuiApplication::primaryScreen()->geometry(); }

    tc::test::TempDir dir;
    QtPlatform platform;
};

// ---- the archive list ------------------------------------------------------------------------

TEST_F(qtScreen, ArchiveListThatTakesTheFocusHasNoGameChosen) {
    std::filesystem::create_directories("archived games");
    for (const char* name : {"first", "second"}) {
        std::ofstream(std::string("archived games/") + name + "_game.txt") << "\n";
    }
    int archiveShown = 0, warned = 0;
    platform.onWindowShown = [&](QWidget* w) {
        const QString caption = w->windowTitle();
        if (caption == QStringLiteral(" Select Game from Archive List")) {
            ++archiveShown;
            auto* list = w->findChild<QListWidget*>();
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->count(), 2);
            // The list takes the focus from the keyboard, as a player tabbing to it does.
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(list, &in);
            EXPECT_TRUE(list->selectedItems().isEmpty());
            click(findButton(w, archiveShown == 1 ? "Box Score" : "Exit"));
        } else if (caption == QStringLiteral(" Warning")) {
            ++warned;
            click(findButton(w, "Yes"));  // back to the list, then Exit
        } else {
            ADD_FAILURE() << "unexpected window " << caption.toStdString();
            w->close();
        }
    };
    GLOBAL.replayMode = true;
    EXPECT_FALSE(GETGAME());
    EXPECT_EQ(warned, 1) << "Box Score without a chosen game must ask for one";
    EXPECT_EQ(archiveShown, 2);
}

// ---- the rules viewer ------------------------------------------------------------------------

// A rule book of numbered short lines.
void writeRuleBook(int lines) {
    std::ofstream out(RULES_FILE);
    for (int n = 1; n <= lines; ++n) out << "rule line " << n << "\n";
}

TEST_F(qtScreen, RulesViewerShowsFortyWholeLines) {
    writeRuleBook(60);
    int shown = 0;
    platform.onWindowShown = [&](QWidget* w) {
        ++shown;
        auto* box = w->findChild<QPlainTextEdit*>();
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->verticalScrollBar()->value(), 0);
        const QRect view = box->viewport()->rect();
        for (int line : {0, 39}) {
            QTextCursor at(box->document()->findBlockByNumber(line));
            const QRect r = box->cursorRect(at);
            EXPECT_GE(r.top(), view.top()) << "line " << line + 1;
            EXPECT_LE(r.bottom(), view.bottom()) << "line " << line + 1 << " is cut off";
        }
        // and not many more: the box is forty lines high
        QTextCursor beyond(box->document()->findBlockByNumber(41));
        EXPECT_GT(box->cursorRect(beyond).bottom(), view.bottom());
        click(findButton(w, "RETURN"));
    };
    SHOW_RULES();
    EXPECT_EQ(shown, 1);
}

// ---- windows on the screen ------------------------------------------------------------------

TEST_F(qtScreen, RulesViewerAndItsButtonLieOnTheScreen) {
    writeRuleBook(60);
    platform.onWindowShown = [&](QWidget* w) {
        const QRect s = screen();
        EXPECT_TRUE(s.contains(w->frameGeometry())) << "window beyond the screen";
        QPushButton* back = findButton(w, "RETURN");
        ASSERT_NE(back, nullptr);
        const QRect b(back->mapToGlobal(QPoint(0, 0)), back->size());
        EXPECT_TRUE(s.contains(b)) << "RETURN cannot be reached";
        click(back);
    };
    SHOW_RULES();
}

struct FitCase {
    const char* name;
    QSize wanted, least;
    QPoint at;
    QRect screen;
    bool framed;
    QRect expected;  // empty: only checked to lie on the screen with room for a title bar
    bool scaled;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class qtFitToScreen : public ::testing::TestWithParam<FitCase> {};

TEST_P(qtFitToScreen, KeepsTheWindowAndItsContentsOnTheScreen) {
    const FitCase& c = GetParam();
    const ScreenFit fit = fitToScreen(c.wanted, c.least, c.at, c.screen, c.screen, c.framed);
    EXPECT_EQ(fit.scale < 1.0, c.scaled) << fit.scale;
    const int title = c.framed ? 32 : 0;
    if (c.scaled) {
        // Built again at that share, the least size fits with room for the title bar.
        EXPECT_LE(c.least.height() * fit.scale, c.screen.height() - title);
        EXPECT_LE(c.least.width() * fit.scale, c.screen.width());
        return;
    }
    if (!c.expected.isEmpty()) {
        EXPECT_EQ(fit.geometry, c.expected);
    }
    EXPECT_GE(fit.geometry.top(), c.screen.top());
    EXPECT_GE(fit.geometry.left(), c.screen.left());
    EXPECT_LE(fit.geometry.bottom() + title, c.screen.bottom());
    EXPECT_LE(fit.geometry.right(), c.screen.right());
    EXPECT_GE(fit.geometry.width(), c.least.width());
    EXPECT_GE(fit.geometry.height(), c.least.height());
}

// The rules viewer is 725 x 750 with its top-left corner at (centre x - 362, centre y - 375).
INSTANTIATE_TEST_SUITE_P(
    Screens, qtFitToScreen,
    ::testing::Values(
        FitCase{"RulesViewerAt1920x1080StaysWhereItIs", {725, 750}, {725, 700}, {598, 205},
                {0, 0, 1920, 1080}, true, {598, 205, 725, 750}, false},
        FitCase{"RulesViewerAt1366x768MovesUpAndShrinks", {725, 750}, {725, 700}, {321, 49},
                {0, 0, 1366, 768}, true, {}, false},
        FitCase{"RulesViewerAt1024x600IsScaled", {725, 750}, {725, 700}, {150, 1},
                {0, 0, 1024, 600}, true, {}, true},
        FitCase{"TitleWindowCoversTheScreen", {1366, 768}, {1366, 700}, {0, 0},
                {0, 0, 1366, 768}, false, {0, 0, 1366, 768}, false},
        FitCase{"CentredWhenNoPositionIsGiven", {470, 470}, {400, 400}, {-1, -1},
                {0, 0, 1366, 768}, true, {448, 149, 470, 470}, false},
        FitCase{"OffTheRightEdgeComesBack", {300, 200}, {300, 200}, {1300, 100},
                {0, 0, 1366, 768}, true, {1058, 100, 300, 200}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- beside the field ------------------------------------------------------------------------

// A man beside the field, on column 0 or 21, is wiped by the next redraw when he has moved on:
// an animated replay draws frame after frame onto the same picture.
TEST_F(qtScreen, NothingDrawnBesideTheFieldOutlivesARedraw) {
    GLOBAL.screenWidth = 1920;
    GLOBAL.screenHeight = 1080;
    computeMetrics();
    Global& g = GLOBAL;
    g.scrimLine = 40;
    g.down = 1;
    g.firstDownLine = 50;
    g.playNumber = 2;
    g.offenseEastward = true;
    g.redOnOffense = true;
    g.redDefendsWest = true;
    ALIGN_TO_SCRIMLINE();
    QImage image(g.screenWidth, g.topMargin + 15 * g.squareSize, QImage::Format_RGB32);
    image.fill(toQColor(g.colourWindowBackground));
    ImageCanvas canvas(&image);
    const int sq = g.squareSize;
    const QColor black = toQColor(g.colourWindowBackground);
    for (auto [man, col] : {std::pair{11, 0}, std::pair{22, 21}}) {
        const int row = 8;
        tc::test::placeMan(man, col, row);
        drawFieldPass(canvas);
        const int cx = g.fieldLeft + (2 * col - 1) * sq / 2;
        const int cy = g.fieldTop + (2 * row - 1) * sq / 2;
        ASSERT_NE(image.pixelColor(cx, cy), black) << "man " << man << " is not drawn";
        tc::test::placeMan(man, col == 0 ? 1 : 20, row);  // he runs back onto the field
        drawFieldPass(canvas);
        for (int dx = -sq / 2 + 1; dx < sq / 2; dx += 4)
            for (int dy = -sq / 2 + 1; dy < sq / 2; dy += 4)
                ASSERT_EQ(image.pixelColor(cx + dx, cy + dy), black)
                    << "a trail of man " << man << " at " << dx << "," << dy;
    }
}

}  // namespace
}  // namespace tc::qt
