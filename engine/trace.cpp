#include "engine/trace.h"

#include <cerrno>
#include <cstring>

namespace engine {

Trace::~Trace() {
    if (file_ != nullptr) std::fclose(file_);
}

std::string Trace::openFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return "cannot write the trace file " + path + ": " + std::strerror(errno);
    if (file_ != nullptr) std::fclose(file_);
    file_ = f;
    return {};
}

void Trace::add(std::string_view event, nlohmann::json fields) {
    nlohmann::json line = nlohmann::json::object();
    line["frame"] = frame_;
    line["event"] = event;
    for (auto& [key, value] : fields.items()) line[key] = std::move(value);
    if (file_ != nullptr) {
        const std::string text = line.dump();
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fputc('\n', file_);
    }
    if (keepInMemory_) events_.push_back(std::move(line));
}

std::vector<nlohmann::json> Trace::named(std::string_view event) const {
    std::vector<nlohmann::json> found;
    for (const auto& e : events_)
        if (e["event"] == event) found.push_back(e);
    return found;
}

}  // namespace engine
