#include "engine/stop_signals.h"

#include <pthread.h>

#include <csignal>

namespace engine {

namespace {

volatile std::sig_atomic_t firstReceived = 0;

void remember(int signal) {
    if (firstReceived == 0) firstReceived = signal;
}

}  // namespace

StopSignals::StopSignals() {
    struct sigaction action {};
    action.sa_handler = remember;
    sigemptyset(&action.sa_mask);
    // Slow system calls go on where they were: the save's fsync is not cut short.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < SIGNALS.size(); ++i) {
        sigaction(SIGNALS[i], &action, &previous_[i]);
        // nohup's SIGHUP and a SIGTERM someone chose to ignore stay ignored. A shell
        // ignores SIGINT and SIGQUIT for the jobs a script starts in the background, so
        // that a ^C meant for the script passes them by; a copy of the game started so
        // is still stopped by a SIGINT sent to it.
        const bool chosen = SIGNALS[i] == SIGHUP || SIGNALS[i] == SIGTERM;
        if (chosen && previous_[i].sa_handler == SIG_IGN) sigaction(SIGNALS[i], &previous_[i], nullptr);
    }
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < SIGNALS.size(); ++i) sigaction(SIGNALS[i], &previous_[i], nullptr);
}

int StopSignals::received() { return firstReceived; }

void StopSignals::endByReceived() {
    const int signal = firstReceived;
    if (signal == 0) return;
    struct sigaction own {};
    own.sa_handler = SIG_DFL;
    sigemptyset(&own.sa_mask);
    sigaction(signal, &own, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
}

}  // namespace engine
