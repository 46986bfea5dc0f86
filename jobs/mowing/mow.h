// Mow: the mowing job. For now it only registers itself as the live job so the shop
// can re-dress the mower through ChangeMower(); the job's play comes with its own work.
#pragma once

#include "platform/behaviour.h"

namespace chorechamp {

class Mow : public platform::Behaviour {
public:
    // The live mowing job, or none.
    static Mow* Instance();

    void onCreate() override;
    // Applies the chosen mower to the job's model.
    void ChangeMower();
};

}  // namespace chorechamp
