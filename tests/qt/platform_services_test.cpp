// The Qt platform's plain services: screen size, sounds by name, processor time, random values.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <set>

#include "platform/qt/qt_platform.h"

namespace tc::qt {
namespace {

TEST(qtServices, ScreenSizeIsThePrimaryScreens) {
    QtPlatform p;
    QRect g = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(p.screenWidth(), g.width());
    EXPECT_EQ(p.screenHeight(), g.height());
}

struct SoundCase {
    const char* name;
    const char* source;
};
// GoogleTest finds this by its name and uses it to print the parameter, so a failure shows the
// sound's name.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class qtSoundSource : public ::testing::TestWithParam<SoundCase> {};

TEST_P(qtSoundSource, SoundNamesAreResourcesInUpperCase) {
    EXPECT_EQ(QtPlatform::soundSource(GetParam().name), QString::fromLatin1(GetParam().source));
}

// The last argument makes the sound's name part of the test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, qtSoundSource,
    ::testing::Values(SoundCase{"hupHup", "qrc:/sounds/HUPHUP.wav"},
                      SoundCase{"touchdown_RED", "qrc:/sounds/TOUCHDOWN_RED.wav"},
                      SoundCase{"turnOver_firstDown", "qrc:/sounds/TURNOVER_FIRSTDOWN.wav"},
                      SoundCase{"silence", "qrc:/sounds/SILENCE.wav"}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing is compared: the test passes if all three calls return.
TEST(qtServices, MissingSoundIsSkipped) {
    QtPlatform p;
    p.playSound("no_such_sound");
    p.playSound("no_such_sound");  // asked again: still nothing, no second attempt to load
    p.playSound("");
    SUCCEED();
}

TEST(qtServices, ProcessorTimeCountsThisProgramsWork) {
    QtPlatform p;
    double t0 = p.processorTime();
    EXPECT_GE(t0, 0.0);
    // Volatile keeps the compiler from dropping the loop below, whose result is not used.
    volatile double x = 1.23e16;
    double t1 = t0;
    // Work until the clock moves; it measures this process's processor time.
    for (int round = 0; round < 1000000 && t1 == t0; ++round) {
        for (int i = 0; i < 1000; ++i) x = x + std::sqrt(x);
        t1 = p.processorTime();
    }
    // If the clock never moves, the loop ends after its million rounds and this check fails
    // instead of the test hanging.
    EXPECT_GT(t1, t0);
}

TEST(qtServices, UniformValuesLieInTheHalfOpenUnitInterval) {
    QtPlatform p;
    std::set<double> seen;
    for (int i = 0; i < 20000; ++i) {
        double u = p.uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        seen.insert(u);
    }
    // The set drops repeated values, so at most 99 of the 20000 draws may be repeats.
    EXPECT_GT(seen.size(), 19900u);
    int low = 0;
    for (double u : seen) low += u < 0.5;
    // About 10000 values should lie below one half. Chance alone moves that count by about 71 (the
    // standard deviation), so 600 leaves ample room.
    EXPECT_NEAR(low, static_cast<int>(seen.size()) / 2, 600);
}

TEST(qtServices, TwoPlatformsStartWithTheSameSequence) {
    QtPlatform a, b;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.uniform(), b.uniform());
}

// Only b is seeded from the time. Unseeded, both would give the same values, as the test above
// shows, so one differing value among the five is enough.
TEST(qtServices, SeedingFromTheTimeStartsAnotherSequence) {
    QtPlatform a, b;
    b.seedFromTime();
    std::vector<double> first, second;
    for (int i = 0; i < 5; ++i) {
        first.push_back(a.uniform());
        double u = b.uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        second.push_back(u);
    }
    EXPECT_NE(first, second);
}

}  // namespace
}  // namespace tc::qt
