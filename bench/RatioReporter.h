// A console reporter that keeps every benchmark's counters by its name (as
// given to Name, without arguments or run options), so that a benchmark
// program can print how its contenders compare at the end. With
// repetitions each counter keeps its largest value by default: the counters
// are rates, and on a busy machine the fastest repetition is the least
// disturbed. A program that compares contenders run in interleaved
// repetitions asks for the median instead, which stands for all of them.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    enum class Keep { kFastest, kMedian };

    // Colours only on a terminal.
    explicit RatioReporter(Keep keep = Keep::kFastest)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular), mKeep(keep)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (mKeep == Keep::kMedian)
                KeepMedian(run);
            else if (run.run_type == Run::RT_Iteration)
                KeepFastest(run);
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
    void KeepFastest(const Run& run)
    {
        benchmark::UserCounters& kept = mResults[run.run_name.function_name];
        for (const auto& [name, counter] : run.counters)
            if (kept.find(name) == kept.end() || double(kept[name]) < double(counter))
                kept[name] = counter;
    }

    // A run without repetitions stands for itself until a median comes.
    void KeepMedian(const Run& run)
    {
        const std::string& name = run.run_name.function_name;
        bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (median || (run.run_type == Run::RT_Iteration && !mMedians.count(name)))
            mResults[name] = run.counters;
        if (median)
            mMedians.insert(name);
    }

    Keep mKeep;
    std::map<std::string, benchmark::UserCounters> mResults;
    std::set<std::string> mMedians;
};
