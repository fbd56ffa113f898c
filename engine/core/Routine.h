#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace sortie::engine {

// What a suspended routine waits for before the world resumes it.
struct RoutineWait {
    enum class Kind { NextFrame, Seconds, RealtimeSeconds, FixedStep, EndOfFrame, Until, While, Routine };
    Kind kind = Kind::NextFrame;
    double until = 0.0;               // Seconds / RealtimeSeconds: the clock value to reach
    std::function<bool()> predicate;  // Until / While
    std::uint64_t routine = 0;        // Routine: the id of the routine waited for
};

// The return type of a routine body: a C++20 coroutine that the world resumes in the frame's routine phase.
//   Routine Blink() { while (true) { lamp->SetActive(!lamp->activeSelf()); co_await Seconds(0.5f); } }
struct Routine {
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    std::coroutine_handle<promise_type> release() { return std::exchange(handle, {}); }

    std::coroutine_handle<promise_type> handle;
};

// A running routine, as StartCoroutine returns it; co_await it to wait until it has finished.
struct Coroutine {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().wait = RoutineWait{RoutineWait::Kind::Routine, 0.0, {}, id};
    }
    void await_resume() const noexcept {}
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
double ScaledClock();
double UnscaledClock();
}  // namespace detail

// Resume on the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {RoutineWait{RoutineWait::Kind::NextFrame, 0.0, {}, 0}};
}
// Resume on the first frame at which t seconds of scaled time have passed.
inline detail::WaitAwaiter Seconds(float t) {
    return {RoutineWait{RoutineWait::Kind::Seconds, detail::ScaledClock() + t, {}, 0}};
}
// As Seconds, on unscaled time.
inline detail::WaitAwaiter RealtimeSeconds(float t) {
    return {RoutineWait{RoutineWait::Kind::RealtimeSeconds, detail::UnscaledClock() + t, {}, 0}};
}
// Resume after the next physics step.
inline detail::WaitAwaiter FixedStep() {
    return {RoutineWait{RoutineWait::Kind::FixedStep, 0.0, {}, 0}};
}
// Resume at the end of this frame, after LateUpdate.
inline detail::WaitAwaiter EndOfFrame() {
    return {RoutineWait{RoutineWait::Kind::EndOfFrame, 0.0, {}, 0}};
}
// Resume on the first frame at which the predicate holds (checked each frame).
inline detail::WaitAwaiter Until(std::function<bool()> predicate) {
    return {RoutineWait{RoutineWait::Kind::Until, 0.0, std::move(predicate), 0}};
}
// Resume on the first frame at which the predicate no longer holds.
inline detail::WaitAwaiter While(std::function<bool()> predicate) {
    return {RoutineWait{RoutineWait::Kind::While, 0.0, std::move(predicate), 0}};
}

}  // namespace sortie::engine
