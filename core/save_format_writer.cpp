// encodeSave: the one layout our game writes (see core/save_format.h). Everything that
// does not depend on the record is assembled at compile time, so a save costs one
// allocation and a handful of copies.
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "core/save_format.h"
#include "core/save_format_codes.h"

namespace chorechamp {
namespace {

using namespace save_format;

// Object ids in the file. A list and its item array share a position: the axes are list 3 and
// array 6, the cars 4 and 7, the mowers 5 and 8.
constexpr std::int32_t ROOT_ID = 1;
constexpr std::int32_t LIBRARY_ID = 2;
constexpr std::int32_t FIRST_LIST_ID = 3;   // lists 3, 4, 5
constexpr std::int32_t FIRST_ARRAY_ID = 6;  // their item arrays 6, 7, 8

// Header, library and the Save class record up to its member values.
constexpr void writeSavePrologue(Sink& s) {
    s.u8(SerializedStreamHeader);
    s.i32(ROOT_ID);
    s.i32(-1);  // HeaderId
    s.i32(1);   // MajorVersion
    s.i32(0);   // MinorVersion

    s.u8(BinaryLibrary);
    s.i32(LIBRARY_ID);
    s.str(SAVE_LIBRARY_NAME);

    s.u8(ClassWithMembersAndTypes);
    s.i32(ROOT_ID);
    s.str(SAVE_CLASS);
    s.bytes(SAVE_MEMBER_BLOCK);
    s.i32(LIBRARY_ID);
}

// The first list's class record up to its member values.
constexpr void writeListPrologue(Sink& s) {
    s.u8(SystemClassWithMembersAndTypes);
    s.i32(FIRST_LIST_ID);
    s.str(BOOL_LIST_CLASS);
    s.bytes(LIST_MEMBER_BLOCK);
}

// Built at compile time, so encodeSave only copies these bytes; their sizes also enter its total.
constexpr auto SAVE_PROLOGUE = bytesOf<writeSavePrologue>();
constexpr auto LIST_PROLOGUE = bytesOf<writeListPrologue>();

// Five 32-bit numbers, two one-byte flags and three references of a tag and an id: 20 + 2 + 15 =
// 37 bytes. This and the next three sizes must change together with the writes in encodeSave.
constexpr std::size_t ROOT_VALUES_SIZE = 5 * 4 + 2 + 3 * 5;
constexpr std::size_t LIST_VALUES_SIZE = 5 + 4 + 4;
constexpr std::size_t CLASS_WITH_ID_SIZE = 1 + 4 + 4;
constexpr std::size_t ARRAY_HEADER_SIZE = 1 + 4 + 4 + 1;

// The format stores lengths as signed 32-bit numbers, so a longer list is refused here, before the
// buffer is allocated.
std::int32_t entryCount(const std::vector<bool>& list) {
    if (list.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("encodeSave: a list holds more entries than a save file can");
    return static_cast<std::int32_t>(list.size());
}

}  // namespace

std::vector<std::uint8_t> encodeSave(const Save& save) {
    // lists and sizes must keep the same order, because position i also picks the ids.
    const std::array<const std::vector<bool>*, 3> lists = {&save.axesOwned, &save.carsOwned, &save.mowersOwned};
    const std::array<std::int32_t, 3> sizes = {entryCount(save.axesOwned), entryCount(save.carsOwned),
                                               entryCount(save.mowersOwned)};

    // Must equal the bytes written below: copy checks no bound, and a surplus would stay as zeros
    // at the end. With three lists of 7 entries this is 146 bytes plus the two prologues.
    std::size_t total = SAVE_PROLOGUE.size() + ROOT_VALUES_SIZE + LIST_PROLOGUE.size() + 3 * LIST_VALUES_SIZE +
                        2 * CLASS_WITH_ID_SIZE + 3 * ARRAY_HEADER_SIZE + 1;
    for (auto n : sizes) total += static_cast<std::size_t>(n);

    std::vector<std::uint8_t> bytes(total);
    Sink s{bytes.data()};
    auto copy = [&s](const auto& fixed) {
        std::memcpy(s.out + s.size, fixed.data(), fixed.size());
        s.size += fixed.size();
    };

    copy(SAVE_PROLOGUE);
    s.i32(save.currentLevel);
    s.i32(save.money);
    s.u8(save.disableVib ? 1 : 0);
    s.u8(save.disableSound ? 1 : 0);
    s.i32(save.currentAx);
    s.i32(save.currentCar);
    s.i32(save.currentMower);
    // These references point forward: the lists they name are written after the root's values.
    for (std::int32_t i = 0; i < 3; ++i) {
        s.u8(MemberReference);
        s.i32(FIRST_LIST_ID + i);
    }

    // Only the first list spells out its class. The others name list 3 as their pattern, so list 4
    // starts with the ids 4 and 3, and list 3 has to come first.
    for (std::int32_t i = 0; i < 3; ++i) {
        if (i == 0) {
            copy(LIST_PROLOGUE);
        } else {
            s.u8(ClassWithId);
            s.i32(FIRST_LIST_ID + i);
            s.i32(FIRST_LIST_ID);
        }
        s.u8(MemberReference);
        s.i32(FIRST_ARRAY_ID + i);
        s.i32(sizes[i]);
        s.i32(sizes[i]);  // _version
    }

    for (std::int32_t i = 0; i < 3; ++i) {
        s.u8(ArraySinglePrimitive);
        s.i32(FIRST_ARRAY_ID + i);
        s.i32(sizes[i]);
        s.u8(PrimBoolean);
        // vector<bool> packs its entries, so they are written one by one, a byte each.
        for (bool owned : *lists[i]) s.u8(owned ? 1 : 0);
    }
    s.u8(MessageEnd);
    return bytes;
}

}  // namespace chorechamp
