#include "platform/stop_signals.h"

#include <pthread.h>

#include <csignal>

namespace tolvane {

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void note_stop(int signal_number) {
    if (received == 0) received = signal_number;
}

}  // namespace

void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = note_stop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read waiting at a terminal or a pipe returns, so that
    // the request is seen without more input.
    action.sa_flags = 0;
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal_number, &action, nullptr);
}

void leave_stop_signals_to_other_threads() {
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stop_signals, signal_number);
    ::pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
}

int stop_signal_received() { return received; }

std::string stop_signal_name(int signal_number) {
    switch (signal_number) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
    }
    return "signal " + std::to_string(signal_number);
}

}  // namespace tolvane
