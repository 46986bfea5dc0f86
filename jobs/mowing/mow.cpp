#include "jobs/mowing/mow.h"

#include "platform/handle.h"

namespace chorechamp {

namespace {
platform::Handle<Mow> instance;
}

Mow* Mow::Instance() { return instance.get(); }

void Mow::onCreate() { instance = this; }

void Mow::ChangeMower() {}

}  // namespace chorechamp
