// StrengthBarTrigger: on the strength bar's indicator, where the indicator clips'
// events land. Each clip calls SetStrength(1) as the indicator enters the bar's
// cutting zone and SetStrength(0) as it leaves it; this passes the news to the live
// chop job (Choop::strength). Nothing in the code calls it; the engine delivers the
// clip events.
#pragma once

#include <string_view>

#include "platform/behaviour.h"

namespace chorechamp {

class StrengthBarTrigger : public platform::Behaviour {
public:
    // 1: the indicator is in the zone; anything else: it is out. No live job, no effect.
    void SetStrength(int value);

    bool onAnimationEvent(std::string_view method, int argument) override;
};

}  // namespace chorechamp
