/*
 * Collects what the HUD would miss in a started level as pairs of place and reason. The HUD's own
 * code mostly skips a missing label, button or clip without a word, so these checks make such gaps
 * visible. A gap is reported and the run goes on; only a missing HUD ends it early. The shop part
 * comes last and changes the scene, since it opens the panel and fills it through
 * HUD::OnPickPressed.
 */
#include "hud/hud_scene_rules.h"

#include <string>
#include <vector>

#include "hud/hud.h"
#include "platform/animation.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace chorechamp {

void hudSceneRules(SceneCheck& check) {
    auto problem = [&](std::string where, std::string what) { check.problem(std::move(where), std::move(what)); };
    HUD* hud = HUD::Instance();
    if (hud == nullptr) {
        problem("HUD", "the scene has no HUD");
        return;
    }
    struct Field {
        const char* name;
        const platform::Handle<platform::Object>& value;
    };
    for (const Field& f :
         {Field{"pick", hud->pick}, Field{"strengthBar", hud->strengthBar}, Field{"wrong", hud->wrong},
          Field{"reward", hud->reward}, Field{"emojis", hud->emojis}, Field{"settingsPanel", hud->settingsPanel}})
        if (!f.value) problem(std::string("HUD.") + f.name, "scene field not set");
    for (const char* label : {"Level", "MoneyText", "MoneyPickText", "TapToPlayText", "GameModeName"})
        if (hud->label(label) == nullptr) problem(label, "the HUD has no label of this name");
    for (const char* button : {"TapToPlayButton", "Repeat", "Skip", "Vibrations", "Sounds", "SettingsButton",
                               "CloseButton", "AxPick", "CarPick", "MowerPick"})
        if (hud->button(button) == nullptr) problem(button, "the HUD has no button of this name");
    // EndLevelUI plays the head's default clip and OnRepeatPressed the button's.
    for (const char* clipOwner : {"Job/Head", "Repeat"}) {
        platform::Object* o = platform::findObject(clipOwner);
        auto* animation = o != nullptr ? o->getComponent<platform::Animation>() : nullptr;
        if (animation == nullptr || animation->defaultClip().empty())
            problem(clipOwner, "needs an animation with a default clip");
    }
    // Reached through its field, not by name, because name lookups find active objects and Wrong()
    // activates this one only when it is needed.
    if (hud->wrong) {
        auto* animation = hud->wrong->getComponent<platform::Animation>();
        if (animation == nullptr || animation->defaultClip().empty())
            problem(check.pathOf(*hud->wrong), "needs an animation with a default clip");
    }
    // The shop's rows are found while the panel is open.
    if (hud->pick) {
        hud->pick->setActive(true);
        std::vector<std::string> paths = {"Pick/PickBackground", "Pick/PickBackground/Title/TitleText",
                                          "Pick/PickBackground/Row0", "Pick/PickBackground/Space"};
        // Three slots are enough, as the shop copies this row for items 3 to 5.
        for (int i = 0; i < 3; ++i) {
            const std::string slot = "Pick/PickBackground/Row0/Pick" + std::to_string(i);
            paths.push_back(slot + "/Icon" + std::to_string(i));
            paths.push_back(slot + "/Button" + std::to_string(i));
        }
        for (const auto& path : paths)
            if (platform::findObject(path) == nullptr) problem(path, "the shop panel lacks this object");
        // OnPickPressed pairs the copied row's images by position: for k = 1, image 2 is the icon
        // and image 3 its button, so one extra image would shift the pairs after it. Count before
        // the openings below, which may add padlock images to this row.
        if (platform::Object* row = platform::findObject("Pick/PickBackground/Row0"))
            if (row->getComponentsInChildren<platform::Image>().size() != 6)
                problem("Pick/PickBackground/Row0",
                        "the first row must hold exactly its three icons and three buttons");
        hud->pick->setActive(false);
        // The shop shows every item of each kind: a picture no resource answers shows up.
        for (const char* kind : {"ax", "car", "mower"}) {
            hud->OnPickPressed(kind);
            hud->pick->setActive(false);
        }
    }
}

}  // namespace chorechamp
