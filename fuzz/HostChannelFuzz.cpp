// The input as what a host writes into the channel before it hangs up: the
// channel must hand out every whole record as the host wrote it (its three
// little-endian numbers), keep size messages to itself (the last one gives
// the client size), drop an unfinished record, and end up lost.
#include "platform/host/THostChannel.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

uint32_t LittleEndian(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// What the channel should hand out: every whole record but the size messages.
std::vector<THostRecord> Expected(const uint8_t* data, size_t size, bool* sized, uint32_t* lastSize)
{
    std::vector<THostRecord> records;
    for (size_t at = 0; at + kHostRecordSize <= size; at += kHostRecordSize) {
        THostRecord record{LittleEndian(data + at), LittleEndian(data + at + 4), LittleEndian(data + at + 8)};
        if (record.message == kHostSizeMessage) {
            *sized = true;
            *lastSize = record.lParam;
        } else {
            records.push_back(record);
        }
    }
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // More than a socket's buffer would keep the writer waiting for a reader.
    if (size > 64 * 1024)
        return 0;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        std::abort();
    if (size > 0 && write(ends[1], data, size) != ssize_t(size))
        std::abort();
    close(ends[1]);

    bool sized = false;
    uint32_t lastSize = 0;
    const std::vector<THostRecord> expected = Expected(data, size, &sized, &lastSize);
    THostChannel channel(ends[0]);
    std::vector<THostRecord> received;
    for (THostRecord record; channel.Receive(&record);)
        received.push_back(record);
    if (received.size() != expected.size())
        std::abort();
    for (size_t i = 0; i < received.size(); ++i)
        if (received[i].message != expected[i].message || received[i].wParam != expected[i].wParam ||
            received[i].lParam != expected[i].lParam)
            std::abort();
    int width = 0, height = 0;
    if (channel.GetClientSize(&width, &height) != sized ||
        (sized && (uint32_t(width) != (lastSize & 0xFFFF) || uint32_t(height) != (lastSize >> 16))))
        std::abort();
    if (channel.IsAlive())
        std::abort();   // the host has hung up
    return 0;
}
