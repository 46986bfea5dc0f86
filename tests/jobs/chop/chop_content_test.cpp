// What the chop scenes and the HUD's bar give the job: an indicator whose cutting zone
// is the one the bar picture draws, a scene listing fewer bars than cuts, and the axe
// dressed as the player chose it, at the start and from the shop.
#include <cmath>

#include <gtest/gtest.h>

#include "content/generators/art/strength_bars.h"
#include "tests/jobs/chop/chop_game.h"

namespace {

using chop_testing::ChopGame;
using chop_testing::ClipPlayed;
using chorechamp::Choop;

TEST(ChopBar, TheIndicatorCutsExactlyWhereTheBarPictureDrawsTheZone) {
    ChopGame game;
    game.startPlaying();
    const auto* bar = platform::findObject("StrengthBar")->getComponent<platform::RectTransform>();
    const auto* indicator = platform::findObject("StrengthBar/Indicator")->getComponent<platform::RectTransform>();
    for (int v = 0; v < int(chorechamp::art::kStrengthZones.size()); ++v) {
        SCOPED_TRACE(v);
        const auto zone = chorechamp::art::kStrengthZones[std::size_t(v)];
        game.hud().ChangeStrengthBar(v);  // as the job does when it re-arms
        int framesInZone = 0;
        // Four seconds: at least two sweeps there and back on every bar.
        for (int frame = 0; frame < 240; ++frame) {
            game->step();
            // Where the needle points (its middle), as a fraction of the bar.
            const auto b = bar->screenRect();
            const auto i = indicator->screenRect();
            const float edge = (i.left + i.width / 2 - b.left) / b.width;
            // A frame that ends right on the border may fall on either side of it.
            if (std::abs(edge - zone.start) < 0.002f || std::abs(edge - zone.end) < 0.002f) continue;
            EXPECT_EQ(Choop::Instance()->strength, edge > zone.start && edge < zone.end) << "edge at " << edge;
            framesInZone += Choop::Instance()->strength;
        }
        EXPECT_GE(framesInZone, 8) << "even the narrowest zone stays lit for a few frames per pass";
    }
}

// A chop scene with less than the job needs: one bar for three cuts, and an axe whose
// renderer has a single material slot.
constexpr const char* SPARSE_SCENE = CHORECHAMP_CHOP_FIXTURES_DIR "/sparse_scene";

TEST(ChopBar, ASceneListingFewerBarsThanCutsKeepsShowingItsLastOne) {
    ChopGame game({.firstContent = {SPARSE_SCENE}});
    game.startPlaying();
    game.swing(true);
    game.swing(true);
    game.waitForBar(false);
    const std::vector<ClipPlayed> clips = game.clipsOn("HUD/StrengthBar/Indicator");
    ASSERT_EQ(clips.size(), 3u);
    for (const auto& c : clips) EXPECT_EQ(c.clip, "StrengthIndicator2");
    game.swing(true);
    EXPECT_EQ(game.hud().flowState(), "Finish") << "the job can still be finished";
}

std::string pathOrNone(const nlohmann::json& v) { return v.is_null() ? "<none>" : v.get<std::string>(); }

TEST(ChopAxe, TheChosenAxeDressesTheModelWhenTheSceneStarts) {
    struct Case {
        int axe;
        std::string mesh;
        std::vector<std::string> materials;  // slots 0, 1, 2: blade, handle, grip
    };
    const Case cases[] = {
        {0, "Meshes/ax0", {"Materials/ax0a", "Materials/ax0c", "Materials/ax0b"}},
        {1, "Meshes/ax1", {"Materials/ax1a", "Materials/ax1c", "Materials/ax1b"}},
        {3, "Meshes/ax1", {"Materials/ax3a", "Materials/ax3c", "Materials/ax3b"}},
        {5, "Meshes/ax1", {"Materials/ax5a", "Materials/ax5c", "Materials/ax5b"}},
        // The shop sells axes 0 to 5; there are no materials for an axe 9.
        {9, "Meshes/ax1", {"<none>", "<none>", "<none>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axe);
        ChopGame game({.currentAx = c.axe});
        std::vector<std::string> meshes;
        for (const auto& e : game->events("mesh.set"))
            if (e["object"] == "Chop/ax") meshes.push_back(pathOrNone(e["mesh"]));
        EXPECT_EQ(meshes, std::vector<std::string>{c.mesh});
        std::vector<std::vector<std::string>> dressed;
        for (const auto& e : game->events("materials.set")) {
            if (e["object"] != "Chop/ax") continue;
            dressed.emplace_back();
            for (const auto& m : e["materials"]) dressed.back().push_back(pathOrNone(m));
        }
        EXPECT_EQ(dressed, std::vector<std::vector<std::string>>{c.materials});
    }
}

TEST(ChopAxe, AnAxeWithTooFewMaterialSlotsGetsAllThreeParts) {
    ChopGame game({.currentAx = 2, .firstContent = {SPARSE_SCENE}});
    ASSERT_EQ(game->count("materials.set"), 1u);
    EXPECT_EQ(game->events("materials.set").front()["materials"],
              nlohmann::json({"Materials/ax2a", "Materials/ax2c", "Materials/ax2b"}));
}

TEST(ChopAxe, TheShopReDressesTheAxeAtOnceWhileTheJobIsLiveButNotAfterTheFinalCut) {
    ChopGame game({.money = 1000});
    game->tapOn("AxPick");
    game->clearTrace();
    game->tapOn("Pick/PickBackground/Row0/Pick1/Button1");
    const long bought = game.frame();
    EXPECT_EQ(game.manager().currentAx, 1);
    EXPECT_EQ(game.framesOf("mesh.set", "Chop/ax"), std::vector<long>{bought});
    EXPECT_EQ(game.framesOf("materials.set", "Chop/ax"), std::vector<long>{bought});
    EXPECT_EQ(game->events("mesh.set").back()["mesh"], "Meshes/ax1");
    EXPECT_EQ(game->events("materials.set").back()["materials"],
              nlohmann::json({"Materials/ax1a", "Materials/ax1c", "Materials/ax1b"}));

    game->step();
    game.startPlaying();
    const int cuts = Choop::Instance()->choopsCount;
    for (int cut = 0; cut < cuts; ++cut) game.swing(true);
    ASSERT_EQ(game.hud().flowState(), "Finish");
    game->clearTrace();
    // The menu's shop buttons stay hidden on the end screen; the panel is opened as
    // its button would open it, and the slot is tapped.
    game.hud().OnPickPressed("ax");
    game->tapOn("Pick/PickBackground/Row0/Pick2/Button2");
    EXPECT_EQ(game.manager().currentAx, 2) << "the choice is still made and saved";
    EXPECT_EQ(game.saved().currentAx, 2);
    EXPECT_EQ(game->count("mesh.set"), 0u);
    EXPECT_EQ(game->count("materials.set"), 0u);
}

}  // namespace
