// The seven jobs as small badges for the menu's strip of jobs (UI/Job1 .. UI/Job7, in
// the order of the game modes): a round badge in the job's colour with a white
// pictogram of the job — an axe, a parcel, an apple, a bottle, a paint roller, a can
// and a tuft of grass. The strip dims the jobs that are not the current one, so each
// badge is drawn at full strength and read by its shape as well as its colour.
#include <iterator>

#include "core/job_table.h"
#include "paint_kit.h"
#include "sprites.h"

namespace chorechamp::art {

namespace {

constexpr int SIZE = 128;

void badge(Canvas& c, Color base, const Path& pictogram) {
    roundButton(c, base);
    glyph(c, pictogram);
}

Path axe() {
    Path p = line({46, 98}, {82, 34}, 10);
    p.add(polygon({{70, 26}, {98, 38}, {92, 62}, {74, 50}}));
    return p;
}

Path parcel() {
    Path p = rect(36, 44, 56, 46);
    return p;
}

Path apple() {
    Path p = circle({64, 72}, 26);
    p.add(ellipse({76, 38}, 10, 6, -0.6));
    return p;
}

Path bottle() {
    Path p = roundedRect(48, 56, 32, 44, 8);
    p.add(rect(57, 30, 14, 30));
    return p;
}

Path roller() {
    Path p = roundedRect(32, 34, 56, 20, 6);
    p.add(line({88, 44}, {96, 44}, 6));
    p.add(line({96, 44}, {96, 68}, 6));
    p.add(line({96, 68}, {66, 72}, 6));
    p.add(line({66, 72}, {66, 100}, 10));
    return p;
}

Path can() {
    Path p = roundedRect(42, 36, 44, 62, 10);
    return p;
}

Path grass() {
    Path p = polygon({{36, 98}, {44, 46}, {54, 98}});
    p.add(polygon({{52, 98}, {64, 30}, {76, 98}}));
    p.add(polygon({{74, 98}, {86, 50}, {94, 98}}));
    return p;
}

}  // namespace

std::vector<SpriteEntry> jobSprites() {
    struct Job {
        Color colour;
        Path (*pictogram)();
    };
    const Job jobs[] = {{hex(0xb0703f), axe},    {hex(0xe0443a), parcel}, {hex(0x4fae3b), apple},
                        {hex(0x2f9e8f), bottle}, {hex(0xe8453c), roller}, {hex(0x2f6fd6), can},
                        {hex(0x3f9e45), grass}};
    static_assert(std::size(jobs) == JOB_COUNT, "a badge for every job in the table of jobs");
    std::vector<SpriteEntry> out;
    for (int k = 0; k < JOB_COUNT; ++k) {
        const Job job = jobs[k];
        out.push_back({"UI/Job" + std::to_string(k + 1), SIZE, SIZE, [job](Canvas& c) { badge(c, job.colour, job.pictogram()); }});
    }
    return out;
}

}  // namespace chorechamp::art
