#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/flightkit/SkyralisTurbofan.h"
#include "game/interaction/Interactable_Object.h"
#include "game/interaction/StatTextManager.h"
#include "tests/support/EngineTest.h"

namespace sortie::test {

// Notes every "PowerSourceUpdate" it receives, with the frame, into the current journal.
class PowerProbe : public engine::Component {
public:
    void PowerSourceUpdate() { engine::test::Journal::Note(this, "PowerSourceUpdate"); }
};

// A small aircraft for systems tests: a root that stays inactive while the test wires it, kit and own-model engines
// whose RPM the test sets (neither model is stepped), cockpit switches and a status line.
class SystemsTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        root = Make("Aircraft", nullptr, false);
        engine::GameObject* line = Make("StatusLine");
        status = line->AddComponent<StatTextManager>();
        status->textStatText = line->AddComponent<engine::Text>();
    }

    // Activates the aircraft: every component wakes, starts its timers and starts on the next frame.
    void Activate() {
        root->SetActive(true);
        Step();
    }
    void Run(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    engine::GameObject* Node(std::string name, engine::GameObject* parent = nullptr) {
        return Make(std::move(name), parent ? parent : root);
    }
    template <class T>
    T* Add(std::string name, engine::GameObject* parent = nullptr) {
        return Node(std::move(name), parent)->AddComponent<T>();
    }
    Interactable_Object* Switch(std::string name, int modes = 2, engine::GameObject* parent = nullptr) {
        auto* sw = Add<Interactable_Object>(std::move(name), parent);
        sw->mode_count = modes;
        return sw;
    }
    // A kit turbofan whose core RPM the test sets; functional RPM 1000 and idle 10 % as the kit defaults.
    SkyralisTurbofan* KitEngine(std::string name = "Engine") {
        auto* fan = Add<SkyralisTurbofan>(std::move(name));
        fan->SetEnabled(false);
        return fan;
    }
    // An own-model engine whose RPM the test sets; idle 1000 RPM as the model's default.
    SimTurbineEngine* OwnEngine(std::string name = "OwnEngine") {
        auto* engine = Add<SimTurbineEngine>(std::move(name));
        engine->SetEnabled(false);
        return engine;
    }
    // Clicks a switch until it reaches mode (the controller is told on every click).
    static void ClickTo(Interactable_Object* sw, int mode) {
        for (int i = 0; i < sw->mode_count && sw->selected_mode != mode; ++i)
            sw->ActionClick();
    }
    const std::string& StatusText() const { return status->textStatText->text; }

    engine::GameObject* root = nullptr;
    StatTextManager* status = nullptr;
};

}  // namespace sortie::test
