// Regal: the shelf-filling job, the one script of a shelves scene. The player drags
// one can at a time (the can under the pointer follows it) and lets go over the rack;
// a can let go inside a shelf's band drops onto that shelf's place, and the place's
// colour decides: the right colour keeps the can there for good, a wrong one fails the
// job at once. Every can placed finishes the job with confetti. The engine calls it at
// creation, scene start and every frame; it reports to the HUD and gives the success
// sound and the haptic cues.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/object.h"

namespace chorechamp {

// One shelf of the rack, in world units.
struct Shelf {
    float bandLow, bandHigh;    // where the can's y must be when let go (ends included)
    float restLow, restHigh;    // the heights the can is put at on the shelf
    int wholePlace;             // the place while the shelf is not split
    std::size_t splitAt;        // colour names from which on the shelf is split
    int leftPlace, rightPlace;  // the places for x < 0 and x >= 0 once split
};

class Regal : public platform::Behaviour {
public:
    // Bottom first: the order in which a let-go height is tested. The fourth, fifth
    // and sixth colour names split the top, middle and bottom shelf.
    static constexpr std::array<Shelf, 3> SHELVES{{
        {-3.5f, -2.5f, -3.94f, -3.8f, 2, 6, 5, 2},
        {-2.0f, -1.1f, -2.3f, -2.15f, 1, 5, 1, 4},
        {-0.7f, 0.3f, -0.75f, -0.55f, 0, 4, 3, 0},
    }};
    static constexpr float X_LOW = -1.0f;
    static constexpr float X_HIGH = 1.0f;
    // A can on a split shelf stands at least this far from the middle line.
    static constexpr float SPLIT_GAP = 0.35f;
    // Cans wait in front of the rack; on a place they are pushed back in steps to the
    // depth of the shelves.
    static constexpr float SHELF_Z = -10.75f;
    static constexpr float SNAP_STEP = 0.1f;

    // Set in the scene.
    std::vector<platform::Handle<platform::Object>> cans;
    std::vector<std::string> canColors;         // the colour name of each place
    platform::Handle<platform::Object> system;  // the confetti

    // The job's state, for anyone to read.
    int activatedCan = -1;          // the selected can; -1: none
    std::vector<bool> cansInRegal;  // per can: on a place of its colour
    int fingerID = -1;              // the pointer asked about interface elements
    bool once = true;               // the first playing frame is still to come
    int lastTimeInRegal = 0;        // the placed count the success sound played for
    bool vibrationTrig = true;      // re-armed by every held frame

    void declareFields(platform::FieldDeclarations& fields) override;
    void onCreate() override;
    void onSceneStart() override;
    void onFrame() override;

    // A moment after the last can: the confetti and the success cue.
    platform::Routine PlayConfetti();

private:
    void press();
    void release();
    void rightPlacement();
    void wrongPlacement();
};

}  // namespace chorechamp
