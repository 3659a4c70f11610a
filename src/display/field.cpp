#include "display/field.h"

#include <cstdlib>
#include <utility>

#include "display/banner.h"
#include "display/field_draw.h"
#include "display/items.h"
#include "display/messages.h"
#include "display/replay_control.h"
#include "display/situation.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "records/replay.h"
#include "state/global.h"

namespace tc {

namespace {

BarActions& actions() {
    static BarActions a;
    return a;
}

using Bar = Items;

Rgb offenseColour() { return GLOBAL.redOnOffense ? GLOBAL.colourRed : GLOBAL.colourYellow; }

// "RULES" and "Men", a tab and three spaces, then the large text that follows.
void commonHead(Bar& b) {
    b.newLine().centre().font("arial", 1.1);
    b.button("RULES", actions().rulesInGame, &GLOBAL.colourMenuButton);
    b.button("Men", actions().menInGame, &GLOBAL.colourMenuButton);
    b.tab().text("   ").font("arial", 1.6);
}

void exitButton(Bar& b) {
    b.font("", 1.0).button("EXIT", actions().exit, &GLOBAL.colourExitButton);
}

void squaresRemaining(Bar& b) {
    b.font("arial", 2.0).text("Squares Remaining = ").intField(&GLOBAL.squaresRemaining, 1);
}

bool onFieldClick(int x, int y, int button) {
    CB_MOUSE(x, y, button);
    return true;
}

// What the play's last contact did, told on the line below the bar until the next contact or
// the end of the play (the next lineup).
std::string lastContact;

// The hint drawn over the field: a ring on the hinted square and the line below the field.
// The bar keeps waiting; the next event's redraw takes it away.
bool showHint() {
    const Global& g = GLOBAL;
    const FieldHint h = hintGiver();
    Canvas& c = platform().fieldCanvas();
    const int sq = g.squareSize;
    auto centreX = [&g, sq](int col) {
        return col <= 0 ? g.fieldLeft - sq / 2
               : col >= 21 ? g.fieldRight + sq / 2
                           : g.fieldLeft + (col - 1) * sq + sq / 2;
    };
    auto centreY = [&g, sq](int row) { return g.fieldTop + (row - 1) * sq + sq / 2; };
    if (h.col > 0 || h.row > 0) {
        // The man (or the square) ringed; his move drawn as a line through its squares, each
        // square it stops on marked with a smaller ring.
        int x = centreX(h.col), y = centreY(h.row);
        c.setLineWidth(3);
        c.outlineEllipse(x, y, sq / 2 + 2, sq / 2 + 2, g.colourZoneLine);
        for (const auto& [col, row] : h.path) {
            const int nx = centreX(col), ny = centreY(row);
            if (nx != x || ny != y) c.line(x, y, nx, ny, 3, g.colourZoneLine);
            c.outlineEllipse(nx, ny, sq / 4, sq / 4, g.colourZoneLine);
            x = nx;
            y = ny;
        }
        c.setLineWidth(1);
    }
    FontSpec f;
    f.face = "verdana";
    f.height = g.messageFontHeight;
    f.width = g.messageFontWidth;
    c.text(g.messageX, g.messageY, h.text, f, g.colourZoneLine);
    c.makeVisible();
    return false;
}

// The person may ask for a hint where a side must act (lineups, the play call, the turns and
// a pass's target), in a live game with a computer side.
bool hintOffered() {
    const Global& g = GLOBAL;
    if (!hintGiver || g.replayMode || !(g.redComputer || g.yellowComputer)) return false;
    return g.setOffense || g.offReady || g.setDefense || (g.playActive && !g.playOver);
}

// The situation in words and the last contact, below the bar's controls; then the wait.
void waitOnBar(Bar& b) {
    std::string line = situationText();
    if (!lastContact.empty()) line += "      " + lastContact;
    b.note(line, GLOBAL.colourLightGrey);
    // The computer side takes the event when its side must act; else the person does, with
    // "Hint" before EXIT where one is offered.
    if (!(fieldPlayer && fieldPlayer(b.items, onFieldClick))) {
        if (hintOffered()) {
            auto at = b.items.begin();
            while (at != b.items.end() && !(at->kind == Item::Kind::Button && at->text == "EXIT")) ++at;
            Item hint;
            hint.kind = Item::Kind::Button;
            hint.text = "Hint";
            hint.callback = showHint;
            b.items.insert(at, std::move(hint));
        }
        platform().fieldEvent(b.items, onFieldClick);
    }
    noteStateBeforeEvent();
}


// The message drawn below the field in a replay.
void replayMessage(const std::string& text) {
    Global& g = GLOBAL;
    FontSpec f;
    f.face = "verdana";
    f.height = g.messageFontHeight;
    f.width = g.messageFontWidth;
    platform().fieldCanvas().text(g.messageX, g.messageY, text, f, g.colourZoneLine);
    platform().fieldCanvas().makeVisible();
}

// ---- the replay's continue question -----------------------------------------------------

void continueQuestion() {
    Global& g = GLOBAL;
    g.yesPressed = false;
    Window w;
    w.style.noCaption = true;
    w.style.dropShadow = true;
    w.style.alwaysOnTop = true;
    w.background = g.colourZoneLine;
    Bar b;
    b.font("arial", 1.2).text(" Continue On To Play ").intField(&g.playNumber, 2);
    b.newLine().newLine().centre().font("", 1.0);
    b.button("OK", actions().yes).asDefault();
    b.tab();
    b.button("Quit Replay", nullptr, &g.colourBrightRed);
    w.items = std::move(b.items);
    platform().showModal(w);
    if (g.yesPressed) {
        g.yesPressed = false;
        g.replayQuit = false;
    } else {
        g.exitPlay = true;
        g.replayQuit = true;
    }
}

// ---- the bars ---------------------------------------------------------------------------

void writeEndPlay() { writeEndPlayRecords(GLOBAL.playNumber); }

void liveBar(const std::string& message) {
    Global& g = GLOBAL;
    Bar b;
    if (g.setOffense) {
        b.colour(offenseColour()).font("arial", 1.1).newLine().centre();
        b.button("RULES", actions().rulesInGame, &g.colourMenuButton);
        b.button("Men", actions().menInGame, &g.colourMenuButton);
        b.tab().text("   ").font("arial", 1.8).text("OFFENSE:  Line Up Men    ");
        b.font("arial", 1.1).button("Then Click Here to CALL THE PLAY", actions().offReady,
                                    &g.colourZoneLine).asDefault();
        b.tab(3);
        exitButton(b);
    } else if (g.offReady) {
        g.teamColour = offenseColour();
        b.font("arial", 1.1).newLine().centre();
        b.button("RULES", actions().rulesInGame, &g.colourMenuButton);
        b.button("Men", actions().menInGame, &g.colourMenuButton);
        b.tab().text("   ").font("arial", 1.6).colour(g.teamColour).text("OFFENSE:  Run With  ");
        b.font("", 1.0);
        b.button("Q", actions().q).button("F", actions().f).button("H", actions().h).button("T", actions().t);
        b.tab().font("arial", 1.6).colour(g.teamColour).text("OR  Pass to Zone  ").font("", 1.0);
        for (int n = 1; n <= 12; ++n) b.button(std::to_string(n), [n] { return actions().zone(n); });
        b.tab();
        exitButton(b);
    } else if (g.setDefense) {
        b.font("arial", 1.1).newLine().centre();
        b.button("RULES", actions().rulesInGame, &g.colourMenuButton);
        b.button("Men", actions().menInGame, &g.colourMenuButton);
        b.tab().text("   ").font("arial", 1.6);
        if (g.redOnOffense)
            b.colour(g.colourYellow).text("DEFENSE:  Position Yellow Men    ");
        else
            b.colour(g.colourRed).text("DEFENSE:  Position Red Men       ");
        b.font("arial", 1.1).button("Click When Done", actions().defReady, &g.colourZoneLine).asDefault();
        b.tab(2);
        exitButton(b);
    } else if (g.playActive && !g.playOver) {
        if (g.pass) {
            commonHead(b);
            b.colour(g.colourPromptText);
            b.text(g.anyZonePass ? "Left-Click on Any Unoccupied Square"
                                 : "Left-Click on a Square in the Called Pass Zone");
        } else if (g.completionEvent || g.interceptionEvent) {
            // The window stays unfinished: the next call continues it.
            g.fieldWindowOpen = true;
            writeRecord(g.completionEvent ? "completion" : "interception", "");
            return;
        } else if (g.qbSet && g.offenseToMove) {
            commonHead(b);
            if (g.redToMove)
                b.colour(g.colourRed).text("RED Team's Turn. QB is Set:  ");
            else
                b.colour(g.colourYellow).text("Yellow Team's Turn. QB is Set:  ");
            squaresRemaining(b);
            b.tab().font("arial", 1.2);
            b.button("Throw Pass", actions().pass, &g.colourZoneShade, &g.qbOptionsGreyed);
            b.text("   ");
            if (!g.scramble) {
                b.button("Scramble", actions().scramble, &g.colourFirstDownLine, &g.qbOptionsGreyed);
                b.tab(2);
            } else {
                b.tab(3);
            }
            b.text("    ");
            exitButton(b);
        } else {
            commonHead(b);
            if (g.redToMove)
                b.colour(g.colourRed).text(g.ballInAir ? "RED Go Get Pass:   " : "RED Team's Turn:   ");
            else
                b.colour(g.colourYellow)
                    .text(g.ballInAir ? "YELLOW Go Get Pass:   " : "YELLOW Team's Turn:   ");
            squaresRemaining(b);
            b.tab();
            exitButton(b);
        }
    } else if (g.playOver) {
        std::string shown = message;
        if (message.rfind("GAME OVER", 0) == 0) {
            b.font("arial", 1.6).colour(g.colourPromptText).newLine().centre();
            b.textField(&shown, static_cast<int>(shown.size())).text("    ").font("", 1.0).tab();
            b.button("Return to Locker Room", actions().exit);
            waitOnBar(b);
            writeEndPlay();
            std::string score = rtrim(g.scoreType);
            writeRecord("Score", std::string(score.size() < 9 ? 9 - score.size() : 0, ' ') + score);
            return;
        }
        b.newLine().centre().font("arial", 1.1);
        b.button("Instant Replay", actions().instantReplay, &g.colourFirstDownLine);
        b.tab(3).font("arial", 1.8).colour(g.colourPromptText);
        b.textField(&shown, static_cast<int>(shown.size())).text("    ").tab();
        b.font("", 1.0).button("Line Up For Next Play", nullptr).asDefault();
        waitOnBar(b);
        writeEndPlay();
        if (!g.instantReplayRequested) ++g.playNumber;
        return;
    } else {
        b.text(" ");
    }

    waitOnBar(b);

    // A click on the field while the play is to be called is not a move.
    if (g.offReady && g.mFlag != 0) {
        INVALID_CLICK();
        g.mFlag = 0;
    }
}

void replayBar(const std::string& message) {
    Global& g = GLOBAL;
    if (g.setOffense) {
        if (g.replayVisible) g.lineupPausePending = true;
    } else if (g.offReady) {
        if (g.replayVisible && g.playNumber == g.firstReplayPlay) {
            SECONDS_DELAY(1.0);
            g.instantReplayDone = false;
        }
        if (g.replayVisible) {
            setBannerFace("verdana");
            RESULT_BANNER("Offense Ready", 2.0);
            setBannerFace("arial");
        }
    } else if (g.setDefense) {
        if (g.replayVisible) {
            setBannerFace("verdana");
            RESULT_BANNER("Defense Adjusts", g.pauseOneSecond);
            setBannerFace("arial");
            g.lineupPausePending = true;
        }
    } else if (g.playActive && !g.playOver) {
        if (g.pass) {
            if (g.replayVisible) {
                replayMessage("QB Throws Pass");
                SECONDS_DELAY(g.pauseOneSecond);
            }
        } else if (g.completionEvent || g.interceptionEvent) {
            // nothing: the record line was written live
        } else if (g.qbSet && g.offenseToMove) {
            if (g.replayVisible) SECONDS_DELAY(g.pauseHalfSecond);
        }
    } else if (g.playOver) {
        if (message.rfind("GAME OVER", 0) == 0) {
            replayMessage("GAME OVER");
            if (g.replayVisible) SECONDS_DELAY(g.pauseOneSecond);
            return;
        }
        replayedPlayEnds();
        ++g.playNumber;
        if (g.replayVisible) {
            replayMessage("Line Up For Next Play");
            SECONDS_DELAY(g.pauseOneSecond);
            // An instant replay never asks: the question belongs to archived replays.
            if (!g.newGameRequested && !g.instantReplayRunning && g.playNumber <= g.playsInGame)
                continueQuestion();
        }
    }
}

// Replay bookkeeping before each drawing pass: lineups jump into place, moves are animated
// in nine frames, and men put out of the play vanish at the move's last frame.
void replayStep() {
    Global& g = GLOBAL;
    auto copyShown = [&g] {
        for (int i = 1; i <= MEN; ++i) {
            g.shownManRow[i] = g.manRow[i];
            g.shownManCol[i] = g.manCol[i];
        }
        g.shownBallRow = g.ballRow;
        g.shownBallCol = g.ballCol;
    };
    auto settleRemovals = [&g] {
        for (int i = 1; i <= MEN; ++i) g.onField[i] = g.onFieldPending[i];
    };
    // Lineups jump into place; in a play that is not shown nothing is animated either.
    if (!g.playActive || !g.replayVisible) {
        copyShown();
        settleRemovals();
        g.moveAnimating = false;
        return;
    }
    if (!g.moveAnimating) {
        bool moved = g.shownBallRow != g.ballRow || g.shownBallCol != g.ballCol;
        for (int i = 1; i <= MEN && !moved; ++i)
            moved = g.shownManRow[i] != g.manRow[i] || g.shownManCol[i] != g.manCol[i];
        if (moved) {
            g.moveAnimating = true;
            g.moveFraction = 0.0;
            return;
        }
        // Nothing moves: removals of this click show at once.
        settleRemovals();
        return;
    }
    if (g.moveFraction >= 0.999) {
        g.moveAnimating = false;
        copyShown();
        settleRemovals();
    } else {
        g.moveFraction += 0.125;
        if (g.moveFraction > 0.999) settleRemovals();
    }
}

}  // namespace

FieldPlayer fieldPlayer;
HintGiver hintGiver;

void setBarActions(BarActions a) { actions() = std::move(a); }

void CB_MOUSE(int x, int y, int button) {
    Global& g = GLOBAL;
    g.mFlag = button;
    if (button == 2)
        g.rightClick = true;
    else if (button == 1)
        g.rightClick = false;
    const int sq = g.squareSize;
    int j = (x - g.fieldLeft) / sq + 1;
    int i = (y - g.fieldTop) / sq + 1;
    j = j < 1 ? 1 : (j > 20 ? 20 : j);
    i = i < 1 ? 1 : (i > 15 ? 15 : i);
    if (x < g.fieldLeft)
        j = 0;
    else if (x > g.fieldRight)
        j = 21;
    g.jclick = j;
    g.iclick = i;
    writeRecordInt("mFlag", g.mFlag, 1);
    writeRecordInt("jclick", g.jclick, 4);
    writeRecordInt("iclick", g.iclick, 4);
    writeRecordLogical("rightClick", g.rightClick);
}

void FIELD(const std::string& message) {
    Global& g = GLOBAL;
    Platform& p = platform();
    Canvas& c = p.fieldCanvas();
    const double framePause = g.replayDelay / 8.0;
    if (!message.empty()) p.trace("field-message", message);
    if (g.replayMode) {
        forgetStateBeforeEvent();
    } else {
        const std::string told = contactText();
        if (!told.empty())
            lastContact = told;
        else if (!g.playActive)
            lastContact.clear();  // a lineup: the contacts of the play before are told
    }

    // Plays outside the shown range leave the screen black; it is cleared once, not at every
    // replayed event, so the unseen part of a replay runs quickly.
    static bool screenBlack = false;
    static bool shownBefore = false;  // the replay's previous call was drawn
    if (!g.replayMode) {
        if (!g.fieldWindowOpen) p.openFieldWindow(g.topMargin + 15 * g.squareSize, g.colourWindowBackground);
        g.fieldWindowOpen = false;
        g.replayVisible = false;
        screenBlack = false;
        shownBefore = false;
    } else {
        g.replayVisible = g.firstReplayPlay <= g.playNumber && g.playNumber <= g.lastReplayPlay;
        // What is shown starts with the banner blank: a banner left by the plays run unseen
        // before it (the result of the play before) is not this play's.
        if (g.replayVisible && !shownBefore) g.bannerText = std::string(41, ' ');
        shownBefore = g.replayVisible;
        if (g.replayVisible || !screenBlack)
            c.fillRect(1, 1, g.screenWidth, g.screenHeight, g.colourWindowBackground);
        screenBlack = !g.replayVisible;
    }

    const bool shown = !g.replayMode || g.replayVisible;
    // Result sounds of plays that are not shown are never heard.
    if (g.replayMode && !g.replayVisible && g.deferredSound != "silence") g.deferredSound = "silence";
    for (;;) {
        if (g.replayMode) replayStep();
        if (shown) drawFieldPass(c);
        if (g.replayMode && g.replayVisible) drawReplayProgress(c);
        if (!g.replayMode || !g.moveAnimating) break;
        c.makeVisible();
        if (g.replayVisible) {
            if (!trimmedEquals(g.deferredSound, "silence") && g.moveFraction > 0.999) {
                PLAY_SOUND(rtrim(g.deferredSound));
                g.deferredSound = "silence";
            }
            SECONDS_DELAY(framePause);
        } else {
            g.deferredSound = "silence";
        }
    }

    // A shown replayed click that moved nothing sounds at once.
    if (g.replayMode && g.replayVisible && !trimmedEquals(g.deferredSound, "silence")) {
        PLAY_SOUND(rtrim(g.deferredSound));
        g.deferredSound = "silence";
    }
    if (shown && !blankText(g.bannerText)) {
        RESULT_BANNER(g.bannerText, g.pauseOneSecond);
        g.bannerText = std::string(41, ' ');
    }
    if (shown) c.makeVisible();
    if (g.lineupPausePending) {
        g.lineupPausePending = false;
        SECONDS_DELAY(0.15);
    }

    if (g.replayMode) {
        if (shown) c.fillRect(1, g.fieldBottom, g.screenWidth, g.screenHeight, g.colourWindowBackground);
        replayBar(message);
        // One replayed action is drawn: a step ends, a paused replay waits.
        if (g.replayVisible && !g.replayQuit) replayActionShown();
    } else {
        liveBar(message);
    }
}

}  // namespace tc
