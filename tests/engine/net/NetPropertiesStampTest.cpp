#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

#include "engine/net/NetValue.h"

namespace sortie::engine {
namespace {

// A table of n keys "k0".."k<n-1>" holding 0..n-1: short tables are scanned, long ones hashed.
NetProperties Table(int n) {
    NetProperties t;
    for (int i = 0; i < n; ++i)
        t.Set("k" + std::to_string(i), i);
    return t;
}

// Each case changes a table, or only reads it; a reader that kept the contents stamp must see a new one exactly when
// the table may read otherwise, and the keys stamp keeps its own rule (it moves only when the keys move).
struct Edit {
    const char* name;
    int size;
    bool writes;    // the table may read otherwise
    bool moveKeys;  // the keys or their places may differ
    void (*edit)(NetProperties&);
};

const Edit kEdits[] = {
    {"read", 4, false, false, [](NetProperties& t) { (void)t.Get<int>("k1"), (void)t.Find("none"), (void)t.keys(); }},
    {"a missing key removed", 4, false, false, [](NetProperties& t) { t.Remove("none"); }},
    {"nothing merged", 4, false, false, [](NetProperties& t) { t.Merge(NetProperties()); }},
    {"a missing key merged out", 4, false, false,
     [](NetProperties& t) {
         t.Merge(NetProperties{{"none", NetValue()}});
     }},
    {"a value set in place", 4, true, false, [](NetProperties& t) { t.Set("k1", 10); }},
    {"a value set in place, hashed", 40, true, false, [](NetProperties& t) { t.Set("k31", 10); }},
    {"a value set again as it was", 4, true, false, [](NetProperties& t) { t.Set("k1", 1); }},
    {"a value merged in place", 4, true, false,
     [](NetProperties& t) {
         t.Merge(NetProperties{{"k2", 20}});
     }},
    {"a key added", 4, true, true, [](NetProperties& t) { t.Set("new", 1); }},
    {"a key removed", 4, true, true, [](NetProperties& t) { t.Remove("k0"); }},
    {"a key merged out, hashed", 40, true, true,
     [](NetProperties& t) {
         t.Merge(NetProperties{{"k3", NetValue()}});
     }},
    {"copied over", 4, true, true, [](NetProperties& t) { t = Table(4); }},
    {"a copy assigned", 4, true, true,
     [](NetProperties& t) {
         const NetProperties other = Table(2);
         t = other;
     }},
    {"moved out of", 4, true, true, [](NetProperties& t) { NetProperties taken(std::move(t)); }},
};

TEST(NetPropertiesStampTest, TheContentsStampMovesWithEveryWrite) {
    for (const Edit& e : kEdits) {
        SCOPED_TRACE(e.name);
        NetProperties table = Table(e.size);
        const std::uint64_t contents = table.contentsStamp(), keys = table.keysStamp();
        e.edit(table);
        EXPECT_EQ(table.contentsStamp() != contents, e.writes);
        EXPECT_EQ(table.keysStamp() != keys, e.moveKeys);
        // A write after the edit moves it again.
        const std::uint64_t after = table.contentsStamp();
        table.Set("k0", -1);
        EXPECT_NE(table.contentsStamp(), after);
    }
}

TEST(NetPropertiesStampTest, NoTwoTablesNorTwoContentsShareAStamp) {
    std::set<std::uint64_t> seen;
    NetProperties a = Table(3);
    NetProperties b = a;  // a copy reads the same, yet is another table
    const NetProperties c(b);
    auto take = [&seen](const NetProperties& t) { EXPECT_TRUE(seen.insert(t.contentsStamp()).second); };
    take(a), take(b), take(c);
    for (int i = 0; i < 5; ++i) {
        a.Set("k1", i);
        take(a);
        std::swap(a, b);
        take(a), take(b);
    }
    // Stamps start at 1: a reader may keep 0 for "none read yet".
    EXPECT_EQ(seen.count(0), 0u);
}

}  // namespace
}  // namespace sortie::engine
