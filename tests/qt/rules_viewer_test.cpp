// The rules viewer in the Qt program, with the shipped rule book: the box shows whole lines
// only, wherever it is scrolled, forty of them; the book's tables line up in the box's face.
#define QT_NO_KEYWORDS  // the headless platform behind freshGame has a method named emit

#include <gtest/gtest.h>

#include <QDialog>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "display/rules_viewer.h"
#include "platform/qt/qt_platform.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc::test {
namespace {

namespace fs = std::filesystem;

// Shows the rules window of the shipped book and hands its text box to look.
void withRulesBox(const std::function<void(QPlainTextEdit*)>& look) {
    TempDir dir;
    fs::copy_file(fs::path(TURFCLASH_SOURCE_DIR) / "resources" / RULES_FILE, dir.path() / RULES_FILE);
    freshGame();
    qt::QtPlatform platform;
    setPlatform(&platform);
    int shown = 0;
    platform.onWindowShown = [&](QWidget* w) {
        auto* dlg = qobject_cast<QDialog*>(w);
        if (!dlg) return;
        ++shown;
        auto* box = dlg->findChild<QPlainTextEdit*>();
        EXPECT_NE(box, nullptr);
        if (box) look(box);
        dlg->close();
    };
    SHOW_RULES();
    EXPECT_EQ(shown, 1);
    setPlatform(nullptr);
}

// The lines of the box's text as laid out, in viewport pixels: top and bottom of each.
struct ShownLine {
    qreal top, bottom;
};

std::vector<ShownLine> laidOutLines(QPlainTextEdit* box) {
    std::vector<ShownLine> out;
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) {
        box->document()->documentLayout()->blockBoundingRect(b);  // laid out now
        const QTextLayout* layout = b.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            QTextCursor c(b);
            c.setPosition(b.position() + layout->lineAt(i).textStart());
            const QRect r = box->cursorRect(c);
            out.push_back({static_cast<qreal>(r.top()), static_cast<qreal>(r.top()) + layout->lineAt(i).height()});
        }
    }
    return out;
}

TEST(RulesViewerQt, ShowsFortyWholeLinesWhereverItIsScrolled) {
    withRulesBox([](QPlainTextEdit* box) {
        QScrollBar* bar = box->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 40);
        const int height = box->viewport()->height();
        for (int at : {0, 1, 2, 39, bar->maximum() / 2, bar->maximum() - 1, bar->maximum()}) {
            bar->setValue(at);
            box->viewport()->repaint();
            int whole = 0;
            for (const ShownLine& l : laidOutLines(box)) {
                if (l.bottom <= 0 || l.top >= height) continue;  // out of sight
                EXPECT_GE(l.top, 0) << "a line cut at the top, scrolled to " << at;
                EXPECT_LE(l.bottom, height) << "a line cut at the bottom, scrolled to " << at
                                            << " (viewport " << height << ")";
                ++whole;
            }
            if (at < bar->maximum() - 40) {
                EXPECT_EQ(whole, 40) << "scrolled to " << at;
            }
        }
    });
}

// The book's tables: lines of two or more cells, one after the other. Cells are separated by a
// tab, or by two blanks or more after some text; every cell of a column starts at the same
// place, the cells of a row do not touch, and a row is one line of the box.
TEST(RulesViewerQt, TheColumnsOfTheBooksTablesLineUp) {
    withRulesBox([](QPlainTextEdit* box) {
        const QRegularExpression separator(QStringLiteral("\\t+|(?<=\\S) {2,}"));
        const qreal gap = QFontMetricsF(box->font()).horizontalAdvance(QLatin1Char(' '));
        struct Row {
            int number;
            std::vector<qreal> starts, ends;
        };
        std::vector<std::vector<Row>> tables(1);
        int number = 0;
        for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) {
            ++number;
            box->document()->documentLayout()->blockBoundingRect(b);  // laid out now
            const QString text = b.text();
            const QTextLayout* layout = b.layout();
            Row row{number, {}, {}};
            int at = 0;
            auto cellFrom = [&](int start, int end) {
                const int first = static_cast<int>(text.indexOf(QRegularExpression(QStringLiteral("\\S")), start));
                if (first < 0 || first >= end) return;
                int last = end;
                while (last > first && text.at(last - 1).isSpace()) --last;
                row.starts.push_back(layout->lineForTextPosition(first).cursorToX(first));
                row.ends.push_back(layout->lineForTextPosition(last).cursorToX(last));
            };
            if (text.startsWith(QLatin1Char('\t'))) {  // an empty first cell
                row.starts.push_back(0);
                row.ends.push_back(0);
            }
            for (auto m = separator.globalMatch(text); m.hasNext();) {
                const auto sep = m.next();
                cellFrom(at, static_cast<int>(sep.capturedStart()));
                at = static_cast<int>(sep.capturedEnd());
            }
            cellFrom(at, static_cast<int>(text.size()));
            // Every line of the book is a line of the box: none wraps.
            EXPECT_LE(layout->lineCount(), 1) << "book line " << number << " wraps";
            if (row.starts.size() >= 2) {
                for (std::size_t c = 1; c < row.starts.size(); ++c)
                    EXPECT_GE(row.starts[c] - row.ends[c - 1], gap)
                        << "book line " << number << ": cells " << c << " and " << c + 1 << " touch";
                tables.back().push_back(row);
            } else if (!tables.back().empty()) {
                tables.emplace_back();
            }
        }
        int checked = 0;
        for (const std::vector<Row>& table : tables) {
            if (table.size() < 2) continue;
            ++checked;
            for (const Row& row : table)
                for (std::size_t c = 0; c < row.starts.size() && c < table[0].starts.size(); ++c)
                    EXPECT_NEAR(row.starts[c], table[0].starts[c], 0.5)
                        << "book line " << row.number << ", column " << c + 1
                        << " against line " << table[0].number;
        }
        EXPECT_GE(checked, 4) << "the book's tables were not found";
    });
}

}  // namespace
}  // namespace tc::test
