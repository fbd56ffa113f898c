// The F-16C flown 30 km at 250 m/s in the cockpit view, its viewpoint's floating origin moving the world back every
// 500 m, traced as the program traces a run: the flight does not notice.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/sortie/FlightTrace.h"
#include "game/interaction/CameraManager.h"
#include "game/interaction/cameras/FloatingOrigin.h"
#include "tests/flightkit/F16CFlightTest.h"

namespace sortie {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vector3;

constexpr float kHeight = 5000.0f;  // m
constexpr float kSpeed = 250.0f;    // m/s
constexpr float kSeconds = 120.0f;  // 30 km

struct Flight {
    Vector3 end;  // from the sea-level reference
    int shifts = 0;
    float worstViewpoint = 0.0f;            // m from the origin just after a shift
    float worstDistance = 0.0f;             // m of change in any distance between scene objects
    std::vector<std::vector<double>> rows;  // the trace
};

class FloatingOriginFlight : public test::F16CFlightTest {
protected:
    void TearDown() override {
        test::F16CFlightTest::TearDown();
        CameraManager::index = 0;
        CameraManager::activeCamera = nullptr;
    }

    Flight Fly(bool shifting) {
        Flight f;
        const fs::path file = fs::temp_directory_path() /
                              ("floating-origin-" + std::to_string(::getpid()) + (shifting ? "-on" : "-off") + ".csv");
        {
            auto run = std::make_unique<engine::World>();
            Open(*run);
            AirStart(kHeight, kSpeed);
            // The aircraft being flown, in the cockpit view: its rigs come on as the owner's client turns them on.
            root->tag = "Player";
            CameraManager::index = 0;
            CameraManager::ActivateCameraRigs(root);
            auto* origin = root->GetComponentInChildren<FloatingOrigin>();
            EXPECT_NE(origin, nullptr);
            if (origin == nullptr) return f;
            origin->isActive = shifting;
            FlightTrace::Install(*run, file);
            std::vector<engine::Transform*> fixed;
            for (const char* name : {"SeaLevel", "Ground", "Runway", "RunwayStart", "AirStart"})
                fixed.push_back(run->Find(name)->transform());
            auto distances = [&] {
                std::vector<float> d;
                for (std::size_t i = 0; i < fixed.size(); ++i)
                    for (std::size_t j = i + 1; j < fixed.size(); ++j)
                        d.push_back(Vector3::Distance(fixed[i]->position(), fixed[j]->position()));
                return d;
            };
            const std::vector<float> before = distances();
            int seen = 0;
            Fly(
                kSeconds, [&](float) { return test::LevelFlight(*core, kHeight, kSpeed, 0.35f); },
                [&](float) {
                    if (origin->shiftCount == seen) return;
                    seen = origin->shiftCount;
                    f.worstViewpoint = std::max(f.worstViewpoint, origin->transform()->position().magnitude());
                    const std::vector<float> now = distances();
                    for (std::size_t k = 0; k < now.size(); ++k)
                        f.worstDistance = std::max(f.worstDistance, std::abs(now[k] - before[k]));
                });
            f.shifts = origin->shiftCount;
            f.end = root->transform()->position() - fixed[0]->position();
        }
        world.MakeCurrent();
        std::ifstream in(file);
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) {
            std::vector<double> row;
            std::stringstream ss(line);
            for (std::string cell; std::getline(ss, cell, ',');)
                row.push_back(std::stod(cell));
            f.rows.push_back(row);
        }
        std::error_code ec;
        fs::remove(file, ec);
        return f;
    }
    using test::F16CFlightTest::Fly;
};

TEST_F(FloatingOriginFlight, ThirtyKilometresInTheCockpitShiftEveryFiveHundredMetresWithoutDisturbingTheFlight) {
    const Flight still = Fly(false);
    const Flight moving = Fly(true);
    EXPECT_EQ(still.shifts, 0);
    // The first check moves the 5 km of height away at once; then one shift per 500 m flown.
    EXPECT_GE(moving.shifts, 58);
    EXPECT_LE(moving.shifts, 62);
    EXPECT_LT(moving.worstViewpoint, 1.0f);
    EXPECT_LT(moving.worstDistance, 0.01f);
    RecordProperty("shifts", moving.shifts);
    RecordProperty("viewpoint_after_shift_m", std::to_string(moving.worstViewpoint));
    RecordProperty("distance_change_m", std::to_string(moving.worstDistance));

    // The trace runs on from the sea-level reference: every row a tenth of a second of flight on.
    ASSERT_GT(moving.rows.size(), 1100u);
    // Columns by their header names.
    std::vector<std::string> names;
    std::stringstream header(FlightTrace::Header());
    for (std::string name; std::getline(header, name, ',');)
        names.push_back(name);
    auto column = [&](const char* name) {
        return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    const std::size_t view = column("view"), ox = column("origin_x_m"), oy = column("origin_y_m"),
                      oz = column("origin_z_m");
    ASSERT_LT(oz, names.size());
    double worstStep = 0.0;
    bool originMoved = false;
    for (std::size_t r = 1; r < moving.rows.size(); ++r) {
        const std::vector<double>& a = moving.rows[r - 1];
        const std::vector<double>& b = moving.rows[r];
        ASSERT_EQ(b.size(), names.size());
        const double step =
            std::sqrt((b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]) + (b[3] - a[3]) * (b[3] - a[3]));
        const double expected = (a[5] + b[5]) / 2.0 * (b[0] - a[0]);
        worstStep = std::max(worstStep, std::abs(step - expected));
        EXPECT_EQ(b[view], 0.0) << "view";
        originMoved = originMoved || b[ox] != a[ox] || b[oy] != a[oy] || b[oz] != a[oz];
    }
    EXPECT_LT(worstStep, 0.5);
    EXPECT_TRUE(originMoved) << "the trace shows the world's shift in its origin columns";
    RecordProperty("trace_step_error_m", std::to_string(worstStep));

    // And it ends where the flight without shifts ends.
    const float apart = (moving.end - still.end).magnitude();
    EXPECT_LT(apart, 5.0f) << engine::test::Show(moving.end) << " " << engine::test::Show(still.end);
    EXPECT_GT(moving.end.z, 29000.0f);
    RecordProperty("end_apart_m", std::to_string(apart));
}

}  // namespace
}  // namespace sortie
