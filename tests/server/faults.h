#pragma once

#include "tests/server/codes.h"

#include <optional>
#include <string>
#include <vector>

/// Something that a test has asked to go wrong.
struct Fault {
    enum class Action {
        Refuse,    ///< The request is not carried out, and answered with the status `value` and the text `bytes`.
        Delay,     ///< The message and the rest of its job leave `value` milliseconds late.
        Withhold,  ///< The message and the rest of its job stay until they are released.
        Cut,       ///< Only `value` bytes of the body are left; if that is negative, so many are taken off its end.
        Corrupt,   ///< `bytes` are written over the body from offset `value` on.
        Drop,      ///< The link is closed instead.
        DropAfter, ///< The message is sent, and then the link is closed.
    };

    static constexpr int kAlways = -1;

    Action action = Action::Drop;
    /// For a withheld message: the request on whose arrival it leaves, ahead of that request's answer.
    std::optional<Code> until;
    /// The request that is answered, or the notification. None is any.
    std::optional<Code> code;
    /// How many messages that match go by unharmed first. A refusal counts requests.
    int skip = 0;
    int count = 1;
    int value = 0;
    std::string bytes;
};

/// The faults that are still to happen.
class CFaults {
public:
    void Add(Fault fault) { m_faults.push_back(std::move(fault)); }
    void Clear() { m_faults.clear(); }

    /// Each counts the occasion, and gives the fault that it uses up, if any.
    std::optional<Fault> OnRequest(Code code) { return Take(code, true); }
    std::optional<Fault> OnOutgoing(Code code) { return Take(code, false); }

private:
    std::optional<Fault> Take(Code code, bool refusal);

    std::vector<Fault> m_faults;
};
