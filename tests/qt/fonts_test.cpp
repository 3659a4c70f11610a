// The program's own font configuration: it is the one in use where the game's fonts are
// installed, and every face the game draws with looks exactly as under the system's own
// configuration. The comparison runs this program twice, once with each configuration, since
// fontconfig is set up once per process.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

#include "platform/platform.h"
#include "platform/qt/font_setup.h"
#include "platform/qt/qt_canvas.h"

namespace tc::qt {

// Every face and style the game draws with, at sizes from the smallest label to the title, with
// a stretched width as the title's texts have: one line each on a white picture.
int drawFontSamples(const char* path) {
    const std::vector<FontSpec> specs = {
        {"arial", 9, 0, false, false},   {"arial", 13, 0, false, false},
        {"arial", 14, 0, true, false},   {"arial", 20, 9, false, true},
        {"arial", 26, 13, true, true},   {"arial", 21, 9, true, true},
        {"verdana", 7, 0, false, false}, {"verdana", 12, 0, false, false},
        {"verdana", 16, 0, true, false}, {"Courier New", 13, 0, false, false},
        {"courier", 15, 0, true, true},
    };
    QImage image(760, 34 * static_cast<int>(specs.size()), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        int y = 28;
        for (const FontSpec& spec : specs) {
            p.setFont(fontFor(spec));
            p.setPen(Qt::black);
            p.drawText(4, y, QStringLiteral("Based on the Action 0123456789 SPEED & POWER gjq \u2192 \u00b7 \u00e9"));
            y += 34;
        }
    }
    return image.save(QString::fromLocal8Bit(path), "PNG") ? 0 : 1;
}

namespace {

TEST(qtFonts, TheProgramsOwnConfigurationIsInUse) {
    // Set up before the tests' QApplication, as the program does it; the game's fonts are
    // installed wherever the tests run. Only an environment that chooses fontconfig's
    // configuration itself keeps the system's.
    for (const char* chosen : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "TURFCLASH_SYSTEM_FONTS"})
        if (!qEnvironmentVariableIsEmpty(chosen)) GTEST_SKIP() << chosen << " is set";
    EXPECT_TRUE(ownFontSetupInUse());
    EXPECT_TRUE(useOwnFontSetup()) << "a second set-up leaves the first in place";
}

TEST(qtFonts, EveryFaceDrawsAsUnderTheSystemConfiguration) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto draw = [&](const QString& name, bool systemFonts) {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (systemFonts) env.insert(QStringLiteral("TURFCLASH_SYSTEM_FONTS"), QStringLiteral("1"));
        else env.remove(QStringLiteral("TURFCLASH_SYSTEM_FONTS"));
        run.setProcessEnvironment(env);
        const QString out = dir.filePath(name);
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--draw-font-samples"), out});
        EXPECT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        return QImage(out).convertToFormat(QImage::Format_RGB32);
    };
    const QImage own = draw(QStringLiteral("own.png"), false);
    const QImage system = draw(QStringLiteral("system.png"), true);
    ASSERT_FALSE(own.isNull());
    ASSERT_FALSE(system.isNull());
    int differing = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) differing += own.pixel(x, y) != system.pixel(x, y);
    EXPECT_EQ(differing, 0) << "pixels that differ between the two configurations; see " << dir.path().toStdString();
    if (differing) dir.setAutoRemove(false);
    // The samples drew something: the text is there.
    int dark = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) dark += qGray(own.pixel(x, y)) < 128;
    EXPECT_GT(dark, 5000);
}

}  // namespace
}  // namespace tc::qt
