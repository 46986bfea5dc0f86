// chorechamp save: shows or writes a save file, for players' support and for tests.
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <limits>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "app/save_owner.h"
#include "core/save_format.h"
#include "core/singleton.h"
#include "engine/durable_file.h"

namespace chorechamp {

const char* const SAVE_USAGE =
    "usage: chorechamp save show [FILE]\n"
    "       chorechamp save set FILE field=value ...\n"
    "  show  prints the save record as one line of JSON (default: the game's own save file)\n"
    "  set   writes FILE, starting from its values, or from a new player's when it does not exist\n"
    "  fields: currentLevel money currentAx currentCar currentMower (whole numbers),\n"
    "          disableVib disableSound (true or false),\n"
    "          axesOwned carsOwned mowersOwned (0s and 1s, e.g. axesOwned=1101000)\n";

namespace {

// The reverse of parseOwned, one character for each item in order: true, true, false gives "110",
// and an empty list gives an empty text.
std::string ownedText(const std::vector<bool>& owned) {
    std::string text;
    for (bool b : owned) text += b ? '1' : '0';
    return text;
}

// Reads a save file; nothing when there is no such file, a runtime_error for anything
// else that is not a readable save (an I/O error too: then nothing is known of the file).
std::optional<Save> readSaveFile(const std::string& file) {
    engine::FileRead read = engine::readFileRetrying(file);
    // Only a missing file may give an empty result, because `save set` then starts from a new
    // player's values. If another failure did the same, set would write those values over a save
    // that exists.
    if (read.outcome == engine::ReadOutcome::Missing) return std::nullopt;
    if (read.outcome != engine::ReadOutcome::Read) throw std::runtime_error(file + ": " + read.error);
    auto decoded = decodeSave(read.bytes);
    if (!decoded.save) throw std::runtime_error(file + ": not a readable save file: " + decoded.error);
    return decoded.save;
}

// strtoll leaves `end` at the first character it did not read, so "12x" is refused at the x. The
// empty text needs its own test, as `end` is at the terminator there too. errno is cleared first
// because strtoll sets it on overflow but does not reset it on success. 3000000000 fits a long
// long but lies above 2147483647, so the range test refuses it.
std::int32_t parseInt32(const std::string& field, const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw UsageError(field + " takes a 32-bit whole number, not \"" + text + "\"");
    return std::int32_t(value);
}

// Also takes 1 and 0; the words must be in lower case.
bool parseBool(const std::string& field, const std::string& text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    throw UsageError(field + " takes true or false, not \"" + text + "\"");
}

// The list becomes as long as the text: "1101000" gives seven items, of which the first, second
// and fourth are owned.
std::vector<bool> parseOwned(const std::string& field, const std::string& text) {
    std::vector<bool> owned;
    for (char c : text) {
        if (c != '0' && c != '1') throw UsageError(field + " takes a string of 0s and 1s, not \"" + text + "\"");
        owned.push_back(c == '1');
    }
    return owned;
}

void setField(Save& save, const std::string& assignment) {
    // Splits at the first equals sign; a later one stays in the value, so money=1=2 hands "1=2" to
    // parseInt32, which refuses it.
    const auto eq = assignment.find('=');
    if (eq == std::string::npos) throw UsageError("expected field=value, not \"" + assignment + "\"");
    const std::string field = assignment.substr(0, eq);
    const std::string value = assignment.substr(eq + 1);
    if (field == "currentLevel")
        save.currentLevel = parseInt32(field, value);
    else if (field == "money")
        save.money = parseInt32(field, value);
    else if (field == "currentAx")
        save.currentAx = parseInt32(field, value);
    else if (field == "currentCar")
        save.currentCar = parseInt32(field, value);
    else if (field == "currentMower")
        save.currentMower = parseInt32(field, value);
    else if (field == "disableVib")
        save.disableVib = parseBool(field, value);
    else if (field == "disableSound")
        save.disableSound = parseBool(field, value);
    else if (field == "axesOwned")
        save.axesOwned = parseOwned(field, value);
    else if (field == "carsOwned")
        save.carsOwned = parseOwned(field, value);
    else if (field == "mowersOwned")
        save.mowersOwned = parseOwned(field, value);
    else
        throw UsageError("unknown field \"" + field + "\"");
}

}  // namespace

// Gathers all the words after the action before acting on it. An unknown action is refused only at
// the end, so a --help behind it still prints the usage.
int saveCommand(Arguments& args) {
    if (args.empty()) throw UsageError("save needs show or set");
    const std::string action = args.next();
    if (action == "--help" || action == "-h") {
        std::cout << SAVE_USAGE;
        return 0;
    }
    std::vector<std::string> rest;
    while (!args.empty()) {
        std::string a = args.next();
        if (a == "--help" || a == "-h") {
            std::cout << SAVE_USAGE;
            return 0;
        }
        // Only a double dash marks an option; a word with a single dash, other than -h, passes as
        // a file or an assignment.
        if (a.starts_with("--")) throw UsageError("unknown option \"" + a + "\"");
        rest.push_back(std::move(a));
    }
    if (action == "show") {
        if (rest.size() > 1) throw UsageError("save show takes at most one FILE");
        const std::string file = rest.empty() ? defaultDataDirectory() + "/gamesave.save" : rest[0];
        auto save = readSaveFile(file);
        // Unlike set, show has nothing to fall back on when the file does not exist.
        if (!save) throw std::runtime_error(file + ": no such save file");
        // ordered_json keeps the keys in the order written here, where plain json would sort them.
        // The names are those setField takes, and the owned lists are printed in the form
        // parseOwned reads.
        const nlohmann::ordered_json line = {
            {"currentLevel", save->currentLevel},
            {"money", save->money},
            {"disableVib", save->disableVib},
            {"disableSound", save->disableSound},
            {"currentAx", save->currentAx},
            {"currentCar", save->currentCar},
            {"currentMower", save->currentMower},
            {"axesOwned", ownedText(save->axesOwned)},
            {"carsOwned", ownedText(save->carsOwned)},
            {"mowersOwned", ownedText(save->mowersOwned)},
        };
        std::cout << line.dump() << "\n";
        return 0;
    }
    if (action == "set") {
        if (rest.empty()) throw UsageError("save set needs a FILE");
        const std::string file = rest[0];
        // Taken before the read and held until the command returns, so the values read are still
        // the file's when the new ones are written.
        const auto lock = holdSave(file);
        Save save = readSaveFile(file).value_or(Singleton::newPlayerSave());
        // Starts at 1 because rest[0] is the file. Assignments apply in order, so with money=5
        // money=9 the save gets 9. A wrong one throws before anything is written, which leaves the
        // file as it was.
        for (std::size_t i = 1; i < rest.size(); ++i) setField(save, rest[i]);
        const auto bytes = encodeSave(save);
        if (auto error = engine::writeFileDurably(file, bytes); !error.empty())
            throw std::runtime_error(file + ": " + error);
        return 0;
    }
    throw UsageError("unknown save action \"" + action + "\"");
}

}  // namespace chorechamp
