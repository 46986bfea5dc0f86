// The save file reader and writer: the written layout against hand-made fixtures,
// round trips, legal arrangements our writer never makes, every class of bad input,
// and damage at every byte.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/save_format.h"
#include "save_records.h"

namespace {

using chorechamp::decodeSave;
using chorechamp::encodeSave;
using chorechamp::Save;
using namespace savetest;

// EXPECT_TRUE rather than ASSERT_TRUE, because the ASSERT macros can only be used in functions
// that return void. A file that can't be opened therefore records a failure and still returns,
// with no bytes, so a caller must cope with an empty result.
Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << path;
    // istreambuf_iterator takes the raw bytes. istream_iterator would skip bytes that look like
    // whitespace, such as 0x0A or 0x20, and shift everything after them.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The directory is a compile-time macro, so the test doesn't depend on the working directory it is
// run from.
Bytes fixture(const char* name) { return readFile(std::filesystem::path(SAVE_FIXTURES_DIR) / name); }

// Compares both directions with files made apart from the writer. A round trip alone can't notice
// the writer and the reader sharing the same mistake about the layout; these bytes can. A
// deliberate change to the written layout needs new fixtures.
TEST(SaveFormat, WritesTheHandMadeFixturesByteForByte) {
    const struct {
        const char* file;
        Save save;
    } cases[] = {{"new.save", Save{}}, {"rich.save", richSave()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes golden = fixture(c.file);
        // Stops here when the fixture is missing or empty, so the comparisons below don't bury the
        // real cause under a long byte dump.
        ASSERT_FALSE(golden.empty());
        EXPECT_EQ(encodeSave(c.save), golden);
        const auto decoded = decodeSave(golden);
        EXPECT_EQ(decoded.error, "");
        // decoded.save is an optional, so a refused file compares unequal to the record instead of
        // being dereferenced.
        EXPECT_EQ(decoded.save, c.save);
    }
}

// Each record goes through encodeSave and straight back, so this checks that no value is lost, not
// what the bytes look like. The current... values here point far outside the lists (currentCar is
// 16909060 with one car entry) and must still be read without error: a range check on them in the
// reader would fail this test.
TEST(SaveFormat, RoundTripsEveryShapeOfRecord) {
    Save extremes;
    extremes.currentLevel = INT_MIN;
    extremes.money = INT_MAX;
    extremes.disableVib = extremes.disableSound = true;
    extremes.currentAx = -1;
    // Four different bytes, so a wrong byte order shows: little-endian they are 04 03 02 01, and
    // reading them reversed gives 0x04030201.
    extremes.currentCar = 0x01020304;
    // The low byte has its top bit set, so a reader that widens bytes as signed values would
    // return -1 instead of 255.
    extremes.currentMower = 255;
    // 300 is 256 + 44, so a length cut to its low byte would come back as 44 entries.
    extremes.axesOwned.assign(300, true);  // more than one byte of length everywhere
    extremes.carsOwned = {false};
    // Only the lists are emptied; the other fields keep their values, which shows that a list
    // without entries doesn't disturb its neighbours.
    Save emptyLists = richSave();
    emptyLists.axesOwned.clear();
    emptyLists.carsOwned.clear();
    emptyLists.mowersOwned.clear();

    for (const Save& save : {Save{}, richSave(), extremes, emptyLists}) {
        const auto decoded = decodeSave(encodeSave(save));
        EXPECT_EQ(decoded.error, "");
        EXPECT_EQ(decoded.save, save);
    }
}

// Runs over the same list that the corpus seed writer stores as arrangement-N.save, so an
// arrangement added there is checked here without further work. Only the decoded record is
// compared: encoding it again would give our writer's own layout.
TEST(SaveFormat, ReadsEveryLegalArrangement) {
    for (const auto& a : unusualArrangements()) {
        SCOPED_TRACE(a.name);
        const auto decoded = decodeSave(a.bytes);
        EXPECT_EQ(decoded.error, "");
        EXPECT_EQ(decoded.save, a.save);
    }
}

// One damaged file and the reason the reader must give for it.
struct BadCase {
    const char* name;
    Bytes bytes;
    const char* error;  // what the reason must say
};

// Builds each bad file from one good save by replacing a part or cutting bytes, so that the
// expected reason comes from that change. Several messages contain byte offsets and object ids of
// the standard layout; changing richSave or standardParts means updating them.
std::vector<BadCase> badCases() {
    const Save rich = richSave();
    // Object 1 is the Save, 3 to 5 are its lists, and 6 to 8 are their item arrays with 3, 7 and 9
    // entries; id 2 is the library. Lists 4 and 5 are ClassWithId records that borrow the class
    // description from list 3, so lists[0] has to stay first.
    const Parts p = standardParts(rich);
    // 933 bytes, with MessageEnd at offset 932. Item array 8 starts at 913, and its entries follow
    // a 10-byte head at 923. Cutting 3 bytes off the end leaves 930 - 923 = 7 bytes for 9 entries,
    // as the truncation case expects.
    const Bytes golden = p.join();
    // Changes a copy of the parts and joins it, so no case sees the edits of another.
    auto with = [&p](auto change) {
        Parts q = p;
        change(q);
        return q.join();
    };
    // Rebuilds the Save's class record with edited members but the usual record type 5, object id
    // 1 and library 2. The members are indexed in file order: 0 to 6 are the plain values from
    // currentLevel to currentMower, 7 to 9 the three lists.
    auto root = [&rich](auto change) {
        auto members = saveMembers(rich);
        change(members);
        return classRecord(5, 1, "Save", members, 2);
    };
    const Bytes listType = str(LIST_CLASS);

    // A save has seven objects, so the additional array in the last case is the eighth and is
    // refused. In the string length cases each byte gives seven bits, lowest first: four 0xFF
    // bytes give 28 ones and 0x07 adds three more, making 2147483647.
    return {
        {"empty file", {}, "truncated at byte 0 inside the serialization header"},
        {"not a save at all", {'P', 'K', 3, 4}, "not a save file: it starts with byte 80"},
        {"format version 2.0", with([](Parts& q) { q.header = header(1, 2, 0); }), "format version 2.0"},
        {"cut inside an item array", Bytes(golden.begin(), golden.end() - 3),
         "truncated at byte 923 inside the item array of object 8: it claims 9 entries, but only 7 bytes remain"},
        {"cut between records", Bytes(golden.begin(), golden.end() - 1), "where a record should start (no MessageEnd)"},
        {"garbage after MessageEnd", golden + u8(0), "garbage after MessageEnd at byte 932: 1 more byte"},
        {"unknown record type", with([](Parts& q) { q.end = u8(99) + end(); }), "unknown record type 99"},
        {"reference outside any object", with([](Parts& q) { q.end = ref(3) + end(); }),
         "MemberReference record at byte 932 cannot stand at the top level"},
        {"second header", with([](Parts& q) { q.end = header() + end(); }), "SerializationHeader record"},
        {"method call record", with([](Parts& q) { q.end = u8(21) + end(); }), "MethodCall record"},
        {"string where a list belongs",
         with([&](Parts& q) { q.root = root([](auto& m) { m[8].value = u8(6) + i32(3) + str("yes"); }); }),
         "member carsOwned of object 1 at byte"},
        {"run of nulls in a class member",
         with([&](Parts& q) { q.root = root([](auto& m) { m[9].value = u8(13) + u8(1); }); }),
         "ObjectNullMultiple256 record"},
        {"typed value where the type is declared",
         with([&](Parts& q) { q.root = root([](auto& m) { m[7].value = u8(8) + u8(8) + i32(3); }); }),
         "whose type is already declared"},
        {"undeclared int written as a reference", with([&](Parts& q) {
             // Record type 3 lists member names without types, so the reader has to judge each
             // value by the record that holds it. The value starts at byte 215: the class record
             // begins at 88, its type, id, name and member count take 14 bytes, the ten names 109
             // and the library id 4.
             q.root = classRecord(
                 3, 1, "Save",
                 [&] {
                     auto m = saveMembers(rich);
                     m[0] = {m[0].name, OBJECT, {}, ref(3)};
                     return m;
                 }(),
                 2);
         }),
         "member currentLevel of object 1 at byte 215 holds an Int32, but a MemberReference"},
        {"undeclared bool written as an Int32", with([&](Parts& q) {
             // Again record type 3, but here the value does carry a type of its own, and it is the
             // wrong one for a bool. The value 1 would make a valid bool, so only the type can be
             // the reason for refusal.
             q.root = classRecord(
                 3, 1, "Save",
                 [&] {
                     auto m = saveMembers(rich);
                     m[2].info = u8(INT32);
                     m[2].value = i32(1);
                     return m;
                 }(),
                 2);
         }),
         "holds a Boolean, but a value of type Int32"},
        {"reference to an object the file never defines",
         with([&](Parts& q) { q.root = root([](auto& m) { m[7].value = ref(9); }); }),
         "refers to object 9, which the file never defines"},
        {"duplicate object id", with([](Parts& q) {
             // Array 8 takes the id that array 7 already has. This also leaves list 5 referring to
             // an object 8 that no longer exists, yet the duplicate id must be the reason
             // reported.
             q.arrays[2] = boolArray(7, {1, 1, 1, 0, 0, 0, 0, 0, 1});
         }),
         "object id 7 at byte"},
        {"list refers back to the root", with([&](Parts& q) { q.root = root([](auto& m) { m[7].value = ref(1); }); }),
         "reference loop: member axesOwned of object 1 refers back to object 1"},
        {"item array refers to its own list",
         with([](Parts& q) { q.lists[0] = classRecord(4, 3, LIST_CLASS, listMembers(ref(3), 3, 3), std::nullopt); }),
         "reference loop: member _items of object 3 refers back to object 3"},
        {"list member refers to an item array",
         with([&](Parts& q) { q.root = root([](auto& m) { m[8].value = ref(8); }); }),
         "which is a bool array, not a List<bool>"},
        {"_items refers to a list", with([](Parts& q) { q.lists[1] = classWithId(4, 3, listMembers(ref(5), 7, 7)); }),
         "which is a List<bool>, not a bool array"},
        {"a Save inline where a list belongs",
         with([&](Parts& q) { q.root = root([&](auto& m) { m[9].value = classWithId(5, 1, saveMembers(rich)); }); }),
         "object 5 at byte"},
        {"negative _size", with([](Parts& q) { q.lists[2] = classWithId(5, 3, listMembers(ref(8), -1, 0)); }),
         "_size -1 of list object 5 is outside its item array of 9 entries"},
        {"_size past its array",
         with([](Parts& q) { q.lists[0] = classRecord(4, 3, LIST_CLASS, listMembers(ref(6), 4, 4), std::nullopt); }),
         "_size 4 of list object 3 is outside its item array of 3 entries"},
        {"_size with a null item array", with([](Parts& q) {
             // A null item array counts as having 0 entries, so a _size of 1 is already too large.
             q.lists[0] = classRecord(4, 3, LIST_CLASS, listMembers(null(), 1, 1), std::nullopt);
             // Without this, array 6 would remain in the file with nothing referring to it, a
             // second fault that could be reported instead.
             q.arrays[0] = {};
         }),
         "_size 1 of list object 3 is outside its item array of 0 entries"},
        {"int member declared as a bool", with([&](Parts& q) {
             // The value shrinks to one byte along with the declared type. The bytes thus stay
             // well formed, and only the mismatch with the expected Int32 is left to find.
             q.root = root([](auto& m) {
                 m[1].info = u8(BOOLEAN);
                 m[1].value = u8(1);
             });
         }),
         "member money of class Save is declared as a primitive of Boolean, but it holds an Int32"},
        {"list member declared as an object", with([&](Parts& q) {
             // A member declared as a plain object has no further type information, so info must
             // be emptied too or its leftover bytes would be read as the next field.
             q.root = root([](auto& m) {
                 m[7].kind = OBJECT;
                 m[7].info = {};
             });
         }),
         "member axesOwned of class Save is declared as an object"},
        {"list member of another list class", with([&](Parts& q) {
             // Only the element type in the class name differs, so the reader must compare the
             // whole name, not just recognise a generic list.
             q.root =
                 root([](auto& m) { m[8].info = str("System.Collections.Generic.List`1[[System.Int32, mscorlib]]"); });
         }),
         "declared as a system class 'System.Collections.Generic.List`1[[System.Int32"},
        {"unknown member type code", with([&](Parts& q) {
             // The defined member type codes are 0 to 7. The reader can't know how much type
             // information follows an unknown one, so it has to stop here.
             q.root = root([](auto& m) {
                 m[4].kind = 9;
                 m[4].info = {};
             });
         }),
         "member currentAx of class Save has unknown type code 9"},
        {"_items declared as an array of Int32", with([](Parts& q) {
             // Entry 0 is _items. The array it refers to still holds bools, so the fault lies in
             // the declaration alone.
             auto l = listMembers(ref(6), 3, 3);
             l[0].info = u8(INT32);
             q.lists[0] = classRecord(4, 3, LIST_CLASS, l, std::nullopt);
         }),
         "member _items of class List<bool> is declared as a primitive array of Int32"},
        {"root that is a list", with([](Parts& q) { q.header = header(3); }),
         "root object 3 is a List<bool>, not a Save"},
        {"root never defined", with([](Parts& q) { q.header = header(42); }),
         "root object 42, which the file never defines"},
        {"unknown class",
         with([&](Parts& q) { q.root = classRecord(5, 1, "System.Diagnostics.Process", saveMembers(rich), 2); }),
         "class 'System.Diagnostics.Process' at byte 88 is not part of a save"},
        {"Save written as a system class",
         with([&](Parts& q) { q.root = classRecord(4, 1, "Save", saveMembers(rich), std::nullopt); }),
         "Save written as a system class"},
        {"unknown member name", with([&](Parts& q) { q.root = root([](auto& m) { m[5].name = "currentBoat"; }); }),
         "class Save has no member 'currentBoat'"},
        {"member named twice", with([&](Parts& q) { q.root = root([](auto& m) { m[6].name = "currentAx"; }); }),
         "member 'currentAx' of class Save is declared twice"},
        {"eleven members", with([&](Parts& q) {
             // The copy gets a new name so that it isn't also a member named twice; the count of
             // 11 is what must be reported.
             q.root = root([](auto& m) {
                 m.push_back(m[0]);
                 m.back().name = "extra";
             });
         }),
         "class Save at byte 88 declares 11 members instead of 10"},
        {"ClassWithId before any class record", with([](Parts& q) { std::swap(q.lists[0], q.lists[1]); }),
         "ClassWithId for object 4 at byte"},
        {"undeclared library", with([&](Parts& q) { q.root = classRecord(5, 1, "Save", saveMembers(rich), 3); }),
         "library id 3 used at byte"},
        {"library declared twice", with([](Parts& q) { q.library = q.library + q.library; }),
         "library id 2 at byte 88 is declared twice"},
        {"library name not UTF-8", with([](Parts& q) { q.library = library(2, "Chore\xC0\xAF"); }), "non-UTF-8 name"},
        {"boolean byte 2 in an item array", with([](Parts& q) {
             // The bad byte has the value 2 and also stands at index 2; the number in the message
             // is the index, counted from 0.
             q.arrays[1] = boolArray(7, {1, 0, 2, 0, 0, 1, 1});
         }),
         "entry 2 of item array 7"},
        {"boolean member byte 7", with([&](Parts& q) { q.root = root([](auto& m) { m[3].value = u8(7); }); }),
         "member disableSound of object 1 at byte"},
        {"array of Int32", with([](Parts& q) { q.arrays[0] = u8(15) + i32(6) + i32(1) + u8(INT32) + i32(1); }),
         "array object 6 at byte"},
        {"two-dimensional array", with([](Parts& q) {
             // Record type 7 with two dimensions, 1 by 3. That makes three bools, as many as array
             // 6 normally has, so the shape is what gets it refused and not the number of entries.
             q.arrays[0] =
                 u8(7) + i32(6) + u8(2) + i32(2) + i32(1) + i32(3) + u8(PRIMITIVE) + u8(BOOLEAN) + Bytes{1, 1, 0};
         }),
         "not a plain single-dimension array"},
        {"negative array length", with([](Parts& q) { q.arrays[2] = u8(15) + i32(8) + i32(-9) + u8(BOOLEAN); }),
         "array object 8 at byte"},
        {"absurd array length", with([](Parts& q) { q.arrays[2] = u8(15) + i32(8) + i32(INT_MAX) + u8(BOOLEAN); }),
         "claims 2147483647 entries"},
        {"absurd string length", p.header + u8(12) + i32(2) + Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x07} + Bytes(40, 'a'),
         "truncated at byte 27 inside a library record: the string at byte 22 claims 2147483647 bytes, but only 40 "
         "remain"},
        {"string length of six bytes",
         p.header + u8(12) + i32(2) + Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x7F} + Bytes(40, 'a'),
         "malformed string length at byte 22"},
        {"object nobody refers to", with([](Parts& q) { q.lists[1] = classWithId(4, 3, listMembers(ref(6), 2, 2)); }),
         "object 7 at byte 896 is not reachable from the root"},
        {"more objects than a save holds", with([](Parts& q) { q.end = boolArray(9, {}) + end(); }),
         "object 9 at byte 932 is one too many"},
    };
}

// The expected text is searched for anywhere in the message, so wording around it may change
// freely. Checking the reason as well as the refusal shows that a file fails for its intended
// fault and not for an accidental one.
TEST(SaveFormat, RefusesEveryClassOfBadInputWithItsReason) {
    for (const auto& c : badCases()) {
        SCOPED_TRACE(c.name);
        const auto decoded = decodeSave(c.bytes);
        EXPECT_FALSE(decoded.save.has_value());
        EXPECT_NE(decoded.error.find(c.error), std::string::npos) << "error: " << decoded.error;
    }
}

// Every proper prefix and every single-bit flip of a rich save: the reader must give a
// record or a reason, never both or neither; a record it accepts must survive a round
// trip. Crashes and out-of-bounds reads are AddressSanitizer's to catch.
TEST(SaveFormat, SurvivesEveryTruncationAndBitFlip) {
    const Bytes golden = encodeSave(richSave());
    // Starts at the empty file and stops one byte short of the whole. MessageEnd is the last byte,
    // so every prefix lacks something and must be called truncated.
    for (std::size_t length = 0; length < golden.size(); ++length) {
        const auto decoded = decodeSave(std::span(golden.data(), length));
        ASSERT_FALSE(decoded.save.has_value()) << "prefix of " << length;
        ASSERT_NE(decoded.error.find("truncated at byte"), std::string::npos) << decoded.error;
    }
    std::size_t accepted = 0;
    for (std::size_t bit = 0; bit < golden.size() * 8; ++bit) {
        Bytes damaged = golden;
        // Bit 13, for example, is bit 5 of byte 1, so that byte is XORed with 0x20.
        damaged[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        const auto decoded = decodeSave(damaged);
        // Exactly one of the two must be present: the assertion fails when there is a record with
        // an error, and when there is neither.
        ASSERT_NE(decoded.save.has_value(), !decoded.error.empty()) << "bit " << bit;
        if (decoded.save) {
            ++accepted;
            // Compares records and not bytes, since a flip may leave a legal file that our writer
            // would write differently.
            EXPECT_EQ(decodeSave(encodeSave(*decoded.save)).save, decoded.save) << "bit " << bit;
        }
    }
    // Flips inside values (money, a list entry) still make a save; most others must not.
    EXPECT_GT(accepted, 0u);
    EXPECT_LT(accepted, golden.size() * 8 / 2);
}

// Every file in the corpus must decode, so an input that the reader refuses belongs in badCases
// and not in that directory.
TEST(SaveFormat, AcceptsEveryFileOfTheFuzzCorpus) {
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_CORPUS_DIR)) {
        SCOPED_TRACE(entry.path().string());
        const auto decoded = decodeSave(readFile(entry.path()));
        EXPECT_EQ(decoded.error, "");
        // The EXPECT above doesn't end the test, so a refused file gets here with no record to
        // dereference.
        if (decoded.save) {
            EXPECT_EQ(decodeSave(encodeSave(*decoded.save)).save, decoded.save);
        }
        ++files;
    }
    // An empty directory would otherwise pass without checking anything.
    EXPECT_GE(files, 5u);
}

}  // namespace
