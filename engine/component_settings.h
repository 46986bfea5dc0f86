// ComponentSettings: the engine's one reader of settings in a scene or prefab file — an
// engine component's ({"type": "ParticleSystem", "burst": 12, ...}), an object's own
// (name, flags, transform) and a script's fields — read with the place in the file for
// every error. The scene loader and the readers of every module's component types use
// it, so a mistyped key or a wrong kind of value is a ContentError naming the file, the
// object and the setting, worded alike everywhere.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content_error.h"
#include "platform/math.h"

namespace engine {

class ComponentSettings {
public:
    ComponentSettings(const nlohmann::json& spec, std::string where, std::string type)
        : spec_(spec), where_(std::move(where)), type_(std::move(type)) {}

    // Calls read(key, value) for every key but "type"; read returns false for a key it
    // does not know, which is an error.
    template <class F>
    void each(F read) const {
        for (const auto& [key, value] : spec_.items()) {
            if (key == "type") continue;
            if (!read(key, value)) throw ContentError(where_ + ": " + type_ + " has no setting \"" + key + "\"");
        }
    }

    [[noreturn]] void fail(const std::string& key, const std::string& expected) const {
        throw ContentError(where_ + "." + key + ": expected " + expected);
    }

    // A whole number that fits the game's ints.
    int integer(const nlohmann::json& v, const std::string& key) const {
        if (!v.is_number_integer()) fail(key, "a whole number");
        const auto wide = v.get<long long>();
        if (wide < INT32_MIN || wide > INT32_MAX) throw ContentError(where_ + "." + key + ": number out of range");
        return int(wide);
    }
    float number(const nlohmann::json& v, const std::string& key) const {
        if (!v.is_number()) fail(key, "a number");
        return v.get<float>();
    }
    // A number that is above 0 (sizes, lengths) or not below it (counts, times).
    float positive(const nlohmann::json& v, const std::string& key) const {
        const float n = number(v, key);
        if (!(n > 0.0f)) fail(key, "a number above 0");
        return n;
    }
    float notNegative(const nlohmann::json& v, const std::string& key) const {
        const float n = number(v, key);
        if (!(n >= 0.0f)) fail(key, "a number not below 0");
        return n;
    }
    int count(const nlohmann::json& v, const std::string& key) const {
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000000)
            fail(key, "a whole number from 0");
        return v.get<int>();
    }
    std::uint32_t seed(const nlohmann::json& v, const std::string& key) const {
        if (!v.is_number_unsigned() || v.get<unsigned long long>() > 0xffffffffULL) fail(key, "a whole number from 0");
        return v.get<std::uint32_t>();
    }
    bool boolean(const nlohmann::json& v, const std::string& key) const {
        if (!v.is_boolean()) fail(key, "true or false");
        return v.get<bool>();
    }
    std::string text(const nlohmann::json& v, const std::string& key) const {
        if (!v.is_string()) fail(key, "a string");
        return v.get<std::string>();
    }
    platform::Vector2 vector2(const nlohmann::json& v, const std::string& key) const {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) fail(key, "[x, y]");
        return {v[0].get<float>(), v[1].get<float>()};
    }
    platform::Vector3 vector3(const nlohmann::json& v, const std::string& key) const {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            fail(key, "three numbers [x, y, z]");
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
    std::vector<platform::Vector2> points(const nlohmann::json& v, const std::string& key) const {
        if (!v.is_array()) fail(key, "an array of [x, y] points");
        std::vector<platform::Vector2> out;
        for (const auto& p : v) out.push_back(vector2(p, key));
        return out;
    }

    const std::string& where() const { return where_; }

private:
    const nlohmann::json& spec_;
    std::string where_;
    std::string type_;
};

}  // namespace engine
