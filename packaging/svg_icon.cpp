/*
 * Scans the SVG text with regular expressions instead of building a tree. Each opening tag is
 * taken in document order and painted at once, so later shapes cover earlier ones and nesting has
 * no effect. The svg element must come first, since its viewBox gives the scale that coordinates,
 * radii and stroke widths are multiplied by. A shape's attributes are checked against a table
 * before their text is turned into numbers, colours and points. Whatever is not understood throws,
 * and the half-drawn canvas is lost with it.
 */
#include "svg_icon.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "shapes.h"

namespace chorechamp::packaging {

namespace {

using Attributes = std::map<std::string, std::string>;

[[noreturn]] void refuse(const std::string& what) { throw std::runtime_error("the icon's SVG: " + what); }

double number(const Attributes& attributes, const std::string& name, double otherwise) {
    const auto found = attributes.find(name);
    if (found == attributes.end()) return otherwise;
    char* end = nullptr;
    const double value = std::strtod(found->second.c_str(), &end);
    // The whole text must be used up, so "12px" is refused. The empty text needs its own test:
    // strtod stops at its terminator, which looks like success.
    if (found->second.empty() || *end != '\0') refuse(name + "=\"" + found->second + "\" is not a number");
    return value;
}

// "#rgb" or "#rrggbb"; "none" gives nothing.
bool colour(const Attributes& attributes, const std::string& name, float opacity, art::Color& out) {
    const auto found = attributes.find(name);
    if (found == attributes.end() || found->second == "none") return false;
    std::string hex = found->second;
    if (!std::regex_match(hex, std::regex("#([0-9a-fA-F]{3}|[0-9a-fA-F]{6})"))) refuse(name + "=\"" + hex + "\" is not #rgb or #rrggbb");
    hex = hex.substr(1);
    // Each digit of the short form is doubled: "1af" becomes "11aaff".
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    out = art::hex(std::uint32_t(std::stoul(hex, nullptr, 16)), opacity);
    return true;
}

// The points of a path of straight lines: M, L, H, V (absolute) and m, l, h, v (relative).
std::vector<art::Vec2> pathPoints(const std::string& d) {
    std::vector<art::Vec2> points;
    // Spaces around each letter let the stream split "M1 2L3 4" into single tokens. Numbers must
    // already be apart: "1,2" stays one token and is refused.
    std::istringstream in(std::regex_replace(d, std::regex("([A-Za-z])"), " $1 "));
    std::string token;
    char command = 0;
    art::Vec2 at;
    while (in >> token) {
        if (std::isalpha(static_cast<unsigned char>(token[0]))) {
            if (std::string("MmLlHhVv").find(token[0]) == std::string::npos) refuse("the path command " + token + " is not read");
            // Stays in force until the next letter, so one command can serve several points.
            command = token[0];
            continue;
        }
        if (command == 0) refuse("a path starts with a number");
        auto next = [&](const std::string& text) {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            if (*end != '\0') refuse("\"" + text + "\" in a path is not a number");
            return value;
        };
        const double first = next(token);
        const bool relative = std::islower(static_cast<unsigned char>(command));
        const char kind = char(std::tolower(static_cast<unsigned char>(command)));
        if (kind == 'h') {
            at.x = relative ? at.x + first : first;
        } else if (kind == 'v') {
            at.y = relative ? at.y + first : first;
        } else {
            std::string second;
            if (!(in >> second)) refuse("a path point lacks its y");
            const art::Vec2 p{first, next(second)};
            // The first point has nothing to be relative to, so a leading "m" is read as absolute.
            at = relative && !points.empty() ? at + p : p;
            // After a move, further pairs are lines.
            if (kind == 'm') command = relative ? 'l' : 'L';
        }
        points.push_back(at);
    }
    return points;
}

}  // namespace

art::Canvas drawSvgIcon(const std::string& svg, int size) {
    art::Canvas canvas(size, size);
    double scale = 0;
    // Group 1 is the name and group 2 the whole run of attributes, taken apart below. A closing
    // tag or the XML declaration doesn't match, since a letter must follow the bracket.
    const std::regex element(R"(<([A-Za-z]+)((?:\s+[A-Za-z:-]+="[^"]*")*)\s*/?>)");
    const std::regex attribute(R"(([A-Za-z:-]+)="([^"]*)\")");
    for (auto e = std::sregex_iterator(svg.begin(), svg.end(), element); e != std::sregex_iterator(); ++e) {
        const std::string name = (*e)[1];
        Attributes attributes;
        // A named copy, because the iterators below point into it for the whole loop.
        const std::string text = (*e)[2];
        for (auto a = std::sregex_iterator(text.begin(), text.end(), attribute); a != std::sregex_iterator(); ++a)
            attributes[(*a)[1]] = (*a)[2];
        if (name == "svg") {
            std::istringstream box(attributes["viewBox"]);
            double x = 0, y = 0, w = 0, h = 0;
            if (!(box >> x >> y >> w >> h) || x != 0 || y != 0 || w <= 0 || w != h)
                refuse("the viewBox must be a square from 0 0, not \"" + attributes["viewBox"] + "\"");
            // Pixels per SVG unit: a viewBox 64 wide drawn at size 128 gives 2. Until this is set,
            // 0 means that no svg element has been met.
            scale = size / w;
            // The root skips the table below, so it may carry further attributes such as a width
            // or a namespace.
            continue;
        }
        if (scale == 0) refuse("<" + name + "> comes before <svg viewBox>");
        for (const auto& [key, value] : attributes) {
            static const std::map<std::string, std::string> known = {
                {"rect", " x y width height rx fill opacity "},
                {"circle", " cx cy r fill opacity "},
                {"path", " d fill stroke stroke-width stroke-linecap stroke-linejoin opacity "},
            };
            const auto shape = known.find(name);
            if (shape == known.end()) refuse("the element <" + name + "> is not read");
            // The spaces on both sides make this a whole-word search; without them "r" would be
            // found inside "rect" attributes such as "rx", and "stroke" inside "stroke-width".
            if (shape->second.find(" " + key + " ") == std::string::npos)
                refuse("the attribute " + key + " of <" + name + "> is not read");
            if ((key == "stroke-linecap" || key == "stroke-linejoin") && value != "round")
                refuse(key + "=\"" + value + "\": only round ends and joins are drawn");
        }
        const auto opacity = float(number(attributes, "opacity", 1));
        art::Color fill;
        const bool filled = colour(attributes, "fill", opacity, fill);
        if (name == "rect") {
            if (filled)
                canvas.fill(art::roundedRect(number(attributes, "x", 0) * scale, number(attributes, "y", 0) * scale,
                                             number(attributes, "width", 0) * scale,
                                             number(attributes, "height", 0) * scale, number(attributes, "rx", 0) * scale),
                            fill);
        } else if (name == "circle") {
            if (filled)
                canvas.fill(art::circle({number(attributes, "cx", 0) * scale, number(attributes, "cy", 0) * scale},
                                        number(attributes, "r", 0) * scale),
                            fill);
        } else if (name == "path") {
            std::vector<art::Vec2> points = pathPoints(attributes["d"]);
            for (auto& p : points) p = p * scale;
            // Filled before the stroke, so the outline lies on top of the fill.
            if (filled) canvas.fill(art::polygon(points), fill);
            art::Color stroke;
            if (colour(attributes, "stroke", opacity, stroke)) {
                // SVG's own defaults are butt ends and mitred joins, so leaving either attribute
                // out asks for a shape this code doesn't draw.
                if (attributes.count("stroke-linecap") == 0 || attributes.count("stroke-linejoin") == 0)
                    refuse("a stroke must have round ends and joins");
                canvas.fill(art::stroke(points, number(attributes, "stroke-width", 1) * scale), stroke);
            }
        } else {
            // Catches a name that is added to the table but given no branch here.
            refuse("the element <" + name + "> is not read");
        }
    }
    if (scale == 0) refuse("there is no <svg viewBox>");
    return canvas;
}

}  // namespace chorechamp::packaging
