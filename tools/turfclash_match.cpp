// turfclash-match: whole games between two players, headless, on the rules alone, and the
// figures of the computer side's strength.
//
//   turfclash-match --red computer:pro --yellow random --games 400 --seed 1
//
// A player is computer:pro, computer:club (or pro, club), random or greedy. The side that
// starts on offense alternates from game to game. Printed: RED's wins, losses and unfinished
// games, plays a game (median and longest), and the computer's decision time per action
// (median and worst, processor time).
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
        } else {
            std::cerr << "usage: turfclash-match --red PLAYER --yellow PLAYER [--games N] [--seed S]\n"
                         "  PLAYER: computer:pro, computer:club, random or greedy\n";
            return 2;
        }
    }
    const match::Summary s = match::playMatch(o);
    std::cout << match::report(o, s);
    return 0;
}
