// An eighth job is one folder and one row: the game built with the table's seven rows and
// the row of a test job (tests/fixtures/added_job) has eight game modes, rotates its
// levels through them, registers the job's scripts, runs its scene rules and makes its
// autoplayer, and the autoplayer finishes its level through the screen.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/game_scripts.h"
#include "app/scratch_directory.h"
#include "core/analytics.h"
#include "core/job_table.h"
#include "core/save_format.h"
#include "core/singleton.h"
#include "engine/world.h"
#include "hud/hud.h"
#include "jobs/job_hooks.h"
#include "jobs/job_player.h"
#include "jobs/sweeping/sweep.h"
#include "platform/ui.h"

namespace {

using chorechamp::Singleton;

TEST(AddedJob, IsTheEighthRowOfTheTableAndTheEighthGameMode) {
    static_assert(chorechamp::JOB_COUNT == 8);
    static_assert(Singleton::GAME_MODE_COUNT == 8 && Singleton::LEVELS_COUNT == 32);
    EXPECT_STREQ(chorechamp::jobName(8), "sweeping");
    EXPECT_STREQ(chorechamp::jobName(7), "mowing");
    EXPECT_EQ(Singleton::gameModeOf(Singleton::sceneNumberOf(8)), 8);
    EXPECT_EQ(Singleton::gameModeOf(Singleton::sceneNumberOf(16)), 8);
    EXPECT_EQ(Singleton::gameModeOf(Singleton::sceneNumberOf(33)), 1);
    EXPECT_NE(chorechamp::sceneRulesOf(8), nullptr);
    EXPECT_EQ(chorechamp::sceneRulesOf(9), nullptr);
    EXPECT_NE(chorechamp::makeJobPlayer(8), nullptr);
    EXPECT_TRUE(chorechamp::customerLikes(8));
    platform::ScriptRegistry scripts;
    chorechamp::registerGameScripts(scripts);
    for (const char* name : {"Sweep", "Leaf", "Choop", "Mow", "HUD", "Pipe"}) EXPECT_TRUE(scripts.has(name)) << name;
}

// Level 8 opens the job's scene in mode 8, and its autoplayer taps every leaf away.
TEST(AddedJob, ItsAutoplayerFinishesItsLevelThroughTheScreen) {
    chorechamp::ScratchDirectory data("added-job");
    chorechamp::Save save = Singleton::newPlayerSave();
    save.currentLevel = 8;
    const auto bytes = chorechamp::encodeSave(save);
    std::ofstream(data.path() + "/gamesave.save", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    platform::ScriptRegistry scripts;
    chorechamp::registerGameScripts(scripts);
    chorechamp::Analytics::startNewRun();
    engine::WorldSettings settings;
    settings.contentRoots = {CHORECHAMP_ADDED_JOB_CONTENT_DIR, CHORECHAMP_BUILD_CONTENT_DIR,
                             CHORECHAMP_SOURCE_CONTENT_DIR};
    settings.dataDirectory = data.path();
    settings.writeSdkLog = false;
    engine::World world(settings, scripts);
    world.run(3);
    ASSERT_EQ(world.sceneName(), "Level8");
    const Singleton* game = Singleton::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameMode(), 8);
    ASSERT_NE(chorechamp::Sweep::Instance(), nullptr);

    chorechamp::HUD* hud = chorechamp::HUD::Instance();
    ASSERT_NE(hud, nullptr);
    platform::Button* play = hud->button("TapToPlayButton");
    ASSERT_NE(play, nullptr);
    const auto r = play->object().getComponent<platform::RectTransform>()->screenRect();
    const platform::Vector2 middle{r.left + r.width / 2, r.bottom + r.height / 2};
    world.setInput(chorechamp::play::touchAt(middle));
    world.step();
    world.setInput(chorechamp::play::released(middle));
    world.step();
    ASSERT_EQ(hud->flowState(), "IG");

    auto player = chorechamp::makeJobPlayer(game->gameMode());
    ASSERT_NE(player, nullptr);
    for (int frame = 0; frame < 600 && hud->flowState() == "IG"; ++frame) {
        world.setInput(player->next(false));
        world.step();
    }
    EXPECT_EQ(hud->flowState(), "Finish");
    EXPECT_EQ(game->currentLevel, 9);
    EXPECT_EQ(world.trace().named(engine::TraceEvent::Press).size(), 3u);
}

}  // namespace
