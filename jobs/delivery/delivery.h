// Delivery: the delivery job. For now it only registers itself as the live job so the shop
// can re-dress the car through ChangeCar(); the job's play comes with its own work.
#pragma once

#include "platform/behaviour.h"

namespace chorechamp {

class Delivery : public platform::Behaviour {
public:
    // The live delivery job, or none.
    static Delivery* Instance();

    void onCreate() override;
    // Applies the chosen car to the job's model.
    void ChangeCar();
};

}  // namespace chorechamp
