/*
 * Runs two networked peers over a simulated line with delay, jitter and stream loss, and checks
 * what reaches the receiving side; a separate test covers packing packets into one UDP batch.
 * LinkedPair brings both peers into one room and keeps the sender's view and the receiver's probe.
 * The link tests then advance the harness clock and read the calls and stream records that the
 * probe has collected.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/net/UdpBatch.h"
#include "tests/engine/net/NetTestSupport.h"

namespace sortie::engine {
namespace {

using test::NetProbe;

// Two peers over the harness's simulated line; peer 0 owns a NetPlane whose copy peer 1 holds.
struct LinkedPair {
    test::NetContent content;
    // Initialised from content.folder(), so content must stay declared above it: members are
    // constructed in declaration order.
    NetHarness harness{content.folder()};
    NetworkView* view = nullptr;
    NetProbe* copy = nullptr;

    explicit LinkedPair(const NetHarness::Link& link) {
        harness.SetLink(link);
        harness.AddPeer("A");
        harness.AddPeer("B");
        // Each request waits for the state it depends on: both peers connected before the room is
        // created, and the room entered by A before B joins it.
        EXPECT_TRUE(harness.RunUntil([&] {
            return harness.peer(0).client->state() == NetClient::State::Connected &&
                   harness.peer(1).client->state() == NetClient::State::Connected;
        }));
        harness.peer(0).client->CreateRoom("R");
        EXPECT_TRUE(harness.RunUntil([&] { return harness.peer(0).client->inRoom(); }));
        harness.peer(1).client->JoinRoom("R");
        EXPECT_TRUE(harness.RunUntil([&] { return harness.peer(1).client->inRoom(); }));
        harness.With(harness.peer(0), [&] {
            view = harness.peer(0)
                       .client->Instantiate("NetPlane", Vector3(0, 100, 0), Quaternion::identity())
                       ->GetComponent<NetworkView>();
        });
        // The copy appears on peer 1 only after the delayed creation message arrives, so looking
        // it up at once could give null.
        EXPECT_TRUE(harness.RunUntil([&] { return harness.peer(1).client->FindView(view->viewID) != nullptr; }));
        copy = harness.peer(1).client->FindView(view->viewID)->GetComponent<NetProbe>();
    }
};

TEST(NetLinkTest, CallsArriveOnceInOrderAndLateWhileStreamsLoseTheirShare) {
    NetHarness::Link link;
    link.delay = 0.2;
    link.jitter = 0.05;
    link.streamLoss = 0.2;
    LinkedPair pair(link);
    const double sentAt = pair.harness.time();
    for (int i = 1; i <= 50; ++i)
        pair.view->RPC("RPC_Note", NetTarget::Others, std::to_string(i));
    // Each leg takes at least 0.2 - 0.05 = 0.15 s, and a call crosses two of them, hence 0.3 s.
    pair.harness.RunFor(0.3);
    EXPECT_TRUE(pair.copy->calls.empty()) << "one way to the server and one back take 0.3 s at least";
    pair.harness.RunFor(60.0);
    ASSERT_EQ(pair.copy->calls.size(), 50u);
    for (int i = 1; i <= 50; ++i)
        EXPECT_EQ(pair.copy->calls[static_cast<std::size_t>(i - 1)], std::to_string(i) + " from A");
    EXPECT_GT(pair.harness.time() - sentAt, 0.3);
    // 5 records a second for a minute; each crosses two lossy legs, and a sequenced line drops a late one.
    const auto& got = pair.copy->stream;
    ASSERT_GT(got.size(), 100u);
    for (std::size_t i = 1; i < got.size(); ++i)
        ASSERT_GT(got[i].value, got[i - 1].value) << "a sequenced line never delivers an older record after a newer";
    // Values count up by one per record, so the span from first to last received is the number
    // sent in between. For example, 192 records with values 4 to 303 give 192 / 300 = 0.64, the
    // share expected after two legs that each pass 0.8.
    const double through = static_cast<double>(got.size()) / (got.back().value - got.front().value + 1);
    EXPECT_NEAR(through, 0.8 * 0.8, 0.1);
}

TEST(NetLinkTest, AReorderingLineDeliversSomeRecordsAfterNewerOnesAndRepeatsExactly) {
    NetHarness::Link link;
    link.delay = 0.2;
    link.jitter = 0.15;  // more than the 0.2 s between records
    link.reorderStreams = true;
    auto run = [&] {
        // A new pair for each run starts the harness afresh, so equal results show that the
        // simulated jitter repeats.
        LinkedPair pair(link);
        pair.harness.RunFor(30.0);
        std::vector<int> values;
        for (const auto& r : pair.copy->stream)
            values.push_back(r.value);
        return values;
    };
    const std::vector<int> first = run();
    int backwards = 0;
    // Counts records older than the one delivered just before: 1, 3, 2, 4 gives one.
    for (std::size_t i = 1; i < first.size(); ++i)
        backwards += first[i] < first[i - 1];
    EXPECT_GT(backwards, 0);
    EXPECT_EQ(run(), first);
}

TEST(UdpBatchTest, PacketsSplitBackWholeAndDamagedBatchesStopWhereTheyBreak) {
    protocol::Bytes batch;
    const protocol::Bytes small{1, 2, 3};
    const protocol::Bytes large(300, 9);  // a two-byte length
    UdpBatch::Append(batch, small);
    UdpBatch::Append(batch, large);
    // Each packet is preceded by its length: one byte for 3, two bytes for 300, so 306 bytes in
    // all.
    EXPECT_EQ(batch.size(), 1 + 3 + 2 + 300u);
    std::vector<protocol::Bytes> out;
    ASSERT_TRUE(UdpBatch::Split(batch.data(), batch.size(), 1000, out));
    EXPECT_EQ(out, (std::vector<protocol::Bytes>{small, large}));

    struct Case {
        const char* what;
        protocol::Bytes bytes;
        std::size_t limit;
        std::size_t whole;  // packets read before the fault
        const char* error;
    };
    // Drops the final byte: the second length still says 300 but 299 bytes follow, so just the
    // small packet is read whole.
    protocol::Bytes cut(batch.begin(), batch.end() - 1);
    const Case cases[] = {
        {"the last packet cut short", cut, 1000, 1, "runs past the batch"},
        {"a length that never ends", {0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, 1000, 0, "runs past the batch"},
        {"an empty packet", {0x00}, 1000, 0, "is empty"},
        {"a packet over the limit", batch, 100, 1, "longer than the limit of 100"},
    };
    for (const Case& c : cases) {
        std::vector<protocol::Bytes> read;
        std::string error;
        EXPECT_FALSE(UdpBatch::Split(c.bytes.data(), c.bytes.size(), c.limit, read, &error)) << c.what;
        // Packets read before the fault stay in the output although Split() returns false.
        EXPECT_EQ(read.size(), c.whole) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace sortie::engine
