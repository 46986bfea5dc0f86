// The autoplayer in the game's window: each frame its finger becomes the mouse — a move
// to where the finger is and the left button going down or up with it — sent as SDL
// events into the window's queue, where a person's clicks arrive, and the window's
// frame reads them through the pointer input as it reads a person's.
#include <memory>
#include <stdexcept>

#include "app/autoplay/autoplay.h"
#include "app/commands.h"
#include "app/game_scripts.h"
#include "app/save_owner.h"
#include "core/analytics.h"
#include "desktop/game_window.h"
#include "desktop/window.h"

namespace chorechamp {

namespace {

class WindowStage : public AutoplayStage {
public:
    WindowStage(engine::WorldSettings settings, const WindowStageOptions& options, const std::string& trace) {
        if (options.holdSave) lock_ = holdSave(saveFileIn(settings.dataDirectory));
        registerGameScripts(scripts_);
        Analytics::startNewRun();
        desktop::GameWindow::Options windowOptions;
        windowOptions.windowWidth = options.width;
        windowOptions.windowHeight = options.height;
        // With nobody to watch, the frames go as fast as they render.
        windowOptions.offscreen = !desktop::displayAvailable();
        windowOptions.paced = !windowOptions.offscreen;
        windowOptions.showHaptics = options.showHaptics;
        const desktop::WorldMaker makeWorld = [&](int width, int height) {
            return makeWindowWorld(settings, scripts_, width, height, trace);
        };
        std::string error;
        window_ = desktop::GameWindow::open(windowOptions, makeWorld, error);
        if (!window_) throw std::runtime_error("cannot open the game's window: " + error);
    }

    engine::World& world() override { return window_->world(); }

    // The players use one finger at most; the mouse follows it.
    bool step(const engine::InputFrame& input) override {
        const bool held = !input.touches.empty() || input.primaryButtonHeld;
        window_->sendMouse(input.touches.empty() ? input.pointer : input.touches.front().position, held);
        // A minimised window waits without stepping; the finger is already on its way.
        while (auto frame = window_->frame())
            if (frame->stepped) return true;
        return false;
    }

private:
    std::unique_ptr<engine::SaveLock> lock_;  // let go after the window's last write
    platform::ScriptRegistry scripts_;
    std::unique_ptr<desktop::GameWindow> window_;
};

}  // namespace

std::unique_ptr<AutoplayStage> makeWindowStage(engine::WorldSettings settings, const WindowStageOptions& options,
                                               const std::string& trace) {
    return std::make_unique<WindowStage>(std::move(settings), options, trace);
}

}  // namespace chorechamp
