/*
 * Ties each sound's name to the function that renders it and the kind that picks its file format.
 * Building the table renders nothing: a caller runs an entry's render, then passes the buffer to
 * encodeFile and names the result with fileNameOf.
 */
#include "catalog.h"

#include <string>
#include <utility>

#include "effects.h"
#include "ogg_vorbis.h"
#include "songs.h"
#include "wav.h"

namespace chorechamp::sound {

namespace {

std::vector<SoundEntry> makeCatalog() {
    std::vector<SoundEntry> entries;
    for (int job = 1; job <= JOB_COUNT; ++job) {
        // Captures job by value, because the lambda runs after the loop variable is gone.
        entries.push_back(
            {"background" + std::to_string(job), SoundKind::Music, [job] { return renderSong(jobSong(job)); }});
    }
    const auto effect = [&entries](std::string name, std::function<Buffer()> render) {
        entries.push_back({std::move(name), SoundKind::Effect, std::move(render)});
    };
    effect("Tap", effects::tap);
    effect("Success", effects::success);
    effect("Chop0", [] { return effects::chop(0); });
    effect("Chop1", [] { return effects::chop(1); });
    effect("Pin0", [] { return effects::pin(0); });
    effect("Pin1", [] { return effects::pin(1); });
    effect("Delivered", effects::delivered);
    effect("Food", effects::food);
    effect("Firework", effects::firework);
    effect("Fail", effects::fail);
    effect("Paint", effects::paint);
    effect("NotYet", effects::notYet);
    return entries;
}

}  // namespace

const std::vector<SoundEntry>& catalog() {
    // Built on the first call and never changed, so pointers from findSound stay valid until exit.
    static const std::vector<SoundEntry> entries = makeCatalog();
    return entries;
}

// Matches the exact name without extension: "Tap" is found, "Tap.wav" gives nullptr.
const SoundEntry* findSound(const std::string& name) {
    for (const SoundEntry& entry : catalog()) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

std::string fileNameOf(const SoundEntry& entry) {
    return entry.name + (entry.kind == SoundKind::Music ? ".ogg" : ".wav");
}

// Must branch on kind just as fileNameOf does, or the extension would not match the bytes.
std::vector<std::uint8_t> encodeFile(const SoundEntry& entry, const Buffer& samples) {
    return entry.kind == SoundKind::Music ? encodeOggVorbis(samples) : encodeWav(samples);
}

}  // namespace chorechamp::sound
