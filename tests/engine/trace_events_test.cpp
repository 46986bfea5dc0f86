// The kinds of trace event: each has a name of its own, read back as that kind, and a
// trace line carries it; a name no kind has reads as none.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/trace.h"

namespace {

using engine::TraceEvent;

TEST(TraceEvents, EachKindHasANameOfItsOwnThatReadsBackAsThatKind) {
    const TraceEvent kinds[] = {
#define CHORECHAMP_TEST_EVENT_KIND(kind, name) TraceEvent::kind,
        CHORECHAMP_TRACE_EVENTS(CHORECHAMP_TEST_EVENT_KIND)
#undef CHORECHAMP_TEST_EVENT_KIND
    };
    std::set<std::string> names;
    engine::Trace trace;
    for (const TraceEvent kind : kinds) {
        const std::string name(engine::eventName(kind));
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << "two kinds share the name";
        EXPECT_EQ(engine::eventKind(name), kind);
        trace.add(kind, {{"object", "Log"}});
        EXPECT_EQ(trace.events().back()["event"], name);
        EXPECT_EQ(engine::eventKindOf(trace.events().back()), kind);
        EXPECT_EQ(trace.named(kind).size(), 1u);
    }
}

TEST(TraceEvents, ANameNoKindHasReadsAsNone) {
    for (const char* line : {R"({"event": "audio.ply"})", R"({"event": 3})", R"({"frame": 1})", R"("audio.play")"})
        EXPECT_EQ(engine::eventKindOf(nlohmann::json::parse(line)), std::nullopt) << line;
    EXPECT_EQ(engine::eventKind("Audio.play"), std::nullopt);
}

}  // namespace
