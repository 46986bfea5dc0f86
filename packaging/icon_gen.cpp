// icon_gen SVG SIZE OUT.png: the page's icon drawn SIZE pixels square, for the desktop's
// menus (the Debian package installs it).
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "png_file.h"
#include "svg_icon.h"

// Turns the three arguments into one run of reading, drawing, encoding and writing. A wrong
// argument count returns 2; a failure thrown along the way, including a SIZE that std::stoi can't
// convert, is printed and returns 1.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: icon_gen SVG SIZE OUT.png\n");
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto png = chorechamp::art::encodePng(chorechamp::packaging::drawSvgIcon(svg, std::stoi(argv[2])));
        // Opened only once the picture is encoded, because trunc empties an existing file: a
        // refused SVG leaves the old PNG as it was.
        std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "icon_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
