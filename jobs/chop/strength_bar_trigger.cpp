/*
 * Passes the indicator clips' SetStrength events to the live chop job as its strength flag, and
 * declines other event names.
 */
#include "jobs/chop/strength_bar_trigger.h"

#include "jobs/chop/choop.h"

namespace chorechamp {

void StrengthBarTrigger::SetStrength(int value) {
    if (Choop* job = Choop::Instance()) job->strength = value == 1;
}

bool StrengthBarTrigger::onAnimationEvent(std::string_view method, int argument) {
    if (method != "SetStrength") return false;
    SetStrength(argument);
    return true;
}

}  // namespace chorechamp
