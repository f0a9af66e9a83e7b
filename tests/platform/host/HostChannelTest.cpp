/*
 * Drives a THostChannel over the program's end of a fake host's connection, without an engine. A
 * test plays the host through TFakeHost, sending records whole or in pieces, reading nothing or
 * closing, and then looks at what the channel delivers, keeps back or gives up. The first test
 * checks bare descriptors instead, before any channel is built on them.
 */
#include "FakeHost.h"

#include "platform/host/THostChannel.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

// Lookup by argument type does not reach this unnamed namespace from inside gtest's templates, so
// the comparison is spelled out within EXPECT_TRUE rather than left to EXPECT_EQ.
bool operator==(const THostRecord& a, const THostRecord& b)
{
    return a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}

TEST(HostChannelTest, OnlyAnOpenStreamSocketIsAChannel)
{
    TFakeHost host;
    int stream = host.TakeProgramEnd();
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    int datagram = socket(AF_UNIX, SOCK_DGRAM, 0);
    EXPECT_TRUE(THostChannel::IsChannelDescriptor(stream));
    EXPECT_FALSE(THostChannel::IsChannelDescriptor(pipeEnds[0]));
    EXPECT_FALSE(THostChannel::IsChannelDescriptor(datagram));
    EXPECT_FALSE(THostChannel::IsChannelDescriptor(0x7fffff));
    EXPECT_FALSE(THostChannel::IsChannelDescriptor(0));
    EXPECT_FALSE(THostChannel::IsChannelDescriptor(-3));
    // The low 32 bits equal the open stream socket's number, so a check that narrowed the value to
    // an int first would accept it.
    EXPECT_FALSE(THostChannel::IsChannelDescriptor(0x100000000L + stream));
    for (int descriptor : {stream, pipeEnds[0], pipeEnds[1], datagram})
        close(descriptor);
}

TEST(HostChannelTest, RecordsGoOutLittleEndianAndComeInWholeHoweverTheHostSplitsThem)
{
    TFakeHost host;
    THostChannel channel(host.TakeProgramEnd());
    ASSERT_TRUE(channel.Post({1024, 0x64636261, 0x00676665}));
    std::vector<THostRecord> sent = host.Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0] == (THostRecord{1024, 0x64636261, 0x00676665}));

    std::string two = RecordBytes(1024, 7, 0) + RecordBytes(1124, 0xFFFFFFFF, 2);
    // Five bytes stop inside the first record, so the channel has to hold them; the second send
    // completes that record and brings all of the next.
    host.SendBytes(two.substr(0, 5));
    THostRecord record;
    EXPECT_FALSE(channel.Receive(&record));  // not whole yet
    host.SendBytes(two.substr(5));
    ASSERT_TRUE(channel.Receive(&record));
    EXPECT_TRUE(record == (THostRecord{1024, 7, 0}));
    ASSERT_TRUE(channel.Receive(&record));
    EXPECT_TRUE(record == (THostRecord{1124, 0xFFFFFFFF, 2}));
    EXPECT_FALSE(channel.Receive(&record));
    EXPECT_TRUE(channel.IsAlive());
}

TEST(HostChannelTest, TheHostsSizeIsKeptAndNotHandedOut)
{
    TFakeHost host;
    THostChannel channel(host.TakeProgramEnd());
    int width = -1;
    int height = -1;
    EXPECT_FALSE(channel.GetClientSize(&width, &height));
    // The shift binds first: width in the low 16 bits, height in the high ones, so 640 by 480 is
    // 0x01E00280.
    host.Send(kHostSizeMessage, 0, 640 | 480 << 16);
    host.Send(kHostUserMessage, 3);
    host.Send(kHostSizeMessage, 0, 800 | 600 << 16);
    // Nothing has called Receive yet, so the channel reads the waiting records itself: the later
    // size wins, and the user message between them is kept for Receive.
    ASSERT_TRUE(channel.GetClientSize(&width, &height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    THostRecord record;
    ASSERT_TRUE(channel.Receive(&record));
    EXPECT_EQ(record.message, kHostUserMessage);
    EXPECT_FALSE(channel.Receive(&record));
}

TEST(HostChannelTest, AHostThatHasGoneIsLostButWhatItSentStillArrives)
{
    TFakeHost host;
    THostChannel channel(host.TakeProgramEnd());
    host.Send(kHostUserMessage, 4);
    host.Close();
    EXPECT_FALSE(channel.IsAlive());
    THostRecord record;
    ASSERT_TRUE(channel.Receive(&record));
    EXPECT_EQ(record.wParam, 4u);
    EXPECT_FALSE(channel.Post({kHostUserMessage, 1, 0}));  // no signal ends the program either
    EXPECT_FALSE(channel.IsAlive());
}

TEST(HostChannelTest, AHostThatTakesNothingIsGivenUpAfterASecond)
{
    TFakeHost host;
    int end = host.TakeProgramEnd();
    int small = 1;
    // Small buffers at both ends fill after few records; the cap of 100000 below ends the loop if
    // Post never fails.
    setsockopt(end, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    setsockopt(host.HostEnd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    THostChannel channel(end);
    auto start = std::chrono::steady_clock::now();
    int posted = 0;
    while (channel.Post({kHostUserMessage, 0, 0}) && posted < 100000)
        ++posted;
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(posted, 100000);
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_FALSE(channel.IsAlive());
}

TEST(HostChannelTest, TheChannelIsNotHandedToProgramsTheGameStarts)
{
    TFakeHost host;
    int end = host.TakeProgramEnd();
    THostChannel channel(end);
    // A copy inherited across exec would keep the connection open after this program had closed
    // its own.
    EXPECT_NE(fcntl(end, F_GETFD) & FD_CLOEXEC, 0);
}

}  // namespace
