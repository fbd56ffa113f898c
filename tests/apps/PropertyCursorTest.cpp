#include "apps/sortie/PropertyCursor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sortie::app {
namespace {

using engine::NetProperties;

// A table of n keys "k0".."k<n-1>" holding 0..n-1: short tables are scanned, long ones hashed.
NetProperties Table(int n) {
    NetProperties t;
    for (int i = 0; i < n; ++i)
        t.Set("k" + std::to_string(i), i);
    return t;
}

// Each case reads a key once (so the cursor knows its place), changes the table, then reads again: the second read
// must give what a plain look-up of the changed table gives.
struct Change {
    const char* name;
    int size;
    const char* key;
    void (*edit)(NetProperties&);
};

const Change kChanges[] = {
    {"nothing", 4, "k2", [](NetProperties&) {}},
    {"set again in place", 4, "k2", [](NetProperties& t) { t.Set("k2", 40); }},
    {"a key before it removed", 4, "k2", [](NetProperties& t) { t.Remove("k0"); }},
    {"a key before it removed, hashed", 40, "k30", [](NetProperties& t) { t.Remove("k1"); }},
    {"removed itself", 4, "k2", [](NetProperties& t) { t.Remove("k2"); }},
    {"removed, another key now in its place", 4, "k2",
     [](NetProperties& t) {
         t.Remove("k2");
         t.Set("k9", 9);
     }},
    {"removed and set again at the end", 20, "k3",
     [](NetProperties& t) {
         t.Remove("k3");
         t.Set("k3", 33);
     }},
    {"the table replaced by another", 6, "k4",
     [](NetProperties& t) {
         NetProperties other;
         other.Set("k4", 44);
         other.Set("x", 1);
         t = other;
     }},
    {"emptied", 6, "k4", [](NetProperties& t) { t = NetProperties(); }},
};

TEST(PropertyCursorTest, ReadsWhatALookUpReadsAfterTheTableChanges) {
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.name);
        NetProperties table = Table(c.size);
        PropertyCursor cursor(c.key);
        ASSERT_EQ(cursor.Get<int>(table), table.Get<int>(c.key));
        c.edit(table);
        EXPECT_EQ(cursor.Get<int>(table), table.Get<int>(c.key));
        // And again, from whatever place the second read remembered.
        EXPECT_EQ(cursor.Get<int>(table), table.Get<int>(c.key));
    }
}

TEST(PropertyCursorTest, AKeyNotYetSetIsFoundOnceItIs) {
    NetProperties table = Table(3);
    PropertyCursor cursor("late");
    EXPECT_EQ(cursor.Get<int>(table), std::nullopt);
    table.Set("late", 7);
    EXPECT_EQ(cursor.Get<int>(table), 7);
    table.Set("late", 8);
    EXPECT_EQ(cursor.Get<int>(table), 8);
}

// Each case reads a key the table lacks (so the cursor remembers it missing), changes the table, then reads again.
const Change kArrivals[] = {
    {"nothing", 4, "late", [](NetProperties&) {}},
    {"another key's value set", 4, "late", [](NetProperties& t) { t.Set("k1", 10); }},
    {"set", 4, "late", [](NetProperties& t) { t.Set("late", 7); }},
    {"set, hashed", 40, "late", [](NetProperties& t) { t.Set("late", 7); }},
    {"merged in", 4, "late",
     [](NetProperties& t) {
         t.Merge(NetProperties{{"k0", 5}, {"late", 8}});
     }},
    {"another key merged out, then it set", 4, "late",
     [](NetProperties& t) {
         t.Merge(NetProperties{{"k0", engine::NetValue()}});
         t.Set("late", 9);
     }},
    {"the table replaced by a copy of another", 4, "late",
     [](NetProperties& t) {
         const NetProperties other{{"late", 11}};
         t = other;
     }},
    {"the table replaced by another moved in", 4, "late",
     [](NetProperties& t) {
         t = NetProperties{{"late", 12}};
     }},
    {"the table swapped with another", 4, "late",
     [](NetProperties& t) {
         NetProperties other{{"x", 1}, {"late", 13}};
         std::swap(t, other);
     }},
};

TEST(PropertyCursorTest, AKeyFoundMissingIsReadAfreshOnceTheTableChanges) {
    for (const Change& c : kArrivals) {
        SCOPED_TRACE(c.name);
        NetProperties table = Table(c.size);
        PropertyCursor cursor(c.key);
        ASSERT_EQ(cursor.Get<int>(table), std::nullopt);
        ASSERT_EQ(cursor.Get<int>(table), std::nullopt);
        c.edit(table);
        EXPECT_EQ(cursor.Get<int>(table), table.Get<int>(c.key));
        EXPECT_EQ(cursor.Get<int>(table), table.Get<int>(c.key));
    }
}

TEST(PropertyCursorTest, AKeyMissingFromOneTableIsStillFoundInAnother) {
    NetProperties without = Table(3);
    NetProperties with = Table(3);
    with.Set("late", 21);
    const NetProperties copy = with;  // a copy holds the key too
    PropertyCursor cursor("late");
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(cursor.Get<int>(without), std::nullopt);
        EXPECT_EQ(cursor.Get<int>(with), 21);
        EXPECT_EQ(cursor.Get<int>(without), std::nullopt);
        EXPECT_EQ(cursor.Get<int>(copy), 21);
    }
}

TEST(PropertyCursorTest, OneCursorServesTablesThatHoldItsKeyInDifferentPlaces) {
    NetProperties a = Table(5);
    NetProperties b;
    b.Set("k3", 300);
    PropertyCursor cursor("k3");
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(cursor.Get<int>(a), 3);
        EXPECT_EQ(cursor.Get<int>(b), 300);
    }
    EXPECT_EQ(cursor.Get<float>(a), 3.0f);  // converted as the table's own Get converts
}

// A script of edits over two tables, three cursors reading after every edit (and reading twice, so that the
// second read comes from what the first remembered): at each step every read gives what a plain look-up gives. The
// values change in place between reads of unchanged keys, which is what a remembered place must follow.
TEST(PropertyCursorTest, ReadsWhatALookUpReadsAtEveryStepOfAScript) {
    NetProperties tables[2] = {Table(5), Table(20)};
    using Edit = void (*)(NetProperties(&)[2]);
    const std::pair<const char*, Edit> kScript[] = {
        {"nothing", [](NetProperties(&)[2]) {}},
        {"a value set in place", [](NetProperties(&t)[2]) { t[0].Set("k1", 100); }},
        {"a value set in place, hashed", [](NetProperties(&t)[2]) { t[1].Set("k12", 1200); }},
        {"the key read removed", [](NetProperties(&t)[2]) { t[0].Remove("k1"); }},
        {"a value set where it was", [](NetProperties(&t)[2]) { t[0].Set("k2", 200); }},
        {"it set again, at the end", [](NetProperties(&t)[2]) { t[0].Set("k1", 101); }},
        {"a missing key set", [](NetProperties(&t)[2]) { t[1].Set("late", 7); }},
        {"a missing key's value set again", [](NetProperties(&t)[2]) { t[1].Set("late", 8); }},
        {"merged out",
         [](NetProperties(&t)[2]) {
             t[1].Merge(NetProperties{{"k12", engine::NetValue()}});
         }},
        {"merged in",
         [](NetProperties(&t)[2]) {
             t[1].Merge(NetProperties{{"k12", 1201}, {"k1", 11}});
         }},
        {"one table copied over the other", [](NetProperties(&t)[2]) { t[0] = t[1]; }},
        {"a copy's value set", [](NetProperties(&t)[2]) { t[0].Set("k12", 1202); }},
        {"swapped", [](NetProperties(&t)[2]) { std::swap(t[0], t[1]); }},
        {"emptied", [](NetProperties(&t)[2]) { t[1] = NetProperties(); }},
        {"filled again", [](NetProperties(&t)[2]) { t[1] = Table(3); }},
    };
    PropertyCursor cursors[] = {PropertyCursor("k1"), PropertyCursor("k12"), PropertyCursor("late")};
    for (const auto& [name, edit] : kScript) {
        SCOPED_TRACE(name);
        edit(tables);
        for (int read = 0; read < 2; ++read)
            for (const NetProperties& table : tables)
                for (PropertyCursor& cursor : cursors) {
                    SCOPED_TRACE(cursor.key());
                    EXPECT_EQ(cursor.Get<int>(table), table.Get<int>(cursor.key()));
                    // One table read again straight after the other: each read gives its own table's answer.
                    EXPECT_EQ(cursor.Get<int>(tables[0]), tables[0].Get<int>(cursor.key()));
                    EXPECT_EQ(cursor.Get<int>(table), table.Get<int>(cursor.key()));
                }
    }
}

}  // namespace
}  // namespace sortie::app
