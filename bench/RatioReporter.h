// A console reporter that keeps every benchmark's counters by its name (as
// given to Name, without arguments or run options), so that a benchmark
// program can print how its contenders compare at the end. With
// repetitions each counter keeps its largest value: the counters are rates,
// and on a busy machine the fastest repetition is the least disturbed.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            benchmark::UserCounters& kept = mResults[run.run_name.function_name];
            for (const auto& [name, counter] : run.counters)
                if (kept.find(name) == kept.end() || double(kept[name]) < double(counter))
                    kept[name] = counter;
        }
    }

    // The counter of the named benchmark; false when it did not run.
    bool Get(const std::string& benchmark, const std::string& counter, double* value) const
    {
        auto found = mResults.find(benchmark);
        if (found == mResults.end() || found->second.find(counter) == found->second.end())
            return false;
        *value = found->second.at(counter);
        return true;
    }

private:
    std::map<std::string, benchmark::UserCounters> mResults;
};
