#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestName.h"

namespace sortie::engine {
namespace {

using test::Journal;

// Handlers for the scenes below; each notes what it heard.
class Ear : public Component {
public:
    void Ping() { Journal::Note(this, "Ping"); }
    void Tone(float pitch) { Journal::Note(this, "Tone(" + std::to_string(pitch) + ")"); }
};

// Another type handling Ping, so that an object can lose one handler and keep another.
class SecondEar : public Component {
public:
    void Ping() { Journal::Note(this, "SecondEar.Ping"); }
};

// On Ping gives an object (one the broadcast has yet to reach, say) an Ear, or takes its Ear away.
class Grafter : public Component {
public:
    void Ping() {
        Journal::Note(this, "Grafter.Ping");
        if (graftOnto != nullptr) graftOnto->AddComponent<Ear>();
        if (cutFrom != nullptr)
            if (Ear* ear = cutFrom->GetComponent<Ear>()) Object::DestroyImmediate(ear);
    }
    GameObject* graftOnto = nullptr;
    GameObject* cutFrom = nullptr;
};

// On Ping destroys an object, at once or at the end of the frame.
class Wrecker : public Component {
public:
    void Ping() {
        Journal::Note(this, "Wrecker.Ping");
        if (target == nullptr) return;
        if (immediate)
            Object::DestroyImmediate(target);
        else
            Object::Destroy(target);
        target = nullptr;
    }
    GameObject* target = nullptr;
    bool immediate = true;
};

// On Ping moves an object under another (or to the root).
class Mover : public Component {
public:
    void Ping() {
        Journal::Note(this, "Mover.Ping");
        if (what != nullptr) what->transform()->SetParent(where != nullptr ? where->transform() : nullptr);
        what = nullptr;
    }
    GameObject* what = nullptr;
    GameObject* where = nullptr;
};

// The k-th message name other than Ping whose number falls on Ping's bit of the mask.
std::string PingAlias(int k = 0) {
    for (int i = 0; i < 100000; ++i) {
        const std::string name = "MaskAlias" + std::to_string(i);
        if (name != "Ping" && (MessageId(name) - MessageId("Ping")) % MessageMask::kBits == 0 && k-- == 0) return name;
    }
    return {};
}

// Handles the message whose number shares Ping's bit.
class AliasEar : public Component {
public:
    void Hear() { Journal::Note(this, "AliasEar.Hear"); }
};

SORTIE_REGISTER(AliasEar) {
    c.Method(PingAlias(), &AliasEar::Hear);
}
SORTIE_REGISTER(Ear) {
    c.Method("Ping", &Ear::Ping);
    c.Method("Tone", &Ear::Tone);
}
SORTIE_REGISTER(SecondEar) {
    c.Method("Ping", &SecondEar::Ping);
}
SORTIE_REGISTER(Grafter) {
    c.Method("Ping", &Grafter::Ping);
}
SORTIE_REGISTER(Wrecker) {
    c.Method("Ping", &Wrecker::Ping);
}
SORTIE_REGISTER(Mover) {
    c.Method("Ping", &Mover::Ping);
}

// What a scene heard: per send the number of handlers that took it, and the journal of the whole run.
struct Heard {
    std::vector<int> counts;
    std::vector<std::string> journal;
    int errors = 0;
};

struct Scene {
    World& world;
    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        return world.CreateGameObject(name, parent ? parent->transform() : nullptr);
    }
};

// Builds a scene in the world and sends its messages, noting the counts.
using Script = std::function<void(Scene&, std::vector<int>&)>;

// How a broadcast finds its receivers: by looking at every component, by the objects' masks, by those and the
// masks of whole subtrees, or by those and the messages found unheard on an object before.
enum class Walk { Plain, ObjectMasks, SubtreeMasks, RememberedUnheard };

Heard Hear(const Script& script, Walk walk) {
    Journal journal;
    World::Settings settings;
    settings.maskMessages = walk != Walk::Plain;
    const bool skipDeaf = GameObject::skipDeafSubtrees;
    const bool remember = GameObject::rememberUnheard;
    GameObject::skipDeafSubtrees = walk == Walk::SubtreeMasks || walk == Walk::RememberedUnheard;
    GameObject::rememberUnheard = walk == Walk::RememberedUnheard;
    World world(settings);
    test::LogCapture log(world);
    Scene scene{world};
    Heard heard;
    script(scene, heard.counts);
    world.Step(1.0f / 60.0f);
    heard.journal = journal.Texts();
    heard.errors = log.Count(LogLevel::Error);
    GameObject::skipDeafSubtrees = skipDeaf;
    GameObject::rememberUnheard = remember;
    return heard;
}

struct MaskCase {
    const char* name;
    Script script;
};

const MaskCase kMaskCases[] = {
    {"a message no one handles, one aliasing a handled one, and one handled",
     [](Scene& s, std::vector<int>& n) {
         GameObject* root = s.Make("Root");
         s.Make("Bare", root);
         s.Make("Ear", root)->AddComponent<Ear>();
         n.push_back(root->BroadcastMessage("NoOneHandlesThis", {}, SendMessageOptions::RequireReceiver));
         n.push_back(root->BroadcastMessage(PingAlias(), {}, SendMessageOptions::RequireReceiver));
         n.push_back(root->BroadcastMessage("Ping"));
         n.push_back(root->BroadcastMessage("Tone", Value(2.0f)));
         n.push_back(root->SendMessage("Ping", {}, SendMessageOptions::RequireReceiver));
     }},
    {"objects gaining a handler mid-broadcast, before and after the walk reaches them",
     [](Scene& s, std::vector<int>& n) {
         GameObject* root = s.Make("Root");
         GameObject* early = s.Make("Early", root);
         GameObject* grafting = s.Make("Grafting", root);
         GameObject* late = s.Make("Late", root);
         GameObject* lateChild = s.Make("LateChild", late);
         auto* g = grafting->AddComponent<Grafter>();
         g->graftOnto = late;
         n.push_back(root->BroadcastMessage("Ping"));  // the mask of Late was gathered before: it must follow
         g->graftOnto = early;
         n.push_back(root->BroadcastMessage("Ping"));
         g->graftOnto = grafting;  // its own object, once its receivers are taken
         n.push_back(root->BroadcastMessage("Ping"));
         g->graftOnto = lateChild;
         n.push_back(root->BroadcastMessage("Ping"));
         g->graftOnto = nullptr;
         n.push_back(root->BroadcastMessage("Ping"));
     }},
    {"objects losing a handler mid-broadcast, one keeping another",
     [](Scene& s, std::vector<int>& n) {
         GameObject* root = s.Make("Root");
         GameObject* grafting = s.Make("Cutting", root);
         GameObject* lone = s.Make("Lone", root);
         GameObject* pair = s.Make("Pair", root);
         lone->AddComponent<Ear>();
         pair->AddComponent<Ear>();
         pair->AddComponent<SecondEar>();
         auto* g = grafting->AddComponent<Grafter>();
         n.push_back(root->BroadcastMessage("Ping"));
         g->cutFrom = lone;
         n.push_back(root->BroadcastMessage("Ping"));
         n.push_back(root->BroadcastMessage("Tone", Value(1.0f)));
         g->cutFrom = pair;
         n.push_back(root->BroadcastMessage("Ping"));
         n.push_back(root->BroadcastMessage("Tone", Value(1.0f)));
         g->cutFrom = nullptr;
         lone->AddComponent<Ear>();  // and back, between broadcasts
         n.push_back(root->BroadcastMessage("Ping"));
     }},
    {"disabled components hear, inactive objects and their trees do not",
     [](Scene& s, std::vector<int>& n) {
         GameObject* root = s.Make("Root");
         GameObject* off = s.Make("Off", root);
         s.Make("UnderOff", off)->AddComponent<Ear>();
         off->AddComponent<Ear>();
         GameObject* quiet = s.Make("Quiet", root);
         quiet->AddComponent<Ear>()->SetEnabled(false);
         n.push_back(root->BroadcastMessage("Ping"));
         off->SetActive(false);
         n.push_back(root->BroadcastMessage("Ping"));
         n.push_back(off->BroadcastMessage("Ping"));
         off->SetActive(true);
         quiet->GetComponent<Ear>()->SetEnabled(true);
         n.push_back(root->BroadcastMessage("Ping"));
     }},
    {"a handler destroying objects, at once and at the end of the frame",
     [](Scene& s, std::vector<int>& n) {
         GameObject* root = s.Make("Root");
         GameObject* wrecking = s.Make("Wrecking", root);
         GameObject* doomed = s.Make("Doomed", root);
         s.Make("DoomedChild", doomed)->AddComponent<Ear>();
         doomed->AddComponent<Ear>();
         GameObject* later = s.Make("Later", root);
         later->AddComponent<Ear>();
         auto* w = wrecking->AddComponent<Wrecker>();
         w->target = later;
         w->immediate = false;
         n.push_back(root->BroadcastMessage("Ping"));  // Later still hears: it goes at the end of the frame
         w->target = doomed;
         w->immediate = true;
         n.push_back(root->BroadcastMessage("Ping"));
         w->target = wrecking;  // itself
         n.push_back(root->BroadcastMessage("Ping"));
         n.push_back(root->BroadcastMessage("Ping"));
     }},
    {"an object made and given handlers between sends, and one re-parented",
     [](Scene& s, std::vector<int>& n) {
         GameObject* root = s.Make("Root");
         GameObject* other = s.Make("Other");
         GameObject* moved = s.Make("Moved", other);
         moved->AddComponent<SecondEar>();
         n.push_back(root->BroadcastMessage("Ping"));
         moved->transform()->SetParent(root->transform());
         n.push_back(root->BroadcastMessage("Ping"));
         GameObject* fresh = s.Make("Fresh", moved);
         n.push_back(root->BroadcastMessage("Ping"));
         fresh->AddComponent<Ear>();
         n.push_back(root->BroadcastMessage("Ping"));
         n.push_back(fresh->SendMessageUpwards("Ping"));
     }},
    {"a quiet branch given a handler deep below, between sends and by a handler the walk reached first",
     [](Scene& s, std::vector<int>& n) {
         GameObject* root = s.Make("Root");
         GameObject* grafting = s.Make("Grafting", root);
         GameObject* quiet = s.Make("Quiet", root);
         GameObject* deep = s.Make("Deep", s.Make("Middle", quiet));
         GameObject* deeper = s.Make("Deeper", deep);
         auto* g = grafting->AddComponent<Grafter>();
         n.push_back(root->BroadcastMessage("Ping"));  // the quiet branch's mask is gathered here
         deep->AddComponent<Ear>();
         n.push_back(root->BroadcastMessage("Ping"));
         n.push_back(quiet->BroadcastMessage("Tone", Value(3.0f)));
         g->graftOnto = deeper;
         n.push_back(root->BroadcastMessage("Ping"));
         g->graftOnto = nullptr;
         g->cutFrom = deep;
         n.push_back(root->BroadcastMessage("Ping"));
         g->cutFrom = deeper;
         n.push_back(root->BroadcastMessage("Ping"));
         n.push_back(root->BroadcastMessage("Ping"));
     }},
    {"a handler moved into a quiet branch and out of it, between sends and mid-broadcast",
     [](Scene& s, std::vector<int>& n) {
         GameObject* root = s.Make("Root");
         GameObject* moving = s.Make("Moving", root);
         GameObject* quiet = s.Make("Quiet", root);
         GameObject* leaf = s.Make("Leaf", s.Make("Middle", quiet));
         GameObject* outside = s.Make("Outside");
         GameObject* ear = s.Make("Ear", outside);
         ear->AddComponent<Ear>();
         auto* m = moving->AddComponent<Mover>();
         n.push_back(root->BroadcastMessage("Ping"));
         ear->transform()->SetParent(leaf->transform());
         n.push_back(root->BroadcastMessage("Ping"));
         m->what = ear;
         m->where = outside;
         n.push_back(root->BroadcastMessage("Ping"));  // moved out before the walk reaches it
         m->what = ear;
         m->where = leaf;
         n.push_back(root->BroadcastMessage("Ping"));  // and back in, ahead of the walk
         n.push_back(root->BroadcastMessage("Ping"));
         GameObject* copy = Instantiate(ear, quiet->transform());  // a copy with its handler, made into the branch
         n.push_back(root->BroadcastMessage("Ping"));
         Object::DestroyImmediate(copy);
         Object::DestroyImmediate(ear);
         n.push_back(root->BroadcastMessage("Ping"));
     }},
    {"messages on a handled one's bit sent again and again while a handler of one comes and goes",
     [](Scene& s, std::vector<int>& n) {
         GameObject* root = s.Make("Root");
         GameObject* ear = s.Make("Ear", root);
         ear->AddComponent<Ear>();
         // More of them than an object remembers, each sent twice, to the object and down the tree.
         auto sendAll = [&] {
             for (int round = 0; round < 2; ++round)
                 for (int k = 0; k < 6; ++k) {
                     n.push_back(ear->SendMessage(PingAlias(k)));
                     n.push_back(root->BroadcastMessage(PingAlias(k)));
                 }
             n.push_back(ear->SendMessage("Ping"));
         };
         sendAll();
         AliasEar* hearing = ear->AddComponent<AliasEar>();
         sendAll();
         Object::DestroyImmediate(hearing);
         sendAll();
         root->AddComponent<AliasEar>();
         ear->AddComponent<AliasEar>();
         sendAll();
         n.push_back(ear->SendMessageUpwards(PingAlias()));
     }},
};

class MessageMasks : public ::testing::TestWithParam<MaskCase> {};

// Passing objects by the mask of the ids they handle, and subtrees by the mask of the ids handled below them,
// delivers exactly what looking at every component does.
TEST_P(MessageMasks, DeliverWhatLookingAtEveryComponentDelivers) {
    const MaskCase& c = GetParam();
    const Heard plain = Hear(c.script, Walk::Plain);
    for (Walk walk : {Walk::ObjectMasks, Walk::SubtreeMasks, Walk::RememberedUnheard}) {
        const Heard masked = Hear(c.script, walk);
        EXPECT_EQ(masked.counts, plain.counts) << static_cast<int>(walk);
        EXPECT_EQ(masked.journal, plain.journal) << static_cast<int>(walk);
        EXPECT_EQ(masked.errors, plain.errors) << static_cast<int>(walk);
    }
    // Every scene has some handler hear something: the comparison is not between two silences.
    EXPECT_FALSE(plain.journal.empty());
}

INSTANTIATE_TEST_SUITE_P(Scenes, MessageMasks, ::testing::ValuesIn(kMaskCases),
                         [](const ::testing::TestParamInfo<MaskCase>& info) {
                             return test::TestName(info.param.name);
                         });

}  // namespace
}  // namespace sortie::engine
