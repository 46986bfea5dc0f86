// InputRecorder: writes the pointer input of a played session in the format that
// `chorechamp run --headless --input FILE` replays (app/input_script.h), so a bug met
// in the window can be replayed frame by frame without one. `run --record FILE`
// makes one; the front end hands it every frame's input just before the world steps.
// Only frames that differ from what the replayer assumes get a line: a frame without
// one means no touch, no button held and the pointer where it was.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "engine/world.h"

namespace desktop {

class InputRecorder {
public:
    // Throws std::runtime_error when the file cannot be written.
    explicit InputRecorder(const std::string& file);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // The input the world is given for this frame number, and the application pause
    // it hears of in the same frame, if any.
    void record(long frame, const engine::InputFrame& input, std::optional<bool> applicationPaused = std::nullopt);

private:
    std::FILE* file_ = nullptr;
    std::string name_;
    platform::Vector2 replayedPointer_;  // where the replayer's pointer is now
};

}  // namespace desktop
