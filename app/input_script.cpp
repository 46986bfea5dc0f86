/*
 * Feeds a world with input written down beforehand, one JSON object per line, each for a numbered
 * frame. read() and parse() both go through readStream(), which cuts the text into lines, and
 * addLine(), which checks a line and files it under its frame, so lines may stand in any order.
 * apply() then looks up one frame at a time and remembers the pointer between calls, so it should
 * be called with rising frame numbers. Malformed input throws std::runtime_error naming the source
 * and line.
 */
#include "app/input_script.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace chorechamp {

namespace {
platform::Vector2 readPoint(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object() || !j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number())
        throw std::runtime_error(where + ": a position needs numbers \"x\" and \"y\"");
    return {j["x"].get<float>(), j["y"].get<float>()};
}
}  // namespace

InputScript InputScript::read(const std::string& file) {
    // A directory reads as nothing and a device (/dev/zero) for ever: only a file or a
    // pipe is a script.
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (::stat(file.c_str(), &info) != 0)
        throw std::runtime_error("cannot read the input file " + file + ": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode))
        throw std::runtime_error("the input file " + file + " is " +
                                 (S_ISDIR(info.st_mode) ? "a directory" : "not a regular file or a pipe"));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the input file " + file + ": " + std::strerror(errno));
    InputScript script = readStream(in, file);
    // get() returns the same end mark for a failed read as for the end of the file. Without this
    // test a script cut short by a disk error would pass as a shorter one.
    if (in.bad()) throw std::runtime_error("cannot read the input file " + file + ": a read failed");
    return script;
}

InputScript InputScript::parse(const std::string& text, const std::string& source) {
    std::istringstream in(text);
    return readStream(in, source);
}

InputScript InputScript::readStream(std::istream& in, const std::string& source) {
    InputScript script;
    std::string line;
    // Blank lines are skipped but still counted, so the number in a message matches what an editor
    // shows.
    for (long number = 1;; ++number) {
        line.clear();
        int c = 0;
        while ((c = in.get()) != std::char_traits<char>::eof() && c != '\n') {
            // The test comes before the character is added, so a line of exactly MAX_LINE_BYTES is
            // accepted and memory stays bounded when a pipe never sends a newline.
            if (line.size() == MAX_LINE_BYTES)
                throw std::runtime_error(source + ":" + std::to_string(number) + ": the line is longer than " +
                                         std::to_string(MAX_LINE_BYTES) + " bytes");
            line.push_back(static_cast<char>(c));
        }
        // An empty rest after the final newline is no line, while a last line without a newline is
        // still read.
        if (c == std::char_traits<char>::eof() && line.empty()) break;
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            script.addLine(line, source + ":" + std::to_string(number));
        if (c == std::char_traits<char>::eof()) break;
    }
    return script;
}

void InputScript::addLine(const std::string& line, const std::string& where) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(line);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(where + ": not valid JSON: " + e.what());
    }
    if (!j.is_object() || !j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<long>() < 1)
        throw std::runtime_error(where + ": each line needs a \"frame\" number from 1 on");
    // Two lines for the same frame share this entry: their touches add up, while a later mouse or
    // pause replaces the earlier one.
    Line& entry = lines_[j["frame"].get<long>()];
    for (const auto& [key, value] : j.items()) {
        if (key == "frame") continue;
        if (key == "touches") {
            if (!value.is_array()) throw std::runtime_error(where + ": \"touches\" must be an array");
            if (!entry.input) entry.input.emplace();
            for (const auto& t : value) {
                platform::Touch touch;
                if (t.is_object() && t.contains("id")) {
                    if (!t["id"].is_number_integer() || t["id"].get<long long>() < 0 || t["id"].get<long long>() > 1000)
                        throw std::runtime_error(where + ": a touch's \"id\" must be a whole number from 0 to 1000");
                    touch.id = t["id"].get<int>();
                }
                touch.position = readPoint(t, where);
                entry.input->touches.push_back(touch);
            }
        } else if (key == "mouse") {
            if (!value.is_object()) throw std::runtime_error(where + ": \"mouse\" must be an object");
            if (value.contains("held") && !value["held"].is_boolean())
                throw std::runtime_error(where + ": \"held\" must be true or false");
            if (!entry.input) entry.input.emplace();
            // A mouse without "held" counts as released, but its position is required.
            entry.input->primaryButtonHeld = value.value("held", false);
            entry.input->pointer = readPoint(value, where);
        } else if (key == "pause") {
            if (!value.is_boolean()) throw std::runtime_error(where + ": \"pause\" must be true or false");
            entry.applicationPaused = value.get<bool>();
        } else {
            throw std::runtime_error(where + ": unknown key \"" + key + "\"");
        }
    }
}

// A frame without input gets a fresh InputFrame with only the last pointer position carried over.
// Touches do not carry over, so a finger that stays down needs a line for each frame.
void InputScript::apply(engine::World& world, long frame) {
    engine::InputFrame input;
    input.pointer = lastPointer_;
    auto it = lines_.find(frame);
    if (it != lines_.end()) {
        // The optional tells a line without "pause" from one with "pause": false, which resumes
        // the application.
        if (it->second.applicationPaused) world.setApplicationPaused(*it->second.applicationPaused);
        if (it->second.input) {
            input = *it->second.input;
            // The first finger wins over a mouse on the same frame: a touch at (100, 200) and a
            // mouse at (5, 5) put the pointer at (100, 200).
            if (!input.touches.empty()) input.pointer = input.touches.front().position;
        }
    }
    lastPointer_ = input.pointer;
    world.setInput(std::move(input));
}

}  // namespace chorechamp
