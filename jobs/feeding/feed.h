// Feed: the place where the animals eat, in a feeding scene. Whatever begins to touch
// it in the 2D physics is eaten: hidden and, when it is good food, counted towards the
// progress bar; the first bad piece fails the job and the required number of good
// pieces finishes it with confetti. The engine's 2D contact callbacks call it; it reads
// no input and is not held back by the pause flag.
#pragma once

#include <string>

#include "platform/behaviour.h"

namespace chorechamp {

class Feed : public platform::Behaviour {
public:
    // Good pieces that must be eaten; set in the scene.
    int foodCount = 0;
    int foodEaten = 0;
    // Object name of the last thing eaten: another contact by that name is ignored.
    std::string lastFood;
    bool failed = false;

    void declareFields(platform::FieldDeclarations& fields) override;
    void onSceneStart() override;
    void onCollisionBegin2D(platform::Object& other) override;
};

}  // namespace chorechamp
