// Test-side assembly of save file records, one function per record, so a test can
// spell out arrangements our writer never produces (reordered, inline, untyped,
// shared, broken). Written from the record layouts directly and shares no code with
// core/save_format_writer.cpp. Used by the save format tests and the corpus seeder.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save_record.h"

namespace savetest {

using Bytes = std::vector<std::uint8_t>;

Bytes operator+(Bytes a, const Bytes& b);

inline constexpr std::string_view LIST_CLASS =
    "System.Collections.Generic.List`1[[System.Boolean, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

enum : std::uint8_t { PRIMITIVE = 0, STRING = 1, OBJECT = 2, SYSTEM_CLASS = 3, CLASS = 4, PRIMITIVE_ARRAY = 7 };
enum : std::uint8_t { BOOLEAN = 1, INT32 = 8 };

Bytes u8(int v);
Bytes i32(std::int32_t v);
Bytes str(std::string_view s);  // length as a 7-bit varint, then the bytes

Bytes header(std::int32_t rootId = 1, std::int32_t major = 1, std::int32_t minor = 0);
Bytes library(std::int32_t id, std::string_view name);
Bytes ref(std::int32_t id);                                       // MemberReference
Bytes null();                                                     // ObjectNull
Bytes end();                                                      // MessageEnd
Bytes boolArray(std::int32_t id, const std::vector<int>& items);  // ArraySinglePrimitive

// One member of a class record: its declared type and its value's bytes.
struct Member {
    std::string name;
    std::uint8_t kind;  // PRIMITIVE, SYSTEM_CLASS, ...
    Bytes info;         // the type's additional information
    Bytes value;
};

std::vector<Member> saveMembers(const chorechamp::Save& save, std::array<Bytes, 3> lists = {ref(3), ref(4), ref(5)});
std::vector<Member> listMembers(Bytes items, std::int32_t size, std::int32_t version);

// record is 5 or 4 (member types written) or 3 or 2 (not written: primitive values
// then go out as MemberPrimitiveTyped records). A library id goes with 5 and 3.
Bytes classRecord(std::uint8_t record, std::int32_t id, std::string_view name, const std::vector<Member>& members,
                  std::optional<std::int32_t> libraryId);
Bytes classWithId(std::int32_t id, std::int32_t metadataId, const std::vector<Member>& members);

// Our writer's arrangement, piece by piece, for tests to change one piece.
struct Parts {
    Bytes header, library, root;
    std::array<Bytes, 3> lists, arrays;
    Bytes end;
    Bytes join() const;
};
Parts standardParts(const chorechamp::Save& save);

// The record that tests/save_format/fixtures/rich.save holds.
chorechamp::Save richSave();

// Legal arrangements that our writer does not produce, each with the record it holds.
struct Arrangement {
    const char* name;
    Bytes bytes;
    chorechamp::Save save;
};
std::vector<Arrangement> unusualArrangements();

}  // namespace savetest
