#include "app/input_script.h"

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
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the input file " + file);
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file);
}

InputScript InputScript::parse(const std::string& text, const std::string& source) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const std::string where = source + ":" + std::to_string(number);
        nlohmann::json j;
        try {
            j = nlohmann::json::parse(line);
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error(where + ": not valid JSON: " + e.what());
        }
        if (!j.is_object() || !j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<long>() < 1)
            throw std::runtime_error(where + ": each line needs a \"frame\" number from 1 on");
        Line& entry = script.lines_[j["frame"].get<long>()];
        for (const auto& [key, value] : j.items()) {
            if (key == "frame") continue;
            if (key == "touches") {
                if (!value.is_array()) throw std::runtime_error(where + ": \"touches\" must be an array");
                if (!entry.input) entry.input.emplace();
                for (const auto& t : value) {
                    platform::Touch touch;
                    touch.id = t.is_object() && t.contains("id") && t["id"].is_number_integer() ? t["id"].get<int>() : 0;
                    touch.position = readPoint(t, where);
                    entry.input->touches.push_back(touch);
                }
            } else if (key == "mouse") {
                if (!value.is_object()) throw std::runtime_error(where + ": \"mouse\" must be an object");
                if (!entry.input) entry.input.emplace();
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
    return script;
}

void InputScript::apply(engine::World& world, long frame) {
    engine::InputFrame input;
    input.pointer = lastPointer_;
    auto it = lines_.find(frame);
    if (it != lines_.end()) {
        if (it->second.applicationPaused) world.setApplicationPaused(*it->second.applicationPaused);
        if (it->second.input) {
            input = *it->second.input;
            if (!input.touches.empty()) input.pointer = input.touches.front().position;
        }
    }
    lastPointer_ = input.pointer;
    world.setInput(std::move(input));
}

}  // namespace chorechamp
