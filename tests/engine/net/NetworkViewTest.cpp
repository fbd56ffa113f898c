#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/net/NetworkView.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine::test {
namespace {

class ViewStreamed : public Component, public NetObservable {
public:
    void OnSerializeNetworkView(NetStream&, const NetMessageInfo&) override {}
};
SORTIE_REGISTER(ViewStreamed) {}

class ViewStreamedToo : public ViewStreamed {};
SORTIE_REGISTER(ViewStreamedToo) {}

class ViewQuiet : public Component {};
SORTIE_REGISTER(ViewQuiet) {}

using NetworkViewTest = EngineTest;

// With no observed list a view streams every component of its object that streams, in the object's order; the
// answer follows the object as components come and go.
TEST_F(NetworkViewTest, AViewWithNoListObservesItsObjectsStreamingComponentsAsTheyAreNow) {
    GameObject* go = Make("Unit");
    auto* view = go->AddComponent<NetworkView>();
    std::vector<Component*> expected;
    struct Edit {
        const char* name;
        std::function<void()> change;
    };
    ViewStreamed* first = nullptr;
    const std::vector<Edit> edits = {
        {"none streams", [&] { go->AddComponent<ViewQuiet>(); }},
        {"one added",
         [&] {
             first = go->AddComponent<ViewStreamed>();
             expected = {first};
         }},
        {"a derived one added after a quiet one",
         [&] {
             go->AddComponent<ViewQuiet>();
             expected.push_back(go->AddComponent<ViewStreamedToo>());
         }},
        {"the first removed",
         [&] {
             world.DestroyImmediate(first);
             expected.erase(expected.begin());
         }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        e.change();
        EXPECT_EQ(view->ObservedComponents(), expected);
        EXPECT_EQ(view->ObservedComponents(), expected);  // and again, from what the first read learnt
    }
}

}  // namespace
}  // namespace sortie::engine::test
