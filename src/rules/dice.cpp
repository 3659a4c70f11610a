#include <array>
#include <cmath>

#include "records/lines.h"
#include "rules/dice.h"
#include "rules/rules_io.h"
#include "state/global.h"

namespace tc {

namespace {

// Scramble option: the first row whose bound exceeds the draw.
struct ScrambleRow {
    double below;
    const char* text;
};
const ScrambleRow SCRAMBLE_TABLE[] = {
    {0.4, "QB must run"},
    {0.5, "QB may move 2 squares"},
    {0.6, "QB may move 3 squares"},
    {0.8, "QB may move 4 squares"},
};
const char* const SCRAMBLE_OTHERWISE = "QB must pass now to any zone";

// The earlier tackle table: the same for every carrier and tackler.
struct FixedTackleRow {
    double below;
    const char* code;
};
const FixedTackleRow FIXED_TACKLE_TABLE[] = {
    {0.48, "tackle"},        {0.60, "tackle+1"},      {0.64, "tackle+2"},
    {0.76, "tackle-1"},      {0.80, "tackle-2"},      {0.84, "fumble 4 left"},
    {0.88, "fumble 4 right"},
};
const char* const MISS = "miss";

// The speed-difference table: row i = tackleIndex + 3 (1..7); its seven cumulative bounds are
// tested in this order, and "miss" takes whatever lies above the last.
const char* const SPEED_TABLE_CODES[7] = {"fumble 4 left", "fumble 4 right", "tackle-2",
                                          "tackle-1",      "tackle",         "tackle+1",
                                          "tackle+2"};
constexpr int SPEED_ROWS = 7;
using SpeedTable = std::array<std::array<double, 7>, SPEED_ROWS + 1>;  // row 0 unused

const SpeedTable& speedTable() {
    // Built once per run, on first use.
    static const SpeedTable table = [] {
        SpeedTable t{};
        for (int i = 1; i <= SPEED_ROWS; ++i) {
            double n = i - 1;
            double right = 3 * n;
            t[i] = {right / 2, right, 5 * n + 3, 6 * n + 9, 6 * n + 18, 5 * n + 30, 3 * n + 45};
            for (double& bound : t[i]) bound /= 63;
        }
        return t;
    }();
    return table;
}

double drawOrZero(RulesIO& io) {
    double r = 0.0;
    if (!io.draw(r)) r = 0.0;  // the replay ends; the result only has to be defined
    return r;
}

}  // namespace

int allotmentFor(int minSquares, int maxSquares, double r) {
    return static_cast<int>(std::trunc(minSquares + (maxSquares - minSquares + 0.99999999) * r));
}

const char* scrambleTextFor(double r) {
    for (const ScrambleRow& row : SCRAMBLE_TABLE)
        if (r < row.below) return row.text;
    return SCRAMBLE_OTHERWISE;
}

const char* tackleCodeFor(bool speedDifferenceTable, int tackleIndex, double r) {
    if (!speedDifferenceTable) {
        for (const FixedTackleRow& row : FIXED_TACKLE_TABLE)
            if (r < row.below) return row.code;
        return MISS;
    }
    // The table has rows for indexes -2..4 only. A slow defender carrying an intercepted ball
    // can give -3 or -4: he takes the -2 row, the nearest there is (likewise above 4).
    int row = tackleIndex + 3;
    if (row < 1) row = 1;
    if (row > SPEED_ROWS) row = SPEED_ROWS;
    // The top row gives "miss" no share; a draw of exactly 1 (a value just below 1 rounded to
    // 12 decimals) would otherwise land on it.
    if (row == SPEED_ROWS && r >= 1.0) r = std::nextafter(1.0, 0.0);
    const std::array<double, 7>& bounds = speedTable()[row];
    for (int k = 0; k < 7; ++k)
        if (r < bounds[k]) return SPEED_TABLE_CODES[k];
    return MISS;
}

void DIEROLL_MOVE(Global& g, RulesIO& io) {
    double r = drawOrZero(io);
    g.allotment = allotmentFor(g.minSquares, g.maxSquares, r);
    g.squaresRemaining = g.allotment;
}

void DIEROLL_SCRAMBLE(Global& g, RulesIO& io) {
    double r = drawOrZero(io);
    g.scrambleResult = fixedText(scrambleTextFor(r), 28);
}

void DIEROLL_TACKLE(Global& g, RulesIO& io, int tackleIndex) {
    double r = drawOrZero(io);
    g.tackleCode = fixedText(tackleCodeFor(g.newDieRollTackle, tackleIndex, r), 15);
    if (rtrim(g.tackleCode) == MISS)
        g.missedTackle = true;
    else if (g.tackleCode.compare(0, 6, "fumble") == 0)
        g.fumbled = true;
}

}  // namespace tc
