// The Play-by-Play window in the Qt program: the whole text of the fixture game in a read-only
// scrolling box, every line of it readable without scrolling sideways, and its two buttons
// inside the window.
#define QT_NO_KEYWORDS  // the headless platform behind freshGame has a method named emit

#include <gtest/gtest.h>

#include <QDialog>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <filesystem>
#include <sstream>

#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_platform.h"
#include "program/playbyplay.h"
#include "program/playbyplay_window.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc::test {
namespace {

namespace fs = std::filesystem;

TEST(PlayByPlayWindowQt, ShowsTheWholeTextInAScrollingBox) {
    TempDir dir;
    fs::copy(fs::path(TURFCLASH_SOURCE_DIR) / "tests" / "fixtures" / "archive" / "archived games",
             dir.path() / "archived games", fs::copy_options::recursive);
    freshGame();
    qt::QtPlatform platform;
    setPlatform(&platform);
    const std::string expected = tellGame("run and fumble").text;
    int shown = 0;
    platform.onWindowShown = [&](QWidget* w) {
        auto* dlg = qobject_cast<QDialog*>(w);
        if (!dlg) return;
        ++shown;
        auto* box = dlg->findChild<QPlainTextEdit*>();
        EXPECT_NE(box, nullptr);
        if (box) {
            EXPECT_TRUE(box->isReadOnly());
            EXPECT_EQ(qt::fromQString(box->toPlainText()), expected);
            // The longest line fits the box's width: the text wraps only where it was written.
            QFontMetrics fm(box->font());
            std::istringstream lines(expected);
            std::string line;
            int widest = 0;
            while (std::getline(lines, line))
                widest = std::max(widest, fm.horizontalAdvance(qt::toQString(line)));
            EXPECT_LE(widest, box->viewport()->width());
        }
        for (QPushButton* b : dlg->findChildren<QPushButton*>()) {
            const QRect r(b->mapTo(dlg, QPoint(0, 0)), b->size());
            EXPECT_TRUE(dlg->rect().contains(r)) << b->text().toStdString();
        }
        dlg->close();
    };
    showPlayByPlayWindow("run and fumble");
    EXPECT_EQ(shown, 1);
    setPlatform(nullptr);
}

}  // namespace
}  // namespace tc::test
