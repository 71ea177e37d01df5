// A step routine: a C++20 coroutine that the RoutineScheduler resumes at most once per frame
// phase. Write one as a function returning Routine that co_awaits the waits of
// RoutineWaits.h, an AsyncOperation (std::shared_ptr), or another Routine (run as a
// sub-routine in place, the caller going on when it ends). Any other co_await does not compile.
// A Routine owns its coroutine frame: destroying it (or stopping it in the scheduler) frees
// the frame and its locals wherever it is suspended. A routine starts when it is handed to
// the scheduler, which runs it at once up to its first wait.
#pragma once

#include "platform/routines/AsyncOperation.h"

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace zp {

// What a suspended routine waits for; filled in by the wait it co_awaits.
struct RoutineWaitState {
    enum class EKind { eNone, eNextFrame, eEndOfFrame, eGameTime, eRealTime, ePredicate, eOperation };

    EKind m_Kind = EKind::eNone;
    int m_FrameArmed = 0;   // frame count when the wait began
    double m_Target = 0.0;  // seconds, for the two time waits
    std::function<bool()> m_Predicate;
    bool m_ResumeWhen = true;  // resume once the predicate returns this value
    std::shared_ptr<AsyncOperation> m_Operation;
};

// Identifies a started routine in its scheduler; 0 is "none".
struct RoutineHandle {
    std::uint64_t m_Id = 0;
    bool IsValid() const { return m_Id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// A wait type arms a RoutineWaitState; see RoutineWaits.h.
template <class T>
concept RoutineWait = requires(const T& wait, RoutineWaitState& state) {
    wait.Arm(state);
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    template <RoutineWait W>
    struct WaitAwaiter {
        W m_Wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle waiting) { m_Wait.Arm(waiting.promise().m_Wait); }
        void await_resume() const noexcept {}
    };

    struct SubRoutineAwaiter {
        Handle m_Child;  // owned: freed when the awaiting expression ends
        explicit SubRoutineAwaiter(Handle child) : m_Child(child) {}
        SubRoutineAwaiter(SubRoutineAwaiter&& other) noexcept : m_Child(std::exchange(other.m_Child, {})) {}
        SubRoutineAwaiter(const SubRoutineAwaiter&) = delete;
        SubRoutineAwaiter& operator=(const SubRoutineAwaiter&) = delete;
        SubRoutineAwaiter& operator=(SubRoutineAwaiter&&) = delete;
        ~SubRoutineAwaiter();
        bool await_ready() const noexcept { return !m_Child || m_Child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineWaitState m_Wait;
        Handle m_Child;   // the sub-routine being awaited, if any
        Handle m_Parent;  // the routine awaiting this one, if any

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        // A routine that throws ends there; the error is logged, nothing crosses the scheduler.
        void unhandled_exception() const noexcept;

        template <RoutineWait W>
        WaitAwaiter<W> await_transform(W wait) {
            return WaitAwaiter<W>{std::move(wait)};
        }
        SubRoutineAwaiter await_transform(Routine&& child) { return SubRoutineAwaiter(child.Release()); }
        template <std::derived_from<AsyncOperation> T>
        auto await_transform(std::shared_ptr<T> operation);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(m_Handle); }
    bool IsDone() const { return !m_Handle || m_Handle.done(); }

    // Scheduler side: the innermost routine that is actually suspended at a wait.
    Handle GetLeaf() const;
    // Gives up ownership of the frame.
    Handle Release() { return std::exchange(m_Handle, {}); }

private:
    explicit Routine(Handle handle) : m_Handle(handle) {}
    Handle m_Handle;
};

// Waits until the operation is done (an empty pointer counts as done).
struct WaitForOperation {
    std::shared_ptr<AsyncOperation> m_Operation;
    void Arm(RoutineWaitState& state) const;
};

template <std::derived_from<AsyncOperation> T>
auto Routine::promise_type::await_transform(std::shared_ptr<T> operation) {
    return WaitAwaiter<WaitForOperation>{WaitForOperation{std::move(operation)}};
}

}  // namespace zp
