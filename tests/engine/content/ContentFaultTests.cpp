// Content that used to crash the loader or slip past it: fields read twice, errors of the JSON library, deep
// nesting, duplicates and long values in messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Register.h"
#include "engine/ui/UIEvent.h"
#include "tests/engine/content/ContentTest.h"
#include "tests/support/TestName.h"

namespace sortie::engine {
namespace test {
// A field type whose decoder trusts its input, as a careless one might: what the JSON library raises in it
// must still come out as the loader's error.
struct Legacy {
    int value = 0;
};
}  // namespace test

// A specialisation has to sit in the namespace of its template, which is why the test namespace is
// closed and opened again around it. It also has to come before Rack is registered, where the
// field's traits are needed.
template <>
struct FieldTraits<test::Legacy> {
    // at() throws on a missing key and get<int>() on a value of the wrong type. Neither is caught
    // here, and the FieldReader that could report a placed error goes unused.
    static void Read(const nlohmann::json& j, test::Legacy& out, FieldReader&) { out.value = j.at("value").get<int>(); }
};
}  // namespace sortie::engine

namespace sortie::engine::test {
namespace {

// A record with a reference inside, for checking that references are bound at some depth and not
// just directly in a component.
struct Mount {
    std::string label;
    Ref<GameObject> at;
};

// Offers one field for each shape a reference or value can take: alone, in a record, in a list, in
// a list of lists and behind a decoder of its own. The documents below set one of them at a time,
// mostly through the same component type.
class Rack : public Component {
public:
    Ref<GameObject> target;
    Mount mount;
    std::vector<Mount> mounts;
    std::vector<std::vector<Ref<GameObject>>> grid;
    std::vector<float> table;
    std::string label;
    Ref<GameObject> spawn;
    Legacy legacy;
    std::vector<Legacy> legacies;
    UIEvent<> onFire;  // a list with references that its own decoder reads
};

// The registered name differs from the C++ name, so documents and messages do not depend on what
// the struct is called here.
SORTIE_RECORD_AS(Mount, "RackMount") {
    c.Field("label", &Mount::label);
    c.Field("at", &Mount::at);
}

// A field must be listed here before a document may set it; any other key in the component is
// refused as an unknown field.
SORTIE_REGISTER(Rack) {
    c.Field("target", &Rack::target);
    c.Field("mount", &Rack::mount);
    c.Field("mounts", &Rack::mounts);
    c.Field("grid", &Rack::grid);
    c.Field("table", &Rack::table);
    c.Field("label", &Rack::label);
    c.Field("spawn", &Rack::spawn);
    c.Field("legacy", &Rack::legacy);
    c.Field("legacies", &Rack::legacies);
    c.Field("onFire", &Rack::onFire);
}

// An unbound reference gives the word null, so expected strings can tell it from an object with an
// empty name.
std::string NameOf(const Ref<GameObject>& ref) {
    return ref ? ref->name : "null";
}

// The references a field holds, by target name: "A", "A,B" for a list, "A,B|C" for a list of lists.
std::string Targets(const Rack& rack, std::string_view field) {
    std::string out;
    // The separator is left out while the result is still empty. For rows C,A then none then B the
    // text grows from "C,A" to "C,A|" to "C,A||B", so an empty row in the middle stays visible.
    auto add = [&out](const std::string& name, const char* separator) { out += (out.empty() ? "" : separator) + name; };
    if (field == "target") return NameOf(rack.target);
    // The label is included to show which parts of a record a second read replaced: "y@A" is a new
    // label with the old reference.
    if (field == "mount") return rack.mount.label + "@" + NameOf(rack.mount.at);
    if (field == "mounts") {
        for (const Mount& m : rack.mounts)
            add(NameOf(m.at), ",");
        return out;
    }
    if (field == "onFire") {
        for (const PersistentCall& call : rack.onFire.calls)
            add(NameOf(call.target), ",");
        return out;
    }
    // Reached for any field name not handled above, so a new reference field needs its own branch
    // or it is reported as the grid.
    for (const auto& row : rack.grid) {
        std::string line;
        for (const auto& ref : row)
            line += (line.empty() ? "" : ",") + NameOf(ref);
        add(line, "|");
    }
    return out;
}

std::string Repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// ---------------------------------------------------------------------------------------------------------------
// A field read twice in one document: a nested prefab's component, then an override of it.

struct ReadTwice {
    // The two values are raw JSON, pasted into the documents as they stand; the label becomes the
    // test's name.
    const char* label;
    const char* field;
    const char* first;
    const char* second;
    const char* expected;  // Targets() of the field
};

// References are bound after reading, so one noted by the first read must not be written into an
// element that the second read moved or removed. Growing from one element to four makes the vector
// reallocate; shrinking from three to one leaves two noted places without an element. List
// elements start afresh on a second read ("null,null"), while a single record keeps what the
// second read leaves out ("y@A").
const ReadTwice kReadTwice[] = {
    {"list that grows and moves its elements", "mounts", R"([{"at": {"ref": "A"}}])",
     R"([{"at": {"ref": "B"}}, {"at": {"ref": "C"}}, {"at": {"ref": "A"}}, {"at": {"ref": "B"}}])", "B,C,A,B"},
    {"list that shrinks", "mounts", R"([{"at": {"ref": "A"}}, {"at": {"ref": "B"}}, {"at": {"ref": "C"}}])",
     R"([{"at": {"ref": "C"}}])", "C"},
    {"list of plain records after references", "mounts", R"([{"at": {"ref": "A"}}, {"at": {"ref": "B"}}])",
     R"([{"label": "x"}, {"label": "y"}])", "null,null"},
    {"list of lists", "grid", R"([[{"ref": "A"}], [{"ref": "B"}]])",
     R"([[{"ref": "C"}, {"ref": "A"}], [], [{"ref": "B"}]])", "C,A||B"},
    {"list of calls that its own decoder reads", "onFire", R"([{"target": {"ref": "A"}, "method": "Fire"}])",
     R"([{"target": {"ref": "B"}, "method": "Fire"}, {"target": {"ref": "C"}, "method": "Fire"},
         {"method": "Fire"}])",
     "B,C,null"},
    {"reference set to null", "target", R"({"ref": "A"})", "null", "null"},
    {"reference read again", "target", R"({"ref": "A"})", R"({"ref": "B"})", "B"},
    {"record keeps the reference the second read leaves out", "mount", R"({"label": "x", "at": {"ref": "A"}})",
     R"({"label": "y"})", "y@A"},
    {"record whose reference is read again", "mount", R"({"at": {"ref": "A"}})", R"({"at": {"ref": "C"}})", "@C"},
};

class FieldReadTwice : public ContentTest, public ::testing::WithParamInterface<ReadTwice> {};

TEST_P(FieldReadTwice, ReferencesResolveIntoTheValueOfTheLastRead) {
    const ReadTwice& c = GetParam();
    // The children give the references A, B and C something to find; the root's Rack is the
    // component that gets read twice.
    Write("Pod", R"({"kind": "prefab", "object": {"name": "Pod", "components": [{"type": "Rack"}],
        "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}})");
    // Sets the field once under components and once under overrides, in that order. The row
    // expecting "y@A" can pass only if both land in the same Rack. The text starts as a
    // std::string because two C strings cannot be joined with a plus.
    Write("Variant",
          std::string(R"({"kind": "prefab", "object": {"prefab": "Pod", "components": [{"type": "Rack", ")") + c.field +
              "\": " + c.first + R"(}], "overrides": [{"path": ".", "type": "Rack", ")" + c.field + "\": " + c.second +
              "}]}}");
    ContentLibrary& library = Open();
    GameObject* variant = nullptr;
    // Catching the error puts the loader's message, with its path, into the test report. FAIL also
    // returns, so the null check below is not reached.
    try {
        variant = library.LoadTemplate("Variant");
    } catch (const ContentError& e) {
        FAIL() << e.what();
    }
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(Targets(*variant->GetComponent<Rack>(), c.field), c.expected);
}

// Labels contain spaces, which googletest does not accept in a test name, so TestName converts
// them.
INSTANTIATE_TEST_SUITE_P(Fields, FieldReadTwice, ::testing::ValuesIn(kReadTwice),
                         [](const auto& info) { return TestName(info.param.label); });

TEST_F(ContentTest, TwoOverridesOfOneListBindIntoTheLastAndACopyFollows) {
    Write("Pod", R"({"kind": "prefab", "object": {"name": "Pod", "components": [{"type": "Rack"}],
        "children": [{"name": "A"}, {"name": "B"}]}})");
    // Both overrides name no path and apply to the root. The second list has three elements to the
    // first one's one, and "." refers to the root itself.
    Write("Variant", R"({"kind": "prefab", "object": {"prefab": "Pod", "overrides": [
        {"type": "Rack", "mounts": [{"at": {"ref": "A"}}]},
        {"type": "Rack", "mounts": [{"at": {"ref": "B"}}, {"at": {"ref": "A"}}, {"at": {"ref": "."}}]}]}})");
    ContentLibrary& library = Open();
    GameObject* copy = Instantiate(library.LoadTemplate("Variant"));
    ASSERT_NE(copy, nullptr);
    const Rack& rack = *copy->GetComponent<Rack>();
    // A and B are called the same in the template and in the copy, so the third element is the
    // telling one: only the copy's root is named Pod(Clone).
    EXPECT_EQ(Targets(rack, "mounts"), "B,A,Pod(Clone)") << "the copy's references follow the copy";
}

// ---------------------------------------------------------------------------------------------------------------
// Documents too deep to build, with their generators; the message names the file, the path and the limit.

using Files = std::vector<std::pair<std::string, std::string>>;

// An object of `levels` levels, one child each, whose bottom object is `bottom`.
std::string Tower(int levels, const std::string& bottom = R"({"name": "Bottom"})") {
    std::string text;
    // Wraps the bottom in levels - 1 objects, so the count includes the bottom: 3 levels are two
    // objects named L around it, and 1 level is the bottom alone. Built in a loop, so even a
    // thousand levels need no recursion here.
    for (int i = 0; i < levels - 1; ++i)
        text += R"({"name": "L", "children": [)";
    text += bottom;
    for (int i = 0; i < levels - 1; ++i)
        text += "]}";
    return text;
}

std::string ChildrenDeep(int levels, const std::string& bottom = R"({"name": "Bottom"})") {
    return R"({"kind": "prefab", "object": )" + Tower(levels, bottom) + "}";
}

// Prefabs P0 > P1 > ... > P<count>, each holding the next as `link` does, the last a plain object.
Files Chain(const std::string& prefix, int count, const std::function<std::string(const std::string&)>& link) {
    // Makes count + 1 documents: a count of 2 gives P0 linking to P1, P1 linking to P2, and P2 as
    // the plain base.
    Files files;
    for (int i = 0; i < count; ++i)
        files.emplace_back(prefix + std::to_string(i), link(prefix + std::to_string(i + 1)));
    files.emplace_back(prefix + std::to_string(count), R"({"kind": "prefab", "object": {"name": "Base"}})");
    return files;
}

// The root object is itself the nested prefab, so a chain of these adds prefab nesting without
// adding object levels.
std::string Variant(const std::string& of) {
    return R"({"kind": "prefab", "object": {"prefab": ")" + of + R"("}})";
}

// Holds the other prefab through a reference in a field, not as part of its tree. Loading follows
// such references too, so a chain of them has to meet the same limit.
std::string Spawner(const std::string& of) {
    return R"({"kind": "prefab", "object": {"components": [{"type": "Rack", "spawn": {"prefab": ")" + of + R"("}}]}})";
}

// Takes the list by value and returns it with one more document, so a table entry can be written
// as a single expression.
Files With(Files files, std::string name, std::string text) {
    files.emplace_back(std::move(name), std::move(text));
    return files;
}

struct DeepDocument {
    const char* label;
    Files files;        // Deep and whatever it uses
    bool scene;         // Deep is loaded as a scene, else as a prefab
    std::string start;  // the message starts with the file and the path
    std::string fault;
    // Templates that built before the fault stay loaded and are counted here; objects of the
    // refused document are not.
    std::size_t kept = 0;  // objects of the templates that did build and stay loaded
};

// Each child level costs two levels of JSON values, the array and the object in it. 65 objects
// need about 130 value levels, so the object limit of 64 reports them, while 1000 objects need
// about 2000 and meet the value limit of 256 first. In the nested case Tall's root replaces the
// bottom of Deep's 30 levels, giving 29 + 40 = 69, and Tall's own 40 objects remain loaded.
const DeepDocument kDeepDocuments[] = {
    {"thousand levels of children",
     {{"Deep", ChildrenDeep(1000)}},
     false,
     "Deep.json: /object/children/0/children/0/",
     ": values nest deeper than 256 levels"},
    {"one level of children too many",
     {{"Deep", ChildrenDeep(65)}},
     false,
     "Deep.json: /object/children/0/",
     ": objects nest deeper than 64 levels"},
    {"thousand levels of children in a scene",
     {{"Deep", R"({"kind": "scene", "objects": [)" + Tower(1000) + "]}"}},
     true,
     "Deep.json: /objects/0/children/0/",
     ": values nest deeper than 256 levels"},
    {"plain value nested deep in a field",
     {{"Deep", R"({"kind": "prefab", "object": {"components": [{"type": "Rack", "table": )" + std::string(100000, '[') +
                   std::string(100000, ']') + "}]}}"}},
     false,
     "Deep.json: /object/components/0/table/0/0/0/",
     ": values nest deeper than 256 levels"},
    {"plain value nested deep in a reference",
     {{"Deep", R"({"kind": "prefab", "object": {"components": [{"type": "Rack", "target": {"ref": ".", "note": )" +
                   std::string(5000, '[') + std::string(5000, ']') + "}}]}}"}},
     false,
     "Deep.json: /object/components/0/target/note/0/",
     ": values nest deeper than 256 levels"},
    {"nested prefab that makes the tree too deep",
     {{"Tall", ChildrenDeep(40)}, {"Deep", ChildrenDeep(30, R"({"prefab": "Tall"})")}},
     false,
     "Deep.json: /object/children/0/",
     ": objects nest deeper than 64 levels (prefab 'Tall' adds 40)",
     40},
    {"chain of prefab variants", With(Chain("V", 100, Variant), "Deep", Variant("V0")), false,
     "Deep.json: /object/prefab: nested prefab 'V0': ", ": prefabs nest deeper than 64 levels: Deep > V0 > V1 > "},
    {"chain of prefab references", With(Chain("R", 100, Spawner), "Deep", Spawner("R0")), false,
     "Deep.json: /object/components/0/spawn: prefab 'R0': ", ": prefabs nest deeper than 64 levels: Deep > R0 > R1 > "},
};

class DeepContent : public ContentTest, public ::testing::WithParamInterface<DeepDocument> {};

TEST_P(DeepContent, IsRefusedWithFilePathAndLimit) {
    for (const auto& [name, text] : GetParam().files)
        Write(name, text);
    ContentLibrary& library = Open();
    // Taken before loading, so that objects left over from a half-built tree show up as a
    // difference.
    std::size_t before = world.objectCount();
    std::string message;
    if (GetParam().scene) {
        // Loading a scene reports failure by its return value and the log, where LoadTemplate
        // throws. The message is therefore taken from the last log line.
        EXPECT_FALSE(world.LoadScene("Deep"));
        // Fatal, because back() on an empty list is undefined.
        ASSERT_GT(log.lines().size(), 0u);
        message = log.lines().back().text;
        // Cuts off whatever the log puts before the file name. If the name is absent, find gives
        // npos and the minimum turns it into the text's length, so the message becomes empty and
        // the checks below fail instead of substr throwing.
        message = message.substr(std::min(message.size(), message.find("Deep.json")));
    } else {
        try {
            library.LoadTemplate("Deep");
        } catch (const ContentError& e) {
            // If nothing is thrown the message stays empty, and the check of its start fails.
            message = e.what();
        }
    }
    EXPECT_EQ(message.rfind(GetParam().start, 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().fault), std::string::npos) << message;
    // Unshortened, a path to the value limit would repeat "/children/0" more than a hundred times,
    // which at 11 characters each is over 1100.
    EXPECT_LT(message.size(), 400u) << "a long path is shortened in the middle: " << message;
    EXPECT_EQ(world.objectCount(), before + GetParam().kept) << "half-built objects were left";
}

INSTANTIATE_TEST_SUITE_P(Documents, DeepContent, ::testing::ValuesIn(kDeepDocuments),
                         [](const auto& info) { return TestName(info.param.label); });

// The counterpart to the refusals above: exactly 64 object levels and exactly 64 prefabs must
// load, so a limit that is off by one fails in one test or the other.
TEST_F(ContentTest, NestingUpToTheLimitsBuilds) {
    Write("Tall", ChildrenDeep(40));
    Write("Full", ChildrenDeep(25, R"({"prefab": "Tall"})"));  // 24 levels above Tall's 40: 64 in all
    Write("Deep", ChildrenDeep(64));
    for (const auto& [name, text] : Chain("V", 62, Variant))  // V0 > ... > V62 and Chain: 64 prefabs
        Write(name, text);
    Write("Chain", Variant("V0"));
    ContentLibrary& library = Open();
    // The try sits inside the loop and ADD_FAILURE does not return, so one refused document does
    // not hide the result of the others.
    for (const char* name : {"Full", "Deep", "Chain"}) {
        try {
            EXPECT_NE(library.LoadTemplate(name), nullptr) << name;
        } catch (const ContentError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Duplicates that the JSON library or the path lookup would hide.

struct Duplicates {
    const char* label;
    std::vector<std::pair<const char*, const char*>> files;
    // Compared as a whole, so order and number count too; an empty list means the check must stay
    // silent.
    std::vector<std::string> problems;  // what the check reports, in order
};

// The path points at the later of the two, such as children/2 for the second Pylon, because lookup
// by path finds the first. Comment keys named "//" may repeat. A child can also clash with one its
// nested prefab brings along, and that is charged to the outer document. Clashes wholly inside
// Base are reported once, under Base.json, although Dup contains them as well.
const Duplicates kDuplicates[] = {
    {"duplicate key",
     {{"Dup", R"({"kind": "prefab", "object": {"components": [{"type": "Rack", "label": "a", "label": "b"}]}})"}},
     {"Dup.json: /object/components/0/label: duplicate key 'label'"}},
    {"duplicate key of a document",
     {{"Dup", R"({"kind": "prefab", "object": {}, "kind": "scene"})"}},
     {"Dup.json: /kind: duplicate key 'kind'"}},
    {"repeated comments are no duplicates",
     {{"Dup", R"({"kind": "prefab", "//": "one", "object": {"//": "a", "name": "X", "//": "b"}, "//": "two"})"}},
     {}},
    {"two children of one name",
     {{"Dup", R"({"kind": "prefab", "object": {"name": "Wing", "children": [{"name": "Pylon"}, {"name": "Flap"},
        {"name": "Pylon"}]}})"}},
     {"Dup.json: /object/children/2: a second child named 'Pylon' under 'Wing'; paths find the first"}},
    {"two scene roots of one name",
     {{"Dup", R"({"kind": "scene", "objects": [{"name": "Tank"}, {"name": "Tank"}]})"}},
     {"Dup.json: /objects/1: a second root object named 'Tank'; paths find the first"}},
    {"child that repeats a child of its nested prefab",
     {{"Base", R"({"kind": "prefab", "object": {"name": "Base", "children": [{"name": "Tip"}]}})"},
      {"Dup", R"({"kind": "prefab", "object": {"prefab": "Base", "children": [{"name": "Tip"}]}})"}},
     {"Dup.json: /object/children/0: a second child named 'Tip' under 'Base'; paths find the first"}},
    {"nested prefabs of one name",
     {{"Base", R"({"kind": "prefab", "object": {"name": "Base"}})"},
      {"Dup",
       R"({"kind": "prefab", "object": {"name": "Top", "children": [{"prefab": "Base"}, {"prefab": "Base"}]}})"}},
     {"Dup.json: /object/children/1: a second child named 'Base' under 'Top'; paths find the first"}},
    {"duplicates inside a nested prefab are its own",
     {{"Base", R"({"kind": "prefab", "object": {"name": "Base", "children": [{"name": "Tip"}, {"name": "Tip"}]}})"},
      {"Dup", R"({"kind": "prefab", "object": {"prefab": "Base", "children": [{"name": "Root"}]}})"}},
     {"Base.json: /object/children/1: a second child named 'Tip' under 'Base'; paths find the first"}},
};

class DuplicateContent : public ContentTest, public ::testing::WithParamInterface<Duplicates> {};

TEST_P(DuplicateContent, AreReportedByTheCheck) {
    for (const auto& [name, text] : GetParam().files)
        Write(name, text);
    EXPECT_EQ(Open().Check(), GetParam().problems);
}

INSTANTIATE_TEST_SUITE_P(Documents, DuplicateContent, ::testing::ValuesIn(kDuplicates),
                         [](const auto& info) { return TestName(info.param.label); });

// A repeated key leaves it unclear which value was meant, so nothing is built; two children of one
// name are both usable objects, so they load and are reported by the check alone.
TEST_F(ContentTest, ADuplicateKeyRefusesTheDocumentAndADuplicateNameDoesNot) {
    Write("Key", R"({"kind": "prefab", "object": {"name": "A", "name": "B"}})");
    Write("Names", R"({"kind": "prefab", "object": {"name": "Top", "children": [{"name": "X"}, {"name": "X"}]}})");
    ContentLibrary& library = Open();
    // Load answers null and writes the reason to the log, so the text is looked for there and not
    // in an exception.
    EXPECT_EQ(Resources::Load("Key"), nullptr);
    EXPECT_TRUE(log.Contains("Key.json: /object/name: duplicate key 'name'")) << log.Dump();
    GameObject* names = Resources::Load("Names");
    ASSERT_NE(names, nullptr) << log.Dump();
    EXPECT_EQ(names->transform()->childCount(), 2) << "both children are kept";
    // One problem for each of the two documents, although one of them has been loaded by now and
    // the other refused.
    EXPECT_EQ(library.Check().size(), 2u);
    EXPECT_EQ(library.Check().size(), 2u) << "a second check reports the same";
}

// ---------------------------------------------------------------------------------------------------------------
// Long values quoted in messages are cut.

struct LongValue {
    // The text is a complete document; the expected part is looked for anywhere in the message,
    // since the path before it varies.
    const char* label;
    std::string text;
    std::string expected;  // the start of the cut value, then the ellipsis
};

// 6000 characters, far beyond what a message may hold. It has to stand above the table, because
// globals in one source file are initialised in order and the table copies from it.
const std::string kLongName = Repeat("Ab", 3000);

// The expected text holds the first 40 characters of the long name, the least that must survive
// the cut. The accented letter takes two bytes in UTF-8, so its 20 repeats are also 40 bytes. An
// array is quoted as compact JSON, cut in the same way.
const LongValue kLongValues[] = {
    {"component type", R"({"kind": "prefab", "object": {"components": [{"type": ")" + kLongName + R"("}]}})",
     "/object/components/0/type: unknown component type '" + kLongName.substr(0, 40)},
    {"array where a string is expected",
     R"({"kind": "prefab", "object": {"components": [{"type": "Rack", "label": [)" + Repeat("12345,", 2000) + "0]}]}}",
     "/object/components/0/label: expected a string, found array [12345,12345,"},
    {"unknown field", R"({"kind": "prefab", "object": {"components": [{"type": "Rack", ")" + kLongName + R"(": 1}]}})",
     "unknown field '" + kLongName.substr(0, 40)},
    {"missing reference",
     R"({"kind": "prefab", "object": {"components": [{"type": "Rack", "target": {"ref": ")" + kLongName + R"("}}]}})",
     "/object/components/0/target: reference to a missing object '" + kLongName.substr(0, 40)},
    {"missing nested prefab", R"({"kind": "prefab", "object": {"children": [{"prefab": ")" + kLongName + R"("}]}})",
     "no content named '" + kLongName.substr(0, 40)},
    {"multi-byte text cut between characters",
     R"({"kind": "prefab", "object": {"components": [{"type": ")" + Repeat("\u00e9", 3000) + R"("}]}})",
     "unknown component type '" + Repeat("\u00e9", 20)},
};

class LongValues : public ContentTest, public ::testing::WithParamInterface<LongValue> {};

// The last check relies on the JSON library's dump(), which by default throws on a string that is
// not valid UTF-8. A cut through the middle of a two-byte letter would fail there.
TEST_P(LongValues, AreCutInMessages) {
    Write("Long", GetParam().text);
    std::string message;
    try {
        Open().LoadTemplate("Long");
    } catch (const ContentError& e) {
        // Without an exception the message stays empty and the first check below fails.
        message = e.what();
    }
    EXPECT_EQ(message.rfind("Long.json: /object/", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
    EXPECT_NE(message.find("\u2026"), std::string::npos) << message;
    // The bound covers the whole message, file name and path included, not just the quoted value.
    EXPECT_LT(message.size(), 400u) << message;
    // Cut at a character boundary: the message stays valid UTF-8.
    EXPECT_NO_THROW((void)nlohmann::json(message).dump()) << message;
}

INSTANTIATE_TEST_SUITE_P(Values, LongValues, ::testing::ValuesIn(kLongValues),
                         [](const auto& info) { return TestName(info.param.label); });

// ---------------------------------------------------------------------------------------------------------------
// Errors raised by others than the loader are placed too.

struct Careless {
    // The fields text is a key with its value, pasted into a Rack component after its type.
    const char* label;
    const char* fields;
    const char* expected;
};

// The misspelt key makes at() throw, and the string "2" makes get<int>() throw. The expected texts
// carry the library's wording without its bracketed exception id. The index in legacies/1 has to
// come from the loader, since the decoder does not know which element it is reading.
const Careless kCareless[] = {
    {"in a field", R"("legacy": {"valeu": 1})", "Bad.json: /object/components/0/legacy: key 'value' not found"},
    {"in a list element", R"("legacies": [{"value": 1}, {"value": "2"}])",
     "Bad.json: /object/components/0/legacies/1: type must be number, but is string"},
};

class CarelessDecoder : public ContentTest, public ::testing::WithParamInterface<Careless> {};

TEST_P(CarelessDecoder, ErrorBecomesTheLoadersWithFileAndPath) {
    Write("Bad", std::string(R"({"kind": "prefab", "object": {"components": [{"type": "Rack", )") + GetParam().fields +
                     "}]}}");
    ContentLibrary& library = Open();
    // The decoder fails after the object and its Rack have been started, so the count below shows
    // whether an exception from outside the loader still leads to a clean-up.
    std::size_t before = world.objectCount();
    try {
        library.LoadTemplate("Bad");
        FAIL() << "loaded a bad document";
    } catch (const ContentError& e) {
        // Compared in full, unlike the messages in the tests above, so any extra text around the
        // library's wording fails here.
        EXPECT_EQ(std::string(e.what()), GetParam().expected);
    }
    EXPECT_EQ(world.objectCount(), before) << "half-built objects were left";
}

INSTANTIATE_TEST_SUITE_P(Decoders, CarelessDecoder, ::testing::ValuesIn(kCareless),
                         [](const auto& info) { return TestName(info.param.label); });

}  // namespace
}  // namespace sortie::engine::test
