// A simple player of the selecting game for the play-through tests: it reads
// the game's test value "selecting" ("state=1 stars=2 swaps=3 board=<rows
// ended by '/', cells "." "g<n>" "x<n>" separated by blanks>") and answers
// with the longest path it finds through touching garbage of one kind, as
// the points of a drag over the cells' middles.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

struct TSelectingView {
    int state = -1;
    int stars = 0;
    int swaps = 0;
    std::vector<std::vector<std::string>> cells;  // by row, then column

    const std::string& At(int row, int column) const
    {
        static const std::string none = ".";
        if (row < 0 || row >= int(cells.size()) || column < 0 || column >= int(cells[size_t(row)].size()))
            return none;
        return cells[size_t(row)][size_t(column)];
    }
};

inline int SelectingNumber(const std::string& value, const std::string& key)
{
    const size_t at = value.find(key + "=");
    return at == std::string::npos ? -1 : std::atoi(value.c_str() + at + key.size() + 1);
}

// An empty view (state -1) when the value is not the game's.
inline TSelectingView ReadSelectingView(const std::string& value)
{
    TSelectingView view;
    const size_t board = value.find("board=");
    if (board == std::string::npos)
        return view;
    view.state = SelectingNumber(value, "state");
    view.stars = SelectingNumber(value, "stars");
    view.swaps = SelectingNumber(value, "swaps");
    std::istringstream rows(value.substr(board + 6));
    std::string row;
    while (std::getline(rows, row, '/')) {
        std::istringstream words(row);
        std::vector<std::string> cells;
        std::string word;
        while (words >> word)
            cells.push_back(word);
        if (!cells.empty())
            view.cells.push_back(cells);
    }
    return view;
}

using TCellPath = std::vector<std::pair<int, int>>;

// The longest simple path of four-neighbours over garbage of one kind that
// a bounded search finds; empty when no path of three exists.
inline TCellPath LongestSelectingPath(const TSelectingView& view)
{
    TCellPath best;
    int budget = 200000;
    std::vector<std::vector<bool>> used(view.cells.size(), std::vector<bool>(16, false));
    TCellPath path;
    auto search = [&](auto&& self, int row, int column) -> void {
        if (--budget < 0)
            return;
        path.push_back({row, column});
        used[size_t(row)][size_t(column)] = true;
        if (path.size() > best.size())
            best = path;
        static const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& step : steps) {
            const int r = row + step[0], c = column + step[1];
            if (view.At(r, c) == view.At(row, column) && !used[size_t(r)][size_t(c)])
                self(self, r, c);
        }
        used[size_t(row)][size_t(column)] = false;
        path.pop_back();
    };
    for (int row = 0; row < int(view.cells.size()); ++row)
        for (int column = 0; column < int(view.cells[size_t(row)].size()); ++column)
            if (view.At(row, column)[0] == 'x')
                search(search, row, column);
    return best.size() >= 3 ? best : TCellPath();
}

// "path X,Y ..." through the cells' middles on the game's screen.
inline std::string SelectingPathStep(const TCellPath& path)
{
    std::string step = "path";
    for (const auto& [row, column] : path)
        step += " " + std::to_string(100 + 59 * column + 29) + "," + std::to_string(84 + 59 * row + 29);
    return step;
}
