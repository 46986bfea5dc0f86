#include "jobs/chop/choop.h"

#include "platform/handle.h"

namespace chorechamp {

namespace {
platform::Handle<Choop> instance;
}

Choop* Choop::Instance() { return instance.get(); }

void Choop::onCreate() { instance = this; }

void Choop::ChangeAx() {}

}  // namespace chorechamp
