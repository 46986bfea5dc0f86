// InputScript: recorded pointer input, one JSON line per frame that has input —
//   {"frame": 12, "touches": [{"id": 0, "x": 540, "y": 300}]}
//   {"frame": 13, "mouse": {"held": true, "x": 540, "y": 300}}
//   {"frame": 90, "pause": true}        (the application goes to the background)
// Positions are screen pixels from the bottom-left corner. A frame without a line has
// no touch and no button held; the mouse keeps its last position. `run --input` and
// the tests replay it; `run --record` writes it.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/world.h"

namespace chorechamp {

class InputScript {
public:
    // Throws std::runtime_error naming the file and line for anything malformed.
    static InputScript read(const std::string& file);
    static InputScript parse(const std::string& text, const std::string& source);

    // Gives the world the input of this frame (call before World::step for that frame).
    void apply(engine::World& world, long frame);

private:
    struct Line {
        std::optional<engine::InputFrame> input;
        std::optional<bool> applicationPaused;
    };
    std::map<long, Line> lines_;
    platform::Vector2 lastPointer_;
};

}  // namespace chorechamp
