// GLOBAL: the one state record of the program. Every routine reads and writes it directly;
// window callbacks take no arguments and talk only through it. Per-man arrays are indexed by
// man number 1..22 (slot 0 unused): men 1..11 are RED, 12..22 YELLOW, man k and man k + 11
// hold the same position k.
#pragma once

#include <array>
#include <string>

#include "platform/platform.h"

namespace tc {

constexpr int MEN = 22;
using PerMan = std::array<int, MEN + 1>;
using PerManFlag = std::array<bool, MEN + 1>;
using TeamPair = std::array<int, 2>;  // [0] RED, [1] YELLOW

struct Global {
    // ---- 1. Men --------------------------------------------------------------------------
    PerMan manRow{};            // row 1..15 of man i
    PerMan manCol{};            // column 1..20 of man i (0 / 21 possible after a move beside the field)
    PerManFlag onField{};       // man still on the field in this play
    PerManFlag onFieldPending{};  // replay: value onField takes when the animated step ends
    PerMan squaresMoved{};      // squares man i moved in the current turn
    PerMan blockPower{};        // power of a lone blocker committed against man i; 0 = none
    std::array<int, 12> speed{0, 2, 2, 3, 3, 3, 4, 5, 4, 4, 5, 6};  // by position k = 1..11
    PerMan shownManRow{};       // replay animation origin of man i
    PerMan shownManCol{};
    int selectedMan = 0;        // man selected by the last right click, 0 = none

    // ---- 2. Possession, direction and position -------------------------------------------
    bool redOnOffense = false;        // RED (men 1..11) has the ball
    bool redStartsOnOffense = false;  // RED had the ball first (box score)
    bool redDefendsWest = false;      // RED defends the West goal, attacks the East one
    bool offenseEastward = false;     // the offense attacks the East goal
    int scrimLine = 0;                // yard coordinate of the line of scrimmage, always even
    int firstDownLine = 0;            // yard coordinate of the line to gain
    int ballSpot = 0;                 // yard coordinate where the ball ended the play
    int down = 0;                     // 1..4
    int scrimCol = 0;                 // column of the offense's linemen
    int centerRow = 8;                // middle row, constant
    int ballRow = 0, ballCol = 0;     // square of the ball
    int offenseIndexBase = 0;         // 0 or 11: man number of the offense's k-th man is k + base
    int defenseIndexBase = 0;

    // ---- 3. Phase of the play -------------------------------------------------------------
    bool setOffense = false;   // the offense is lining up
    bool offReady = false;     // lineup accepted; play-call buttons shown
    bool playCalled = false;   // momentary: a play-call button was accepted
    bool setDefense = false;   // the defense is lining up
    bool defReady = false;     // momentary: the defense pressed "Click When Done"
    bool playActive = false;   // teams alternate turns
    bool playOver = false;     // the play has ended

    // ---- 4. Play call and passing ---------------------------------------------------------
    bool runPlay = false;          // a run was called (or the scramble forced the QB to run)
    bool passPlay = false;         // a pass was called
    int manWithBall = 0;           // ball carrier; 0 while the ball is in the air or loose
    int passZone = 0;              // called zone 1..12, 0 = none
    bool pass = false;             // the QB throws: the next left click is the target square
    bool scramble = false;         // the QB scrambles and the scramble is in force
    int scrambleLimit = 0;         // squares the scrambling QB may move in that turn
    bool scrambleSpent = false;    // the scramble turn has ended; no new scramble draw
    std::string scrambleResult;    // text(28) of the last scramble draw
    bool qbSet = false;            // pass play, QB holds the ball and may throw or scramble
    bool qbOptionsGreyed = false;  // Throw Pass / Scramble greyed: part of the turn is used
    bool anyZonePass = false;      // the pass may go to any zone
    bool ballInAir = false;        // a pass is in flight
    bool carrierRevealed = false;  // the ball carrier is known to the defense

    // ---- 5. Turns -------------------------------------------------------------------------
    int turnNo = 0;               // turns completed in the current play
    bool offenseToMove = false;   // the current turn is the offense's
    bool redToMove = false;       // the current turn belongs to RED
    int allotment = 0;            // squares allotted to the current turn
    int squaresRemaining = 0;     // squares the side to move still has to use

    // ---- 6. Outcome of the play and of the game -------------------------------------------
    bool completionEvent = false;    // momentary: the pass was completed
    bool interceptionEvent = false;  // momentary: the pass was intercepted
    bool incompletePass = false;     // the ball goes back to the line of scrimmage
    bool turnover = false;           // possession passes when this play ends
    bool passCompleted = false;      // a completion happened in this play (box score)
    bool passIntercepted = false;    // an interception happened in this play (box score)
    bool gameOver = false;           // a touchdown or safety ended the game
    bool redWon = false;             // with gameOver: RED won
    std::string scoreType;           // text(9): "touchdown" or "safety   "
    std::string bannerText;          // text(41): result message shown with the field

    // ---- 7. Mouse input -------------------------------------------------------------------
    int mFlag = 0;            // 1 left click, 2 right click, 0 none pending
    bool rightClick = false;
    int iclick = 0;           // clicked row 1..15
    int jclick = 0;           // clicked column, 0 left of the field, 1..20, 21 right of it

    // ---- 8. Requests from buttons ---------------------------------------------------------
    bool exitPlay = false;
    bool instantReplayRequested = false;
    bool extendRequested = false;
    bool keepGameRequested = false;
    bool yesPressed = false;
    bool newGameRequested = false;
    bool quitRequested = false;
    bool menShown = false;
    bool rulesShown = false;
    bool boxScoreRequested = false;
    bool renameRequested = false;
    bool deleteRequested = false;
    bool noReplayPressed = false;

    // ---- 9. Replay control ----------------------------------------------------------------
    bool replayMode = false;        // events come from the game record
    bool replayVisible = false;     // the replayed play is in the shown range
    int playNumber = 0;             // current play, from 1
    int firstReplayPlay = 0, lastReplayPlay = 0;
    int playsInGame = 0;            // last completed play of the game being replayed
    bool instantReplayDone = false;
    bool replayQuit = false;        // "Quit Replay" chosen
    bool tallyInReplay = false;     // the replay counts the box score as live play does
    bool obsoleteRecord = false;
    std::string recordLabel;        // text(12): label of the game-record line just read
    bool newDieRollTackle = false;  // the draw log carries the "new_dieRoll_tackle" marker
    bool turnsMayPass = false;      // the draw log carries the "turns_may_pass" marker: a side
                                    // that cannot move passes its turn, and a fumbling
                                    // quarterback no longer counts as holding the ball (games
                                    // recorded before keep the rules they were played by)
    bool deadBallEndsPlay = false;  // the draw log carries the "state_hash" marker: a dead
                                    // ball ends its play as a tackle does wherever it is found
                                    // (its bar, its "End Play #", a score ends the game), a
                                    // passed first turn of a pass play still gives the
                                    // quarterback the ball and sets him, and a quarterback
                                    // who fumbled is never set again in that play
    std::string gameName;           // text(40): archived name; blank = none

    // ---- 10. Settings ---------------------------------------------------------------------
    int minSquares = 3;
    int maxSquares = 6;
    std::string replaySpeed = "moderate";  // text(8)
    bool muteSound = false;
    double replayDelay = 0.0;              // seconds, derived from replaySpeed
    // Who plays each side: a person at the desk, or the computer; the computer's strength
    // ("Club" or "Pro") and its pause before each of its actions, in seconds.
    bool redComputer = false;
    bool yellowComputer = false;
    std::string computerStrength = "Pro";
    double movePause = 0.4;

    // ---- 11. Box score: [RED, YELLOW] ------------------------------------------------------
    TeamPair firstDowns{}, runs{}, runningYards{}, passes{}, passesCompleted{},
        passesIntercepted{}, passingYards{}, fumbles{}, fumblesLost{};

    // ---- 12. Display ----------------------------------------------------------------------
    int screenWidth = 0, screenHeight = 0;
    int topMargin = 0, controlBarReserve = 80, squareSize = 0;
    int fieldLeft = 0, fieldTop = 0, fieldRight = 0, fieldBottom = 0;
    int manRadius = 0, gridLineWidth = 1, zoneLineWidth = 0, scrimmageLineWidth = 0,
        firstDownLineWidth = 0, goalLineWidth = 0;
    int zoneFontHeight = 0, zoneFontWidth = 0, markerFontHeight = 0, markerFontWidth = 0;
    int boxFontHeight = 0, boxFontWidth = 0;
    int playTextX = 0, playTextY = 0, playBoxLeft = 0, playBoxTop = 0, playBoxRight = 0,
        playBoxBottom = 0;
    int downTextDx = 0, downTextY = 0, downBoxHalfWidth = 0, downBoxTop = 0, downBoxBottom = 0;
    int messageFontHeight = 0, messageFontWidth = 0, messageX = 0, messageY = 0;
    double pauseOneSecond = 1.0, pauseHalfSecond = 0.5;
    int carrierAreaLeft = 0, carrierAreaTop = 0, carrierAreaRight = 0, carrierAreaBottom = 0;
    std::string versionText;  // text(13)

    // Palette (filled by COLORS).
    Rgb colourBlack, colourWhite, colourLightGrey, colourAlertYellow, colourPaleYellow,
        colourGold, colourBrightRed, colourDarkRed, colourBrick, colourWindowBackground,
        colourGrass, colourGridLine, colourZoneLine, colourScrimmageLine, colourFirstDownLine,
        colourGoalLine, colourEndZone, colourBall, colourZoneShade, colourMarkerText,
        colourDownBox, colourExitButton, colourMenuButton, colourPromptText, colourBannerBox,
        colourRed, colourYellow, colourRedPale, colourYellowPale, colourSelection;
    Rgb teamColour;  // working slot: colour of the side or man being drawn

    // ---- 13. Contact, replay drawing and miscellany ----------------------------------------
    bool tackleMade = false, missedTackle = false, fumbled = false, blockMade = false,
         halfBlocked = false;
    std::string tackleCode;      // text(15): outcome code of the last tackle draw
    int tackleIndex = 0;         // carrier's speed minus tackler's speed
    bool looseBall = false;      // a fumbled ball lies on an empty square
    int fumbler = 0;             // the man who fumbled (box score)
    int throwTurn = 0;           // turnNo when the pass was thrown
    int redManAtBall = 0, yellowManAtBall = 0;  // men who reached the thrown ball since the throw
    std::string deferredSound = "silence";  // replay: sound to play when the drawing reaches it
    double moveFraction = 0.0;   // replay: progress of the current animated move
    bool moveAnimating = false;
    int shownBallRow = 0, shownBallCol = 0;
    bool fieldWindowOpen = false;     // the field window of this event is already open
    bool lineupPausePending = false;  // a short pause is due before the next lineup drawing
    std::string lastBannerText;       // last text shown by the result banner
    bool lastBannerShown = false;     // lastBannerText holds a text (none at start)
    std::string recordedResult;       // text(9): how a recorded game ended
    bool instantReplayRunning = false;
    std::string replayError;           // replay: what is wrong with the record, blank = nothing
    bool passThrown = false;           // a pass has been thrown in this play (a sack is a run)
    bool fumbleAfterSack = false;      // the fumble of this play came from a sack: its recovery
                                       // counts as a run
    bool asideEvent = false;           // RULES or Men was pressed during a game: no game event

    bool operator==(const Global&) const = default;
};

extern Global GLOBAL;

// Gives every field its start-of-program value (tests call this between cases).
void resetGlobal();

// The box score counts live play, and a replay that rebuilds a box score the game never wrote.
inline bool talliesBoxScore(const Global& g) { return !g.replayMode || g.tallyInReplay; }

}  // namespace tc
