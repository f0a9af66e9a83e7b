// A player of the press for the tests: from what the board holds it picks
// the next swap. It sorts the lines from the one nearest the press upward
// into one order (the recipe's), so that each becomes a recipe line and
// runs of them make combos; a grape is fetched from further right in the
// same line or from a line above. A line that cannot be put in order with
// what stands above it is left as it is.
#pragma once

#include <optional>
#include <utility>
#include <vector>

struct PressCell {
    int row;
    int column;
};

// rows: the board's 11 rows from the top, each empty or a kind per column.
inline std::optional<std::pair<PressCell, PressCell>> NextPressSwap(const std::vector<std::vector<int>>& rows,
                                                                   const std::vector<int>& order)
{
    const int count = int(order.size());
    // Rows 1 to 9 take clicks; 10 is in the press and 0 only enters.
    for (int r = 9; r >= 1; --r) {
        if (int(rows[size_t(r)].size()) != count)
            continue;
        for (int k = 0; k < count; ++k) {
            if (rows[size_t(r)][size_t(k)] == order[size_t(k)])
                continue;
            // A grape of the wanted kind that is not in its own place yet,
            // then any.
            for (int pass = 0; pass < 2; ++pass) {
                for (int r2 = r; r2 >= 1; --r2) {
                    const std::vector<int>& line = rows[size_t(r2)];
                    if (int(line.size()) != count)
                        continue;
                    for (int k2 = r2 == r ? k + 1 : 0; k2 < count; ++k2) {
                        const bool placed = line[size_t(k2)] == order[size_t(k2)];
                        if (line[size_t(k2)] == order[size_t(k)] && (pass == 1 || !placed))
                            return std::make_pair(PressCell{r, k}, PressCell{r2, k2});
                    }
                }
            }
            break;  // this line cannot be finished: the next one up
        }
    }
    return std::nullopt;
}
