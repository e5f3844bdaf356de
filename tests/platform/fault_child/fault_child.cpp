// Commits the fault that its argument names, and prints what the fault hook makes of it.

#include "platform/system/fault_hook.h"

#include <csignal>
#include <cstdint>
#include <string_view>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr rlim_t kStackLimit = 1024 * 1024;

// The pointer itself is volatile too, so the compiler has to read it at run time and cannot see
// that the store goes to null.
volatile int* volatile g_nowhere = nullptr;
bool g_faultInRoutine = false;

void Print(std::string_view line)
{
    // Routine prints while a signal is being handled, where write and _exit may be called and
    // stdio may not.
    if (write(STDOUT_FILENO, line.data(), line.size()) < 0)
        _exit(1);
}

void Routine()
{
    Print("routine\n");
    if (g_faultInRoutine)
        *g_nowhere = 1;
}

uint64_t Recurse(uint64_t depth)
{
    volatile char frame[512] = {};
    // Adding after the call keeps each frame alive; at 512 bytes or more a call, 1 MiB is gone
    // within 2048 calls.
    return depth == UINT64_MAX ? 0 : Recurse(depth + 1) + frame[0];
}

} // namespace

int main(int, char** argv)
{
    const std::string_view fault = argv[1];
    if (fault == kStackOverflowArgument) {
        Print("report\n");
        return 0;
    }

    const rlimit noCore{0, 0};
    const rlimit smallStack{kStackLimit, kStackLimit};
    if (setrlimit(RLIMIT_CORE, &noCore) != 0 || setrlimit(RLIMIT_STACK, &smallStack) != 0 ||
        !InterruptRegister(Routine))
        return 1;

    g_faultInRoutine = fault == "nested";
    if (fault == "unregistered")
        InterruptUnRegister();
    if (fault == "recursion")
        Recurse(0);
    else if (fault == "breakpoint")
        raise(SIGTRAP);
    else if (fault == "arithmetic" || fault == "nested")
        raise(SIGFPE);
    else
        *g_nowhere = 1;
    return 0;
}
