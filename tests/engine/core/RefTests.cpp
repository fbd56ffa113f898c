/*
 * Puts Ref through creation, copying, moving, comparison and the end of its target, and requires
 * the same answers as a plain shared-handle lookup. Each row of kCases is a name and a lambda; one
 * parameterized test runs the lambda on a fresh RefTest. The lambda performs its operations on
 * Both, which pairs a Ref with a HandleRef to the same target, and calls Check after the steps
 * that matter. Check compares the two and also holds them to the liveness the case states, so an
 * error shared by both is still caught.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestName.h"

namespace sortie::engine {
namespace {

using test::EngineTest;
using test::Probe;

// A reference that reads the shared handle at every access: the answer a Ref must give, however it gets there.
template <class T>
class HandleRef {
public:
    HandleRef() = default;
    HandleRef(T* target) : handle_(target ? target->handle() : nullptr) {}
    // The first test covers an empty or moved-from reference, the second a target that has ended.
    // Nothing is remembered between calls, so the answer follows the handle's object field at that
    // moment.
    T* get() const { return handle_ && handle_->object ? static_cast<T*>(handle_->object) : nullptr; }

private:
    std::shared_ptr<detail::ObjectHandle> handle_;
};

// A Ref and a handle reference made, copied, moved and reset side by side.
template <class T>
struct Both {
    Both() = default;
    // Not explicit, so that a case can write Both<Probe> probe = p. Copies and moves are the
    // implicit ones and act on both members alike.
    Both(T* target) : ref(target), handle(target) {}
    Ref<T> ref;
    HandleRef<T> handle;
};

class RefTest;
struct RefCase {
    const char* name;
    std::function<void(RefTest&)> run;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name for a parameter
// instead of its raw bytes.
void PrintTo(const RefCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter, since EngineTest already serves as the fixture. The
// using-declarations make the helpers public, because the cases are lambdas outside the class.
class RefTest : public EngineTest, public ::testing::WithParamInterface<RefCase> {
public:
    using EngineTest::Make;
    using EngineTest::MakeProbe;
    using EngineTest::Step;
    World& w() { return world; }

    // Every way game code asks a ref, against the handle's answer; `alive` is what the case expects of it.
    template <class T>
    void Check(const Both<T>& b, bool alive, const std::string& where) {
        SCOPED_TRACE(where);
        T* expected = b.handle.get();
        // Holds the handle side to the case's own expectation first; the lines below then only
        // need to compare Ref with the handle.
        EXPECT_EQ(expected != nullptr, alive);
        EXPECT_EQ(b.ref.get(), expected);
        EXPECT_EQ(static_cast<T*>(b.ref), expected);
        EXPECT_EQ(static_cast<bool>(b.ref), expected != nullptr);
        EXPECT_EQ(b.ref == nullptr, expected == nullptr);
        if (expected != nullptr) {
            EXPECT_EQ(b.ref.operator->(), expected);
            EXPECT_EQ(&*b.ref, expected);
        }
        ++checks;
    }
    int checks = 0;
};

TEST_P(RefTest, AnswersAsTheHandleDoes) {
    GetParam().run(*this);
    // A case that never reaches Check fails here instead of passing unnoticed.
    EXPECT_GT(checks, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}

const RefCase kCases[] = {
    {"null",
     [](RefTest& t) {
         Both<Probe> none;
         Both<Probe> fromNull(static_cast<Probe*>(nullptr));
         Ref<Probe> literal = nullptr;
         t.Check(none, false, "default");
         t.Check(fromNull, false, "from a null pointer");
         EXPECT_FALSE(literal);
         EXPECT_TRUE(literal == none.ref);
         // Another object's end moves nothing for a null ref.
         Object::DestroyImmediate(t.Make("Gone"));
         t.Check(none, false, "after a destroy elsewhere");
     }},
    {"alive through other objects' ends",
     [](RefTest& t) {
         Probe* p = t.MakeProbe("Kept");
         Both<Probe> probe = p;
         Both<GameObject> object = p->gameObject();
         Both<Transform> transform = p->transform();
         t.Step();
         for (int i = 0; i < 3; ++i) {
             Object::Destroy(t.MakeProbe("Passing" + std::to_string(i)));
             t.Step();
             t.Check(probe, true, "component, round " + std::to_string(i));
             t.Check(object, true, "object, round " + std::to_string(i));
             t.Check(transform, true, "transform, round " + std::to_string(i));
         }
     }},
    {"destroyed at the frame's end",
     [](RefTest& t) {
         Probe* p = t.MakeProbe("Doomed");
         Both<Probe> probe = p;
         Both<GameObject> object = p->gameObject();
         t.Check(probe, true, "before");
         // Destroy takes effect when the frame finishes, so both refs must stay live until Step
         // has run.
         Object::Destroy(p->gameObject());
         t.Check(probe, true, "destroy asked, frame not over");
         t.Check(object, true, "object, frame not over");
         t.Step();
         t.Check(probe, false, "after the frame");
         t.Check(object, false, "object after the frame");
     }},
    {"destroyed at once, and the tree under it",
     [](RefTest& t) {
         Probe* root = t.MakeProbe("Root");
         Probe* child = t.MakeProbe("Child", root->gameObject());
         Both<Probe> rootRef = root;
         Both<Probe> childRef = child;
         Both<Transform> childTransform = child->transform();
         // Only childRef is read while alive. After the destroy it must drop that earlier answer,
         // while rootRef and childTransform are read for the first time.
         t.Check(childRef, true, "read before");
         Object::DestroyImmediate(root->gameObject());
         t.Check(rootRef, false, "root");
         t.Check(childRef, false, "child");
         t.Check(childTransform, false, "child's transform");
     }},
    {"made from a pointer to a component already gone",
     [](RefTest& t) {
         Probe* p = t.MakeProbe("Host");
         t.Step();
         Object::DestroyImmediate(p);  // its memory stays until the frame ends
         // Must come before any Step, since building the handle side calls p->handle() on the
         // ended component.
         Both<Probe> late = p;
         t.Check(late, false, "made after the end");
     }},
    {"destroyed and its slot made again",
     [](RefTest& t) {
         std::vector<Both<Probe>> old;
         std::vector<Probe*> raw;
         for (int i = 0; i < 8; ++i) {
             raw.push_back(t.MakeProbe("First" + std::to_string(i)));
             old.emplace_back(raw.back());
         }
         t.Step();
         for (Probe* p : raw)
             Object::Destroy(p->gameObject());
         t.Step(2);  // the memory goes back
         // Only reported in the trace, not asserted, because the allocator decides whether an
         // address comes back. The old pointers in raw are compared and never dereferenced from
         // here on.
         int reused = 0;
         std::vector<Both<Probe>> fresh;
         for (int i = 0; i < 8; ++i) {
             Probe* p = t.MakeProbe("Second" + std::to_string(i));
             fresh.emplace_back(p);
             for (Probe* gone : raw)
                 reused += gone == p;
         }
         t.Step();
         for (std::size_t i = 0; i < old.size(); ++i) {
             t.Check(old[i], false, "old " + std::to_string(i) + " (addresses reused: " + std::to_string(reused) + ")");
             t.Check(fresh[i], true, "new " + std::to_string(i));
             // Where an address was reused, comparing stored addresses would call the two equal;
             // the old ref has to compare as null.
             EXPECT_FALSE(old[i].ref == fresh[i].ref);
         }
     }},
    {"a component removed and another added",
     [](RefTest& t) {
         GameObject* host = t.Make("Host");
         Probe* first = host->AddComponent<Probe>();
         Both<Probe> firstRef = first;
         Both<Component> asComponent = first;
         Both<GameObject> object = host;
         t.Step();
         Object::DestroyImmediate(first);
         Probe* second = host->AddComponent<Probe>();
         Both<Probe> secondRef = second;
         t.Check(firstRef, false, "the removed one");
         t.Check(asComponent, false, "the removed one as a component");
         t.Check(secondRef, true, "the added one");
         t.Check(object, true, "their object");
         EXPECT_FALSE(firstRef.ref == secondRef.ref);
         EXPECT_TRUE(secondRef.ref == host->GetComponent<Probe>());
     }},
    {"copied before and after the end",
     [](RefTest& t) {
         Probe* p = t.MakeProbe("Copied");
         Both<Probe> original = p;
         Both<Probe> before = original;
         Both<Probe> assigned;
         assigned = original;
         t.Check(before, true, "copy");
         t.Check(assigned, true, "assigned");
         Object::DestroyImmediate(p->gameObject());
         Both<Probe> after = original;
         t.Check(original, false, "original");
         t.Check(before, false, "copy made before");
         t.Check(assigned, false, "assigned before");
         t.Check(after, false, "copy made after");
         // A copy of a ref that was not read since the end.
         Probe* q = t.MakeProbe("Unread");
         Both<Probe> unread = q;
         Object::DestroyImmediate(q->gameObject());
         // The copy is checked before its source, so no read of the source can have refreshed it
         // first.
         Both<Probe> copyOfUnread = unread;
         t.Check(copyOfUnread, false, "copy of an unread ref");
         t.Check(unread, false, "the unread ref");
     }},
    {"moved",
     [](RefTest& t) {
         Probe* p = t.MakeProbe("Moved");
         Both<Probe> from = p;
         // Moving a shared_ptr empties the source, so the handle side reads null there, and Ref
         // has to give up its target in the same way.
         Both<Probe> to = std::move(from);
         t.Check(from, false, "moved from");
         t.Check(to, true, "moved to");
         Both<Probe> assigned;
         assigned = std::move(to);
         t.Check(to, false, "move-assigned from");
         t.Check(assigned, true, "move-assigned to");
         // No reserve is made, so growth to 20 elements relocates earlier ones; after one target
         // ends, only index 3 may read null.
         std::vector<Both<Probe>> grown;
         for (int i = 0; i < 20; ++i)
             grown.emplace_back(t.MakeProbe("Grown" + std::to_string(i)));
         Object::DestroyImmediate(grown[3].ref->gameObject());
         for (int i = 0; i < 20; ++i)
             t.Check(grown[static_cast<std::size_t>(i)], i != 3, "moved by the vector, " + std::to_string(i));
         Object::DestroyImmediate(p->gameObject());
         t.Check(assigned, false, "after the end");
     }},
    {"reset and reassigned",
     [](RefTest& t) {
         Probe* a = t.MakeProbe("A");
         Probe* b = t.MakeProbe("B");
         Both<Probe> r = a;
         // Both halves are cleared by hand; clearing only one would make Check see them disagree.
         r.ref.reset();
         r.handle = HandleRef<Probe>();
         t.Check(r, false, "reset");
         r = Both<Probe>(b);
         t.Check(r, true, "given another");
         // The ref pointed at this object first; its end must no longer affect the ref.
         Object::DestroyImmediate(a->gameObject());
         t.Check(r, true, "the first gone");
         Object::DestroyImmediate(b->gameObject());
         t.Check(r, false, "the second gone");
     }},
    {"compared",
     [](RefTest& t) {
         Probe* p = t.MakeProbe("P");
         Probe* q = t.MakeProbe("Q");
         Both<Probe> pRef = p;
         Ref<Component> pBase = p;
         Ref<Probe> qRef = q;
         // A Ref to a derived type converts to a Ref to its base and must still compare equal to
         // one built from the pointer.
         Ref<Component> converted = pRef.ref;
         EXPECT_TRUE(pRef.ref == p);
         EXPECT_TRUE(p == pRef.ref);
         EXPECT_TRUE(pBase == pRef.ref);
         EXPECT_TRUE(pRef.ref == pBase);
         EXPECT_TRUE(converted == pBase);
         EXPECT_FALSE(pRef.ref == qRef);
         EXPECT_FALSE(pRef.ref == q);
         Object::DestroyImmediate(p->gameObject());
         t.Check(pRef, false, "after the end");
         EXPECT_TRUE(pBase == nullptr);
         EXPECT_TRUE(pRef.ref == pBase);      // both null
         EXPECT_TRUE(converted == pRef.ref);  // likewise
         EXPECT_FALSE(pRef.ref == qRef);
         EXPECT_TRUE(qRef == q);
     }},
    {"a list of live components",
     [](RefTest& t) {
         std::vector<Ref<Probe>> list;
         std::vector<Probe*> raw;
         for (int i = 0; i < 4; ++i) {
             raw.push_back(t.MakeProbe("Listed" + std::to_string(i)));
             AddOnce(list, raw.back());
             // The second call for the same pointer must add nothing, so four rounds leave four
             // entries rather than eight.
             AddOnce(list, raw.back());
         }
         EXPECT_EQ(list.size(), 4u);
         Both<Probe> second = raw[1];
         Object::DestroyImmediate(raw[1]->gameObject());
         t.Check(second, false, "the second, gone");
         RemoveItem(list, raw[2]);  // drops the gone one too
         // Four entries less the ended raw[1] and the removed raw[2] leave raw[0] and raw[3], in
         // order. The assert stops the case before a shorter list is indexed.
         ASSERT_EQ(list.size(), 2u);
         EXPECT_TRUE(list[0] == raw[0]);
         EXPECT_TRUE(list[1] == raw[3]);
     }},
};

// GoogleTest requires unique test names without spaces or punctuation, so the case names pass
// through TestName first.
INSTANTIATE_TEST_SUITE_P(Cases, RefTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RefCase>& info) { return test::TestName(info.param.name); });

}  // namespace
}  // namespace sortie::engine
