#include "desktop/input_recorder.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace desktop {

InputRecorder::InputRecorder(const std::string& file) : name_(file) {
    file_ = std::fopen(file.c_str(), "w");
    if (file_ == nullptr) throw std::runtime_error("cannot write the recording " + file + ": " + std::strerror(errno));
}

InputRecorder::~InputRecorder() { std::fclose(file_); }

void InputRecorder::record(long frame, const engine::InputFrame& input, std::optional<bool> applicationPaused) {
    nlohmann::json line = {{"frame", frame}};
    if (!input.touches.empty()) {
        nlohmann::json touches = nlohmann::json::array();
        for (const auto& t : input.touches) touches.push_back({{"id", t.id}, {"x", t.position.x}, {"y", t.position.y}});
        line["touches"] = std::move(touches);
    }
    // The replayer lets the first touch lead the pointer, so the mouse position only
    // needs a line when the button is held or the pointer moved on its own.
    const bool pointerMoved = input.touches.empty() && !(input.pointer == replayedPointer_);
    if (input.primaryButtonHeld || pointerMoved)
        line["mouse"] = {{"held", input.primaryButtonHeld}, {"x", input.pointer.x}, {"y", input.pointer.y}};
    if (applicationPaused) line["pause"] = *applicationPaused;
    if (!input.touches.empty())
        replayedPointer_ = input.touches.front().position;
    else if (line.contains("mouse"))
        replayedPointer_ = input.pointer;
    if (line.size() == 1) return;
    const std::string text = line.dump() + "\n";
    // Flushed line by line: the session that met a bug may well end in a crash.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
        throw std::runtime_error("cannot write the recording " + name_ + ": " + std::strerror(errno));
}

}  // namespace desktop
