/*
 * Hands control between a routine and the sub-routine it awaits: awaiting runs the child in the
 * caller's place, and the child's end resumes the caller. Both switch by returned handle, so
 * nesting does not deepen the stack.
 */
#include "platform/routines/Routine.h"

#include "platform/log/Log.h"

#include <exception>
#include <string>

namespace zp {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    Handle parent = finished.promise().m_Parent;
    if (parent) {
        // Unlinked before the parent resumes: its awaiter then destroys this frame, and GetLeaf
        // must not follow a dangling handle.
        parent.promise().m_Child = {};
        return parent;
    }
    return std::noop_coroutine();
}

Routine::SubRoutineAwaiter::~SubRoutineAwaiter() {
    if (m_Child) {
        m_Child.destroy();
    }
}

std::coroutine_handle<> Routine::SubRoutineAwaiter::await_suspend(Handle parent) noexcept {
    m_Child.promise().m_Parent = parent;
    parent.promise().m_Child = m_Child;
    return m_Child;
}

void Routine::promise_type::unhandled_exception() const noexcept {
    std::string what = "unknown exception";
    try {
        // Rethrown only to read its text; returning normally leads on to final_suspend, so a
        // waiting parent still resumes.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("routine ended by an exception: " + what);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_Handle) {
            m_Handle.destroy();
        }
        m_Handle = std::exchange(other.m_Handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_Handle) {
        m_Handle.destroy();
    }
}

Routine::Handle Routine::GetLeaf() const {
    Handle leaf = m_Handle;
    while (leaf && leaf.promise().m_Child) {
        leaf = leaf.promise().m_Child;
    }
    return leaf;
}

}  // namespace zp
