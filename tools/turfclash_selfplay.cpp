// turfclash-selfplay --soak [GAMES] [SEED]: plays GAMES games (default 500) and replays each
// from its archived files, comparing the state and the play number at every end of a play;
// prints the games, plays and mismatches and exits non-zero on any mismatch.
//
// turfclash-selfplay [GAMES] [SEED]: plays GAMES seeded games (default 10, seeds SEED,
// SEED + 1, ..., default 1) headless in a scratch directory and prints one 64-bit hash of
// their record files. The number changes exactly when the program (or the player) plays
// differently: compare it with the one noted at the last change of behaviour.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "selfplay.h"

namespace {

bool number(const char* text, unsigned long long max, unsigned long long& out) {
    if (!text || !*text || *text == '-') return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0' && out <= max;
}

}  // namespace

int soakMain(int argc, char** argv) {
    unsigned long long games = 500, seed = 1;
    if (argc > 4 || (argc > 2 && !number(argv[2], 100000000, games)) ||
        (argc > 3 && !number(argv[3], UINT64_MAX, seed))) {
        std::fprintf(stderr, "usage: turfclash-selfplay --soak [GAMES] [SEED]\n");
        return 2;
    }
    const tc::selfplay::SoakResult r = tc::selfplay::soak(
        static_cast<int>(games), seed, [](std::uint64_t s, const std::string& what) {
            std::printf("seed %" PRIu64 ": %s\n", s, what.c_str());
            std::fflush(stdout);
        });
    std::printf("soak: %d games replayed, %d plays compared, %d mismatches\n", r.games, r.plays,
                r.mismatches);
    return r.mismatches == 0 && r.games == static_cast<int>(games) ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--soak") {
        try {
            return soakMain(argc, argv);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "turfclash-selfplay: %s\n", e.what());
            return 3;
        }
    }
    unsigned long long games = 10, seed = 1;
    if (argc > 3 || (argc > 1 && !number(argv[1], 100000, games)) ||
        (argc > 2 && !number(argv[2], UINT64_MAX, seed))) {
        std::fprintf(stderr, "usage: turfclash-selfplay [GAMES] [SEED]\n");
        return 2;
    }
    try {
        tc::selfplay::SelfPlayTally tally;
        const std::uint64_t hash =
            tc::selfplay::selfPlaySignature(static_cast<int>(games), seed, {}, &tally);
        std::printf("%016" PRIx64 "\n", hash);
        std::fflush(stdout);
        // What the games met, on the error stream so that the hash stays alone on its line.
        std::fprintf(stderr,
                     "games %d, turns passed (side could not move) %d, dead balls (nobody could "
                     "move) %d, EXIT because the player found no move %d, EXIT at the action cap %d\n",
                     tally.games, tally.turnsPassed, tally.deadBallsNoMoves, tally.exitedStuck,
                     tally.exitedByCap);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "turfclash-selfplay: %s\n", e.what());
        return 3;
    }
}
