// ButtonIG: a button standing in an inspection scene ("buttonOK", "buttonBad"). A
// press while playing goes to the game manager's button routing with the button's
// name, which judges the bottle and plays the tap sound; then the button plays its own
// press animation. The engine's press detection calls it.
#pragma once

#include "platform/behaviour.h"

namespace chorechamp {

class ButtonIG : public platform::Behaviour {
public:
    void onPress() override;
};

}  // namespace chorechamp
