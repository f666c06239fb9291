#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace tarvelin {

// What failed, and the detail: message is the whole sentence the user reads,
// the same in the window, on the command line and in every test; detail is
// the reason within it, for a caller that words its own sentence around it.
struct Refusal
{
    QString message;
    QString detail;
};

// The value a call of the core gives, or its refusal. The core shows
// nothing: the window or the command line shows message(). Not to be
// dropped unread, so a refusal cannot pass unnoticed. A caller that tells
// failures apart gets a refusal type that adds what it needs to Refusal.
template <typename T, typename Why = Refusal>
class [[nodiscard]] Result
{
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Why refusal) : m_state(std::in_place_index<1>, std::move(refusal)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const { return std::get<0>(m_state); }
    T &value() { return std::get<0>(m_state); }
    const T *operator->() const { return &value(); }
    T *operator->() { return &value(); }

    // Empty when nothing was refused.
    QString message() const { return ok() ? QString() : std::get<1>(m_state).message; }
    QString detail() const { return ok() ? QString() : std::get<1>(m_state).detail; }
    const Why &refusal() const { return std::get<1>(m_state); }

private:
    std::variant<T, Why> m_state;
};

// A call that gives nothing but may refuse.
template <>
class [[nodiscard]] Result<void, Refusal>
{
public:
    Result() = default;
    Result(Refusal refusal) : m_refused(true), m_refusal(std::move(refusal)) {}

    bool ok() const { return !m_refused; }
    explicit operator bool() const { return ok(); }

    QString message() const { return m_refusal.message; }
    QString detail() const { return m_refusal.detail; }
    const Refusal &refusal() const { return m_refusal; }

private:
    bool m_refused = false;
    Refusal m_refusal;
};

using Done = Result<void>;

} // namespace tarvelin
