// Choop: the chop job. For now it only registers itself as the live job so the shop
// can re-dress the axe through ChangeAx(); the job's play comes with its own work.
#pragma once

#include "platform/behaviour.h"

namespace chorechamp {

class Choop : public platform::Behaviour {
public:
    // The live chop job, or none.
    static Choop* Instance();

    void onCreate() override;
    // Applies the chosen axe to the job's model.
    void ChangeAx();
};

}  // namespace chorechamp
