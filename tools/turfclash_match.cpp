// turfclash-match: whole games between two players, headless, on the rules alone, and the
// figures of the computer side's strength.
//
//   turfclash-match --red computer:pro --yellow random --games 400 --seed 1
//   turfclash-match --red sampler --yellow greedy --paired --games 200
//
// A player is computer:allpro, computer:pro, computer:club (or allpro, pro, club), random,
// greedy or sampler. The side that starts on offense alternates from game to game. Printed:
// RED's wins, losses and unfinished games, plays a game (median and longest), and the
// computer's decision time per action (median and worst, processor time) and of its plans
// alone (the actions it thought out afresh: a turn's first click, a lineup, a play call, a
// pass target; the other clicks of a turn come from its plan); --calls adds each side's play
// calls.
//
// --paired plays each seed twice, the players swapped between RED and YELLOW and the same
// colour starting on offense, so that the first offense's edge falls on both alike. Printed for
// the player named --red: its wins overall, as the first offense and as the first defense;
// unfinished games; plays a game; each player's decision time (all actions, its plans alone)
// and its play calls (runs by Q, F, H, T, passes by zone, the largest share of one call).
//
// --max-turns N stops a game after N turns (1000) and counts it unfinished, so that a play
// nobody ends cannot hang a run; --trace-caps names each game a cap stopped on stderr.
#include <cstdlib>
#include <iostream>
#include <string>

#include "match.h"

int main(int argc, char** argv) {
    using namespace tc;
    match::Options o;
    auto player = [](std::string s, computer::Style& out) {
        if (s.rfind("computer:", 0) == 0) s = s.substr(9);
        bool ok = false;
        out = computer::styleNamed(s, ok);
        return ok;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--red" && hasValue && player(argv[i + 1], o.red)) {
            ++i;
        } else if (a == "--yellow" && hasValue && player(argv[i + 1], o.yellow)) {
            ++i;
        } else if (a == "--games" && hasValue) {
            o.games = std::atoi(argv[++i]);
        } else if (a == "--seed" && hasValue) {
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--paired") {
            o.paired = true;
        } else if (a == "--calls") {
            o.callMix = true;
        } else if (a == "--max-turns" && hasValue) {
            o.maxTurns = std::atoi(argv[++i]);
        } else if (a == "--trace-caps") {
            o.traceCaps = true;
        } else {
            std::cerr << "usage: turfclash-match --red PLAYER --yellow PLAYER [--games N] [--seed S]\n"
                         "                       [--paired] [--calls] [--max-turns N] [--trace-caps]\n"
                         "  PLAYER: computer:allpro, computer:pro, computer:club (or allpro, pro, club),\n"
                         "          random, greedy or sampler\n"
                         "  --paired: each seed twice, the players swapped between RED and YELLOW\n"
                         "            (N games are N/2 seeds); wins as first offense and defense,\n"
                         "            each player's decision time (all actions, plans) and play calls\n"
                         "  --calls:  the play calls of each side (always shown with --paired)\n"
                         "  --max-turns N: a game of more turns counts as unfinished (1000)\n"
                         "  --trace-caps: a line on stderr for each game a cap stopped\n";
            return 2;
        }
    }
    const match::Summary s = match::playMatch(o);
    std::cout << match::report(o, s);
    return 0;
}
