/*
 * Writes small JSON documents under content names, opens a content library over them and checks
 * what comes out: templates, scenes, bound references, error text and lifecycle calls. The Part
 * component below is the main probe, with registered fields for documents to fill and an Awake and
 * OnDestroy that write to the journal. The fixture's world, log and journal are shared by the
 * steps of a test, so objects can be counted and messages searched after a load. Documents are
 * written before Open, because the library keeps what the folder held at that moment. Failures are
 * exercised through LoadTemplate, which throws, through Resources::Load and LoadScene, which log
 * and return null or false, and through Check, which returns the problems as a list.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Register.h"
#include "tests/engine/content/ContentTest.h"
#include "tests/support/TestName.h"

namespace sortie::engine::test {
namespace {

// A plain record held by value inside Part::sections. It is no component, so it has no object, no
// Awake and no reference to it; content can reach it just through the list that holds it.
struct Section {
    float alpha = 0.0f;
    float cl = 0.0f;
};

// Has a field for the kinds of value the tests feed in: scalars, vector, colour, curve, lists,
// records and references. The defaults of count, speed, label and armed differ from what kAircraft
// gives the root, so a field that was skipped shows up as a wrong value.
class Part : public Component {
public:
    int count = 1;
    float speed = 2.0f;
    std::string label = "none";
    bool armed = false;
    Vector3 offset;
    Color tint = Color::white();
    AnimationCurve lift;
    std::vector<float> table;
    std::vector<Section> sections;
    // Written in content as a path, {"ref": "Body/Nose"}, and bound to the object at that path.
    Ref<GameObject> target;
    // Also written as an object path, but bound to the Part on that object. Loading fails if the
    // object has none.
    Ref<Part> partner;
    // Written as {"prefab": ...}. It holds the template itself, not an instance of it.
    Ref<GameObject> spawn;
    Ref<Component> any;  // a field of the base type: content names which component

    // Not registered below, so no document can set it. It turns true just when Awake runs while an
    // object named "Second" can be found.
    bool sawSibling = false;
    void Awake() override {
        // Scene objects are all in place before the first Awake.
        sawSibling = GameObject::Find("Second") != nullptr;
        // Tests read these notes back as the object's name, a dot and the event, for example
        // "Body.Awake".
        Journal::Note(this, "Awake");
    }
    void OnDestroy() override { Journal::Note(this, "OnDestroy"); }
};

// The strings are the JSON keys a record accepts. Any other key is an error that names the record,
// as in "unknown field 'cm' of Section".
SORTIE_RECORD(Section) {
    c.Field("alpha", &Section::alpha);
    c.Field("cl", &Section::cl);
}

// Ties JSON keys to members. A member left out here cannot be set from content, and a key that is
// not listed fails the load, so a new field that documents should fill needs a line here as well.
SORTIE_REGISTER(Part) {
    c.Field("count", &Part::count);
    c.Field("speed", &Part::speed);
    c.Field("label", &Part::label);
    c.Field("armed", &Part::armed);
    c.Field("offset", &Part::offset);
    c.Field("tint", &Part::tint);
    c.Field("lift", &Part::lift);
    c.Field("table", &Part::table);
    c.Field("sections", &Part::sections);
    c.Field("target", &Part::target);
    c.Field("partner", &Part::partner);
    c.Field("spawn", &Part::spawn);
    c.Field("any", &Part::any);
}

// Has no fields and is not a Part. That makes it a component that Part::any can hold and
// Part::partner cannot, which the tests of named components depend on.
class Beacon : public Component {};
SORTIE_REGISTER(Beacon) {}

// Nested inside kAircraft and also referred to as a template. The count of 7 is set nowhere in the
// nesting document, so finding 7 on LeftWing shows that the prefab's own values survive nesting.
const char* kWing = R"({"kind": "prefab", "object": {"name": "Wing", "components": [{"type": "Part", "count": 7}],
    "children": [{"name": "Tip", "position": [4, 0, 0]}]}})";

// The two assets are defined in the same document that uses them. The wing is named both ways, by
// full name "parts/Wing" in spawn and by short name "Wing" among the children. LeftWing gets
// values from three places: the Wing prefab, its own components entry and its overrides.
const char* kAircraft = R"({
  "kind": "prefab",
  "assets": {"LiftCurve": [[0, 0], [10, 1.2], [20, 0.8]], "Half": 0.5},
  "object": {
    "name": "Jet", "tag": "Player", "layer": 13, "position": [1, 2, 3], "rotation": [0, 90, 0],
    "components": [{
      "type": "Part", "count": 3, "speed": 4.5, "label": "object", "armed": true, "offset": [0, 1, 0],
      "tint": "#FF000080", "lift": {"asset": "LiftCurve"}, "table": [1, -2.5, {"asset": "Half"}, 3000000000, 0.25],
      "sections": [{"alpha": 5, "cl": 0.5, "//": "comments may sit in records too"}, {"alpha": 10, "cl": 1.0}],
      "target": {"ref": "Body/Nose"}, "partner": {"ref": "Body"}, "spawn": {"prefab": "parts/Wing"}
    }],
    "children": [
      {"name": "Body", "components": [{"type": "Part", "target": {"ref": "."}}],
       "children": [{"name": "Nose", "active": false}]},
      {"prefab": "Wing", "name": "LeftWing", "position": [-2, 0, 0],
       "components": [{"type": "Part", "label": "left"}],
       "overrides": [{"path": ".", "type": "Part", "speed": 9}]}
    ]
  }
})";

TEST_F(ContentTest, PrefabTemplateCarriesItsFieldsReferencesNestedPrefabsAndAssets) {
    Write("parts/Wing", kWing);
    Write("aircraft/Jet", kAircraft);
    ContentLibrary& library = Open();

    // The short name is enough, since a single document ends in "Jet".
    GameObject* jet = library.LoadTemplate("Jet");
    ASSERT_NE(jet, nullptr) << log.Dump();
    // A template is an asset kept outside the active hierarchy, which is why its parts get no
    // Awake and the journal is still empty.
    EXPECT_TRUE(jet->isAsset());
    EXPECT_FALSE(jet->activeInHierarchy());
    EXPECT_TRUE(journal.Texts().empty()) << "a template never wakes";
    EXPECT_EQ(jet->tag, "Player");
    EXPECT_EQ(jet->layer(), 13);
    EXPECT_TRUE(VectorNear(jet->transform()->localPosition(), Vector3(1, 2, 3), 1e-5f));

    auto* part = jet->GetComponent<Part>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->count, 3);
    EXPECT_FLOAT_EQ(part->speed, 4.5f);
    EXPECT_EQ(part->label, "object");
    EXPECT_TRUE(part->armed);
    // The last two hex digits of "#FF000080" are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(part->tint.a, 128.0f / 255.0f, 1e-6f);
    // 10 is a key of LiftCurve, so the value is exactly that key's 1.2 and the check does not
    // depend on how the curve blends between keys.
    EXPECT_FLOAT_EQ(part->lift.Evaluate(10.0f), 1.2f);
    // The asset in the middle of the list is replaced by its number, 0.5. 3000000000 is too big
    // for a 32-bit int but fine for a float list. These values are all exact as floats, so
    // comparing with == works.
    EXPECT_EQ(part->table, (std::vector<float>{1, -2.5f, 0.5f, 3e9f, 0.25f}));
    ASSERT_EQ(part->sections.size(), 2u);
    EXPECT_FLOAT_EQ(part->sections[1].cl, 1.0f);
    // The path is followed from the object that carries the part, and it finds Nose although that
    // object is inactive.
    EXPECT_EQ(part->target.get(), jet->transform()->Find("Body/Nose")->gameObject());
    EXPECT_EQ(part->partner.get(), jet->transform()->Find("Body")->gameObject()->GetComponent<Part>());
    ASSERT_NE(part->spawn.get(), nullptr);
    // Loading the same name twice must give the same pointer, so a template is built once and then
    // reused.
    EXPECT_EQ(part->spawn.get(), library.LoadTemplate("parts/Wing")) << "a prefab reference is the template";

    Transform* left = jet->transform()->Find("LeftWing");
    ASSERT_NE(left, nullptr);
    auto* leftPart = left->gameObject()->GetComponent<Part>();
    // A components entry on a nested prefab whose type the root already has is merged into that
    // component. Adding a second Part would leave two here.
    EXPECT_EQ(left->gameObject()->GetComponents<Part>().size(), 1u) << "the nested root's part is changed, not added";
    // Traces the three layers: count 7 comes from Wing, label "left" from the components entry,
    // and speed 9 from the override whose path "." means the nested root.
    EXPECT_EQ(leftPart->count, 7);
    EXPECT_EQ(leftPart->label, "left");
    EXPECT_FLOAT_EQ(leftPart->speed, 9.0f);
    EXPECT_NE(left->Find("Tip"), nullptr);
}

TEST_F(ContentTest, InstantiatedCopyWakesAndItsReferencesFollowTheCopy) {
    Write("parts/Wing", kWing);
    Write("aircraft/Jet", kAircraft);
    // The returned library is not needed, but the call is: Resources::Load below finds its
    // documents through what Open set up.
    Open();

    GameObject* tmpl = Resources::Load("Jet");
    ASSERT_NE(tmpl, nullptr) << log.Dump();
    // The position given here replaces the template's own (1, 2, 3), as the check on position()
    // shows.
    GameObject* copy = Instantiate(tmpl, Vector3(100, 0, 0), Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    auto* part = copy->GetComponent<Part>();
    // A reference to an object inside the copied tree must be moved to the matching object of the
    // copy. If it kept pointing at the template's Nose, the copy would act on an object that never
    // wakes.
    EXPECT_EQ(part->target.get(), copy->transform()->Find("Body/Nose")->gameObject());
    EXPECT_EQ(part->spawn.get(), Resources::Load("parts/Wing")) << "references outside the tree stay";
    EXPECT_TRUE(VectorNear(copy->transform()->position(), Vector3(100, 0, 0), 1e-4f));
    // Root, Body and the wing woke; the inactive nose has no part.
    EXPECT_EQ(journal.Count("Jet(Clone).Awake"), 1);
    // Just the root's name gains "(Clone)"; children keep the names from the document.
    EXPECT_EQ(journal.Count("Body.Awake"), 1);
    EXPECT_EQ(journal.Count("LeftWing.Awake"), 1);
}

TEST_F(ContentTest, SceneObjectsAreAllInPlaceBeforeTheFirstAwake) {
    // First refers to Second, which is listed after it, so references can be bound only once the
    // whole list of objects exists.
    Write("scenes/Two", R"({"kind": "scene", "objects": [
        {"name": "First", "components": [{"type": "Part", "partner": {"ref": "Second"}}]},
        {"name": "Second", "components": [{"type": "Part"}]}]})");
    Open();
    ASSERT_TRUE(world.LoadScene("Two")) << log.Dump();
    GameObject* first = GameObject::Find("First");
    ASSERT_NE(first, nullptr);
    // Set in First's Awake, so it proves that Second could already be found when the earlier
    // object woke.
    EXPECT_TRUE(first->GetComponent<Part>()->sawSibling);
    EXPECT_EQ(first->GetComponent<Part>()->partner.get(), GameObject::Find("Second")->GetComponent<Part>());
    EXPECT_EQ(world.activeScene()->name(), "Two");
}

// A reference may name the component it means: a field of a base type then takes that one, not the object's first.
TEST_F(ContentTest, AReferenceThatNamesAComponentBindsThatComponent) {
    // Part is listed before Beacon, so a lookup by base type alone would give Part for the field
    // "any". Beacon also comes after the part that refers to it, so the reference has to wait
    // until the object's components are made.
    Write("Lamp", R"({"kind": "prefab", "object": {"name": "Lamp", "components": [
        {"type": "Part", "any": {"ref": ".", "component": "Beacon"}, "partner": {"ref": ".", "component": "Part"}},
        {"type": "Beacon"}]}})");
    Open();
    GameObject* lamp = Resources::Load("Lamp");
    ASSERT_NE(lamp, nullptr) << log.Dump();
    auto* part = lamp->GetComponent<Part>();
    EXPECT_EQ(part->any.get(), lamp->GetComponent<Beacon>());
    EXPECT_EQ(part->partner.get(), part);
}

// Two documents may share a last name part as long as they are asked for by full name. The short
// name then gives null and a message listing the candidates, instead of picking one of them.
TEST_F(ContentTest, ShortNamesMustBeUniqueAndUnknownNamesAreClearErrors) {
    Write("a/Tank", R"({"kind": "prefab", "object": {"name": "TankA"}})");
    Write("b/Tank", R"({"kind": "prefab", "object": {"name": "TankB"}})");
    ContentLibrary& library = Open();
    EXPECT_EQ(library.LoadTemplate("a/Tank")->name, "TankA");
    // Resources::Load turns the failure into null and a log line, whereas LoadTemplate throws
    // ContentError for a document it cannot build.
    EXPECT_EQ(Resources::Load("Tank"), nullptr);
    EXPECT_TRUE(log.Contains("content name 'Tank' is ambiguous: a/Tank, b/Tank")) << log.Dump();
    EXPECT_EQ(Resources::Load("Missing"), nullptr);
    EXPECT_TRUE(log.Contains("no content named 'Missing'")) << log.Dump();
}

struct BadDocument {
    // Passed through TestName to make the test's name, so labels must remain distinct after that:
    // GoogleTest refuses duplicate names in a suite.
    const char* label;
    const char* text;
    const char* expected;  // the message must name the file, the JSON path and the fault
};

// Each row holds one fault, as the test expects exactly one problem from Check. Misspelt keys such
// as "sped" and "nmae" are the input under test; correcting them would remove the fault. The
// number rows sit past different limits: 1e400 is beyond a double and stops the JSON parser, 1e39
// fits a double but not a float (about 3.4e38), and 2147483648 is one more than a 32-bit int
// holds. For lists the path ends in the index, so the third entry of table is /table/2.
const BadDocument kBadDocuments[] = {
    {"malformed JSON", R"({"kind": "prefab", "object": {"name": "X",}})",
     "Bad.json: /object: invalid JSON: parse error"},
    {"unknown component type", R"({"kind": "prefab", "object": {"components": [{"type": "Warp"}]}})",
     "Bad.json: /object/components/0/type: unknown component type 'Warp'"},
    {"field of the wrong type", R"({"kind": "prefab", "object": {"components": [{"type": "Part", "speed": "fast"}]}})",
     "Bad.json: /object/components/0/speed: expected a number, found string"},
    {"whole number expected", R"({"kind": "prefab", "object": {"components": [{"type": "Part", "count": 1.5}]}})",
     "/object/components/0/count: expected a whole number"},
    {"unknown field", R"({"kind": "prefab", "object": {"components": [{"type": "Part", "sped": 1}]}})",
     "/object/components/0/sped: unknown field 'sped' of Part"},
    {"reference to a missing path",
     R"({"kind": "prefab", "object": {"components": [{"type": "Part", "target": {"ref": "Body/Tail"}}]}})",
     "/object/components/0/target: reference to a missing object 'Body/Tail'"},
    {"reference without the component",
     R"({"kind": "prefab", "object": {"components": [{"type": "Part", "partner": {"ref": "Plain"}}],
        "children": [{"name": "Plain"}]}})",
     "/object/components/0/partner: 'Plain': object 'Plain' has no component of the field's type"},
    {"bad record field",
     R"({"kind": "prefab", "object": {"components": [{"type": "Part", "sections": [{"alpha": 1, "cm": 2}]}]}})",
     "/object/components/0/sections/0/cm: unknown field 'cm' of Section"},
    {"unknown object key", R"({"kind": "prefab", "object": {"nmae": "X"}})", "/object/nmae: unknown key 'nmae'"},
    {"layer out of range", R"({"kind": "prefab", "object": {"layer": 40}})", "/object/layer: a layer is 0..31"},
    {"prefab that contains itself", R"({"kind": "prefab", "object": {"children": [{"prefab": "Bad"}]}})",
     "contains itself"},
    {"missing asset", R"({"kind": "prefab", "object": {"components": [{"type": "Part", "lift": {"asset": "Nope"}}]}})",
     "/object/components/0/lift: unknown asset 'Nope'"},
    {"override path that is not a string",
     R"({"kind": "prefab", "object": {"components": [{"type": "Part"}], "overrides": [{"path": 5, "type": "Part"}]}})",
     "Bad.json: /object/overrides/0/path: expected a string, found number 5"},
    {"number beyond a double", R"({"kind": "prefab", "object": {"components": [{"type": "Part", "speed": 1e400}]}})",
     "Bad.json: /object/components/0/speed: invalid JSON: number overflow parsing '1e400'"},
    {"number beyond a double in a list",
     R"({"kind": "prefab", "object": {"components": [{"type": "Part", "table": [1, -1e400]}]}})",
     "Bad.json: /object/components/0/table/1: invalid JSON: number overflow parsing '-1e400'"},
    {"number beyond a float in a list",
     R"({"kind": "prefab", "object": {"components": [{"type": "Part", "table": [1, 2, 1e300]}]}})",
     "Bad.json: /object/components/0/table/2: number out of range: 1e+300"},
    {"list element of the wrong type",
     R"({"kind": "prefab", "object": {"components": [{"type": "Part", "table": [1, "two", 3]}]}})",
     "Bad.json: /object/components/0/table/1: expected a number, found string"},
    {"missing asset in a list",
     R"({"kind": "prefab", "object": {"components": [{"type": "Part", "table": [1, {"asset": "Nope"}]}]}})",
     "Bad.json: /object/components/0/table/1: unknown asset 'Nope'"},
    {"number beyond a float", R"({"kind": "prefab", "object": {"components": [{"type": "Part", "speed": 1e300}]}})",
     "Bad.json: /object/components/0/speed: number out of range: 1e+300"},
    {"number beyond a float in a vector",
     R"({"kind": "prefab", "object": {"components": [{"type": "Part", "offset": [0, -1e39, 0]}]}})",
     "Bad.json: /object/components/0/offset/1: number out of range: -1e+39"},
    {"whole number beyond an int", R"({"kind": "prefab", "object": {"layer": 2147483648}})",
     "Bad.json: /object/layer: number out of range: 2147483648"},
    {"whole number beyond an int as a double", R"({"kind": "prefab", "object": {"layer": 1e10}})",
     "Bad.json: /object/layer: number out of range: 10000000000.0"},
    {"duplicate key", R"({"kind": "prefab", "object": {"components": [{"type": "Part", "count": 1, "count": 2}]}})",
     "Bad.json: /object/components/0/count: duplicate key 'count'"},
    {"named component that is not a string",
     R"({"kind": "prefab", "object": {"components": [{"type": "Part", "partner": {"ref": ".", "component": 5}}]}})",
     "Bad.json: /object/components/0/partner: \"component\" must name a component type"},
    {"named component missing",
     R"({"kind": "prefab", "object": {"components": [{"type": "Part", "any": {"ref": "Plain", "component": "Part"}}],
        "children": [{"name": "Plain"}]}})",
     "/object/components/0/any: 'Plain': object 'Plain' has no component 'Part'"},
    {"named component of another type",
     R"({"kind": "prefab", "object": {"components": [{"type": "Part", "partner": {"ref": ".", "component": "Beacon"}},
        {"type": "Beacon"}]}})",
     "/object/components/0/partner: '.': component 'Beacon' is not of the field's type"},
    {"named component for an object field",
     R"({"kind": "prefab", "object": {"components": [{"type": "Part", "target": {"ref": ".", "component": "Part"}}]}})",
     "/object/components/0/target: '.': a component is named for a field that holds an object"},
    {"reference with a path that is not a string",
     R"({"kind": "prefab", "object": {"components": [{"type": "Part", "target": {"ref": 5}}]}})",
     "Bad.json: /object/components/0/target: \"ref\" must be a path string"},
};

// Combines the fixture with a row of the table, so every bad document runs as a test of its own
// with a new fixture.
class BadContent : public ContentTest, public ::testing::WithParamInterface<BadDocument> {};

// The document is always written as "Bad". The expected texts start with "Bad.json" and the row
// for a prefab that contains itself refers to "Bad", so this name and the table must change
// together.
TEST_P(BadContent, FailsWithFileAndPathAndLeavesNothingBehind) {
    Write("Bad", GetParam().text);
    ContentLibrary& library = Open();
    // Counted after Open and before the load, so a difference later can come just from objects the
    // failed load made.
    std::size_t before = world.objectCount();
    try {
        // Must throw. If it returns, FAIL ends the test, and an exception of another type is not
        // caught here and is reported by GoogleTest as a failure.
        library.LoadTemplate("Bad");
        FAIL() << "loaded a bad document";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
    }
    // Many rows fail after some objects exist, for example when a reference is bound, so the
    // loader has to destroy what it built before the error leaves it.
    EXPECT_EQ(world.objectCount(), before) << "half-built objects were left";
    // Checking after the failed load must still report the fault, and once, not a second time for
    // the earlier attempt.
    std::vector<std::string> problems = library.Check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(GetParam().expected), std::string::npos) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(Documents, BadContent, ::testing::ValuesIn(kBadDocuments),
                         [](const auto& info) { return TestName(info.param.label); });

// The new scene has to be built in full before the old one is given up. Otherwise a broken
// document would leave the world with neither.
TEST_F(ContentTest, SceneThatCannotBeBuiltLeavesTheLoadedSceneAsItWas) {
    Write("scenes/Good", R"({"kind": "scene", "objects": [{"name": "Keeper", "components": [{"type": "Part"}]}]})");
    // A is sound and the fault is in B, at index 1, so by the time the reference fails there is an
    // object to clean up. That is why the message says /objects/1 and why A must not be found
    // afterwards.
    Write("scenes/Broken", R"({"kind": "scene", "objects": [{"name": "A"}, {"name": "B",
        "components": [{"type": "Part", "target": {"ref": "Nowhere"}}]}]})");
    Open();
    ASSERT_TRUE(world.LoadScene("Good"));
    std::size_t before = world.objectCount();
    EXPECT_FALSE(world.LoadScene("Broken"));
    EXPECT_TRUE(log.Contains("Scene 'Broken' couldn't be loaded: scenes/Broken.json: /objects/1/components/0/target"))
        << log.Dump();
    EXPECT_EQ(world.objectCount(), before);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    // Finding Keeper is not enough by itself: a scene torn down and loaded again would also
    // contain one. A count of 0 shows that it was never destroyed.
    EXPECT_EQ(journal.Count("Keeper.OnDestroy"), 0);
}

// Loaded scenes go from One to Other, then to Other with One, then to One alone. Alpha is
// destroyed by the second load and made anew by the third; Beta goes when its scene is unloaded by
// name.
TEST_F(ContentTest, LoadingASceneReplacesTheLoadedOneAndUnloadRunsOnDestroy) {
    Write("scenes/One", R"({"kind": "scene", "objects": [{"name": "Alpha", "components": [{"type": "Part"}]}]})");
    Write("scenes/Other", R"({"kind": "scene", "objects": [{"name": "Beta", "components": [{"type": "Part"}]}]})");
    Open();
    ASSERT_TRUE(world.LoadScene("One"));
    ASSERT_TRUE(world.LoadScene("Other"));
    EXPECT_EQ(journal.Count("Alpha.OnDestroy"), 1);
    EXPECT_EQ(GameObject::Find("Alpha"), nullptr);
    // The second argument makes the load additive. Without it, Beta would be destroyed here and
    // the next check would fail.
    ASSERT_TRUE(world.LoadScene("One", true));
    EXPECT_NE(GameObject::Find("Beta"), nullptr) << "an additive load keeps the loaded scene";
    EXPECT_TRUE(world.UnloadScene("Other"));
    EXPECT_EQ(journal.Count("Beta.OnDestroy"), 1);
    EXPECT_NE(GameObject::Find("Alpha"), nullptr);
}

// Documents are parsed when first looked up, except those that may share assets, which every document can use from
// the start: however the key is written, its assets are known before any document that names them is built.
struct SharedAssets {
    // Used as the test name as it stands, so it may hold just letters, digits and underscores.
    const char* label;
    const char* key;  // as written in the file
};

class AssetsKey : public ContentTest, public ::testing::WithParamInterface<SharedAssets> {};

// Jet uses "Half" without saying which document defines it, so the name can be resolved only if
// the library has already taken in the shared assets.
TEST_P(AssetsKey, IsSeenBeforeAnyDocumentIsBuilt) {
    // The key is spliced between the quotes unchanged, so an escape in it reaches the file as
    // written and is left for the JSON reader to undo.
    Write("shared/Numbers", std::string(R"({"kind": "assets", ")") + GetParam().key + R"(": {"Half": 0.5}})");
    Write("Jet", R"({"kind": "prefab", "object": {"components": [{"type": "Part", "table": [{"asset": "Half"}]}]}})");
    ContentLibrary& library = Open();
    // Asked before any template is loaded, so Open itself must have found the asset. After the
    // load this check could pass for the wrong reason.
    ASSERT_NE(library.FindAsset("Half"), nullptr);
    GameObject* jet = library.LoadTemplate("Jet");
    EXPECT_EQ(jet->GetComponent<Part>()->table, std::vector<float>{0.5f});
}

// The doubled backslash puts one backslash in the file, which makes it a JSON escape. After
// parsing, all three rows give the key "assets"; a search of the raw text for that word would find
// just the first.
const SharedAssets kAssetsKeys[] = {
    {"plain", "assets"},
    {"one_escape", "asse\\u0074s"},
    {"all_escaped", "\\u0061\\u0073\\u0073\\u0065\\u0074\\u0073"},
};
INSTANTIATE_TEST_SUITE_P(Written, AssetsKey, ::testing::ValuesIn(kAssetsKeys),
                         [](const auto& info) { return std::string(info.param.label); });

// What a document builds is what the folder held when the library opened it, though it is parsed later; a
// document that is not valid JSON reports it when first used and in the check, as if it had been parsed at once.
TEST_F(ContentTest, ADocumentParsedLaterIsTheOneReadAtTheStart) {
    Write("Tank", R"({"kind": "prefab", "object": {"name": "Before"}})");
    // Cut off inside the object, so it is not valid JSON. Open must still succeed, as the fault is
    // reported on first use.
    Write("Broken", R"({"kind": "prefab", "object": {)");
    ContentLibrary& library = Open();
    // Replaces the file after Open but before Tank is first used. Reading the disk at first use
    // would give "After".
    Write("Tank", R"({"kind": "prefab", "object": {"name": "After"}})");
    EXPECT_EQ(library.LoadTemplate("Tank")->name, "Before");
    EXPECT_EQ(Resources::Load("Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Broken.json: ") && log.Contains("invalid JSON")) << log.Dump();
    const std::vector<std::string> problems = library.Check();
    // Tank is sound and Broken has already failed once through Resources::Load, yet the check
    // lists Broken exactly once.
    ASSERT_EQ(problems.size(), 1u);
    // rfind with start 0 can match just at the beginning, so this tests that the message starts
    // with the file name.
    EXPECT_EQ(problems[0].rfind("Broken.json: ", 0), 0u) << problems[0];
    EXPECT_NE(problems[0].find("invalid JSON"), std::string::npos) << problems[0];
}

// Asset names are shared by all documents, so the folders do not keep the two "Drag" curves apart.
// Check alone finds the clash, with nothing loaded, and reports it once: at the second definition,
// naming the file that holds the first.
TEST_F(ContentTest, DuplicateAssetNamesAreReported) {
    Write("curves/A", R"({"kind": "assets", "assets": {"Drag": [[0, 0]]}})");
    Write("curves/B", R"({"kind": "assets", "assets": {"Drag": [[0, 1]]}})");
    std::vector<std::string> problems = Open().Check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("curves/B.json: /assets/Drag: asset already defined in curves/A.json"),
              std::string::npos)
        << problems[0];
}

}  // namespace
}  // namespace sortie::engine::test
