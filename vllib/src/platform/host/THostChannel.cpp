// The host channel over a stream socket.
#include "platform/host/THostChannel.h"

#include "core/base/DebugLog.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <memory>

namespace {

// Exchanges fixed 12-byte records with the host over a stream socket without blocking on reads.
// Post writes one record and waits a limited time for room; ReadAvailable gathers incoming bytes
// into whole records, which TakeRecord queues or, for size messages, keeps as the client size.
// Receive, IsAlive and GetClientSize all drive that reading, so any of them can fill the queue or
// discover that the host is gone. Once broken, a channel stays broken, though records already
// queued can still be received.
std::unique_ptr<THostChannel> gChannel;

// A host that does not take a record within this time counts as lost.
constexpr int kPostTimeout = 1000;
// At most this much is read per call, so that a flood cannot hold the game.
constexpr size_t kReadLimit = 64 * kHostRecordSize;
// Records the game has not taken yet; beyond this the oldest are dropped.
constexpr size_t kQueueLimit = 1024;

uint32_t ReadLittleEndian(const uint8_t* bytes)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void WriteLittleEndian(uint32_t value, uint8_t* bytes)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(value >> (8 * i));
}

int MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    auto elapsed = std::chrono::steady_clock::now() - start;
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace

THostChannel::THostChannel(int descriptor) : mDescriptor(descriptor)
{
    if (fcntl(mDescriptor, F_SETFD, FD_CLOEXEC) != 0)
        MarkBroken(std::strerror(errno));
}

THostChannel::~THostChannel()
{
    close(mDescriptor);
}

bool THostChannel::IsChannelDescriptor(long descriptor)
{
    struct stat info {};
    // The range is checked before the cast to int, so that a large number cannot turn into some
    // other descriptor.
    if (descriptor <= 0 || descriptor > INT_MAX || fstat(int(descriptor), &info) != 0 || !S_ISSOCK(info.st_mode))
        return false;
    int type = 0;
    socklen_t length = sizeof type;
    return getsockopt(int(descriptor), SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_STREAM;
}

void THostChannel::MarkBroken(const char* why)
{
    if (!mBroken)
        DebugLog("Host channel lost: %s", why);
    mBroken = true;
}

bool THostChannel::IsAlive()
{
    // A closed end shows up only when reading, hence the read before the answer.
    ReadAvailable();
    return !mBroken;
}

bool THostChannel::Post(const THostRecord& record)
{
    if (mBroken)
        return false;
    uint8_t bytes[kHostRecordSize];
    WriteLittleEndian(record.message, bytes);
    WriteLittleEndian(record.wParam, bytes + 4);
    WriteLittleEndian(record.lParam, bytes + 8);
    size_t written = 0;
    const auto start = std::chrono::steady_clock::now();
    while (written < sizeof bytes) {
        // The socket may take only part of a record: after 5 of 12 bytes the next round sends the
        // other 7. MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would
        // end the process.
        ssize_t count = send(mDescriptor, bytes + written, sizeof bytes - written, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count > 0) {
            written += size_t(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd wait = {mDescriptor, POLLOUT, 0};
            // The limit covers the whole record, not each wait: after 400 ms, 600 are left.
            int left = kPostTimeout - MillisecondsSince(start);
            if (left > 0 && poll(&wait, 1, left) >= 0)
                continue;
            // Part of the record may already be out, so a later record would reach the host
            // misaligned; the channel has to end here.
            MarkBroken("the host takes no messages");
            return false;
        }
        MarkBroken(count < 0 ? std::strerror(errno) : "nothing written");
        return false;
    }
    return true;
}

void THostChannel::ReadAvailable()
{
    uint8_t buffer[kReadLimit];
    ssize_t count;
    do {
        count = recv(mDescriptor, buffer, sizeof buffer, MSG_DONTWAIT);
    } while (count < 0 && errno == EINTR);
    if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
        MarkBroken(std::strerror(errno));
    for (ssize_t i = 0; i < count; ++i) {
        // A stream keeps no record borders, so the rest waits in mPartial for the next call: 30
        // bytes give two records and leave 6.
        mPartial[mPartialLength++] = buffer[i];
        if (mPartialLength == kHostRecordSize) {
            TakeRecord(mPartial);
            mPartialLength = 0;
        }
    }
    // An end of the stream right behind what was read counts at once.
    char next;
    // Peeking leaves the byte in the socket for the next call; a result of 0 means the end of the
    // stream.
    if (count == 0 || (count > 0 && recv(mDescriptor, &next, 1, MSG_DONTWAIT | MSG_PEEK) == 0))
        MarkBroken("the host has closed it");
}

void THostChannel::TakeRecord(const uint8_t* bytes)
{
    THostRecord record;
    record.message = ReadLittleEndian(bytes);
    record.wParam = ReadLittleEndian(bytes + 4);
    record.lParam = ReadLittleEndian(bytes + 8);
    // An lParam of 0x01E00280 means 640 wide and 480 high. Size messages skip the queue, so only
    // the latest size counts.
    if (record.message == kHostSizeMessage) {
        mHasClientSize = true;
        mClientWidth = int(record.lParam & 0xFFFF);
        mClientHeight = int(record.lParam >> 16);
        return;
    }
    if (mReceived.size() == kQueueLimit) {
        DebugLog("Host channel: too many messages waiting, the oldest is dropped");
        mReceived.pop_front();
    }
    mReceived.push_back(record);
}

bool THostChannel::Receive(THostRecord* record)
{
    // The socket is read only when the queue is empty, which keeps the records in the order they
    // came.
    if (mReceived.empty() && !mBroken)
        ReadAvailable();
    if (mReceived.empty())
        return false;
    *record = mReceived.front();
    mReceived.pop_front();
    return true;
}

bool THostChannel::GetClientSize(int* width, int* height)
{
    if (!mBroken)
        ReadAvailable();
    *width = mClientWidth;
    *height = mClientHeight;
    return mHasClientSize;
}

THostChannel* GetHostChannel()
{
    return gChannel.get();
}

void SetHostChannel(THostChannel* channel)
{
    // Replacing the channel deletes the former one, which closes its descriptor; pointers from
    // GetHostChannel must not be kept across this call.
    gChannel.reset(channel);
}
