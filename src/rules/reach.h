// Where the selected man may go: the squares one left click would take him to, judged as the
// click dispatcher judges that click now. In a lineup they are the squares he may be placed
// on; during the moves, the squares he may reach in one straight segment with what is left of
// his speed, of his side's allotment and (scrambling) of his scramble. Worked out on a copy of
// the game through the same checks the dispatcher makes: nothing is shown, played, drawn or
// written, and the game itself is left as it was.
#pragma once

#include <array>
#include <cstdint>

namespace tc {

struct Global;

struct Reach {
    // Bit c of rows[r]: column c (0..21, 0 and 21 beside the field) of row r (1..15).
    std::array<std::uint32_t, 16> rows{};
    bool has(int col, int row) const {
        return row >= 1 && row <= 15 && col >= 0 && col <= 21 && ((rows[row] >> col) & 1u);
    }
    void add(int col, int row) { rows[row] |= 1u << col; }
    int count() const;
    bool operator==(const Reach&) const = default;
};

// The squares other than his own that a left click would take g.selectedMan to, in a lineup
// (setOffense or setDefense) or while the play runs and is not over. Empty when nobody is
// selected, at any other time, and in a replay.
Reach reachOfSelectedMan(const Global& g);

}  // namespace tc
