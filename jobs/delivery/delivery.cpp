#include "jobs/delivery/delivery.h"

#include "platform/handle.h"

namespace chorechamp {

namespace {
platform::Handle<Delivery> instance;
}

Delivery* Delivery::Instance() { return instance.get(); }

void Delivery::onCreate() { instance = this; }

void Delivery::ChangeCar() {}

}  // namespace chorechamp
