// What a chop level must hold: the live job with its axe, a notch in the log for every
// cut but the last and the split log for the last, a strength-bar entry for every cut,
// and for every bar it names the HUD's indicator clip and the bar's picture; the
// camera shakes on a miss. Every axe of the shop dresses the axe model.
#include <string>
#include <vector>

#include "core/singleton.h"
#include "hud/hud.h"
#include "jobs/chop/choop.h"
#include "jobs/chop/log_cuts.h"
#include "jobs/scene_rules.h"
#include "platform/animation.h"
#include "platform/rendering.h"
#include "platform/resources.h"

namespace chorechamp {

void chopSceneRules(SceneCheck& check) {
    check.cameraHasFailureClip();
    Choop* job = Choop::Instance();
    if (job == nullptr) return check.problem("Choop", "a chop scene needs a live chop job");
    if (int(job->strengthBarIndexes.size()) < job->choopsCount)
        check.problem("Choop.strengthBarIndexes", "needs at least choopsCount entries");
    if (!job->ax) check.problem("Choop.ax", "scene field not set");
    const auto* log = job->object().getComponent<LogCuts>();
    if (log == nullptr)
        check.problem("LogCuts", "the log must show the cuts, beside the chop job");
    else {
        if (!log->log || !log->split) check.problem("LogCuts", "needs the whole log and the split one");
        if (int(log->marks.size()) < job->choopsCount - 1)
            check.problem("LogCuts.marks", "needs a notch for every cut but the last");
        for (const auto& mark : log->marks)
            if (!mark) check.problem("LogCuts.marks", "a notch that is not in the scene");
    }
    HUD* hud = HUD::Instance();
    std::vector<platform::Animation*> indicators;
    if (hud != nullptr && hud->strengthBar)
        indicators = hud->strengthBar->getComponentsInChildren<platform::Animation>();
    for (int index : job->strengthBarIndexes) {
        const std::string clip = "StrengthIndicator" + std::to_string(index);
        if (indicators.empty() || !indicators.front()->hasClip(clip))
            check.problem("StrengthBar", "no indicator clip " + clip);
        if (!platform::load<platform::Sprite>("UI/ChoopBar" + std::to_string(index)))
            check.problem("UI/ChoopBar" + std::to_string(index), "missing strength bar picture");
    }
    if (Singleton* game = Singleton::Instance())
        SceneCheck::dressWithEveryItem(game->currentAx, game->AX_PRICES, [job] { job->ChangeAx(); });
}

}  // namespace chorechamp
