// decodeSave: reads any legal arrangement of the Save object graph and refuses the
// rest with a one-line reason. A save holds at most seven objects (the Save, three
// lists, three item arrays), so every table here has a fixed size and lives on the
// stack; names are compared in place and item arrays stay in the input until the three
// lists are built at the end.
#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/save_format.h"
#include "core/save_format_codes.h"

namespace chorechamp {
namespace {

using namespace save_format;

// Sizes objects_, and addObject refuses an eighth record. With so few entries a linear search by
// id is enough.
constexpr std::size_t MAX_OBJECTS = 7;
// More than a save can refer to (the Save's library and one for each list class or
// member type); a file with more is not one of ours.
constexpr std::size_t MAX_LIBRARIES = 8;

// What an object in the file is. It decides which parts of Object are filled: a layout and member
// values for Save and List, dataAt and length for Array.
enum class Kind : std::uint8_t { Save, List, Array };

// Members of our two classes: 0-9 are Save's in SAVE_MEMBERS order, then the list's.
enum Field : std::uint8_t {
    CurrentLevel,
    Money,
    DisableVib,
    DisableSound,
    CurrentAx,
    CurrentCar,
    CurrentMower,
    AxesOwned,
    CarsOwned,
    MowersOwned,
    // Must directly follow Save's ten members: fieldName and readClassInfo use Items as the base
    // of the list's names, so Size, at 11, is LIST_MEMBERS[1], "_size".
    Items,
    Size,
    Version,
};

// What a member must contain, fixed by the member itself and not by the file. Declared types and
// written values are both checked against it.
enum class Holds : std::uint8_t { Int32, Boolean, List, BoolArray };

// The default takes the five numeric Save members and the list's _size and _version. A new member
// that is not an Int32 needs its own case here, or it will be read as one.
Holds holds(Field f) {
    switch (f) {
        case DisableVib:
        case DisableSound: return Holds::Boolean;
        case AxesOwned:
        case CarsOwned:
        case MowersOwned: return Holds::List;
        case Items: return Holds::BoolArray;
        default: return Holds::Int32;
    }
}

const char* holdsName(Holds h) {
    switch (h) {
        case Holds::Int32: return "an Int32";
        case Holds::Boolean: return "a Boolean";
        case Holds::List: return "a List<bool>";
        case Holds::BoolArray: return "a bool array";
    }
    return "?";
}

std::string_view fieldName(Field f) { return f < Items ? SAVE_MEMBERS[f] : LIST_MEMBERS[f - Items]; }

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Save: return "a Save";
        case Kind::List: return "a List<bool>";
        case Kind::Array: return "a bool array";
    }
    return "?";
}

// Indexed by record code. Codes 18 to 20 and those above 22 have no name and give nullptr, so a
// caller must test the result before printing it.
const char* recordName(std::uint8_t type) {
    static constexpr std::array<const char*, 23> names = {"SerializationHeader",
                                                          "ClassWithId",
                                                          "SystemClassWithMembers",
                                                          "ClassWithMembers",
                                                          "SystemClassWithMembersAndTypes",
                                                          "ClassWithMembersAndTypes",
                                                          "BinaryObjectString",
                                                          "BinaryArray",
                                                          "MemberPrimitiveTyped",
                                                          "MemberReference",
                                                          "ObjectNull",
                                                          "MessageEnd",
                                                          "BinaryLibrary",
                                                          "ObjectNullMultiple256",
                                                          "ObjectNullMultiple",
                                                          "ArraySinglePrimitive",
                                                          "ArraySingleObject",
                                                          "ArraySingleString",
                                                          nullptr,
                                                          nullptr,
                                                          nullptr,
                                                          "MethodCall",
                                                          "MethodReturn"};
    return type < names.size() && names[type] ? names[type] : nullptr;
}

// Unlike recordName this returns printable text for any code, so its result can go straight into a
// message.
const char* primitiveName(std::uint8_t p) {
    static constexpr std::array<const char*, 19> names = {
        nullptr, "Boolean", "Byte",     "Char",     nullptr,  "Decimal", "Double", "Int16", "Int32", "Int64",
        "SByte", "Single",  "TimeSpan", "DateTime", "UInt16", "UInt32",  "UInt64", "Null",  "String"};
    return p < names.size() && names[p] ? names[p] : "an unknown primitive";
}

bool isBoolListClass(std::string_view name) {
    if (name == BOOL_LIST_CLASS) return true;  // what every .NET Framework and Mono build writes
    // Any other build of mscorlib (or its successor) names the same List<bool>.
    constexpr std::string_view prefix = "System.Collections.Generic.List`1[[System.Boolean, ";
    constexpr std::string_view suffix = "]]";
    // Strictly longer than both ends together, so the assembly name between them has at least one
    // character and the subtraction below cannot wrap.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return false;
    const auto assembly = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // A bracket inside would mean more than one plain assembly name. A type with a second
    // argument, "[[System.Boolean, a],[System.Int32, b]]", also starts and ends correctly and is
    // refused here.
    return std::none_of(assembly.begin(), assembly.end(), [](char c) { return c == '[' || c == ']'; });
}

// Decodes each sequence to its code point, because the byte patterns alone do not show every
// illegal form. E2 82 AC starts as 0x2, becomes 0x82 and then 0x20AC, which passes.
bool isUtf8(std::string_view s) {
    unsigned char any = 0;  // library names are nearly always ASCII: check that in one pass
    for (char c : s) any |= static_cast<unsigned char>(c);
    if (any < 0x80) return true;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 are left out because as first bytes they could only begin overlong forms of
        // ASCII.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07u;
        } else
            return false;
        // The sequence takes extra + 1 bytes. With 2 bytes left and extra 2 it is cut short, and
        // the loop below would read past the view.
        if (s.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// A name from the file, fit to quote in a message.
std::string quoted(std::string_view s) {
    std::string out(1, '\'');
    // Control and non-ASCII characters become '?', so a name from the file cannot break the
    // one-line message. The result has at most 53 characters: 48, three dots and two quotes.
    for (std::size_t i = 0; i < s.size() && i < 48; ++i) out.push_back((s[i] >= 0x20 && s[i] < 0x7F) ? s[i] : '?');
    if (s.size() > 48) out.append(3, '.');
    out.push_back('\'');
    return out;
}

// A link to another object as the file wrote it, not yet looked up. When null is true the id means
// nothing, so test null first.
struct Ref {
    std::int32_t id;
    bool null;
};

// A class record's member list, kept so ClassWithId records can reuse it.
struct Layout {
    // Values follow in the order the members were declared, and fields[i] says which member the
    // i-th value belongs to. Only the first `count` entries are set: 10 for a Save, 3 for a list.
    Kind kind;
    std::uint8_t count;
    std::array<Field, 10> fields;
    std::array<bool, 10> typed;  // false: each value is a record that names its own type
};

// Left uninitialized until addObject, like Ref and Layout: zeroing seven of these per
// decode showed in the profile, and every member an object uses is set before use.
struct Object {
    // The id the file chose. It is unique within objects_ but may be any number, so it is never
    // used as an index.
    std::int32_t id;
    Kind kind;
    // Set when resolve arrives here from the root. An object still false at the end makes the
    // whole file invalid.
    bool reached;
    std::size_t at;  // where its record starts
    Layout layout;   // Save and List objects
    // Member values by Field: an Int32 or Boolean in numbers, a reference in refs. Both
    // are stored for every member, which spares a branch per member.
    std::array<std::int32_t, 13> numbers;
    std::array<Ref, 13> refs;
    // Array: its booleans stay in the input
    std::size_t dataAt;
    // Also the size of the data in bytes, since each boolean takes one.
    std::int32_t length;
};

// What the reader is inside of, for truncation messages. One word, always written
// whole: it changes at every member, and a narrow store followed by a wide load of the
// same bytes stalls the processor.
class Context {
public:
    enum What : std::uint8_t { Header, BetweenRecords, Library, ClassRecord, Member, Array };
    explicit Context(What what) : word_(what) {}
    // The kind sits in bits 0 to 7, the has-id flag in bit 8, the field in bits 16 to 23 and the
    // id in the upper half. Member (4), id 3 and Money (1) give 0x300010104.
    Context(What what, std::int32_t id, Field field = CurrentLevel)
        : word_(what | 0x100u | std::uint64_t{field} << 16 | std::uint64_t{static_cast<std::uint32_t>(id)} << 32) {}
    What what() const { return static_cast<What>(word_ & 0xFF); }
    bool hasId() const { return (word_ >> 8) & 1; }
    Field field() const { return static_cast<Field>((word_ >> 16) & 0xFF); }
    std::int32_t id() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(word_ >> 32)); }

private:
    std::uint64_t word_;
};

// Decodes in two passes: read() takes the records in file order and stores links as ids, then
// resolve() follows the links from the root. Every step returns false with `error` set, and
// callers must hand that false straight up, because the position and the objects are then
// half-finished. The input is not copied and must outlive the reader. One Reader serves one input.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {}

    bool read(Save& out) {
        if (!readHeader()) return false;
        for (;;) {
            context_ = Context(Context::BetweenRecords);
            const std::size_t at = pos_;
            std::uint8_t type;
            if (!readU8(type)) return false;
            // The only way out of the loop without an error. If the record is missing, readU8 runs
            // out of bytes and the BetweenRecords context says so.
            if (type == MessageEnd) break;
            std::int32_t id;
            switch (type) {
                case BinaryLibrary:
                    if (!readLibrary()) return false;
                    break;
                case ClassWithId:
                case SystemClassWithMembers:
                case ClassWithMembers:
                case SystemClassWithMembersAndTypes:
                case ClassWithMembersAndTypes:
                    // Without an expected kind both a Save and a list may stand here. The id is
                    // not needed afterwards, as readClass has already entered the object in
                    // objects_.
                    if (!readClass(type, at, nullptr, id)) return false;
                    break;
                case ArraySinglePrimitive:
                case BinaryArray:
                    if (!readArray(type, at, id)) return false;
                    break;
                default: return misplacedRecord(type, at, "at the top level of a save");
            }
        }
        // MessageEnd was the byte just read, hence pos_ - 1. In a 500-byte file with MessageEnd at
        // byte 497, two more bytes are reported.
        if (pos_ != size_)
            return fail("garbage after MessageEnd at byte %zu: %zu more byte%s", pos_ - 1, size_ - pos_,
                        size_ - pos_ == 1 ? "" : "s");
        // Links can be judged only now, because a reference may name an object that comes later in
        // the file.
        return resolve(out);
    }

    std::string error;

private:
    const std::uint8_t* data_;
    std::size_t size_;
    // Never exceeds size_: the readers test the remaining bytes before they advance it. This is
    // why size_ - pos_ can be computed anywhere without wrapping.
    std::size_t pos_ = 0;
    Context context_{Context::Header};
    // Taken from the header before any object is known; resolve checks that such an object exists
    // and is a Save.
    std::int32_t rootId_ = 0;
    // Entries from objectCount_ on are uninitialized. The array never moves, which matters because
    // readClass keeps a reference to its object while nested records add more; a growing vector
    // would invalidate it.
    std::array<Object, MAX_OBJECTS> objects_;
    std::size_t objectCount_ = 0;
    // Only the ids are kept. A name is checked for UTF-8 and then dropped, since classes are
    // recognised by their own names.
    std::array<std::int32_t, MAX_LIBRARIES> libraries_{};
    std::size_t libraryCount_ = 0;

    // Restores the enclosing context when an inline object ends.
    struct ContextScope {
        Reader& reader;
        Context saved;
        explicit ContextScope(Reader& r) : reader(r), saved(r.context_) {}
        // Also runs on the way out of a failure, which does no harm: the message was formatted
        // before the scope ended.
        ~ContextScope() { reader.context_ = saved; }
        ContextScope(const ContextScope&) = delete;
        ContextScope& operator=(const ContextScope&) = delete;
    };

    // The failure paths are kept out of line so the reading code stays small and hot.
    [[gnu::cold, gnu::noinline, gnu::format(printf, 2, 3)]] bool fail(const char* format, ...) {
        char line[320];
        va_list args;
        va_start(args, format);
        // Cuts a message that does not fit `line` instead of overrunning it. The constant false
        // result lets callers write `return fail(...)`.
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        error = line;
        return false;
    }

    // `detail`, when set, is a length that runs past the end of the file.
    [[gnu::cold, gnu::noinline]] bool truncated(const char* detail = nullptr) {
        const Context c = context_;
        char where[96];
        switch (c.what()) {
            case Context::Header: std::snprintf(where, sizeof where, "inside the serialization header"); break;
            case Context::BetweenRecords:
                std::snprintf(where, sizeof where, "where a record should start (no MessageEnd)");
                break;
            case Context::Library: std::snprintf(where, sizeof where, "inside a library record"); break;
            case Context::ClassRecord:
                // The id is itself part of the record, so a file that ends within it has none to
                // name yet.
                if (c.hasId())
                    std::snprintf(where, sizeof where, "inside the class record of object %d", c.id());
                else
                    std::snprintf(where, sizeof where, "inside a class record");
                break;
            case Context::Member:
                // Field names are string_views, which promise no terminator, so the length is
                // passed along with the pointer.
                std::snprintf(where, sizeof where, "inside member %.*s of object %d",
                              static_cast<int>(fieldName(c.field()).size()), fieldName(c.field()).data(), c.id());
                break;
            case Context::Array:
                if (c.hasId())
                    std::snprintf(where, sizeof where, "inside the item array of object %d", c.id());
                else
                    std::snprintf(where, sizeof where, "inside an array record");
                break;
        }
        if (detail) return fail("truncated at byte %zu %s: %s", pos_, where, detail);
        return fail("truncated at byte %zu %s", pos_, where);
    }

    [[gnu::cold, gnu::noinline]] bool misplacedRecord(std::uint8_t type, std::size_t at, const char* where) {
        // A known record in the wrong place is named; a code without a name is reported by its
        // number.
        if (const char* name = recordName(type))
            return fail("a %s record at byte %zu cannot stand %s", name, at, where);
        return fail("unknown record type %u at byte %zu", type, at);
    }

    // The out-parameters are set even on failure, which keeps the optimizer's
    // uninitialized-use analysis quiet across the non-inlined fail().
    bool readU8(std::uint8_t& v) {
        v = 0;
        if (pos_ >= size_) return truncated();
        v = data_[pos_++];
        return true;
    }

    bool readI32(std::int32_t& v) {
        v = 0;
        // On a short read pos_ stays where the number begins, so the message names the start of
        // the field.
        if (size_ - pos_ < 4) return truncated();
        // Joining single bytes makes the result independent of the machine's byte order and
        // alignment: 00 01 00 00 is 256.
        const std::uint32_t u = std::uint32_t{data_[pos_]} | std::uint32_t{data_[pos_ + 1]} << 8 |
                                std::uint32_t{data_[pos_ + 2]} << 16 | std::uint32_t{data_[pos_ + 3]} << 24;
        v = static_cast<std::int32_t>(u);
        pos_ += 4;
        return true;
    }

    bool readBool(bool& v, Field field, std::int32_t id) {
        const std::size_t at = pos_;
        std::uint8_t b;
        if (!readU8(b)) return false;
        // The format allows only 0 and 1 here, so another value is refused and not taken as true.
        if (b > 1)
            return fail("member %.*s of object %d at byte %zu is %u, not a boolean 0 or 1",
                        static_cast<int>(fieldName(field).size()), fieldName(field).data(), id, at, b);
        v = b == 1;
        return true;
    }

    // The length comes first, seven bits per byte with the lowest group first, and the top bit
    // means that more follow. C8 01 is 72 + (1 << 7), a length of 200.
    bool readString(std::string_view& s) {
        const std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t b;
            if (!readU8(b)) return false;
            // The fifth byte may add only three bits, which keeps the length within 2^31 - 1. It
            // also rules out a continuation bit, so the loop ends after at most five bytes.
            if (shift == 28 && b > 0x07) return fail("malformed string length at byte %zu", at);
            length |= std::uint32_t{b & 0x7Fu} << shift;
            if (!(b & 0x80)) break;
        }
        if (length > size_ - pos_) {
            char detail[96];
            std::snprintf(detail, sizeof detail, "the string at byte %zu claims %u bytes, but only %zu remain", at,
                          length, size_ - pos_);
            return truncated(detail);
        }
        // A view into the input, not a copy, so it stays valid as long as the caller's bytes do.
        s = {reinterpret_cast<const char*>(data_ + pos_), length};
        pos_ += length;
        return true;
    }

    Object* find(std::int32_t id) {
        for (std::size_t i = 0; i < objectCount_; ++i)
            if (objects_[i].id == id) return &objects_[i];
        return nullptr;
    }

    // Refusing a used id keeps find() unambiguous. Only id, kind, reached and at are set here; the
    // caller must fill in the layout and values, or dataAt and length.
    Object* addObject(std::int32_t id, Kind kind, std::size_t at) {
        if (const Object* other = find(id)) {
            fail("object id %d at byte %zu is already used by the record at byte %zu", id, at, other->at);
            return nullptr;
        }
        if (objectCount_ == MAX_OBJECTS) {
            fail(
                "object %d at byte %zu is one too many: a save holds one Save, three lists and "
                "three item arrays",
                id, at);
            return nullptr;
        }
        Object& o = objects_[objectCount_++];
        o.id = id;
        o.reached = false;
        o.kind = kind;
        o.at = at;
        return &o;
    }

    // A library must be declared before the first record that uses it, so this looks only at those
    // read so far. `at` is the offset of the id, for the message.
    bool libraryKnown(std::int32_t id, std::size_t at) {
        if (std::find(libraries_.begin(), libraries_.begin() + libraryCount_, id) != libraries_.begin() + libraryCount_)
            return true;
        return fail("library id %d used at byte %zu has no earlier BinaryLibrary record", id, at);
    }

    bool readHeader() {
        std::uint8_t type;
        if (!readU8(type)) return false;
        if (type != SerializedStreamHeader)
            return fail("not a save file: it starts with byte %u instead of a serialization header", type);
        std::int32_t headerId, major, minor;
        // HeaderId only matters to remoting calls; a stored graph may carry any value.
        if (!readI32(rootId_) || !readI32(headerId) || !readI32(major) || !readI32(minor)) return false;
        // The version starts at byte 9, after the record code (byte 0), the root id (1 to 4) and
        // the header id (5 to 8).
        if (major != 1 || minor != 0) return fail("format version %d.%d at byte 9 is not 1.0", major, minor);
        return true;
    }

    bool readLibrary() {
        // The caller has already consumed the record code, so the record starts one byte back.
        const std::size_t at = pos_ - 1;
        // A library may stand in the middle of a member; the scope makes later truncation messages
        // name that member again.
        ContextScope scope(*this);
        context_ = Context(Context::Library);
        std::int32_t id;
        std::string_view name;
        // Any name is read, an empty one too, as .NET does: a save's classes are known by
        // their own names. Bytes that are not UTF-8 .NET refuses, and so do we.
        if (!readI32(id) || !readString(name)) return false;
        if (!isUtf8(name)) return fail("library %d at byte %zu has a non-UTF-8 name", id, at);
        if (std::find(libraries_.begin(), libraries_.begin() + libraryCount_, id) != libraries_.begin() + libraryCount_)
            return fail("library id %d at byte %zu is declared twice", id, at);
        if (libraryCount_ == MAX_LIBRARIES)
            return fail("library %d at byte %zu is one more than a save can use", id, at);
        libraries_[libraryCount_++] = id;
        return true;
    }

    // The member names, types and library of a full class record.
    bool readClassInfo(std::uint8_t type, std::size_t at, Layout& layout) {
        std::string_view name;
        if (!readString(name)) return false;
        const bool system = type == SystemClassWithMembers || type == SystemClassWithMembersAndTypes;
        // Save has to come with a library, so its system-class form falls through to the error
        // below. A list is accepted in both forms.
        if (name == SAVE_CLASS && !system) {
            layout.kind = Kind::Save;
        } else if (isBoolListClass(name)) {
            layout.kind = Kind::List;
        } else {
            return fail("class %s at byte %zu is not part of a save%s", quoted(name).c_str(), at,
                        name == SAVE_CLASS ? " (Save written as a system class)" : "");
        }
        const bool isSave = layout.kind == Kind::Save;
        const bool typed = type == ClassWithMembersAndTypes || type == SystemClassWithMembersAndTypes;
        const std::span<const std::uint8_t> ours = isSave ? std::span<const std::uint8_t>(SAVE_MEMBER_BLOCK)
                                                          : std::span<const std::uint8_t>(LIST_MEMBER_BLOCK);
        // Count, names, type codes and type details are compared in one go. Any difference, even
        // just another member order, leads to the slow path below, which starts again from the
        // same position.
        if (typed && size_ - pos_ >= ours.size() && std::memcmp(data_ + pos_, ours.data(), ours.size()) == 0) {
            // Members exactly as we (and the .NET runtime) write them: nothing to take apart.
            pos_ += ours.size();
            layout.count = isSave ? 10 : 3;
            for (std::uint8_t i = 0; i < layout.count; ++i) {
                layout.fields[i] = static_cast<Field>(isSave ? i : Items + i);
                layout.typed[i] = true;
            }
            // Of the two typed forms only ClassWithMembersAndTypes ends with a library id. The
            // block does not contain it, so it is read here.
            return type != ClassWithMembersAndTypes || readLibraryId();
        }
        const char* className = isSave ? "Save" : "List<bool>";
        const std::int32_t expected = isSave ? 10 : 3;
        std::int32_t count;
        if (!readI32(count)) return false;
        // Besides refusing foreign classes, this keeps the loops below within the ten entries of
        // fields, typed and kinds, and stops a negative count.
        if (count != expected)
            return fail("class %s at byte %zu declares %d members instead of %d", className, at, count, expected);
        layout.count = static_cast<std::uint8_t>(count);

        // One bit per Field, so _size is bit 11, 0x800. With the exact count, no unknown names and
        // no repeats, every member must be present once; resolve relies on that, as a missing
        // member would leave its value uninitialized.
        std::uint32_t seen = 0;
        for (std::int32_t i = 0; i < count; ++i) {
            const std::size_t nameAt = pos_;
            std::string_view member;
            if (!readString(member)) return false;
            // Members usually come in the order we write them: try that name first.
            const auto names = isSave ? std::span<const std::string_view>(SAVE_MEMBERS)
                                      : std::span<const std::string_view>(LIST_MEMBERS);
            const int base = isSave ? 0 : Items;
            int field = -1;
            if (static_cast<std::size_t>(i) < names.size() && names[i] == member) {
                field = base + i;
            } else {
                // Another order is legal, so search all the names of the class.
                for (std::size_t k = 0; k < names.size(); ++k)
                    if (names[k] == member) field = base + static_cast<int>(k);
            }
            if (field < 0)
                return fail("class %s has no member %s (byte %zu)", className, quoted(member).c_str(), nameAt);
            if (seen & (1u << field))
                return fail("member %s of class %s is declared twice (byte %zu)", quoted(member).c_str(), className,
                            nameAt);
            seen |= 1u << field;
            layout.fields[i] = static_cast<Field>(field);
            // In the forms without types each value must name its own type, and readValue needs to
            // know which way to read it.
            layout.typed[i] = typed;
        }

        if (typed) {
            std::array<std::uint8_t, 10> kinds{};
            if (size_ - pos_ < static_cast<std::size_t>(count)) {
                // Moves to the end so that the message names the place where the bytes ran out.
                pos_ = size_;
                return truncated();
            }
            // All the type codes come first and the details of each member after them, so the
            // codes are set aside while the details are read.
            std::memcpy(kinds.data(), data_ + pos_, static_cast<std::size_t>(count));
            pos_ += static_cast<std::size_t>(count);
            for (std::int32_t i = 0; i < count; ++i) {
                if (!readMemberType(kinds[i], layout.fields[i], className)) return false;
            }
        }
        // Only the two non-system forms end with a library id.
        return (type != ClassWithMembersAndTypes && type != ClassWithMembers) || readLibraryId();
    }

    bool readLibraryId() {
        const std::size_t at = pos_;
        std::int32_t library;
        return readI32(library) && libraryKnown(library, at);
    }

    // One member's type information, checked against what that member holds.
    bool readMemberType(std::uint8_t kind, Field field, const char* className) {
        const std::size_t at = pos_;
        std::uint8_t primitive = 0;
        std::string_view typeName;
        // Reads the details that belong to the declared code, whether or not it suits the member.
        // Strings, objects and their arrays have none.
        switch (kind) {
            case KindPrimitive:
            case KindPrimitiveArray:
                if (!readU8(primitive)) return false;
                break;
            case KindSystemClass:
                if (!readString(typeName)) return false;
                break;
            case KindClass: {
                std::int32_t library;
                // pos_ is already past the four bytes of the library id, so pos_ - 4 is where it
                // starts.
                if (!readString(typeName) || !readI32(library) || !libraryKnown(library, pos_ - 4)) return false;
                break;
            }
            case KindString:
            case KindObject:
            case KindObjectArray:
            case KindStringArray: break;
            default:
                return fail("member %.*s of class %s has unknown type code %u",
                            static_cast<int>(fieldName(field).size()), fieldName(field).data(), className, kind);
        }
        const Holds h = holds(field);
        bool fits = false;
        switch (h) {
            case Holds::Int32: fits = kind == KindPrimitive && primitive == PrimInt32; break;
            case Holds::Boolean: fits = kind == KindPrimitive && primitive == PrimBoolean; break;
            // The list may be declared as a system class or as a class with a library; in both
            // cases the type name has to be that of a boolean list.
            case Holds::List: fits = (kind == KindSystemClass || kind == KindClass) && isBoolListClass(typeName); break;
            case Holds::BoolArray: fits = kind == KindPrimitiveArray && primitive == PrimBoolean; break;
        }
        if (fits) return true;
        static constexpr std::array<const char*, 8> kindNames = {
            "a primitive", "a string",        "an object",      "a system class",
            "a class",     "an object array", "a string array", "a primitive array"};
        // The index stays in range because the switch has already refused codes above 7.
        std::string declared = kindNames[kind];
        if (kind == KindPrimitive || kind == KindPrimitiveArray)
            declared.append(" of ").append(primitiveName(primitive));
        if (kind == KindSystemClass || kind == KindClass) declared.append(" ").append(quoted(typeName));
        return fail("member %.*s of class %s is declared as %s, but it holds %s (type at byte %zu)",
                    static_cast<int>(fieldName(field).size()), fieldName(field).data(), className, declared.c_str(),
                    holdsName(h), at);
    }

    // A class record of any form, then its member values. `expected` is set for an
    // object written inline in a member.
    bool readClass(std::uint8_t type, std::size_t at, const Kind* expected, std::int32_t& id) {
        ContextScope scope(*this);
        context_ = Context(Context::ClassRecord);
        if (!readI32(id)) return false;
        context_ = Context(Context::ClassRecord, id);
        // The layout is read straight into the object: copying it in afterwards cost a
        // store-forwarding stall per record.
        Object* object = addObject(id, Kind::Array, at);
        if (!object) return false;
        Layout& layout = object->layout;
        if (type == ClassWithId) {
            std::int32_t metadata;
            if (!readI32(metadata)) return false;
            // The metadata number is the id of an earlier class object whose member list is used
            // again: lists 4 and 5 can name list 3. The object itself is already in the table but
            // has no layout yet, and an array never has one, so both are refused.
            const Object* owner = find(metadata);
            if (!owner || owner == object || owner->kind == Kind::Array)
                return fail(
                    "ClassWithId for object %d at byte %zu refers to class metadata %d, which no "
                    "earlier class record defines",
                    id, at, metadata);
            layout = owner->layout;
        } else if (!readClassInfo(type, at, layout)) {
            return false;
        }
        // Tested before any value is read, so a Save written inside a list member is refused at
        // its start.
        if (expected && layout.kind != *expected)
            return fail("object %d at byte %zu is %s where %s belongs", id, at, kindName(layout.kind),
                        kindName(*expected));
        object->kind = layout.kind;
        for (std::size_t i = 0; i < layout.count; ++i) {
            // Set again for every member, so that a file ending here is reported with the member's
            // name.
            context_ = Context(Context::Member, id, layout.fields[i]);
            if (!readValue(*object, layout.fields[i], layout.typed[i])) return false;
        }
        return true;
    }

    // A member value of the wrong kind: a record of another type, or (isRecord false) a
    // primitive of another type.
    [[gnu::cold, gnu::noinline]] bool wrongValue(const Object& object, Field field, std::size_t at, const char* written,
                                                 bool isRecord) {
        const auto name = fieldName(field);
        return fail(isRecord ? "member %.*s of object %d at byte %zu holds %s, but a %s record was written"
                             : "member %.*s of object %d at byte %zu holds %s, but a value of type %s was written",
                    static_cast<int>(name.size()), name.data(), object.id, at, holdsName(holds(field)), written);
    }

    // Reads one value and files it under its Field, whatever its position in the record. A scalar
    // with a declared type is bare bytes; every other value begins with a record code. Links are
    // only noted here and checked in resolve.
    bool readValue(Object& object, Field field, bool typed) {
        const Holds h = holds(field);
        bool flag = false;
        std::int32_t number = 0;
        // Kept apart rather than as a Ref: a Ref built field by field and then copied
        // whole stalls on store forwarding, once per member.
        std::int32_t refId = 0;
        bool null = true;
        // Both the declared type and the member's own kind must agree on a bare scalar. Reading
        // one where a record stands would shift everything after it.
        if (typed && h == Holds::Int32) {
            if (!readI32(number)) return false;
        } else if (typed && h == Holds::Boolean) {
            if (!readBool(flag, field, object.id)) return false;
        } else {
            std::size_t at;
            std::uint8_t type;
            do {  // a library may be declared just before the object that needs it
                at = pos_;
                if (!readU8(type)) return false;
                if (type == BinaryLibrary && !readLibrary()) return false;
            } while (type == BinaryLibrary);

            const bool wantsScalar = h == Holds::Int32 || h == Holds::Boolean;
            const bool isClass = type == ClassWithId || type == SystemClassWithMembers || type == ClassWithMembers ||
                                 type == SystemClassWithMembersAndTypes || type == ClassWithMembersAndTypes;
            const bool isArray = type == ArraySinglePrimitive || type == BinaryArray;
            if (type == MemberPrimitiveTyped && !typed) {
                std::uint8_t primitive;
                if (!readU8(primitive)) return false;
                // For a list or array member this is Boolean too, but the wantsScalar test below
                // refuses those before it can matter.
                const std::uint8_t wanted = h == Holds::Int32 ? PrimInt32 : PrimBoolean;
                if (!wantsScalar || primitive != wanted)
                    return wrongValue(object, field, at, primitiveName(primitive), false);
                if (h == Holds::Int32 ? !readI32(number) : !readBool(flag, field, object.id)) return false;
            } else if (wantsScalar || type == MemberPrimitiveTyped) {
                if (type == MemberPrimitiveTyped)
                    return fail(
                        "a MemberPrimitiveTyped record at byte %zu in member %.*s of object %d, whose "
                        "type is already declared",
                        at, static_cast<int>(fieldName(field).size()), fieldName(field).data(), object.id);
                // Also makes sure that recordName gives wrongValue a string and not nullptr.
                if (!recordName(type)) return fail("unknown record type %u at byte %zu", type, at);
                return wrongValue(object, field, at, recordName(type), true);
            } else if (type == MemberReference) {
                // Only the id is stored. The target may come later in the file, so whether it
                // exists and has the right kind is left to follow().
                if (!readI32(refId)) return false;
                null = false;
            } else if (type == ObjectNull) {
                null = true;
            } else if (isClass && h == Holds::List) {
                const Kind list = Kind::List;
                // The nesting ends soon: a list has only numbers and an item array as members, so
                // readClass is never more than two calls deep.
                if (!readClass(type, at, &list, refId)) return false;
                null = false;
            } else if (isArray && h == Holds::BoolArray) {
                if (!readArray(type, at, refId)) return false;
                null = false;
            } else if (isClass || isArray || type == BinaryObjectString) {
                return wrongValue(object, field, at, recordName(type), true);
            } else {
                // What is left has no place as a member value, such as MessageEnd or a run of
                // nulls, or is an unknown code.
                return misplacedRecord(type, at, "in a member of a class");
            }
        }

        object.numbers[field] = h == Holds::Boolean ? std::int32_t{flag} : number;
        object.refs[field].id = refId;
        object.refs[field].null = null;
        return true;
    }

    // ArraySinglePrimitive or a single-dimension BinaryArray, of booleans only.
    bool readArray(std::uint8_t type, std::size_t at, std::int32_t& id) {
        ContextScope scope(*this);
        context_ = Context(Context::Array);
        std::int32_t length;
        std::uint8_t primitive;
        if (!readI32(id)) return false;
        context_ = Context(Context::Array, id);
        if (type == ArraySinglePrimitive) {
            if (!readI32(length) || !readU8(primitive)) return false;
        } else {
            std::uint8_t shape, kind;
            std::int32_t rank;
            if (!readU8(shape) || !readI32(rank)) return false;
            // Has to pass before the length is read: one length follows only because there is one
            // dimension.
            if (shape != 0 || rank != 1)
                return fail("array object %d at byte %zu is not a plain single-dimension array", id, at);
            if (!readI32(length) || !readU8(kind)) return false;
            if (kind != KindPrimitive) return fail("array object %d at byte %zu holds no primitive values", id, at);
            if (!readU8(primitive)) return false;
        }
        if (primitive != PrimBoolean)
            return fail("array object %d at byte %zu holds %s, not booleans", id, at, primitiveName(primitive));
        // Must come before the cast below, where -1 would turn into a huge length and be reported
        // as a truncated file.
        if (length < 0) return fail("array object %d at byte %zu has negative length %d", id, at, length);
        if (static_cast<std::size_t>(length) > size_ - pos_) {
            char detail[80];
            std::snprintf(detail, sizeof detail, "it claims %d entries, but only %zu bytes remain", length,
                          size_ - pos_);
            return truncated(detail);
        }
        const std::uint8_t* first = data_ + pos_;
        const std::uint8_t* last = first + length;
        std::uint8_t any = 0;
        // The OR of all entries exceeds 1 exactly when some entry does: 0, 1 and 2 give 3. The
        // slower search for the offender therefore runs only for a bad array.
        for (const std::uint8_t* b = first; b != last; ++b) any |= *b;
        if (const auto* bad = any > 1 ? std::find_if(first, last, [](std::uint8_t b) { return b > 1; }) : last;
            bad != last)
            return fail("entry %td of item array %d at byte %zu is %u, not a boolean 0 or 1", bad - first, id,
                        pos_ + static_cast<std::size_t>(bad - first), *bad);
        Object* object = addObject(id, Kind::Array, at);
        if (!object) return false;
        // Just the offset is kept. resolve copies the entries once it knows which list uses them
        // and how many count.
        object->dataAt = pos_;
        object->length = length;
        pos_ += static_cast<std::size_t>(length);
        return true;
    }

    // Follows a reference from object `from`; nullptr (with the error set) unless it
    // leads to an object of the wanted kind.
    Object* follow(const Object& from, Field field, Ref ref, Kind wanted) {
        const auto name = fieldName(field);
        const int nameLength = static_cast<int>(name.size());
        Object* target = find(ref.id);
        if (!target) {
            fail("member %.*s of object %d refers to object %d, which the file never defines", nameLength, name.data(),
                 from.id, ref.id);
            return nullptr;
        }
        // Nothing in a save may point at the root or at its own object. The kind test below would
        // refuse these too, but with a message that hides the loop.
        if (target->id == rootId_ || target->id == from.id) {
            fail("reference loop: member %.*s of object %d refers back to object %d", nameLength, name.data(), from.id,
                 target->id);
            return nullptr;
        }
        if (target->kind != wanted) {
            fail("member %.*s of object %d refers to object %d, which is %s, not %s", nameLength, name.data(), from.id,
                 target->id, kindName(target->kind), kindName(wanted));
            return nullptr;
        }
        // Being reached twice is allowed, so two lists may share one item array.
        target->reached = true;
        return target;
    }

    // Builds the Save from the collected objects and fails on the first bad link. `out` may then
    // be partly filled, which decodeSave handles by dropping it.
    bool resolve(Save& out) {
        Object* root = find(rootId_);
        if (!root) return fail("the header names root object %d, which the file never defines", rootId_);
        if (root->kind != Kind::Save) return fail("root object %d is %s, not a Save", rootId_, kindName(root->kind));
        root->reached = true;
        out.currentLevel = root->numbers[CurrentLevel];
        out.money = root->numbers[Money];
        out.disableVib = root->numbers[DisableVib] != 0;
        out.disableSound = root->numbers[DisableSound] != 0;
        out.currentAx = root->numbers[CurrentAx];
        out.currentCar = root->numbers[CurrentCar];
        out.currentMower = root->numbers[CurrentMower];
        std::array<std::vector<bool>*, 3> lists = {&out.axesOwned, &out.carsOwned, &out.mowersOwned};
        // The order of `lists` must match AxesOwned, CarsOwned and MowersOwned, whose consecutive
        // values make AxesOwned + i the right member.
        for (std::size_t i = 0; i < 3; ++i) {
            lists[i]->clear();
            const Field field = static_cast<Field>(AxesOwned + i);
            if (root->refs[field].null) continue;  // a null list holds nothing
            const Object* list = follow(*root, field, root->refs[field], Kind::List);
            if (!list) return false;
            std::int32_t length = 0;
            const Object* array = nullptr;
            const std::int32_t size = list->numbers[Size];
            if (!list->refs[Items].null) {
                array = follow(*list, Items, list->refs[Items], Kind::Array);
                if (!array) return false;
                length = array->length;
            }
            // With null _items the length is still 0, so only a _size of 0 passes. The list's
            // _version is read but plays no part here.
            if (size < 0 || size > length)
                return fail("_size %d of list object %d is outside its item array of %d entries", size, list->id,
                            length);
            if (array) {
                const std::uint8_t* items = data_ + array->dataAt;
                // The item array may be longer than the list: with 4 entries and _size 3, the
                // first three are copied and the fourth is ignored.
                lists[i]->assign(items, items + size);
            }
        }
        // Catches objects that no followed link led to, such as an item array without a list. A
        // second Save ends here as well, because no member can refer to one.
        for (std::size_t i = 0; i < objectCount_; ++i)
            if (!objects_[i].reached)
                return fail("object %d at byte %zu is not reachable from the root", objects_[i].id, objects_[i].at);
        return true;
    }
};

}  // namespace

SaveDecodeResult decodeSave(std::span<const std::uint8_t> bytes) {
    SaveDecodeResult result;
    Reader reader(bytes);
    // The Save is created inside the result and filled in place. On failure it is reset, so the
    // caller gets either a complete Save or an error, never both.
    if (!reader.read(result.save.emplace())) {
        result.save.reset();
        result.error = std::move(reader.error);
    }
    return result;
}

}  // namespace chorechamp
