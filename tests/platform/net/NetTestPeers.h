// NetTestPeers.h -- the two loopback set-ups the network tests start from.
#pragma once

#include "engine/platform/net/NetworkSession.h"
#include "tests/support/LoopbackPeer.h"

#include <gtest/gtest.h>

#include <string>

// The greeting a joining side sends: AA 00 00 00.
inline const std::string kGreetingBytes("\xAA\0\0\0", 4);

// Hosts on `port` with one greeted plain peer in slot 1; returns the peer.
inline LoopbackPeer HostWithGreetedPeer(int port) {
    EXPECT_EQ(NetHost(port), 0);
    LoopbackPeer peer;
    EXPECT_TRUE(peer.Connect(port));
    EXPECT_TRUE(peer.Send(kGreetingBytes));
    EXPECT_EQ(NetPoll(), 0);
    EXPECT_NE(NetSlotSocket(kNetPeerSlot), nullptr);
    return peer;
}

// Joins a plain `listener` on `port` as the joining side; returns the accepted
// connection after checking the greeting it received.
inline LoopbackPeer JoinPlainListener(LoopbackPeer& listener, int port) {
    EXPECT_TRUE(listener.Listen(port));
    EXPECT_EQ(NetResolve("127.0.0.1", port), 0);
    EXPECT_EQ(NetPoll(), 0);
    LoopbackPeer host = listener.Accept(2000);
    EXPECT_EQ(host.Receive(4, 2000), kGreetingBytes);
    return host;
}
