#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sortie::engine::test {

// Collects what a world logs, so that tests assert on expected error lines instead of printing them.
class LogCapture {
public:
    explicit LogCapture(World& world);

    // Some captured line contains text.
    bool Contains(std::string_view text) const;
    // Lines of a level, or of a level that contain text.
    int Count(LogLevel level) const;
    int Count(LogLevel level, std::string_view text) const;
    const std::vector<LogRecord>& lines() const { return *lines_; }
    void Clear() { lines_->clear(); }
    // Every line, one a row, for failure messages.
    std::string Dump() const;

private:
    // Shared with the sink: the world logs from its destructor, possibly after this capture is gone.
    std::shared_ptr<std::vector<LogRecord>> lines_;
};

// What probes saw, in order: "object.Hook" or "object.Message(arg)", with the frame it happened in.
class Journal {
public:
    struct Entry {
        std::string text;
        int frame;
    };

    Journal();
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    static Journal* Current();
    static void Note(const Component* who, std::string_view what);

    void Add(std::string text, int frame) { entries_.push_back({std::move(text), frame}); }
    // Entries in order, without the per-frame hooks (Update, FixedUpdate, LateUpdate) unless asked for.
    std::vector<std::string> Texts(bool withFrameHooks = false) const;
    // Entries that mention object (as "object.").
    std::vector<std::string> Of(std::string_view object, bool withFrameHooks = false) const;
    int Count(std::string_view text) const;
    // Frame of the first entry equal to text, or -1.
    int FrameOf(std::string_view text) const;
    const std::vector<Entry>& entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    Journal* previous_;
};

// A component that records every lifecycle hook it receives into the current journal.
class Probe : public Component {
public:
    void Awake() override { Journal::Note(this, "Awake"); }
    void OnEnable() override { Journal::Note(this, "OnEnable"); }
    void Start() override { Journal::Note(this, "Start"); }
    void Update() override { Journal::Note(this, "Update"); }
    void FixedUpdate() override { Journal::Note(this, "FixedUpdate"); }
    void LateUpdate() override { Journal::Note(this, "LateUpdate"); }
    void OnDisable() override { Journal::Note(this, "OnDisable"); }
    void OnDestroy() override { Journal::Note(this, "OnDestroy"); }

    // A plain message and named call.
    void Ping() { Journal::Note(this, "Ping"); }
};

// A fresh world per test, its log captured and a journal for probes.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Runs frames of frameSeconds each.
    void Step(int frames = 1, float frameSeconds = kFrame);
    GameObject* Make(std::string name, GameObject* parent = nullptr, bool active = true);
    // An object with a probe on it.
    Probe* MakeProbe(std::string name, GameObject* parent = nullptr, bool active = true);

    // Declared before the world so that both outlive the OnDestroy calls made when the world goes.
    Journal journal;
    World world;
    LogCapture log{world};
};

// In a namespace of their own so that they never collide, at link time, with another suite's helpers of the same
// name; tests see them as test::VectorNear and test::SameRotation.
namespace checks {
::testing::AssertionResult VectorNear(const Vector3& actual, const Vector3& expected, float tolerance);
// Same rotation (q and -q agree), by the angle between them.
::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                        float toleranceDegrees = 1e-2f);
}  // namespace checks
using checks::SameRotation;
using checks::VectorNear;

std::string Show(const Vector3& v);

}  // namespace sortie::engine::test
