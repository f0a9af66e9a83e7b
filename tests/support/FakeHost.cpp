/*
 * Speaks the host's side of the record protocol over a socket pair, each record being three 32-bit
 * words sent lowest byte first. Receiving happens in ReadAll alone, which turns whole records into
 * mKept entries and leaves an unfinished one in mBytes. Take empties mKept, whereas Events picks
 * out the text records and leaves the others, so the two can be called in turn.
 */
#include "FakeHost.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace {

uint32_t Word(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    // Starts at the highest byte, which is last on the wire: 00 04 00 00 gives 1024. The uint8_t
    // cast stops bytes above 0x7F from sign-extending.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | uint8_t(bytes[at + size_t(i)]);
    return value;
}

void AppendWord(std::string* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes->push_back(char(value >> (8 * i)));
}

}  // namespace

std::string RecordBytes(uint32_t message, uint32_t wParam, uint32_t lParam)
{
    std::string bytes;
    AppendWord(&bytes, message);
    AppendWord(&bytes, wParam);
    AppendWord(&bytes, lParam);
    return bytes;
}

TFakeHost::TFakeHost()
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        return;
    mHost = ends[0];
    mProgram = ends[1];
    // Programs the tests start must not hold the host's end open.
    fcntl(mHost, F_SETFD, FD_CLOEXEC);
}

TFakeHost::~TFakeHost()
{
    Close();
    if (mProgram >= 0)
        close(mProgram);
}

int TFakeHost::TakeProgramEnd()
{
    // Forgetting the descriptor keeps the destructor from closing what the taker now owns.
    int end = mProgram;
    mProgram = -1;
    return end;
}

std::string TFakeHost::Switch()
{
    char text[32];
    std::snprintf(text, sizeof text, "-wnd=%x", TakeProgramEnd());
    return text;
}

void TFakeHost::Send(uint32_t message, uint32_t wParam, uint32_t lParam)
{
    SendBytes(RecordBytes(message, wParam, lParam));
}

void TFakeHost::SendBytes(const std::string& bytes)
{
    // A program that has ended must not end the test with SIGPIPE.
    if (mHost >= 0)
        (void)!send(mHost, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void TFakeHost::ReadAll()
{
    char buffer[4096];
    ssize_t count;
    while (mHost >= 0 && (count = recv(mHost, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
        mBytes.append(buffer, size_t(count));
    // A stream socket keeps no record borders: of 30 bytes, 24 become two records and 6 wait for
    // the next call.
    size_t whole = mBytes.size() / kHostRecordSize * kHostRecordSize;
    for (size_t at = 0; at < whole; at += kHostRecordSize)
        mKept.push_back({Word(mBytes, at), Word(mBytes, at + 4), Word(mBytes, at + 8)});
    mBytes.erase(0, whole);
}

std::vector<THostRecord> TFakeHost::Take()
{
    ReadAll();
    std::vector<THostRecord> records;
    records.swap(mKept);
    return records;
}

std::vector<std::string> TFakeHost::Events()
{
    ReadAll();
    std::vector<std::string> texts;
    std::vector<THostRecord> others;
    // Kept between calls, so a text may begin in one call and end in another.
    std::string& current = mPartialText;
    for (const THostRecord& record : mKept) {
        if (record.message != kHostUserMessage) {
            others.push_back(record);
            continue;
        }
        std::string piece;
        AppendWord(&piece, record.wParam);
        AppendWord(&piece, record.lParam);
        // Without a zero byte this is npos and all eight bytes are taken; "abcdefghij" thus needs
        // a second piece, cut after "ij".
        size_t zero = piece.find('\0');
        current += piece.substr(0, zero);
        if (zero != std::string::npos) {
            texts.push_back(current);
            current.clear();
        }
    }
    mKept.swap(others);
    return texts;
}

bool TFakeHost::WaitForRecords(int milliseconds)
{
    pollfd wait = {mHost, POLLIN, 0};
    if (mHost < 0 || poll(&wait, 1, milliseconds) <= 0)
        return false;
    ReadAll();
    return !mKept.empty();
}

void TFakeHost::Close()
{
    if (mHost >= 0)
        close(mHost);
    // The destructor calls this again, and -1 makes that second call do nothing.
    mHost = -1;
}
