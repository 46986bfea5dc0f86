// Writes the fuzzer's seed corpus (fuzz/corpus): our writer's files for three typical
// records and every unusual arrangement the tests read. Run by hand after adding an
// arrangement: save_corpus_seeds fuzz/corpus. The corpus's mono-*.save files are
// what SaveInterop.exe write produced (see save_interop_test).
#include <cstdio>
#include <fstream>
#include <string>

#include "core/save_format.h"
#include "save_records.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    std::vector<std::pair<std::string, savetest::Bytes>> files;

    chorechamp::Save newPlayer;
    newPlayer.axesOwned = newPlayer.carsOwned =
        newPlayer.mowersOwned = {true, false, false, false, false, false, false};
    chorechamp::Save emptyLists = savetest::richSave();
    emptyLists.axesOwned = emptyLists.carsOwned = emptyLists.mowersOwned = {};
    files.emplace_back("new-player.save", chorechamp::encodeSave(newPlayer));
    files.emplace_back("rich.save", chorechamp::encodeSave(savetest::richSave()));
    files.emplace_back("empty-lists.save", chorechamp::encodeSave(emptyLists));
    int n = 0;
    for (const auto& a : savetest::unusualArrangements())
        files.emplace_back("arrangement-" + std::to_string(++n) + ".save", a.bytes);

    for (const auto& [name, bytes] : files) {
        std::ofstream out(dir + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), name.c_str());
            return 1;
        }
    }
    return 0;
}
