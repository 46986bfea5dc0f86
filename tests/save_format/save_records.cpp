/*
 * Builds whole save streams as byte strings, by joining small functions that each return one
 * number, string or record. A Member carries a field's name, declared type and already encoded
 * value, which lets classRecord spread them over the separate sections of a class record. No
 * function tracks object ids: a reference finds its record because the caller passes the same
 * number to both. standardParts lays out the usual pieces under fixed ids, and unusualArrangements
 * reorders or replaces those pieces and pairs each stream with the Save it must load as.
 */
#include "save_records.h"

#include <algorithm>

namespace savetest {

using chorechamp::Save;

// The left side is taken by value, so a chain of + keeps appending to one temporary. Bytes is an
// alias of a std type, so argument-dependent lookup does not find this operator: code outside
// savetest needs a using declaration.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Keeps the low eight bits. Taking an int lets bools, enum values and plain literals go in without
// a cast.
Bytes u8(int v) { return {static_cast<std::uint8_t>(v)}; }

// Little-endian, lowest byte first, whatever the host's order: -2 becomes FE FF FF FF.
Bytes i32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
            static_cast<std::uint8_t>(u >> 24)};
}

Bytes str(std::string_view s) {
    Bytes out;
    // Seven bits per byte, lowest group first, with the top bit set while more follow. A length of
    // 300 gives AC 02: 300 & 0x7F is 0x2C, plus 0x80, then 300 >> 7 is 2. The exit test sits after
    // the push, so an empty string still writes its single 0 byte.
    for (auto n = static_cast<std::uint32_t>(s.size());; n >>= 7) {
        out.push_back(static_cast<std::uint8_t>((n & 0x7F) | (n >= 0x80 ? 0x80 : 0)));
        if (n < 0x80) break;
    }
    out.insert(out.end(), s.begin(), s.end());
    return out;
}

Bytes header(std::int32_t rootId, std::int32_t major, std::int32_t minor) {
    return u8(0) + i32(rootId) + i32(-1) + i32(major) + i32(minor);
}
Bytes library(std::int32_t id, std::string_view name) { return u8(12) + i32(id) + str(name); }
// The object may come earlier or later in the stream; the id is written as given, with no check
// that such an object exists.
Bytes ref(std::int32_t id) { return u8(9) + i32(id); }
Bytes null() { return u8(10); }
Bytes end() { return u8(11); }

// Items are ints rather than bools so that a caller can also write a byte other than 0 or 1. The
// count comes from items, so it agrees with the bytes that follow.
Bytes boolArray(std::int32_t id, const std::vector<int>& items) {
    Bytes out = u8(15) + i32(id) + i32(static_cast<std::int32_t>(items.size())) + u8(BOOLEAN);
    for (int b : items) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

namespace {

Member primitive(std::string name, std::uint8_t type, Bytes value) {
    return {std::move(name), PRIMITIVE, u8(type), std::move(value)};
}

// Widens each flag to 1 or 0, the form both array builders take.
std::vector<int> ints(const std::vector<bool>& bits) { return {bits.begin(), bits.end()}; }

// The general array record holding the same content as boolArray: it spells out the array's shape,
// its one dimension and the item type in two bytes, PRIMITIVE then BOOLEAN.
Bytes binaryArray(std::int32_t id, const std::vector<int>& items) {
    Bytes out =
        u8(7) + i32(id) + u8(0) + i32(1) + i32(static_cast<std::int32_t>(items.size())) + u8(PRIMITIVE) + u8(BOOLEAN);
    for (int b : items) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

// Writes values in member order without names, so the order must match the metadata the reader
// uses. Untyped, an INT32 of 5 becomes 08 08 05 00 00 00: the record byte, the type from info,
// then the value. Values of other kinds are records already and need no prefix.
Bytes values(const std::vector<Member>& members, bool typed) {
    Bytes out;
    for (const auto& m : members) {
        // Without declared types a primitive must say its own type.
        if (!typed && m.kind == PRIMITIVE) out = out + u8(8) + m.info;
        out = out + m.value;
    }
    return out;
}

}  // namespace

// Each element of lists is the complete value of one list member, in the order axes, cars, mowers:
// a reference, a null or a whole record written inline. The default references expect the lists
// under ids 3, 4 and 5.
std::vector<Member> saveMembers(const Save& s, std::array<Bytes, 3> lists) {
    const Bytes listType = str(LIST_CLASS);
    return {primitive("currentLevel", INT32, i32(s.currentLevel)),
            primitive("money", INT32, i32(s.money)),
            primitive("disableVib", BOOLEAN, u8(s.disableVib)),
            primitive("disableSound", BOOLEAN, u8(s.disableSound)),
            primitive("currentAx", INT32, i32(s.currentAx)),
            primitive("currentCar", INT32, i32(s.currentCar)),
            primitive("currentMower", INT32, i32(s.currentMower)),
            {"axesOwned", SYSTEM_CLASS, listType, std::move(lists[0])},
            {"carsOwned", SYSTEM_CLASS, listType, std::move(lists[1])},
            {"mowersOwned", SYSTEM_CLASS, listType, std::move(lists[2])}};
}

// size is passed apart from items, so _size may differ from the array's length. version does not
// affect the loaded Save; the arrangements below give it various values.
std::vector<Member> listMembers(Bytes items, std::int32_t size, std::int32_t version) {
    return {{"_items", PRIMITIVE_ARRAY, u8(BOOLEAN), std::move(items)},
            primitive("_size", INT32, i32(size)),
            primitive("_version", INT32, i32(version))};
}

Bytes classRecord(std::uint8_t record, std::int32_t id, std::string_view name, const std::vector<Member>& members,
                  std::optional<std::int32_t> libraryId) {
    const bool typed = record == 5 || record == 4;
    Bytes out = u8(record) + i32(id) + str(name) + i32(static_cast<std::int32_t>(members.size()));
    for (const auto& m : members) out = out + str(m.name);
    // The layout groups by section, not by member: all names, then all kinds, then all infos, then
    // the library id, then all values. Merging the two loops would interleave kinds and infos and
    // break the record.
    if (typed) {
        for (const auto& m : members) out = out + u8(m.kind);
        for (const auto& m : members) out = out + m.info;
    }
    if (libraryId) out = out + i32(*libraryId);
    return out + values(members, typed);
}

// Writes no names or types; the reader takes them from the record metadataId names, which must
// come earlier in the stream. Values go out as typed, so that record must be one that declares
// member types.
Bytes classWithId(std::int32_t id, std::int32_t metadataId, const std::vector<Member>& members) {
    return u8(1) + i32(id) + i32(metadataId) + values(members, true);
}

Bytes Parts::join() const {
    Bytes out = header + library + root;
    for (const auto& l : lists) out = out + l;
    for (const auto& a : arrays) out = out + a;
    return out + end;
}

// Ids are fixed: 1 the Save, 2 the library, 3 to 5 the lists, 6 to 8 their item arrays. Tests that
// swap one piece rely on these numbers to keep the references whole.
Parts standardParts(const Save& s) {
    const std::array<const std::vector<bool>*, 3> lists = {&s.axesOwned, &s.carsOwned, &s.mowersOwned};
    Parts p;
    p.header = header();
    p.library = library(2, "ChoreChamp, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    p.root = classRecord(5, 1, "Save", saveMembers(s), 2);
    for (std::int32_t i = 0; i < 3; ++i) {
        const auto n = static_cast<std::int32_t>(lists[i]->size());
        const auto members = listMembers(ref(6 + i), n, n);
        // The first list carries the full class description; the other two borrow it through
        // metadata id 3, so lists[0] has to stay ahead of them.
        p.lists[i] = i == 0 ? classRecord(4, 3, LIST_CLASS, members, std::nullopt) : classWithId(3 + i, 3, members);
        p.arrays[i] = boolArray(6 + i, ints(*lists[i]));
    }
    p.end = end();
    return p;
}

// The lists have different lengths, 3, 7 and 9, so a reader that mixes them up gives a different
// Save. unusualArrangements repeats these lengths as literals; change both together.
Save richSave() {
    Save s;
    s.currentLevel = 12;
    s.money = 123456;
    s.disableVib = true;
    s.currentAx = 2;
    s.currentCar = 6;
    s.currentMower = 3;
    s.axesOwned = {true, true, false};
    s.carsOwned = {true, false, true, false, false, true, true};
    s.mowersOwned = {true, true, true, false, false, false, false, false, true};
    return s;
}

// The names are more than labels: the Mono interop test picks "an empty library name" by its exact
// text and expects to find it once.
std::vector<Arrangement> unusualArrangements() {
    const Save rich = richSave();
    const Parts p = standardParts(rich);
    const auto axes = ints(rich.axesOwned), cars = ints(rich.carsOwned), mowers = ints(rich.mowersOwned);
    const std::array<std::int32_t, 3> sizes = {3, 7, 9};
    std::vector<Arrangement> out;

    // Two orders still hold here: lists[0] precedes the lists that borrow its metadata, and the
    // library precedes the root that names it.
    out.push_back({"arrays and lists before the root that refers to them",
                   p.header + p.arrays[2] + p.arrays[1] + p.arrays[0] + p.lists[0] + p.lists[2] + p.lists[1] +
                       p.library + p.root + p.end,
                   rich});

    {
        // Id 9 is free, since the standard pieces use 1 to 8.
        const Bytes mscorlib =
            library(9, "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089");
        Bytes lists;
        for (std::int32_t i = 0; i < 3; ++i) {
            const auto n = sizes[i];
            lists = lists + classRecord(5, 3 + i, LIST_CLASS, listMembers(ref(6 + i), n, 0), 9);
        }
        out.push_back(
            {"every list in full as a class of a library",
             p.header + p.library + mscorlib + p.root + lists + p.arrays[0] + p.arrays[1] + p.arrays[2] + p.end, rich});
    }

    // Axes and cars hold their arrays inline, while the inline mowers list refers to array 8 after
    // the root. The axes value comes first among the list members, so metadata 3 is defined before
    // the other two use it.
    out.push_back({"lists and item arrays written inline in the members that hold them",
                   p.header + p.library +
                       classRecord(5, 1, "Save",
                                   saveMembers(rich, {classRecord(4, 3, LIST_CLASS,
                                                                  listMembers(boolArray(6, axes), 3, 3), std::nullopt),
                                                      classWithId(4, 3, listMembers(binaryArray(7, cars), 7, 1)),
                                                      classWithId(5, 3, listMembers(ref(8), 9, 2))}),
                                   2) +
                       p.arrays[2] + p.end,
                   rich});

    {
        // Twelve items, of which each list keeps its first _size: 3 gives 1 1 0, 7 gives 1 1 0 1 0
        // 0 1, and 9 adds 1 1. Reading the whole array would make every list 12 long.
        const std::vector<int> shared = {1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 0};
        Save expected = rich;
        expected.axesOwned = {shared.begin(), shared.begin() + 3};
        expected.carsOwned = {shared.begin(), shared.begin() + 7};
        expected.mowersOwned = {shared.begin(), shared.begin() + 9};
        out.push_back({"one item array, longer than every _size, shared by the three lists",
                       p.header + p.library + p.root +
                           classRecord(4, 3, LIST_CLASS, listMembers(ref(6), 3, 5), std::nullopt) +
                           classWithId(4, 3, listMembers(ref(6), 7, 8)) + classWithId(5, 3, listMembers(ref(6), 9, 9)) +
                           boolArray(6, shared) + p.end,
                       expected});
    }

    // Object ids cover 0 and both ends of the int32 range, and the library id is negative. The
    // third list takes its metadata from the second, which itself borrowed it from list 0, so a
    // reader must follow that chain. The library name also has a non-ASCII letter, and str counts
    // bytes, not characters.
    out.push_back(
        {"other object ids and another library name and id",
         header(1000) + library(-7, "Räumen.Legacy, Version=0.9.1.0, Culture=neutral, PublicKeyToken=null") +
             classRecord(5, 1000, "Save", saveMembers(rich, {ref(0), ref(2147483647), ref(-2147483647 - 1)}), -7) +
             classRecord(4, 0, LIST_CLASS, listMembers(ref(41), 3, 3), std::nullopt) +
             classWithId(2147483647, 0, listMembers(ref(42), 7, 7)) +
             classWithId(-2147483647 - 1, 2147483647, listMembers(ref(43), 9, 9)) + boolArray(41, axes) +
             boolArray(42, cars) + boolArray(43, mowers) + p.end,
         rich});

    {
        // A ClassWithId list reuses the member order of its metadata record, so all three
        // lists share the rotated order.
        auto members = saveMembers(rich);
        // Each Member moves with its own value, so the references still belong to the right names;
        // mowersOwned now comes first.
        std::reverse(members.begin(), members.end());
        std::array<std::vector<Member>, 3> lists;
        for (std::int32_t i = 0; i < 3; ++i) {
            const auto n = sizes[i];
            lists[i] = listMembers(ref(6 + i), n, n);
            // Moves _items to the end, giving _size, _version, _items: the size arrives before the
            // array it applies to.
            std::rotate(lists[i].begin(), lists[i].begin() + 1, lists[i].end());
        }
        out.push_back({"members of the Save and of the lists in another order",
                       p.header + p.library + classRecord(5, 1, "Save", members, 2) +
                           classRecord(4, 3, LIST_CLASS, lists[0], std::nullopt) + classWithId(4, 3, lists[1]) +
                           classWithId(5, 3, lists[2]) + p.arrays[0] + p.arrays[1] + p.arrays[2] + p.end,
                       rich});
    }

    {
        Bytes lists;
        for (std::int32_t i = 0; i < 3; ++i) {
            const auto n = sizes[i];
            // Each list is written in full, because classWithId leaves out the type bytes that
            // values need when the metadata declares none.
            lists = lists + classRecord(2, 3 + i, LIST_CLASS, listMembers(ref(6 + i), n, n), std::nullopt);
        }
        out.push_back({"no member types written: every value names its own type",
                       p.header + p.library + classRecord(3, 1, "Save", saveMembers(rich), 2) + lists + p.arrays[0] +
                           p.arrays[1] + p.arrays[2] + p.end,
                       rich});
    }

    // The arrays keep ids 6, 7 and 8, so the standard lists refer to them unchanged.
    out.push_back({"item arrays as BinaryArray records",
                   p.header + p.library + p.root + p.lists[0] + p.lists[1] + p.lists[2] + binaryArray(6, axes) +
                       binaryArray(7, cars) + binaryArray(8, mowers) + p.end,
                   rich});

    {
        Save expected = rich;
        expected.carsOwned.clear();
        expected.mowersOwned.clear();
        // Cars is a list whose _items is null; mowers has no list object at all. List 5 and arrays
        // 7 and 8 are left out, as nothing refers to them.
        out.push_back({"a null list and a null item array with _size 0 load as empty lists",
                       p.header + p.library +
                           classRecord(5, 1, "Save", saveMembers(rich, {ref(3), ref(4), null()}), 2) + p.lists[0] +
                           classWithId(4, 3, listMembers(null(), 0, 0)) + p.arrays[0] + p.end,
                       expected});
    }

    {
        auto members = saveMembers(
            rich,
            {library(5, "mscorlib") + classRecord(5, 3, LIST_CLASS, listMembers(ref(6), 3, 3), 5), ref(4), ref(5)});
        // A CLASS type needs a library id after the class name, where SYSTEM_CLASS has the name
        // alone. Here the declared type names library 2, while the inline list record names
        // library 5, declared just before it in the same member value.
        for (auto& m : members)
            if (m.kind == SYSTEM_CLASS) m = {m.name, CLASS, str(LIST_CLASS) + i32(2), m.value};
        out.push_back({"list members typed as a class of a library, declared inside a member value",
                       p.header + p.library + classRecord(5, 1, "Save", members, 2) + p.lists[1] + p.lists[2] +
                           p.arrays[0] + p.arrays[1] + p.arrays[2] + p.end,
                       rich});
    }
    // .NET reads a library of any name, an empty one too.
    out.push_back({"an empty library name",
                   p.header + library(2, "") + p.root + p.lists[0] + p.lists[1] + p.lists[2] + p.arrays[0] +
                       p.arrays[1] + p.arrays[2] + p.end,
                   rich});

    return out;
}

}  // namespace savetest
