// The numbers and names that both halves of the save file code agree on: record
// codes, member type codes, primitive type codes, and the class and member names of
// the Save graph. Private to core/save_format_writer.cpp and core/save_format_reader.cpp.
#pragma once

#include <array>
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
    "currentLevel", "money",    "disableVib", "disableSound", "currentAx",
    "currentCar",   "currentMower", "axesOwned", "carsOwned",  "mowersOwned"};
inline constexpr std::array<std::string_view, 3> LIST_MEMBERS = {"_items", "_size", "_version"};

}  // namespace chorechamp::save_format
