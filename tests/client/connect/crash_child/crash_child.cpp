// Faults as the program may: while another thread holds the allocator's lock. Before that it installs the program's
// fault routine and holds a connection on the descriptor that its argument names.

#include "client/connect/transport_registry.h"
#include "platform/system/internal/peer_descriptors.h"

#include <atomic>
#include <cstdlib>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);
void __libc_free(void* memory);
}

namespace {

pthread_mutex_t g_allocator = PTHREAD_MUTEX_INITIALIZER;
std::atomic<bool> g_allocatorHeld;
volatile int* volatile g_nowhere = nullptr;

/// Has the allocator's lock around each call, as the system's allocator has.
template <class Call>
auto Locked(Call call)
{
    pthread_mutex_lock(&g_allocator);
    auto result = call();
    pthread_mutex_unlock(&g_allocator);
    return result;
}

void* HoldAllocator(void*)
{
    pthread_mutex_lock(&g_allocator);
    g_allocatorHeld = true;
    for (;;)
        pause();
}

} // namespace

extern "C" {
void* malloc(size_t size)
{
    return Locked([&] { return __libc_malloc(size); });
}
void* calloc(size_t count, size_t size)
{
    return Locked([&] { return __libc_calloc(count, size); });
}
void* realloc(void* memory, size_t size)
{
    return Locked([&] { return __libc_realloc(memory, size); });
}
void free(void* memory)
{
    Locked([&] {
        __libc_free(memory);
        return 0;
    });
}
}

int main(int argc, char** argv)
{
    const rlimit noCore{0, 0};
    if (argc != 2 || setrlimit(RLIMIT_CORE, &noCore) != 0 || !InterruptRegister(AbortAllTransports))
        return EXIT_FAILURE;
    NotePeerDescriptor(atoi(argv[1]));

    pthread_t holder;
    if (pthread_create(&holder, nullptr, HoldAllocator, nullptr) != 0)
        return EXIT_FAILURE;
    while (!g_allocatorHeld)
        sched_yield();
    *g_nowhere = 1;
    return EXIT_SUCCESS;
}
