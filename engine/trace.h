// Trace: the record of everything observable the game asked of the engine — scenes
// loaded, resolutions, audio, vibrations, haptics, SDK calls, files written, texts and
// objects shown. Each event carries the frame number. Tests read the events in memory;
// `chorechamp run --trace FILE` writes them as one JSON line each, and exits 1 when the
// file could not take them all. Back ends and
// components add events; nothing in the game sees this class.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/trace_events.h"

namespace engine {

class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Also writes every event, as it happens, to this file; empty on success.
    std::string openFile(const std::string& path);
    // Flushes and closes the file (the destructor does it too). A write that failed, now
    // or before, is said once on stderr, and then the trace file is cut off there: the
    // reason comes back here, and writeFailed() is set for the rest of the process, so
    // the command exits 1 at the end instead of claiming a full trace.
    std::string closeFile();
    static bool writeFailed();

    void setFrame(long frame) { frame_ = frame; }
    // fields holds the event's own members; "frame" and "event" (the kind's name) are added.
    void add(TraceEvent event, nlohmann::json fields = nlohmann::json::object());

    const std::vector<nlohmann::json>& events() const { return events_; }
    // The events of one kind, in order; by name for a reader of trace lines (the tests).
    std::vector<nlohmann::json> named(TraceEvent event) const;
    std::vector<nlohmann::json> named(std::string_view event) const;
    // Keeps memory flat in long runs: events are dropped from memory (not from the file).
    void setKeepInMemory(bool keep) { keepInMemory_ = keep; }
    void clear() { events_.clear(); }

private:
    long frame_ = 0;
    bool keepInMemory_ = true;
    std::vector<nlohmann::json> events_;
    std::FILE* file_ = nullptr;
    std::string filePath_;
    std::string fileError_;

    void fileFailed(int error);
};

}  // namespace engine
