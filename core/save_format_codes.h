// The numbers and names that both halves of the save file code agree on: record
// codes, member type codes, primitive type codes, the class and member names of the
// Save graph, and the member blocks of its two class records as we write them. Private
// to core/save_format_writer.cpp and core/save_format_reader.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace chorechamp::save_format {

enum Record : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum MemberKind : std::uint8_t {
    KindPrimitive = 0,
    KindString = 1,
    KindObject = 2,
    KindSystemClass = 3,
    KindClass = 4,
    KindObjectArray = 5,
    KindStringArray = 6,
    KindPrimitiveArray = 7,
};

enum Primitive : std::uint8_t {
    PrimBoolean = 1,
    PrimInt32 = 8,
};

inline constexpr std::string_view SAVE_CLASS = "Save";
inline constexpr std::string_view BOOL_LIST_CLASS =
    "System.Collections.Generic.List`1[[System.Boolean, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

// Save's members in the order our writer declares them.
inline constexpr std::array<std::string_view, 10> SAVE_MEMBERS = {
    "currentLevel", "money",        "disableVib", "disableSound", "currentAx",
    "currentCar",   "currentMower", "axesOwned",  "carsOwned",    "mowersOwned"};
inline constexpr std::array<std::string_view, 3> LIST_MEMBERS = {"_items", "_size", "_version"};

// Counts bytes when `out` is null and stores them otherwise, so one description of a
// fixed run of bytes gives both its size and its contents at compile time.
struct Sink {
    std::uint8_t* out = nullptr;
    std::size_t size = 0;

    constexpr void u8(std::uint8_t v) {
        if (out) out[size] = v;
        ++size;
    }
    constexpr void i32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) u8(static_cast<std::uint8_t>(u >> shift));
    }
    constexpr void str(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        while (n >= 0x80) {
            u8(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        u8(static_cast<std::uint8_t>(n));
        for (char c : s) u8(static_cast<std::uint8_t>(c));
    }
    template <std::size_t N>
    constexpr void bytes(const std::array<std::uint8_t, N>& run) {
        for (auto b : run) u8(b);
    }
};

template <void (*Write)(Sink&)>
constexpr std::size_t sizeOf() {
    Sink s;
    Write(s);
    return s.size;
}

template <void (*Write)(Sink&)>
constexpr auto bytesOf() {
    std::array<std::uint8_t, sizeOf<Write>()> bytes{};
    Sink s{bytes.data()};
    Write(s);
    return bytes;
}

// Member count, names, type codes and type details of the Save class record, in the
// order our writer (and the .NET runtime) declares them.
constexpr void writeSaveMembers(Sink& s) {
    s.i32(static_cast<std::int32_t>(SAVE_MEMBERS.size()));
    for (auto name : SAVE_MEMBERS) s.str(name);
    for (int i = 0; i < 7; ++i) s.u8(KindPrimitive);
    for (int i = 0; i < 3; ++i) s.u8(KindSystemClass);
    for (auto p : {PrimInt32, PrimInt32, PrimBoolean, PrimBoolean, PrimInt32, PrimInt32, PrimInt32}) s.u8(p);
    for (int i = 0; i < 3; ++i) s.str(BOOL_LIST_CLASS);
}

// The same for a List<bool>: _items, _size, _version.
constexpr void writeListMembers(Sink& s) {
    s.i32(static_cast<std::int32_t>(LIST_MEMBERS.size()));
    for (auto name : LIST_MEMBERS) s.str(name);
    s.u8(KindPrimitiveArray);
    s.u8(KindPrimitive);
    s.u8(KindPrimitive);
    s.u8(PrimBoolean);
    s.u8(PrimInt32);
    s.u8(PrimInt32);
}

inline constexpr auto SAVE_MEMBER_BLOCK = bytesOf<writeSaveMembers>();
inline constexpr auto LIST_MEMBER_BLOCK = bytesOf<writeListMembers>();

}  // namespace chorechamp::save_format
