// StopSignals: an orderly end for the signals that ask a program to stop — SIGINT (^C),
// SIGTERM, SIGHUP (a closed terminal, a dropped remote login) and SIGQUIT. While one
// is installed, the first of them to come is only remembered: the frame loops that
// installed it (the game's window, `run --headless`, the autoplayer) see received()
// at their next frame and stop, the world finishes the save it is writing, and then
// endByReceived() ends the process by that signal, as the shell expects (130 for
// SIGINT, 143 for SIGTERM). A SIGHUP or SIGTERM ignored from the start (nohup) stays
// ignored; SIGINT and SIGQUIT, which a shell ignores for the jobs a script starts in
// the background, are heard all the same. Installs nest; each puts back what it found.
#pragma once

#include <signal.h>

#include <array>

namespace engine {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The first stop signal that came while one was installed, or 0.
    static int received();
    // Ends the process by the received signal, with the signal's own action; returns
    // at once when none came. Call it once everything to be kept is written.
    static void endByReceived();

    static constexpr std::array<int, 4> SIGNALS = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

private:
    std::array<struct sigaction, SIGNALS.size()> previous_{};
};

}  // namespace engine
