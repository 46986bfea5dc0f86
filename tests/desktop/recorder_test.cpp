// A session recorded in the window replays headless exactly as it was played: the
// recorder writes what `run --input` reads, frame for frame.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/input_script.h"
#include "desktop/input_recorder.h"
#include "tests/support/test_game.h"

namespace {

using engine::InputFrame;
using platform::Touch;
using platform::Vector2;

struct Played {
    InputFrame input;
    std::optional<bool> pause;
};

InputFrame mouse(bool held, Vector2 at) {
    InputFrame f;
    f.primaryButtonHeld = held;
    f.pointer = at;
    return f;
}

InputFrame touches(std::vector<Touch> list, bool held = false, Vector2 mousePointer = {}) {
    InputFrame f;
    f.touches = std::move(list);
    f.primaryButtonHeld = held;
    // As the live pointer does: the first touch leads.
    f.pointer = f.touches.empty() ? mousePointer : f.touches.front().position;
    return f;
}

// A session with every kind of frame: idle, moves, drags, fractions of a pixel,
// several fingers, mouse and finger at once, the pointer coming back to the mouse
// after a touch, and the application going away and back.
const std::vector<Played> SESSION = {
    {mouse(false, {0, 0})},
    {mouse(false, {100, 200})},
    {mouse(true, {100, 200})},
    {mouse(true, {150.25f, 260.5f})},
    {mouse(false, {150.25f, 260.5f})},
    {mouse(false, {150.25f, 260.5f})},
    {touches({{0, {300, 400}}})},
    {touches({{0, {310.75f, 410}}, {1, {50, 60}}})},
    {touches({{1, {55, 65}}}, true, {55, 65})},
    {mouse(false, {150.25f, 260.5f})},
    {mouse(false, {150.25f, 260.5f}), true},
    {mouse(false, {150.25f, 260.5f})},
    {mouse(true, {10, 20}), false},
    {mouse(false, {10, 20})},
};

TEST(InputRecorder, WhatItWritesReplaysFrameForFrame) {
    testing_support::TemporaryDirectory directory;
    const std::string file = directory.path() + "/session.jsonl";
    {
        desktop::InputRecorder recorder(file);
        for (std::size_t i = 0; i < SESSION.size(); ++i)
            recorder.record(long(i) + 1, SESSION[i].input, SESSION[i].pause);
    }
    chorechamp::InputScript script = chorechamp::InputScript::read(file);
    testing_support::TestGame game(
        {.firstScene = "desktop_cubes", .contentRoots = {CHORECHAMP_DESKTOP_FIXTURE_CONTENT_DIR}});
    for (std::size_t i = 0; i < SESSION.size(); ++i) {
        const long frame = long(i) + 1;
        script.apply(game.world(), frame);
        game.step();
        const InputFrame& want = SESSION[i].input;
        const InputFrame& got = game.world().input();
        SCOPED_TRACE("frame " + std::to_string(frame));
        ASSERT_EQ(got.touches.size(), want.touches.size());
        for (std::size_t t = 0; t < want.touches.size(); ++t) {
            EXPECT_EQ(got.touches[t].id, want.touches[t].id);
            EXPECT_EQ(got.touches[t].position, want.touches[t].position);
        }
        EXPECT_EQ(got.primaryButtonHeld, want.primaryButtonHeld);
        EXPECT_EQ(got.pointer, want.pointer);
    }
    std::vector<std::pair<long, bool>> pauses;
    for (const auto& e : game.events("application.pause"))
        pauses.emplace_back(e["frame"].get<long>(), e["paused"].get<bool>());
    EXPECT_EQ(pauses, (std::vector<std::pair<long, bool>>{{11, true}, {13, false}}));
}

TEST(InputRecorder, AnIdleSessionWritesNothing) {
    testing_support::TemporaryDirectory directory;
    const std::string file = directory.path() + "/idle.jsonl";
    {
        desktop::InputRecorder recorder(file);
        for (long frame = 1; frame <= 30; ++frame) recorder.record(frame, InputFrame{});
    }
    EXPECT_TRUE(testing_support::readBytes(file).empty());
}

TEST(InputRecorder, AFileThatCannotBeWrittenIsAClearError) {
    EXPECT_THROW(desktop::InputRecorder("/nonexistent-folder/session.jsonl"), std::runtime_error);
}

}  // namespace
