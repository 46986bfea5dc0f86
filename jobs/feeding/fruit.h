// Fruit: a piece of food that turns into its good variant when it touches an object
// whose name holds "Feed" and which is not bad itself (a water trough on the way).
// The good variant of "Sprites/XBad" is "Sprites/X". Once converted it switches itself
// off. The engine's 2D contact callbacks call it.
#pragma once

#include "platform/behaviour.h"

namespace chorechamp {

class Fruit : public platform::Behaviour {
public:
    void onCollisionBegin2D(platform::Object& other) override;
    void onCollisionStay2D(platform::Object& other) override;

private:
    void convert(const platform::Object& other);
};

}  // namespace chorechamp
