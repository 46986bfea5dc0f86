// libFuzzer target for the save file reader: any bytes must give either a Save or a
// reason (never both, never a crash), and a Save the reader accepts must come back
// unchanged through our writer. Built by fuzz/CMakeLists.txt, run by scripts/fuzz-save.
#include <cstdint>
#include <cstdlib>

#include "core/save_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto decoded = chorechamp::decodeSave({data, size});
    if (decoded.save.has_value() == !decoded.error.empty()) std::abort();
    if (decoded.save) {
        const auto again = chorechamp::decodeSave(chorechamp::encodeSave(*decoded.save));
        if (!again.save || *again.save != *decoded.save) std::abort();
    }
    return 0;
}
