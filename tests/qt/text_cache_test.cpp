// Text kept ahead: what is recorded comes back from its saved form with the same answers, and
// damaged or foreign bytes are refused whole, leaving everything measured as usual.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "platform/qt/text_cache.h"

namespace tc::qt {
namespace {

// The size is set in pixels, so it does not vary with the screen's resolution as a point size
// would.
QFont sample() {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(14);
    return f;
}

TEST(qtTextCache, RecordedTextComesBackWithTheSameAnswers) {
    text::forget();
    text::startRecording();
    const QFont f = sample();
    // Measures directly through Qt, as the reference that the answers from the cache are held
    // against.
    const QFontMetrics fm(f);
    EXPECT_EQ(text::advance(f, QStringLiteral("Play a New Game")), fm.horizontalAdvance(QStringLiteral("Play a New Game")));
    EXPECT_EQ(text::height(f), fm.height());
    EXPECT_EQ(text::ascent(f), fm.ascent());
    EXPECT_EQ(text::averageCharWidth(f), fm.averageCharWidth());
    // While recording, a label asked for is drawn and handed back; after a load, one that was not
    // kept comes back null.
    const QImage drawn = text::label(f, QStringLiteral("QUIT"), QColor(200, 30, 30), QSize(60, 26));
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn, text::drawLabel(f, QStringLiteral("QUIT"), QColor(200, 30, 30), QSize(60, 26)));
    const QByteArray saved = text::save();

    // Empties the cache first, so the answers below can come only from the saved bytes.
    text::forget();
    ASSERT_TRUE(text::load(saved));
    EXPECT_EQ(text::advance(f, QStringLiteral("Play a New Game")), fm.horizontalAdvance(QStringLiteral("Play a New Game")));
    EXPECT_EQ(text::height(f), fm.height());
    EXPECT_EQ(text::label(f, QStringLiteral("QUIT"), QColor(200, 30, 30), QSize(60, 26)), drawn);
    EXPECT_EQ(text::misses(), 0);
    // Not kept: another text, colour or size is measured, and has no kept label.
    EXPECT_EQ(text::advance(f, QStringLiteral("RULES")), fm.horizontalAdvance(QStringLiteral("RULES")));
    // One unit of blue, or one pixel of width in the next check, is enough to make it another
    // label.
    EXPECT_TRUE(text::label(f, QStringLiteral("QUIT"), QColor(200, 30, 31), QSize(60, 26)).isNull());
    EXPECT_TRUE(text::label(f, QStringLiteral("QUIT"), QColor(200, 30, 30), QSize(61, 26)).isNull());
    // One miss for the advance of RULES and one for each of the two labels; the direct
    // measurements through fm do not count.
    EXPECT_EQ(text::misses(), 3);
    text::forget();
}

TEST(qtTextCache, DamagedOrForeignBytesAreRefusedWhole) {
    text::forget();
    text::startRecording();
    text::advance(sample(), QStringLiteral("Men"));
    text::label(sample(), QStringLiteral("Men"), QColor(90, 90, 200), QSize(50, 26));
    const QByteArray saved = text::save();
    text::forget();
    // In turn: nothing, four bytes alone, the first half, one byte short, one byte too many, and
    // the full length with its first four bytes replaced.
    for (const QByteArray& bad : {QByteArray(), QByteArray("TCX1"), saved.left(saved.size() / 2),
                                  saved.left(saved.size() - 1), saved + "x",
                                  QByteArray("TCZ1") + saved.mid(4)}) {
        // The length tells in a failure message which of the cases it was.
        SCOPED_TRACE(bad.size());
        EXPECT_FALSE(text::load(bad));
        // A null label shows that the refused load left nothing behind, even where only the last
        // byte was missing.
        EXPECT_TRUE(text::label(sample(), QStringLiteral("Men"), QColor(90, 90, 200), QSize(50, 26)).isNull());
    }
    text::forget();
}

}  // namespace
}  // namespace tc::qt
