#include "platform/system/fault_hook.h"

#include "platform/system/internal/peer_descriptors.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>

#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr size_t kHandlerStackSize = 256 * 1024;
/// How far below the stack's limit a large frame may first touch memory.
constexpr uintptr_t kStackGuardSize = 1024 * 1024;

/// The program holds a few connections at a time.
constexpr size_t kMostPeerDescriptors = 256;

std::atomic<FaultRoutine> g_routine;
/// Each descriptor plus one, so that 0 marks a free slot. Read inside a signal handler, hence atomic and fixed.
std::atomic<int> g_peerDescriptors[kMostPeerDescriptors];
static_assert(std::atomic<int>::is_always_lock_free);
uintptr_t g_stackLow = 0;
uintptr_t g_stackHigh = 0;
alignas(16) char g_handlerStack[kHandlerStackSize];

void FindStack()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return;
    void* low = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0) {
        g_stackLow = reinterpret_cast<uintptr_t>(low) - kStackGuardSize;
        g_stackHigh = reinterpret_cast<uintptr_t>(low) + size;
    }
    pthread_attr_destroy(&attributes);
}

bool IsStackOverflow(const siginfo_t& fault)
{
    const auto address = reinterpret_cast<uintptr_t>(fault.si_addr);
    return fault.si_signo == SIGSEGV && fault.si_code == SEGV_MAPERR && address >= g_stackLow && address < g_stackHigh;
}

void StartOverflowReport()
{
    // Unlike fork, this runs no handler that could wait for a lock which the broken code holds.
    if (_Fork() != 0)
        return;
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    close_range(STDERR_FILENO + 1, ~0u, 0);
    execl("/proc/self/exe", program_invocation_name, kStackOverflowArgument, nullptr);
    _exit(EXIT_FAILURE);
}

void AbendInterruptCallback(int number, siginfo_t* fault, void*)
{
    if (const FaultRoutine routine = g_routine.exchange(nullptr)) {
        if (IsStackOverflow(*fault))
            StartOverflowReport();
        routine();
    }
    signal(number, SIG_DFL);
    raise(number);
}

bool ReplacePeerDescriptor(int from, int to)
{
    for (std::atomic<int>& slot : g_peerDescriptors) {
        if (int expected = from; slot.compare_exchange_strong(expected, to))
            return true;
    }
    return false;
}

} // namespace

void NotePeerDescriptor(int descriptor)
{
    if (descriptor >= 0)
        ReplacePeerDescriptor(0, descriptor + 1);
}

void ForgetPeerDescriptor(int descriptor)
{
    if (descriptor >= 0)
        ReplacePeerDescriptor(descriptor + 1, 0);
}

void DropPeerConnections()
{
    for (std::atomic<int>& slot : g_peerDescriptors) {
        const int descriptor = slot.exchange(0) - 1;
        if (descriptor < 0)
            continue;
        struct stat status {};
        if (fstat(descriptor, &status) == 0 && S_ISSOCK(status.st_mode)) {
            // Unlike a close, this reaches the peer even while another process shares the socket.
            shutdown(descriptor, SHUT_RDWR);
        } else {
            // A serial line: what is queued would hold up the close, and without DTR the modem hangs up.
            tcflush(descriptor, TCIOFLUSH);
            const int dtr = TIOCM_DTR;
            ioctl(descriptor, TIOCMBIC, &dtr);
        }
        close(descriptor);
    }
}

bool InterruptRegister(FaultRoutine routine)
{
    if (kSanitized)
        return true;
    g_routine = routine;
    FindStack();

    const stack_t stack{.ss_sp = g_handlerStack, .ss_size = sizeof g_handlerStack};
    bool registered = sigaltstack(&stack, nullptr) == 0;

    // A fault inside the routine finds its signal blocked, which ends the program at once.
    struct sigaction action {};
    action.sa_sigaction = AbendInterruptCallback;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int number : kFaultSignals)
        sigaddset(&action.sa_mask, number);
    for (const int number : kFaultSignals)
        registered = sigaction(number, &action, nullptr) == 0 && registered;
    return registered;
}

void InterruptUnRegister()
{
    if (kSanitized)
        return;
    for (const int number : kFaultSignals)
        signal(number, SIG_DFL);
    g_routine = nullptr;
}
