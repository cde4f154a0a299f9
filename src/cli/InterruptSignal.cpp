#include "cli/InterruptSignal.h"

#include <atomic>
#include <csignal>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

void Handle(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

extern "C" void OnInterrupt(int)
{
    if (received.fetch_add(1) + 1 >= 2)
        Handle(SIG_DFL);   // the next one ends the program
}

} // namespace

void InstallInterruptHandler()
{
    Handle(OnInterrupt);
}

bool InterruptRequested()
{
    return received.load() >= 1;
}

bool InterruptRepeated()
{
    return received.load() >= 2;
}
