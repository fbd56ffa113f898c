#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "tests/engine/net/NetTestSupport.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine {
namespace {

using test::NetProbe;
using test::RawPeer;

// A value of arrays nested `depth` deep around one number.
NetValue Nested(int depth) {
    NetValue v = 1;
    for (int i = 0; i < depth; ++i)
        v = NetValue::Array{v};
    return v;
}

// What the server says of a stream nobody else hears must be what receiving it does: nothing, not a word.
TEST(NetUnheardStreamTest, TheServerCallsUnheardOnlyWhatItTakesSilentlyAndPassesToNoOne) {
    struct Case {
        const char* what;
        std::function<void(protocol::Stream&, int own)> change;
        bool withListener;
        bool unheard;
    };
    const Case cases[] = {
        {"one record of its own", [](auto&, int) {}, false, true},
        {"one heard by another in the room", [](auto&, int) {}, true, false},
        {"arrays nested as deep as the reader takes", [](auto& s, int) { s.entries[0].blocks[0].push_back(Nested(8)); },
         false, true},
        {"arrays nested one deeper", [](auto& s, int) { s.entries[0].blocks[0].push_back(Nested(9)); }, false, false},
        {"a text longer than a value may be",
         [](auto& s, int) { s.entries[0].blocks[0].push_back(std::string(protocol::kMaxValueBytes, 'x')); }, false,
         false},
        {"a record of another actor's view",
         [](auto& s, int own) {
             s.entries.push_back(s.entries[0]);
             s.entries[1].viewId = (own + 1) * protocol::kViewIdsPerActor + 1;
         },
         false, false},
        {"a room view's record from the master", [](auto& s, int) { s.entries[0].viewId = 1; }, false, true},
    };
    for (const Case& c : cases) {
        RoomServer server([] { return 5.0; });
        RawPeer sender(server, "Sender");
        sender.Send(protocol::CreateRoom{"R", {}});
        const int own = sender.Got<protocol::RoomJoined>().back().localActor;
        RawPeer listener(server, "Listener");
        if (c.withListener) {
            ASSERT_GT(listener.Join("R"), 0) << c.what;
        }
        protocol::Stream stream;
        stream.sentAt = 4.0;
        stream.entries.push_back({own * protocol::kViewIdsPerActor + 1, 0, {{NetValue(3)}}});
        c.change(stream, own);
        const protocol::Bytes bytes = protocol::Encode(stream);
        EXPECT_EQ(server.HearsNoOne(sender.id(), stream, bytes.size()), c.unheard) << c.what;

        const std::size_t toSender = sender.received.size(), toListener = listener.received.size();
        const int dropped = server.droppedPackets();
        sender.SendBytes(bytes);
        const bool silent = sender.received.size() == toSender && listener.received.size() == toListener &&
                            server.droppedPackets() == dropped;
        EXPECT_EQ(silent, c.unheard) << c.what;
    }
}

// An offline flight of observed objects, its streams sent or not, sized or encoded before the server is asked, the
// observed components cast or stepped to their learnt sides, the idle services skipped or not, the records written
// into the last one's storage or afresh: the same records written, frame by frame, and the same log. One view observes
// a list with a component that does not stream and an empty slot in it; for some frames a record carries a text longer
// than a value may be (the server refuses it) and then one longer than a packet may be (the client refuses it).
struct Frame {
    std::vector<int> counters;
    int warnings;
    bool operator==(const Frame&) const = default;
};

struct Paths {
    bool skip, size, sides, idle, reuse;
};

std::vector<Frame> Fly(Paths paths) {
    const Paths was{NetClient::skipUnheardStreams, NetClient::sizeUnheardStreams, NetClient::keepObservableSides,
                    NetClient::skipIdleService, NetClient::reuseStreamRecord};
    NetClient::skipUnheardStreams = paths.skip;
    NetClient::sizeUnheardStreams = paths.size;
    NetClient::keepObservableSides = paths.sides;
    NetClient::skipIdleService = paths.idle;
    NetClient::reuseStreamRecord = paths.reuse;
    test::NetContent content;
    std::vector<Frame> frames;
    {
        World w;
        w.MakeCurrent();
        test::LogCapture log(w);
        ContentLibrary::Install(w, content.folder());
        NetClient& client = NetClient::Install(w);
        client.serializationRate = 20;
        client.SetOfflineMode(true);
        client.CreateRoom("Training");
        w.Step(0.02f);
        std::vector<NetProbe*> probes;
        for (int i = 0; i < 3; ++i)
            probes.push_back(client.Instantiate("NetPlane", Vector3(0, 100.0f * i, 0), Quaternion::identity(), 0, {})
                                 ->GetComponent<NetProbe>());
        GameObject* listed = probes[2]->gameObject();
        auto* view = listed->GetComponent<NetworkView>();
        auto* tail = listed->GetComponent<test::NetProbeTail>();
        view->observed = {Ref<Component>(tail), Ref<Component>(view), Ref<Component>(), Ref<Component>(probes[2])};
        for (int i = 0; i < 60; ++i) {
            if (i == 30) client.Destroy(probes[1]->gameObject());  // a destroy waits ahead of the next records
            if (i == 40) tail->text.assign(protocol::kMaxValueBytes + 1, 'x');
            if (i == 44) tail->text.assign(protocol::kMaxClientPacketBytes + 1, 'y');
            if (i == 48) tail->text = "tail";
            w.Step(0.02f);
            Frame f{{}, log.Count(LogLevel::Warning) + log.Count(LogLevel::Error)};
            for (std::size_t p = 0; p < probes.size(); ++p)
                f.counters.push_back(i >= 30 && p == 1 ? -1 : probes[p]->counter);
            frames.push_back(f);
        }
    }
    NetClient::skipUnheardStreams = was.skip;
    NetClient::sizeUnheardStreams = was.size;
    NetClient::keepObservableSides = was.sides;
    NetClient::skipIdleService = was.idle;
    NetClient::reuseStreamRecord = was.reuse;
    return frames;
}

TEST(NetUnheardStreamFlightTest, StreamsLeftUnsentChangeNoFrame) {
    const auto sent = Fly({false, false, false, false, false});
    for (const Paths paths : {Paths{true, false, false, false, false}, Paths{true, true, false, false, false},
                              Paths{true, true, true, false, false}, Paths{false, false, true, false, false},
                              Paths{false, true, true, false, false}, Paths{false, false, false, true, false},
                              Paths{false, false, false, false, true}, Paths{true, true, true, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "skip " << paths.skip << ", size " << paths.size << ", sides "
                                          << paths.sides << ", idle " << paths.idle << ", reuse " << paths.reuse);
        const auto kept = Fly(paths);
        ASSERT_EQ(sent.size(), kept.size());
        for (std::size_t i = 0; i < sent.size(); ++i)
            EXPECT_EQ(sent[i], kept[i]) << "frame " << i;
    }
    EXPECT_GT(sent.back().counters[0], 10);  // records were written all along
    EXPECT_GT(sent.back().counters[2], 10);  // through the listed components too
    // Both refusals were logged: the server's and the client's.
    EXPECT_GE(sent.back().warnings, 2);
}

}  // namespace
}  // namespace sortie::engine
