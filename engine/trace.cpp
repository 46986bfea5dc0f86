/*
 * Stamps each event with the frame number set last and sends it two ways: as a JSON line to a
 * file, while one is open and has not failed, and to a list in memory that named() searches.
 * Failed writes, flushes and closes all meet in fileFailed(), whose stored text stops further
 * writing. A failure also raises a flag shared by all traces in the process, which nothing here
 * lowers.
 */
#include "engine/trace.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iostream>

namespace engine {

namespace {
std::atomic<bool> anyWriteFailed{false};
}  // namespace

Trace::~Trace() { closeFile(); }

bool Trace::writeFailed() { return anyWriteFailed.load(); }

std::string Trace::openFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return "cannot write the trace file " + path + ": " + std::strerror(errno);
    // The old file goes only once the new one is open, so a failed open leaves the running trace
    // as it was. Closing may set fileError_, hence the clear after it.
    closeFile();
    file_ = f;
    filePath_ = path;
    fileError_.clear();
    return {};
}

void Trace::fileFailed(int error) {
    if (!fileError_.empty()) return;
    // ferror() can tell of an earlier fault while errno is still 0; EIO then stands in.
    fileError_ = "the trace file " + filePath_ + " could not be written (" + std::strerror(error != 0 ? error : EIO) +
                 "): it is cut off";
    anyWriteFailed = true;
    std::cerr << "chorechamp: " << fileError_ << "\n";
}

std::string Trace::closeFile() {
    if (file_ != nullptr) {
        errno = 0;
        if (std::fflush(file_) != 0 || std::ferror(file_)) fileFailed(errno);
        errno = 0;
        if (std::fclose(file_) != 0) fileFailed(errno);
        file_ = nullptr;
    }
    return fileError_;
}

std::optional<TraceEvent> eventKind(std::string_view name) {
#define CHORECHAMP_TRACE_EVENT_MATCH(kind, text) \
    if (name == text) return TraceEvent::kind;
    CHORECHAMP_TRACE_EVENTS(CHORECHAMP_TRACE_EVENT_MATCH)
#undef CHORECHAMP_TRACE_EVENT_MATCH
    return std::nullopt;
}

std::optional<TraceEvent> eventKindOf(const nlohmann::json& event) {
    const auto name = event.find("event");
    // find() gives end() for JSON that is not an object, so that yields none too.
    if (name == event.end() || !name->is_string()) return std::nullopt;
    return eventKind(name->get_ref<const std::string&>());
}

void Trace::add(TraceEvent event, nlohmann::json fields) {
    nlohmann::json line = nlohmann::json::object();
    line["frame"] = frame_;
    line["event"] = eventName(event);
    for (auto& [key, value] : fields.items()) line[key] = std::move(value);
    if (file_ != nullptr && fileError_.empty()) {
        const std::string text = line.dump() + "\n";
        errno = 0;
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::ferror(file_)) fileFailed(errno);
    }
    if (keepInMemory_) events_.push_back(std::move(line));
}

std::vector<nlohmann::json> Trace::named(TraceEvent event) const { return named(eventName(event)); }

std::vector<nlohmann::json> Trace::named(std::string_view event) const {
    std::vector<nlohmann::json> found;
    for (const auto& e : events_)
        if (e["event"] == event) found.push_back(e);
    return found;
}

}  // namespace engine
