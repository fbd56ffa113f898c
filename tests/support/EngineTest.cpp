/*
 * Records what a world does during a test so that the test can assert on it afterwards. Log lines
 * reach LogCapture through a sink added to the world, while probe hooks reach a Journal through
 * one file-wide pointer to the current journal. The queries then filter or count those records
 * without changing them. A journal has to exist before probes act, since notes made while none is
 * current are dropped. The remaining helpers build objects, step frames and word the failures of
 * vector and rotation comparisons.
 */
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace sortie::engine::test {

LogCapture::LogCapture(World& world) : lines_(std::make_shared<std::vector<LogRecord>>()) {
    // The sink holds its own reference to the vector and none to this object, so after Clear it
    // goes on filling the same vector.
    world.AddLogSink([lines = lines_](const LogRecord& r) { lines->push_back(r); });
}

bool LogCapture::Contains(std::string_view text) const {
    // An empty text is found in every line, so Contains("") only says whether anything was logged.
    return std::any_of(lines_->begin(), lines_->end(),
                       [text](const LogRecord& r) { return r.text.find(text) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(lines_->begin(), lines_->end(), [level](const LogRecord& r) { return r.level == level; }));
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(lines_->begin(), lines_->end(), [&](const LogRecord& r) {
        return r.level == level && r.text.find(text) != std::string::npos;
    }));
}

std::string LogCapture::Dump() const {
    std::ostringstream out;
    for (const LogRecord& r : *lines_)
        out << Debug::LevelName(r.level) << ": " << r.text << "\n";
    return out.str();
}

namespace {
Journal* currentJournal = nullptr;

// Compares the end of the text. The size test keeps the subtraction from wrapping on short texts.
// "Gun.FixedUpdate" does not end in ".Update", because the dot is part of the hook, so each hook
// needs its own entry.
bool IsFrameHook(const std::string& text) {
    for (std::string_view hook : {".Update", ".FixedUpdate", ".LateUpdate"}) {
        if (text.size() >= hook.size() && text.compare(text.size() - hook.size(), hook.size(), hook) == 0) return true;
    }
    return false;
}
}  // namespace

// Journals nest: a new one takes over the notes and remembers the one before it. They must end in
// reverse order of creation, because only the current journal puts its predecessor back.
Journal::Journal() : previous_(currentJournal) {
    currentJournal = this;
}

Journal::~Journal() {
    if (currentJournal == this) currentJournal = previous_;
}

Journal* Journal::Current() {
    return currentJournal;
}

void Journal::Note(const Component* who, std::string_view what) {
    if (currentJournal == nullptr) return;
    currentJournal->Add(who->name() + "." + std::string(what), Time::frameCount());
}

std::vector<std::string> Journal::Texts(bool withFrameHooks) const {
    std::vector<std::string> out;
    for (const Entry& e : entries_)
        if (withFrameHooks || !IsFrameHook(e.text)) out.push_back(e.text);
    return out;
}

std::vector<std::string> Journal::Of(std::string_view object, bool withFrameHooks) const {
    // The dot keeps "Gun" from also matching "Gun2.Awake".
    std::string prefix = std::string(object) + ".";
    std::vector<std::string> out;
    for (const std::string& t : Texts(withFrameHooks))
        if (t.rfind(prefix, 0) == 0) out.push_back(t);
    return out;
}

// Matches whole texts and sees frame hooks too, so "Gun.Update" can be counted although Texts
// leaves it out by default.
int Journal::Count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [text](const Entry& e) { return e.text == text; }));
}

int Journal::FrameOf(std::string_view text) const {
    for (const Entry& e : entries_)
        if (e.text == text) return e.frame;
    return -1;
}

void EngineTest::Step(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i)
        world.Step(frameSeconds);
}

GameObject* EngineTest::Make(std::string name, GameObject* parent, bool active) {
    return world.CreateGameObject(std::move(name), parent ? parent->transform() : nullptr, active);
}

Probe* EngineTest::MakeProbe(std::string name, GameObject* parent, bool active) {
    return Make(std::move(name), parent, active)->AddComponent<Probe>();
}

std::string Show(const Vector3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

namespace checks {

::testing::AssertionResult VectorNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    // Each axis is judged alone: with a tolerance of 0.5, a difference of (0.5, 0.5, 0.5) passes
    // although the points are about 0.87 apart.
    if (Mathf::Abs(actual.x - expected.x) <= tolerance && Mathf::Abs(actual.y - expected.y) <= tolerance &&
        Mathf::Abs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Show(actual) << " differs from " << Show(expected) << " by more than "
                                         << tolerance;
}

::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected, float toleranceDegrees) {
    const float angle = Quaternion::Angle(actual, expected);
    // A NaN angle compares false here and so ends as a failure.
    if (angle <= toleranceDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations are " << angle << " degrees apart";
}

}  // namespace checks

}  // namespace sortie::engine::test

SORTIE_REGISTER_AS(sortie::engine::test::Probe, "Probe") {
    c.Method("Ping", &sortie::engine::test::Probe::Ping);
}
