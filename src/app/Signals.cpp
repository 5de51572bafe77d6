#include "app/Signals.h"

#include <csignal>

namespace tarvokan::app {

namespace {

// The one process-wide flag: a signal handler can do nothing else safely.
volatile std::sig_atomic_t gStopRequested = 0;

void RequestStop(int) { gStopRequested = 1; }

void Handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

}  // namespace

void IgnoreWriteSignals() {
    Handle(SIGPIPE, SIG_IGN);
    Handle(SIGXFSZ, SIG_IGN);
}

void InstallStopHandlers() {
    Handle(SIGINT, RequestStop);
    Handle(SIGTERM, RequestStop);
    // A closed terminal ends the game like a termination request: saved, not lost.
    Handle(SIGHUP, RequestStop);
}

bool StopRequested() { return gStopRequested != 0; }

}  // namespace tarvokan::app
