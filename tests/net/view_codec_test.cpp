// A side's view as bytes: games that differ only in what the side may not see give the same
// bytes, and the bytes read back into exactly the view's game, the screen's own fields kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computer/view.h"
#include "match.h"
#include "net/view_codec.h"
#include "state/global.h"
#include "state/men.h"
#include "net/hidden_call.h"

namespace tc {
namespace {

using computer::SideView;
using test::withAnotherCall;

int defenseSide(const Global& g) { return g.redOnOffense ? 2 : 1; }

// Every position where a side must act, from a few seeded games of Greedy against Greedy.
const std::vector<Global>& positions() {
    static const std::vector<Global> found = [] {
        std::vector<Global> out;
        match::Options o;
        o.beforeAction = [&](const Global& g) { out.push_back(g); };
        for (int i = 0; i < 4; ++i)
            match::playGame(computer::Style::Greedy, computer::Style::Greedy, 40 + i, i % 2 == 0, o, nullptr);
        return out;
    }();
    return found;
}

TEST(ViewCodec, GamesThatDifferOnlyInTheHiddenCallGiveTheDefenseTheSameBytes) {
    int hidden = 0;
    for (const Global& g : positions()) {
        const int def = defenseSide(g);
        if (!SideView(g, def).callHidden()) continue;
        ++hidden;
        const Global h = withAnotherCall(g);
        ASSERT_NE(net::encodeView(SideView(g, 3 - def)), net::encodeView(SideView(h, 3 - def)))
            << "the offense sees its call, so the other call must change its bytes";
        EXPECT_EQ(net::encodeView(SideView(g, def)), net::encodeView(SideView(h, def)))
            << "play " << g.playNumber << " turn " << g.turnNo;
    }
    EXPECT_GT(hidden, 20);
}

// The receiver's screen: its own measurements, colours, settings, pending click and requests.
Global receiversScreen() {
    Global local;
    local.screenWidth = 1280;
    local.squareSize = 31;
    local.fieldLeft = 17;
    local.colourGrass = Rgb{1, 2, 3};
    local.redComputer = true;
    local.movePause = 0.1;
    local.computerStrength = "Club";
    local.mFlag = 1;
    local.jclick = 4;
    local.menShown = true;
    local.exitPlay = false;
    local.replaySpeed = "fast";
    local.fieldWindowOpen = true;
    local.versionText = "3.0";
    // Game fields at values no position has, to show they are all overwritten.
    local.playNumber = 999999;
    local.scrimLine = -5;
    local.bannerText = "stale";
    local.manRow.fill(15);
    return local;
}

// The view's game with the fields of the receiver's screen kept: listed here apart from the
// codec, so a game field the codec forgets shows as a difference.
Global expectedAtReceiver(const Global& world, const Global& local) {
    Global w = world;
#define KEEP(f) w.f = local.f
    KEEP(mFlag); KEEP(rightClick); KEEP(iclick); KEEP(jclick);
    KEEP(exitPlay); KEEP(instantReplayRequested); KEEP(extendRequested); KEEP(keepGameRequested);
    KEEP(yesPressed); KEEP(newGameRequested); KEEP(quitRequested); KEEP(menShown); KEEP(rulesShown);
    KEEP(boxScoreRequested); KEEP(renameRequested); KEEP(deleteRequested); KEEP(noReplayPressed);
    KEEP(replayMode); KEEP(replayVisible); KEEP(firstReplayPlay); KEEP(lastReplayPlay);
    KEEP(playsInGame); KEEP(instantReplayDone); KEEP(replayQuit); KEEP(obsoleteRecord); KEEP(recordLabel);
    KEEP(replaySpeed); KEEP(muteSound); KEEP(replayDelay); KEEP(redComputer); KEEP(yellowComputer);
    KEEP(computerStrength); KEEP(movePause);
    KEEP(deferredSound); KEEP(moveFraction); KEEP(moveAnimating); KEEP(fieldWindowOpen);
    KEEP(lineupPausePending); KEEP(recordedResult); KEEP(instantReplayRunning); KEEP(replayError);
    KEEP(asideEvent);
    // The display section and the palette.
    KEEP(screenWidth); KEEP(screenHeight); KEEP(topMargin); KEEP(controlBarReserve);
    KEEP(squareSize); KEEP(fieldLeft); KEEP(fieldTop); KEEP(fieldRight); KEEP(fieldBottom);
    KEEP(manRadius); KEEP(gridLineWidth); KEEP(zoneLineWidth); KEEP(scrimmageLineWidth);
    KEEP(firstDownLineWidth); KEEP(goalLineWidth); KEEP(zoneFontHeight); KEEP(zoneFontWidth);
    KEEP(markerFontHeight); KEEP(markerFontWidth); KEEP(boxFontHeight); KEEP(boxFontWidth);
    KEEP(playTextX); KEEP(playTextY); KEEP(playBoxLeft); KEEP(playBoxTop); KEEP(playBoxRight);
    KEEP(playBoxBottom); KEEP(downTextDx); KEEP(downTextY); KEEP(downBoxHalfWidth);
    KEEP(downBoxTop); KEEP(downBoxBottom); KEEP(messageFontHeight); KEEP(messageFontWidth);
    KEEP(messageX); KEEP(messageY); KEEP(pauseOneSecond); KEEP(pauseHalfSecond);
    KEEP(carrierAreaLeft); KEEP(carrierAreaTop); KEEP(carrierAreaRight); KEEP(carrierAreaBottom);
    KEEP(versionText); KEEP(colourBlack); KEEP(colourWhite); KEEP(colourLightGrey);
    KEEP(colourAlertYellow); KEEP(colourPaleYellow); KEEP(colourGold); KEEP(colourBrightRed);
    KEEP(colourDarkRed); KEEP(colourBrick); KEEP(colourWindowBackground); KEEP(colourGrass);
    KEEP(colourGridLine); KEEP(colourZoneLine); KEEP(colourScrimmageLine);
    KEEP(colourFirstDownLine); KEEP(colourGoalLine); KEEP(colourEndZone); KEEP(colourBall);
    KEEP(colourZoneShade); KEEP(colourMarkerText); KEEP(colourDownBox); KEEP(colourExitButton);
    KEEP(colourMenuButton); KEEP(colourPromptText); KEEP(colourBannerBox); KEEP(colourRed);
    KEEP(colourYellow); KEEP(colourRedPale); KEEP(colourYellowPale); KEEP(colourSelection);
    KEEP(teamColour);
#undef KEEP
    return w;
}

TEST(ViewCodec, TheBytesReadBackIntoTheViewsGameAndNothingGuessed) {
    int compared = 0;
    for (const Global& g : positions()) {
        for (int side : {1, 2}) {
            const SideView view(g, side);
            Global at = receiversScreen();
            int readSide = 0;
            std::string error;
            ASSERT_TRUE(net::decodeView(net::encodeView(view), at, readSide, error)) << error;
            EXPECT_EQ(readSide, side);
            const Global world = view.world(computer::CallGuess{});
            ASSERT_EQ(at, expectedAtReceiver(world, receiversScreen())) << "play " << g.playNumber;
            // The receiver's view of it is the sender's view.
            EXPECT_EQ(SideView(at, side), SideView(expectedAtReceiver(g, receiversScreen()), side));
            ++compared;
        }
    }
    EXPECT_GT(compared, 200);
}

TEST(ViewCodec, BadBytesLeaveTheReceiversGameUntouched) {
    const std::string good = net::encodeView(SideView(positions().at(positions().size() / 2), 1));
    for (const std::string& bad : {good.substr(0, good.size() - 1), good + "x", std::string("\x03") + good.substr(1)}) {
        Global at = receiversScreen();
        int side = 7;
        std::string error;
        EXPECT_FALSE(net::decodeView(bad, at, side, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(at, receiversScreen());
        EXPECT_EQ(side, 7);
    }
}

}  // namespace
}  // namespace tc
