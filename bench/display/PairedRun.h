// Two drawers' frames taken in turn, each side's frames timed on their own.
// Separate runs of each side meet whatever the machine does at their time
// (other work on the same cores or caches, a changing clock), which can
// halve one side's rate in one run and not in the other's; frames taken in
// turn, a few milliseconds apart, meet the same conditions, so the ratio of
// their times holds from run to run.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace bench {

struct PairedResult {
    double first = 0, second = 0;           // seconds a frame: each side's median over the rounds
    double ratio = 0;                       // the median over the rounds of second's time / first's
    double bestFirst = 0, bestSecond = 0;   // seconds a frame in each side's fastest round
    int rounds = 0;
};

// Rounds of a few milliseconds of frames of each side, first or second
// ahead in turn, for about `seconds` (one round when `seconds` is 0).
inline PairedResult RunPaired(const std::function<void()>& first, const std::function<void()>& second, double seconds)
{
    using Clock = std::chrono::steady_clock;
    auto timed = [](const std::function<void()>& draw, int frames) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < frames; ++i)
            draw();
        return std::chrono::duration<double>(Clock::now() - start).count() / frames;
    };
    // One frame of each made before timing (pictures, caches), and timed to size the rounds.
    double slower = std::max(timed(first, 1), timed(second, 1));
    int frames = seconds > 0 ? std::clamp(int(0.004 / std::max(slower, 1e-9)), 1, 1000) : 1;
    std::vector<double> a, b, ratios;
    Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    do {
        bool firstAhead = a.size() % 2 == 0;
        double one = firstAhead ? timed(first, frames) : 0, two = timed(second, frames);
        if (!firstAhead)
            one = timed(first, frames);
        a.push_back(one);
        b.push_back(two);
        ratios.push_back(two / one);
    } while (Clock::now() < end);
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    PairedResult result;
    result.bestFirst = *std::min_element(a.begin(), a.end());
    result.bestSecond = *std::min_element(b.begin(), b.end());
    result.rounds = int(a.size());
    result.first = median(a);
    result.second = median(b);
    result.ratio = median(ratios);
    return result;
}

}  // namespace bench
