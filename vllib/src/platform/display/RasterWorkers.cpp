// The rasteriser's worker threads.
#include "platform/display/RasterWorkers.h"

#include <algorithm>
#include <chrono>

#include <immintrin.h>

namespace {

// The caller looks for the last job's end this long before it sleeps.
constexpr int64_t kCallerSpinNs = 50'000;

int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Polls done() for about `ns` nanoseconds; whether it came true.
template <typename Done>
bool SpinUntil(int64_t ns, Done done)
{
    if (ns <= 0)
        return done();
    const int64_t end = Now() + ns;
    for (;;) {
        for (int i = 0; i < 16; ++i) {
            if (done())
                return true;
            _mm_pause();
        }
        if (Now() >= end)
            return done();
    }
}

}  // namespace

RasterWorkers& RasterWorkers::Instance()
{
    static RasterWorkers workers;
    return workers;
}

RasterWorkers::~RasterWorkers()
{
    mStop = true;
    for (Bell& bell : mBells) {
        ++bell.run;
        bell.run.notify_one();
    }
    for (std::thread& t : mThreads)
        t.join();
}

void RasterWorkers::Grow(int threads)
{
    while (int(mThreads.size()) < threads - 1) {
        int worker = int(mThreads.size());
        mThreads.emplace_back([this, worker] { Work(worker); });
    }
}

int RasterWorkers::Take(uint32_t run, int slot, bool first)
{
    std::atomic<uint64_t>& word = mShares[slot].word;
    uint64_t share = word.load();
    for (;;) {
        // A share of another run: that run is over, or this one has not
        // set it yet (then it is not this thread's to take).
        int begin = int(uint16_t(share >> 16)), end = int(uint16_t(share));
        if (uint32_t(share >> 32) != run || begin >= end)
            return -1;
        uint64_t taken = first ? share + (uint64_t(1) << 16) : share - 1;
        if (word.compare_exchange_weak(share, taken))
            return first ? begin : end - 1;
    }
}

void RasterWorkers::Finished()
{
    // The run cannot end before this job does: the count is its own. The
    // notification costs nothing when the caller is not asleep.
    if (mFinished.fetch_add(1) + 1 == mCount.load())
        mFinished.notify_one();
}

void RasterWorkers::RunJobs(uint32_t run, int slot)
{
    const std::function<void(int)>& job = *mJob.load();
    const int slots = mSlots.load();
    for (int index; (index = Take(run, slot, true)) >= 0; Finished())
        job(index);
    for (int i = 1; i < slots; ++i) {
        const int other = (slot + i) % slots;
        for (int index; (index = Take(run, other, false)) >= 0; Finished())
            job(index);
    }
}

uint32_t RasterWorkers::WaitForRun(int worker, uint32_t seen)
{
    // Workers sleep between runs rather than look for work: on a busy
    // machine a spinning worker takes the time of the thread that makes the
    // next frame, or of the workers still drawing this one, and an idle game
    // should cost nothing.
    std::atomic<uint32_t>& bell = mBells[worker].run;
    uint32_t run;
    while ((run = bell.load()) == seen && !mStop.load())
        bell.wait(seen);
    ++mWakeUps;
    return run;
}

void RasterWorkers::Work(int worker)
{
    uint32_t seen = 0;
    for (;;) {
        seen = WaitForRun(worker, seen);
        if (mStop.load())
            return;
        // Only threads given a share join the run. The job and the slots read
        // may already be a later run's when this one is over: then every
        // share is that run's too, and nothing is taken.
        const int slot = worker + 1;
        if (slot < kMaxSlots && uint32_t(mShares[slot].word.load() >> 32) == seen)
            RunJobs(seen, slot);
    }
}

void RasterWorkers::Run(int count, int threads, const std::function<void(int)>& job)
{
    if (count <= 0)
        return;
    // Shares count jobs in 16 bits.
    if (threads <= 1 || count == 1 || count > 0xFFFF) {
        for (int i = 0; i < count; ++i)
            job(i);
        return;
    }
    std::lock_guard runLock(mRunMutex);
    threads = std::min({threads, count, kMaxSlots});
    Grow(threads);
    mJob = &job;
    mCount = count;
    mFinished = 0;
    mSlots = threads;
    const uint32_t run = mRun.load() + 1;
    for (int slot = 0; slot < threads; ++slot) {
        uint64_t begin = uint64_t(count) * uint64_t(slot) / uint64_t(threads);
        uint64_t end = uint64_t(count) * uint64_t(slot + 1) / uint64_t(threads);
        mShares[slot].word = uint64_t(run) << 32 | begin << 16 | end;
    }
    mRun = run;
    for (int worker = 0; worker + 1 < threads; ++worker) {
        mBells[worker].run = run;
        mBells[worker].run.notify_one();
    }
    RunJobs(run, 0);
    auto finished = [&] { return mFinished.load() == count; };
    if (!SpinUntil(kCallerSpinNs, finished))
        for (int done; (done = mFinished.load()) != count;)
            mFinished.wait(done);
}
