// gamesave.save on the wire: encodeSave and decodeSave turn a Save into the bytes of
// the save file and back. The save file is a .NET binary-serialized object graph (the
// one a .NET BinaryFormatter writes for a Save class), so any .NET program with that
// class reads and writes the same files. Called by the save/load code, which keeps the file on disk
// with engine/durable_file.h, and by the save format tests, fuzzer and benchmarks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/save_record.h"

namespace chorechamp {

// The assembly our writer names as the home of class Save. The reader accepts any
// library name .NET reads (UTF-8, empty too), so files from other builds still load.
inline constexpr std::string_view SAVE_LIBRARY_NAME =
    "ChoreChamp, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Always the same layout: header, library, the Save class record and its values,
// list 3 in full, lists 4 and 5 by metadata id, item arrays 6, 7, 8, MessageEnd.
// Each list's item array holds exactly its entries and _version is written equal to
// _size (a .NET list only uses _version to catch changes during enumeration).
// Throws std::length_error for a list of more than 2^31 - 1 entries.
std::vector<std::uint8_t> encodeSave(const Save& save);

struct SaveDecodeResult {
    std::optional<Save> save;  // set exactly when error is empty
    std::string error;         // one English line, with the byte offset where it helps
};

// Accepts any legal arrangement of the Save object graph (records in any order, lists
// in full or by metadata id, inline or referenced objects, longer or shared item
// arrays, any UTF-8 library names, an empty one too, and any object ids) and nothing
// else. Refuses, among others: bytes after MessageEnd, objects that the root does not
// reach, non-boolean bytes in boolean values. A null list (ObjectNull) loads as an empty list, and so does a null
// _items with _size 0. Never reads outside `bytes`; allocates only the three lists.
SaveDecodeResult decodeSave(std::span<const std::uint8_t> bytes);

}  // namespace chorechamp
