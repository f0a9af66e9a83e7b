// THostChannel: the program's link to the host it runs inside (a page, a web
// portal, a window that embeds it). It stands where the host window stood:
// the records the program posts to the host go through it, and the host's
// messages come back through it. Nothing else is taken as a host message.
//
// The channel is a stream socket whose descriptor the host hands over on the
// command line ("-wnd=" and the descriptor number in hexadecimal). In both
// directions a record is 12 bytes: the message, wParam and lParam, each a
// little-endian unsigned 32-bit number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

struct THostRecord {
    uint32_t message = 0;
    uint32_t wParam = 0;
    uint32_t lParam = 0;
};

constexpr size_t kHostRecordSize = 12;

// Messages of the host protocol.
// Host to program: the host's client size, width | height << 16.
constexpr uint32_t kHostSizeMessage = 5;
// Program to host: a system command, wParam the command.
constexpr uint32_t kHostSysCommandMessage = 274;
constexpr uint32_t kHostMinimizeCommand = 0xF020;
// Both ways: the host's code to the game; the game's event pieces and the
// full-screen wish to the host.
constexpr uint32_t kHostUserMessage = 1024;
// To the program: handed on to the host unchanged.
constexpr uint32_t kHostForwardMessage = 1026;
// To the program: no effect.
constexpr uint32_t kHostQuietMessage = 1124;

class THostChannel {
public:
    // Takes over the descriptor: it is closed with the channel and is not
    // inherited by programs that the game starts.
    explicit THostChannel(int descriptor);
    ~THostChannel();
    THostChannel(const THostChannel&) = delete;
    THostChannel& operator=(const THostChannel&) = delete;

    // Whether the number names an open stream socket of this process.
    static bool IsChannelDescriptor(long descriptor);

    // False once the host has closed its end or the link has failed.
    bool IsAlive();
    // Writes the whole record; false (logged once) when the host is gone or
    // has not taken it within a second, after which the channel counts as lost.
    bool Post(const THostRecord& record);
    // The next message from the host, without waiting; false when no whole
    // record has arrived. Size messages are kept, not handed out.
    bool Receive(THostRecord* record);
    // The host's client size from its last size message; false while it has
    // sent none.
    bool GetClientSize(int* width, int* height);

private:
    void ReadAvailable();
    void TakeRecord(const uint8_t* bytes);
    void MarkBroken(const char* why);

    int mDescriptor;
    bool mBroken = false;
    uint8_t mPartial[kHostRecordSize] = {};
    size_t mPartialLength = 0;
    std::deque<THostRecord> mReceived;
    bool mHasClientSize = false;
    int mClientWidth = 0;
    int mClientHeight = 0;
};

// The program's host channel, or null when it runs without a host.
THostChannel* GetHostChannel();
// Installs the channel, owned from then on; null closes the current one.
void SetHostChannel(THostChannel* channel);
