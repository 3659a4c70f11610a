// turfclash-selfplay [GAMES] [SEED]: plays GAMES seeded games (default 10, seeds SEED,
// SEED + 1, ..., default 1) headless in a scratch directory and prints one 64-bit hash of
// their record files. The number changes exactly when the program (or the player) plays
// differently: compare it with the one noted at the last change of behaviour.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <exception>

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

int main(int argc, char** argv) {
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
