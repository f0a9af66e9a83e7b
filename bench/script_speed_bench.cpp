// The dialect's speed against Debian's stock Lua 5.1 interpreter: the same
// scripts (recursion, table work, string building, closures, lists built by
// table.insert and by appending at table.getn + 1) run in vlua and in lua5.1,
// alternately; the counter "ratio" is vlua's best time over the stock
// interpreter's best time (the target is at most 1.05). Times are the child's
// processor time (user and system), which other work on the machine disturbs
// less than wall time. Build with the "run" preset: the sanitized test build
// says nothing about speed. Instruction counts, which load on the machine does
// not disturb at all, come from running both programs over a script written
// by this benchmark under `valgrind --tool=callgrind'.

#include "BenchOnce.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Script {
    const char* name;
    const char* text;
};

const Script kScripts[] = {
    {"recursion", R"(
local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end
local function ack(m, n)
  if m == 0 then return n + 1 end
  if n == 0 then return ack(m - 1, 1) end
  return ack(m - 1, ack(m, n - 1))
end
local s = 0
for i = 1, 3 do s = s + fib(27) end
for i = 1, 20 do s = s + ack(2, 300) end
print(s)
)"},
    {"tables", R"(
local t = {}
for i = 1, 300000 do t[i] = i * 2 end
local sum = 0
for r = 1, 10 do for i = 1, 300000 do sum = sum + t[i] end end
local h = {}
for i = 1, 100000 do h["k" .. i] = i end
for i = 1, 100000 do sum = sum + h["k" .. i] end
for k, v in pairs(h) do sum = sum + v end
local a = {}
for i = 1, 60000 do a[i] = math.random(1000000) end
table.sort(a)
local p = {}
for i = 1, 100000 do p[i] = {x = i, y = i + 1} end
for i = 1, 100000 do sum = sum + p[i].x * p[i].y end
print(sum)
)"},
    {"strings", R"(
local parts = {}
for i = 1, 100000 do parts[i] = string.format("%d:%s", i, "x") end
local s = table.concat(parts, ",")
local n = 0
for w in string.gfind(s, "%d+") do n = n + 1 end
s = string.gsub(s, "x", "yy")
local acc = ""
for i = 1, 3000 do acc = acc .. i end
local up = 0
for i = 1, 100000 do up = up + string.len(string.upper("abc" .. i)) end
for i = 1, 100000 do if string.find(parts[i], "9", 1, true) then n = n + 1 end end
print(n, string.len(s), string.len(acc), up)
)"},
    {"closures", R"(
local function counter()
  local c = 0
  return function() c = c + 1 return c end
end
local total = 0
for i = 1, 300000 do
  local f = counter()
  f()
  total = total + f()
end
local function compose(f, g) return function(x) return f(g(x)) end end
local inc = function(x) return x + 1 end
local h = compose(inc, compose(inc, inc))
for i = 1, 1000000 do total = total + h(i) end
print(total)
)"},
    {"insert_sort", R"(
local t = {}
for i = 1, 1000000 do table.insert(t, math.random(1000000)) end
table.sort(t)
print(t[1], t[1000000])
)"},
    {"append", R"(
local t = {}
for i = 1, 1000000 do t[table.getn(t) + 1] = i end
local s = 0
for i = 1, 1000000 do s = s + table.getn(t) end
print(s)
)"},
};

fs::path ScriptFolder() {
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("vl_script_speed_" + std::to_string(getpid()));
        fs::create_directories(path);
        for (const Script& script : kScripts) std::ofstream(path / (std::string(script.name) + ".lua")) << script.text;
        return path;
    }();
    return folder;
}

fs::path Vlua() { return fs::read_symlink("/proc/self/exe").parent_path() / "vlua"; }

const char* const kStock = "/usr/bin/lua5.1";

// Processor time of one run of the interpreter over the script, output
// discarded; negative when the program fails.
double RunSeconds(const std::string& program, const fs::path& script) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string scriptPath = script.string();
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), scriptPath.data(), nullptr};
    pid_t pid = 0;
    int status = -1;
    rusage usage{};
    bool spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned || wait4(pid, &status, 0, &usage) != pid || status != 0) return -1;
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void RunBoth(benchmark::State& state, const std::vector<std::string>& names) {
    if (!fs::exists(kStock) || !fs::exists(Vlua())) {
        state.SkipWithError("vlua or /usr/bin/lua5.1 is missing (tools/setup installs lua5.1)");
        return;
    }
    double bestOurs = 1e9, bestStock = 1e9;
    for (auto _ : state) {
        double ours = 0, stock = 0;
        for (const std::string& name : names) {
            fs::path script = ScriptFolder() / (name + ".lua");
            double a = RunSeconds(Vlua().string(), script);
            double b = RunSeconds(kStock, script);
            if (a < 0 || b < 0) {
                state.SkipWithError(("a run of " + name + " failed").c_str());
                return;
            }
            ours += a;
            stock += b;
        }
        state.SetIterationTime(ours + stock);
        bestOurs = std::min(bestOurs, ours);
        bestStock = std::min(bestStock, stock);
    }
    state.counters["vlua_s"] = bestOurs;
    state.counters["stock_s"] = bestStock;
    state.counters["ratio"] = bestOurs / bestStock;
}

void RegisterAll() {
    std::vector<std::string> all;
    for (const Script& script : kScripts) {
        std::string name = script.name;
        all.push_back(name);
        benchmark::RegisterBenchmark(("VluaOverStock/" + name).c_str(),
                                     [name](benchmark::State& state) { RunBoth(state, {name}); })
            ->Iterations(IterationsOr(9))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("VluaOverStock/all", [all](benchmark::State& state) { RunBoth(state, all); })
        ->Iterations(IterationsOr(9))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

const int kRegistered = (RegisterAll(), 0);

}  // namespace
