/*
 * Turns a replayed game into prose and a list of possessions by comparing successive copies of the
 * global game state. For an archived or current game, tell() has replaySilently call
 * Storyteller::step at each replay moment; PlayTeller offers the same stepping to code that runs a
 * game itself. A step opens the story, finishes the previous play or tells the events since the
 * last step, and snap() must have opened a play before its events or its closing are told.
 * Finished plays become wrapped paragraphs and stored ToldPlay entries, while endDrive() files the
 * possessions in story.drives. The state is read from GLOBAL and the click labels from the game
 * record, so step must be called while both still stand at the moment being told.
 */
#include "program/playbyplay.h"

#include <cstdlib>
#include <sstream>

#include "records/game_files.h"
#include "records/lines.h"
#include "rules/validators.h"
#include "state/global.h"

namespace tc {

namespace {

// Both label tables are indexed by position 1 to 11, with index 0 empty for "no man". Man 19 is
// position 8, so he is "Q" when YELLOW has the ball and "L2" when it defends.
const char* const OFFENSE_LABELS[12] = {"",   "T1", "T2", "G1", "G2", "G3",
                                        "TE", "SE", "Q",  "F",  "H",  "T"};
const char* const DEFENSE_LABELS[12] = {"",   "T1", "T2", "G1", "G2", "G3",
                                        "L1", "B1", "L2", "L3", "B2", "S"};
// Filled from index 8 on; snap() must not use the empty names below that.
const char* const CARRIERS[12] = {
    "", "", "", "", "", "", "", "", "quarterback", "fullback", "halfback", "tailback"};

// Men 1-11 are RED and 12-22 YELLOW. Man 0 means nobody, yet this returns false for him, so
// callers that care about the side must test for 0 first.
bool red(int man) { return man >= 1 && man <= 11; }
int position(int man) { return man > 11 ? man - 11 : man; }
const char* team(bool isRed) { return isRed ? "RED" : "YELLOW"; }
bool inPlay(const Global& s, int man) { return s.onFieldPending[man]; }
bool at(const Global& s, int man, int col, int row) {
    return s.manCol[man] == col && s.manRow[man] == row;
}
std::string plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A line of the game record: its label (columns 1-12) and value (from column 13), trimmed.
struct RecordLine {
    std::string label, value;
};
// Splits at fixed columns, so a label padded with blanks to 12 characters and a right-aligned
// value such as "   7" become "label" and "7". A line of 12 characters or fewer gives an empty
// value.
RecordLine split(const std::string& line) {
    RecordLine r;
    r.label = rtrim(line.substr(0, 12));
    if (line.size() > 12) {
        r.value = rtrim(line.substr(12));
        r.value.erase(0, r.value.find_first_not_of(' ') == std::string::npos
                             ? r.value.size()
                             : r.value.find_first_not_of(' '));
    }
    return r;
}

// The text told so far; unlike a string stream it can be copied with its teller.
struct TextSoFar {
    std::string s;
    // Appends with the string's +=, so an integer passed here would be added as a single
    // character; numbers must go through std::to_string first.
    template <class T>
    TextSoFar& operator<<(const T& v) {
        s += v;
        return *this;
    }
    const std::string& str() const { return s; }
};

}  // namespace

// Holds the whole telling: the text so far, the plays told, the open possession and the state last
// seen. All its members are plain values, so copying a teller gives an independent one that can go
// on from the same point.
class Storyteller {
public:
    explicit Storyteller(std::string name) : name_(std::move(name)) {}

    // record, draws: the lines of the game record and of the draw log taken so far. full:
    // the events of this play are told; otherwise only its situation, call and result.
    void step(ReplayStep kind, std::size_t rec, std::size_t draws, bool full = true) {
        const Global& now = GLOBAL;
        // The first step only writes the opening and starts the first drive; no events are looked
        // for, as there is no earlier state to compare with.
        if (!started_) {
            started_ = true;
            begin(now);
        } else if (afterEndOfPlay_) {
            // The end of the play has moved the downs, the line and possibly the ball on.
            afterEndOfPlay_ = false;
            // The gain needs the state at the whistle and the takeover or first down needs the
            // state after it, so a play is finished one step late, from both.
            finishPlay(endState_, now);
        } else if (full) {
            std::vector<RecordLine> lines;
            const RecordFile& record = gameRecord();
            // Takes the record lines added since the last step, held to the lines that exist.
            for (std::size_t i = recordAt_; i < rec && i < record.lineCount(); ++i)
                lines.push_back(split(std::string(record.line(i))));
            // The comparison guards the unsigned subtraction: a draw count that has gone back
            // gives 0, not a huge number.
            event(prev_, now, lines, draws > drawsAt_ ? static_cast<int>(draws - drawsAt_) : 0);
        } else if (!wasActive_ && now.playActive) {
            // A play run quickly is noticed by playActive turning true. wasActive_ serves here
            // because prev_ is not refreshed by steps that are not full.
            snap(now);
            current_.toldInFull = false;
        }
        // This comes after the events above, so the last tackle or catch is told before the play
        // is marked as ended.
        if (kind == ReplayStep::EndOfPlay) {
            afterEndOfPlay_ = true;
            endState_ = now;
        } else if (kind == ReplayStep::EndOfGame) {
            // By now the step has told the scoring event or finished the previous play, so
            // finishGame() adds its closing after them.
            finishGame(now);
        }
        if (full) prev_ = now;
        wasActive_ = now.playActive;
        recordAt_ = rec;
        drawsAt_ = draws;
    }
    std::size_t recordAt() const { return recordAt_; }
    std::size_t drawsAt() const { return drawsAt_; }

    // The finished plays, then the play in progress (not finished) when there is one.
    std::vector<ToldPlay> plays() const {
        // Returns a copy, so the caller's list does not follow later steps.
        std::vector<ToldPlay> all = told_;
        if (inPlay_) all.push_back(current_);
        return all;
    }

    GameStory story;
    std::string text() const { return out_.str(); }

private:
    // ---- names and places ------------------------------------------------------------------

    std::string man(int m) const {
        // The label depends on who has the ball in this play, so playRed_ must have been set by
        // snap().
        const bool offense = red(m) == playRed_;
        const int k = position(m);
        return std::string(team(red(m))) + " " + (offense ? OFFENSE_LABELS[k] : DEFENSE_LABELS[k]);
    }
    // The yard of a column during this play: the forward edge of the square for the side
    // that man m plays for (the West edge for a side that attacks West).
    int yardOf(const Global& s, int col, int m) const {
        // A column is two yards wide. With the line at 20 in column 5 and an eastward offense,
        // column 8 gives 20 + 2 * 3 = 26 for the offense and 24 for a defender. Man 0 is measured
        // as the offense.
        const int offenseEdge = s.scrimLine + 2 * (col - s.scrimCol);
        if (m == 0 || red(m) == playRed_) return offenseEdge;
        return offenseEdge + (s.offenseEastward ? -2 : 2);
    }
    std::string place(int yard) const { return yardTerms(yard, story.redDefendsWest); }
    void say(const std::string& s) { current_.events.push_back(s); }

    // ---- the game ----------------------------------------------------------------------------

    void begin(const Global& s) {
        // Set before anything else because place() words every yard by it.
        story.redDefendsWest = s.redDefendsWest;
        out_ << name_ << "\n";
        out_ << wrapParagraph(std::string(team(s.redOnOffense)) +
                              " wins the toss and has the ball first. RED defends the " +
                              (s.redDefendsWest ? "West" : "East") + " goal, YELLOW the " +
                              (s.redDefendsWest ? "East" : "West") + " goal.")
             << "\n";
        drive_ = Drive{};
        drive_.red = s.redOnOffense;
        drive_.startYard = s.scrimLine;
    }

    // Opens a play and clears what the last one left behind: the interception, the fumbler and the
    // spot where the ball was lost. The situation and call are worded now, before the play changes
    // the carrier or the line.
    void snap(const Global& s) {
        inPlay_ = true;
        playNumber_ = s.playNumber;
        playRed_ = s.redOnOffense;
        eastward_ = s.offenseEastward;
        scrimLine_ = s.scrimLine;
        // Position 8 is the quarterback: man 8 for RED, 11 + 8 = 19 for YELLOW.
        qb_ = playRed_ ? 8 : 19;
        lostAt_ = s.scrimLine;
        interception_ = false;
        fumbler_ = 0;
        current_ = ToldPlay{};
        current_.number = playNumber_;
        std::string call;
        if (s.runPlay) {
            // Man 21 is position 10, giving "a run by the halfback (H)". A carrier below position
            // 8 has no name in the table and is told as "?".
            const int k = position(s.manWithBall);
            call = std::string("a run by the ") + (k >= 8 ? CARRIERS[k] : "?") + " (" +
                   OFFENSE_LABELS[k] + ")";
            current_.shortCall = std::string(team(playRed_)) + " run by " + OFFENSE_LABELS[k];
        } else {
            call = "a pass to zone " + std::to_string(s.passZone);
            current_.shortCall =
                std::string(team(playRed_)) + " pass to zone " + std::to_string(s.passZone);
        }
        current_.situation =
            "Play " + std::to_string(playNumber_) + ". " + team(playRed_) + " ball, " +
            downAndDistance(s.down, s.scrimLine, s.firstDownLine, s.offenseEastward) + " at " +
            place(s.scrimLine) + ".";
        current_.call = std::string(team(playRed_)) + " called " + call + ".";
    }

    // B is the state before the step and A the state after it. One step can meet several of the
    // tests, so their order is the order of the sentences: a move comes before the catch it leads
    // to, and the score comes last.
    void event(const Global& B, const Global& A, const std::vector<RecordLine>& lines, int draws) {
        bool leftClick = false, scramblePressed = false;
        for (const RecordLine& l : lines) {
            if (l.label == "mFlag" && l.value == "1") leftClick = true;
            if (l.label == "scramble" && l.value == "T") scramblePressed = true;
        }
        // The step that starts a play opens it and then returns below, because play was not yet
        // active in B.
        if (!B.playActive && A.playActive) snap(A);
        if (!inPlay_ || !B.playActive) return;

        // B tells whether a scramble was still open to the quarterback, A holds its result. "QB
        // may move " is 12 characters long, so substr(12) leaves just the distance. A result of
        // another wording adds no sentence.
        if (scramblePressed && B.passPlay && !B.scrambleSpent) {
            const std::string r = rtrim(A.scrambleResult);
            if (r == "QB must run")
                say(man(qb_) + " scrambles and must run with the ball.");
            else if (r.rfind("QB may move ", 0) == 0)
                say(man(qb_) + " scrambles: he may move " + r.substr(12) + ".");
            else if (r == "QB must pass now to any zone")
                say(man(qb_) + " scrambles but must throw at once, to any zone.");
        }
        // Told on the change of the flag, and only if the quarterback is still in play, since the
        // sentence names the square he stands on.
        if (!B.scrambleSpent && A.scrambleSpent && inPlay(A, qb_))
            say(man(qb_) + " ends his scramble at " + place(yardOf(A, A.manCol[qb_], qb_)) + ".");

        // A click with no man selected that puts the ball in the air is the throw. The any-zone
        // permission is read from B, the state in which the throw was made.
        if (leftClick && B.selectedMan == 0 && B.pass && !B.ballInAir && A.ballInAir) {
            say(man(qb_) + " throws into zone " + std::to_string(passZoneOf(A.ballCol, A.ballRow)) +
                (B.anyZonePass ? " (any zone allowed)." : "."));
        }
        // The man moved is the one selected before the click; move() decides whether the click
        // changed anything.
        if (leftClick && B.selectedMan != 0) move(B, A, B.selectedMan, draws);

        // The ball has come down. An incomplete pass is tested first, then the side of the new
        // holder; with neither a holder nor an incomplete pass nothing is told.
        if (B.ballInAir && !A.ballInAir) {
            const bool contest = A.redManAtBall != 0 && A.yellowManAtBall != 0;
            if (A.incompletePass) {
                say(std::string(contest ? "Both sides reach the ball: "
                                        : "Nobody reaches the ball: ") +
                    "the pass falls incomplete.");
            } else if (A.manWithBall != 0 && red(A.manWithBall) == playRed_) {
                say(std::string(contest ? "In a contest for the ball, the" : "The") +
                    " pass is complete to " + man(A.manWithBall) + " at " +
                    place(yardOf(A, A.ballCol, A.manWithBall)) + ".");
            } else if (A.manWithBall != 0) {
                interception_ = true;
                // The drive is measured from the offense's edge of the square, the sentence from
                // the interceptor's. With RED going east and that edge at 46, the drive ends at 46
                // while the text says 44.
                lostAt_ = yardOf(A, A.ballCol, 0);  // where the offense lost the ball
                say(std::string(contest ? "In a contest for the ball, the" : "The") +
                    " pass is intercepted by " + man(A.manWithBall) + " at " +
                    place(yardOf(A, A.ballCol, A.manWithBall)) + ".");
            }
        }
        if (!B.gameOver && A.gameOver) {
            const std::string how = rtrim(A.scoreType);
            const int scorer = A.manWithBall;
            // The run is told only when the winning click moved the ball carrier himself; a
            // touchdown reached otherwise gets just the announcement.
            if (how == "touchdown" && leftClick && scorer != 0 && B.selectedMan == scorer)
                say(man(scorer) + " runs into the end zone.");
            // Any score type other than "touchdown" is told as a safety, against the side that did
            // not win.
            if (how == "touchdown")
                say(std::string("TOUCHDOWN ") + team(A.redWon) + ".");
            else
                say(std::string("SAFETY: ") + team(!A.redWon) + " is downed in its own end zone; " +
                    team(A.redWon) + " scores.");
        }
    }

    // A click that moved man m (if the move stood): blocks, tackles, fumbles and recoveries.
    void move(const Global& B, const Global& A, int m, int draws) {
        // A refused click leaves all of these equal. The draw count is among them so that an
        // attempt settled by a draw is told even when the man neither moved nor left the field.
        const bool applied = A.manCol[m] != B.manCol[m] || A.manRow[m] != B.manRow[m] ||
                             inPlay(A, m) != inPlay(B, m) ||
                             A.squaresMoved[m] != B.squaresMoved[m] || A.turnNo != B.turnNo ||
                             A.playOver != B.playOver || draws > 0;
        if (!applied) return;
        const int col = A.jclick, row = A.iclick;
        int other = 0;
        // A man on the target square is looked for in B, because a blocked man may be off the
        // field in A. A click on the square of a ball in the air counts as going for the ball, so
        // nobody is blocked there.
        if (!(B.ballInAir && col == B.ballCol && row == B.ballRow))
            for (int j = 1; j <= MEN && other == 0; ++j)
                if (j != m && inPlay(B, j) && at(B, j, col, row)) other = j;
        // Taken from B, since a fumble can change the holder within this same step.
        const int carrier = B.manWithBall;
        if (other != 0 && carrier != 0 && (m == carrier || other == carrier)) {
            // Contact counts as a tackle whichever of the two moved: if the carrier ran into a
            // man, that man is the tackler.
            tackle(B, A, carrier, m == carrier ? other : m);
        } else if (other != 0 && red(other) != red(m)) {
            const bool bothOff = !inPlay(A, m) && !inPlay(A, other);
            // Zero power in B means nobody was engaging this man yet, so it is a first block: both
            // men off is success, power left in A is a hold, neither is a failure. Power already
            // there means a second blocker joins.
            if (B.blockPower[other] == 0) {
                if (bothOff)
                    say(man(m) + " blocks " + man(other) + ".");
                else if (A.blockPower[other] > 0)
                    say(man(m) + " engages " + man(other) + ", who holds for now.");
                else
                    say(man(m) + "'s block on " + man(other) + " fails.");
            } else {
                say(man(m) + " joins the double team on " + man(other) +
                    (bothOff ? ": he is blocked." : ", but he holds."));
            }
        }
        // Needs the ball to have been loose before the step. A fumble recovered in the step that
        // caused it is told by tackle(), so it is not told twice.
        if (B.looseBall && !A.looseBall && A.manWithBall != 0 && A.manWithBall != carrier)
            recovery(A.manWithBall, false);
    }

    // Words the outcome from tackleCode, with padding trimmed. A hit on the quarterback counts as
    // a sack while a pass play's ball is still unthrown.
    void tackle(const Global& B, const Global& A, int carrier, int tackler) {
        const std::string code = rtrim(A.tackleCode);
        const bool sack = B.passPlay && !B.passThrown && carrier == qb_;
        if (code == "miss") {
            say(man(tackler) + " misses the tackle on " + man(carrier) + ".");
            return;
        }
        if (code.rfind("fumble", 0) == 0) {
            fumbler_ = carrier;
            // Uses the ball's column after the fumble, not the square of the hit, and keeps it as
            // the end of the drive should the other side take the ball.
            lostAt_ = yardOf(A, A.ballCol, carrier);
            say(man(tackler) + (sack ? " sacks " : " hits ") + man(carrier) +
                ", who fumbles: the ball goes four rows " +
                (code == "fumble 4 right" ? "right" : "left") + ", at " + place(lostAt_) + ".");
            if (A.manWithBall != 0)
                recovery(A.manWithBall, true);
            else
                say("The ball lies loose.");
            return;
        }
        // Stands for any code not matched below, so a plain tackle needs no case of its own.
        std::string result = "he is stopped in his tracks";
        if (code == "tackle+1") result = "he drives forward 1 more square";
        if (code == "tackle+2") result = "he drives forward 2 more squares";
        if (code == "tackle-1") result = "he is driven back 1 square";
        if (code == "tackle-2") result = "he is driven back 2 squares";
        say(man(tackler) + (sack ? " sacks " : " tackles ") + man(carrier) + ": " + result +
            ", down at " + place(yardOf(A, A.ballCol, carrier)) + ".");
    }

    // The fumbler's side keeps the ball, or the other side takes it.
    void recovery(int taker, bool atOnce) {
        // Compares sides with fumbler_, which tackle() must have set earlier in the play.
        const bool kept = red(taker) == red(fumbler_);
        say(man(taker) + (atOnce ? " recovers the fumble at once: " : " recovers the fumble: ") +
            team(red(taker)) + (kept ? " keeps the ball." : " takes the ball."));
    }

    // ---- the end of a play and of the game ---------------------------------------------------

    void paragraph(const std::vector<std::string>& closing) {
        // The closing must be in place before the text is joined. Afterwards the play is stored
        // and current_ emptied, so plays() does not return it twice.
        current_.closing = closing;
        current_.finished = true;
        out_ << "\n" << wrapParagraph(joinedText(current_)) << "\n";
        told_.push_back(current_);
        current_ = ToldPlay{};
        inPlay_ = false;
    }

    // E is the state when the play ended, N the state at the next step, with the downs, the line
    // and the side in possession moved on.
    void finishPlay(const Global& E, const Global& N) {
        // A play whose start was not seen has no situation or call to close.
        if (!inPlay_) return;
        std::vector<std::string> closing;
        ++drive_.plays;
        const int dir = eastward_ ? 1 : -1;
        if (E.turnover) {
            closing.push_back(std::string(team(N.redOnOffense)) + " takes over at " +
                              place(N.scrimLine) + ".");
            // An interception takes precedence over a fumble as the reason when both happened in
            // one play.
            endDrive(interception_ ? DriveEnd::Interception : DriveEnd::FumbleLost, lostAt_);
        } else {
            if (E.incompletePass) {
                closing.push_back("No gain.");
            } else {
                // dir makes progress positive both ways: from 60 to 54 for a westward offense is
                // (54 - 60) * -1 = 6, a gain of 6 yards.
                const int gain = (E.ballSpot - scrimLine_) * dir;
                closing.push_back(gain > 0   ? "Gain of " + plural(gain, "yard", "yards") + "."
                                  : gain < 0 ? "Loss of " + plural(-gain, "yard", "yards") + "."
                                             : std::string("No gain."));
            }
            // A change of side without the turnover flag means the downs ran out. After an
            // incomplete pass the drive ends at the old line, otherwise where the ball was
            // spotted.
            if (N.redOnOffense != E.redOnOffense) {
                closing.push_back(std::string("Turnover on downs: ") + team(N.redOnOffense) +
                                  " takes over at " + place(N.scrimLine) + ".");
                endDrive(DriveEnd::Downs, E.incompletePass ? scrimLine_ : E.ballSpot);
            } else if (N.down == 1) {
                closing.push_back("First down.");
            }
        }
        // Must follow endDrive(), which files the old possession; resetting earlier would lose its
        // start and play count.
        if (N.redOnOffense != E.redOnOffense) {
            drive_ = Drive{};
            drive_.red = N.redOnOffense;
            drive_.startYard = N.scrimLine;
        }
        paragraph(closing);
    }

    // Files a copy and leaves drive_ as it was; a caller that goes on with another possession must
    // reset it and set its side and start.
    void endDrive(DriveEnd how, int yard) {
        drive_.end = how;
        drive_.endYard = yard;
        story.drives.push_back(drive_);
    }

    // Closes the last play, if one is open, and the last drive, then writes the final line. A
    // scoring play arrives here still open.
    void finishGame(const Global& G) {
        const bool broken = !G.replayError.empty();
        if (inPlay_) {
            ++drive_.plays;
            std::vector<std::string> closing;
            if (G.gameOver) {
                const bool safety = rtrim(G.scoreType) != "touchdown";
                if (safety && G.redWon != drive_.red) {
                    // The offense was downed in its own end zone, behind the goal it defends: yard
                    // 0 when it goes east, 100 when it goes west.
                    endDrive(DriveEnd::Safety, eastward_ ? 0 : 100);
                } else if (safety) {
                    // The side that took the ball was downed in its own end zone.
                    endDrive(interception_ ? DriveEnd::Interception : DriveEnd::FumbleLost,
                             lostAt_);
                    // Two possessions come from one play: the first ended where the ball was lost,
                    // the second runs from there to the taker's own goal. The play itself was
                    // counted for the first.
                    drive_ = Drive{};
                    drive_.red = !G.redWon;
                    drive_.startYard = lostAt_;
                    endDrive(DriveEnd::Safety, eastward_ ? 100 : 0);
                } else if (G.redWon == drive_.red) {
                    // A touchdown is measured to the goal line: 20 yards from yard 80 going east,
                    // 12 from yard 12 going west.
                    const int gain = eastward_ ? 100 - scrimLine_ : scrimLine_;
                    closing.push_back("Gain of " + plural(gain, "yard", "yards") + ".");
                    endDrive(DriveEnd::Touchdown, eastward_ ? 100 : 0);
                } else {
                    // The defense scored with the ball it took: its return is a drive too.
                    endDrive(interception_ ? DriveEnd::Interception : DriveEnd::FumbleLost,
                             lostAt_);
                    drive_ = Drive{};
                    drive_.red = G.redWon;
                    drive_.startYard = lostAt_;
                    // The side that took the ball attacks the other way, so its touchdown is at 0
                    // when the offense was going east.
                    endDrive(DriveEnd::Touchdown, eastward_ ? 0 : 100);
                }
            } else if (broken) {
                closing.push_back("The replay stops during this play.");
                endDrive(DriveEnd::GameLeft, scrimLine_);
            } else {
                closing.push_back("The game is left during this play.");
                endDrive(DriveEnd::GameLeft, scrimLine_);
            }
            paragraph(closing);
        } else {
            // Between plays there is nothing to close, so only the possession is filed, ending at
            // the present line.
            endDrive(DriveEnd::GameLeft, G.scrimLine);
        }
        out_ << "\n";
        // A replay error is tested first, so a broken replay never announces a winner. Otherwise
        // the play number is that of the play not completed: 8 means 7 completed plays.
        if (broken)
            out_ << wrapParagraph("The replay stops at play " + std::to_string(G.playNumber) +
                                  ": " + G.replayError)
                 << "\n";
        else if (G.gameOver)
            out_ << "Final: " << team(G.redWon) << " wins with a "
                 << (rtrim(G.scoreType) == "touchdown" ? "touchdown" : "safety") << ".\n";
        else
            out_ << "The game was left unfinished after "
                 << plural(G.playNumber - 1, "completed play", "completed plays") << ".\n";
    }

    std::string name_;
    TextSoFar out_;
    bool started_ = false;
    // The state at the last full step, the "before" side of each comparison.
    Global prev_;
    std::size_t recordAt_ = 0, drawsAt_ = 0;
    bool afterEndOfPlay_ = false;
    // The state at the whistle, kept until the next step can finish the play.
    Global endState_;

    bool inPlay_ = false;
    int playNumber_ = 0;
    bool playRed_ = false, eastward_ = false;
    int scrimLine_ = 0;
    int qb_ = 8;
    // The yard where the offense lost the ball; the line of scrimmage until an interception or a
    // fumble moves it.
    int lostAt_ = 0;
    bool interception_ = false;
    int fumbler_ = 0;
    bool wasActive_ = false;
    ToldPlay current_;             // the play in progress
    std::vector<ToldPlay> told_;   // the plays finished
    // The possession still open; it joins story.drives through endDrive().
    Drive drive_;
};


// Yards run from 0 at the West goal to 100 at the East goal. With RED defending the West, 35 is
// "RED 35" and 72 is "YELLOW 28"; values outside 0-100 lie in an end zone.
std::string yardTerms(int yard, bool redDefendsWest) {
    const char* west = team(redDefendsWest);
    const char* east = team(!redDefendsWest);
    if (yard < 0) return std::string("the ") + west + " end zone";
    if (yard == 0) return std::string("the ") + west + " goal line";
    if (yard < 50) return std::string(west) + " " + std::to_string(yard);
    if (yard == 50) return "midfield";
    if (yard < 100) return std::string(east) + " " + std::to_string(100 - yard);
    if (yard == 100) return std::string("the ") + east + " goal line";
    return std::string("the ") + east + " end zone";
}

std::string downAndDistance(int down, int scrimLine, int firstDownLine, bool eastward) {
    static const char* const ORDINAL[5] = {"?", "1st", "2nd", "3rd", "4th"};
    const std::string d = down >= 1 && down <= 4 ? ORDINAL[down] : std::to_string(down) + "th";
    // It is "and goal" when the first-down line is on or past the goal attacked. Going west from
    // 45 with that line at 35 gives "1st and 10"; with it at 0 or less, "1st and goal".
    const bool goal = eastward ? firstDownLine >= 100 : firstDownLine <= 0;
    if (goal) return d + " and goal";
    return d + " and " + std::to_string(std::abs(firstDownLine - scrimLine));
}

// Reading word by word turns any run of blanks or line breaks into one blank. A word longer than
// width stands on its own line unbroken, and the result has no final line break, so callers add
// it.
std::string wrapParagraph(const std::string& text, std::size_t width) {
    std::istringstream words(text);
    std::string word, line, out;
    while (words >> word) {
        // The 1 is the joining blank: at width 78, a line of 70 takes a word of 7 but not one of
        // 8.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) out += line;
    return out;
}

namespace {

GameStory tell(const std::string& name, bool currentGame) {
    const std::string title = currentGame ? "The current game (\"" + NEW_GAME_DIR + "/\")"
                                          : "The game \"" + rtrim(name) + "\"";
    Storyteller teller(title);
    // The callback holds teller by reference, which is sound because the replay runs to its end
    // inside this call.
    teller.story.outcome =
        replaySilently(name, currentGame, [&teller](ReplayStep kind) {
            teller.step(kind, gameRecord().position(), drawLog().position());
        });
    GameStory story = teller.story;
    story.text = teller.text();
    // The first step writes the title, so empty text means the replay never reached a step; the
    // outcome then supplies the reason.
    if (story.text.empty())
        story.text = title + (story.outcome.noPlays
                                  ? " has no completed play.\n"
                                  : " cannot be replayed: " + story.outcome.problem + "\n");
    return story;
}

}  // namespace

GameStory tellGame(const std::string& name) { return tell(name, false); }

GameStory tellCurrentGame() { return tell("", true); }

std::string joinedText(const ToldPlay& play) {
    std::string text = play.situation + " " + play.call;
    for (const std::string& s : play.events) text += " " + s;
    for (const std::string& s : play.closing) text += " " + s;
    return text;
}

std::vector<std::string> toldLines(const ToldPlay& play, bool withCall) {
    std::vector<std::string> lines{play.situation};
    if (withCall) lines.push_back(play.call);
    lines.insert(lines.end(), play.events.begin(), play.events.end());
    lines.insert(lines.end(), play.closing.begin(), play.closing.end());
    return lines;
}

// A play can be finished with no closing sentence, as after a safety, and then ends with a full
// stop, not a colon.
std::string foldedLine(const ToldPlay& play) {
    std::string line = "Play " + std::to_string(play.number) + ". " + play.shortCall;
    if (play.closing.empty()) return line + ".";
    line += ":";
    for (const std::string& s : play.closing) line += " " + s;
    return line;
}

// The name is empty because it appears only in the running text, which PlayTeller does not give
// out.
PlayTeller::PlayTeller() : impl_(std::make_unique<Storyteller>("")) {}
// Defined here, where Storyteller is a complete type, as the unique_ptr needs to delete it.
PlayTeller::~PlayTeller() = default;
// Copies the teller itself, so the two then advance separately.
PlayTeller::PlayTeller(const PlayTeller& other)
    : impl_(std::make_unique<Storyteller>(*other.impl_)) {}
PlayTeller& PlayTeller::operator=(const PlayTeller& other) {
    // The copy is made before the old teller is released, so a failed allocation leaves this one
    // as it was.
    if (this != &other) impl_ = std::make_unique<Storyteller>(*other.impl_);
    return *this;
}
void PlayTeller::step(ReplayStep kind, std::size_t record, std::size_t draws, bool full) {
    impl_->step(kind, record, draws, full);
}
// Tests for any difference, so records that were shortened count as well as records that grew.
bool PlayTeller::behind(std::size_t record, std::size_t draws) const {
    return record != impl_->recordAt() || draws != impl_->drawsAt();
}
std::vector<ToldPlay> PlayTeller::plays() const { return impl_->plays(); }

}  // namespace tc
