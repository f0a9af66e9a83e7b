// An in-process host at the far end of a host channel: one end of a stream
// socket pair is handed to the program (or to a channel under test), the
// test speaks the host's side of the protocol on the other.
#pragma once

#include "platform/host/THostChannel.h"

#include <string>
#include <vector>

class TFakeHost {
public:
    TFakeHost();
    ~TFakeHost();
    TFakeHost(const TFakeHost&) = delete;
    TFakeHost& operator=(const TFakeHost&) = delete;

    // The program's end, handed over: whoever takes it closes it.
    int TakeProgramEnd();
    // "-wnd=" and the program's end in hexadecimal (taken).
    std::string Switch();

    void Send(uint32_t message, uint32_t wParam = 0, uint32_t lParam = 0);
    // Raw bytes, as a host that writes a record in parts would.
    void SendBytes(const std::string& bytes);
    // Every whole record that has arrived, without waiting.
    std::vector<THostRecord> Take();
    // The event texts carried by the message-1024 records that have arrived,
    // joined from their 8-byte pieces (each text ends at its zero byte).
    // Other records are kept for Take.
    std::vector<std::string> Events();
    // Waits up to the time for whole records to arrive; false when none came.
    bool WaitForRecords(int milliseconds);
    // The host goes away.
    void Close();
    int HostEnd() const { return mHost; }

private:
    void ReadAll();

    int mHost = -1;
    int mProgram = -1;
    std::string mBytes;
    std::vector<THostRecord> mKept;
    // An event text whose last piece has not arrived yet.
    std::string mPartialText;
};

// The 12 bytes of a record as the protocol writes them.
std::string RecordBytes(uint32_t message, uint32_t wParam, uint32_t lParam);
