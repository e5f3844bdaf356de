/*
 * Checks that a session bus address already in the environment wins, that one is otherwise built
 * from the runtime directory, and that settling writes the result back to the environment. Each
 * case sets both variables for its own turn only.
 */
#include "platform/automation/session_bus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

/// Sets a variable, or unsets it for a null value, and puts back what was there.
class CVariable {
public:
    CVariable(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied, because the setenv below may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? setenv(name, value, true) : unsetenv(name);
    }
    ~CVariable() { m_old ? setenv(m_name, m_old->c_str(), true) : unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace

TEST(SessionBus, TheEnvironmentsAddressHoldsElseTheRuntimeDirectorysIsGivenToIt)
{
    const struct {
        const char* given;
        const char* runtime;
        const char* expected;
    } cases[] = {
        {"unix:path=/run/bus", "/home/ann/run", "unix:path=/run/bus"},
        {nullptr, "/home/ann/run", "unix:path=/home/ann/run/bus"},
        // An address escapes what would end its value.
        {nullptr, "/tmp/a b,c;d", "unix:path=/tmp/a%20b%2cc%3bd/bus"},
        {nullptr, nullptr, nullptr},
    };
    for (const auto& [given, runtime, expected] : cases) {
        const CVariable address("DBUS_SESSION_BUS_ADDRESS", given);
        const CVariable directory("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(GetSessionBusAddress(), expected ? expected : "") << runtime;
        SettleSessionBusAddress();
        // In the second case the variable was unset and now holds the built address; in the last
        // it stays unset, which compares as empty.
        const char* settled = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        EXPECT_EQ(settled ? std::string(settled) : "", expected ? expected : "") << runtime;
    }
}
