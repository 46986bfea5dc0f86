// InputScript: recorded pointer input, one JSON line per frame that has input —
//   {"frame": 12, "touches": [{"id": 0, "x": 540, "y": 300}]}
//   {"frame": 13, "mouse": {"held": true, "x": 540, "y": 300}}
//   {"frame": 90, "pause": true}        (the application goes to the background)
// Positions are screen pixels from the bottom-left corner. A frame without a line has
// no touch and no button held; the mouse keeps its last position. `run --input` and
// the tests replay it; `run --record` writes it.
#pragma once

#include <cstddef>
#include <istream>
#include <map>
#include <optional>
#include <string>

#include "engine/world.h"

namespace chorechamp {

class InputScript {
public:
    // The longest line read; a recorded frame is well under a hundred bytes.
    static constexpr std::size_t MAX_LINE_BYTES = 64 * 1024;

    // Reads a regular file or a pipe line by line. Throws std::runtime_error naming the
    // file (and the line, FILE:LINE, for anything malformed in one); anything else, a
    // directory or a device, is refused before reading.
    static InputScript read(const std::string& file);
    static InputScript parse(const std::string& text, const std::string& source);

    // Gives the world the input of this frame (call before World::step for that frame).
    void apply(engine::World& world, long frame);

private:
    // Adds one line of the script; `where` is FILE:LINE.
    void addLine(const std::string& line, const std::string& where);
    static InputScript readStream(std::istream& in, const std::string& source);

    struct Line {
        std::optional<engine::InputFrame> input;
        std::optional<bool> applicationPaused;
    };
    std::map<long, Line> lines_;
    platform::Vector2 lastPointer_;
};

}  // namespace chorechamp
