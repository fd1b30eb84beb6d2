/*
 * Converts field values and operation arguments between JSON and C++, and keeps the tables that
 * find types, records, child choosers and catalogue sources. Reading is strict: a value of the
 * wrong kind or size throws a ContentError that quotes it, without saying where it stands. Float
 * values share readNumber() on the way in and jsonFloat() on the way out, so their limits and
 * rounding are the same for numbers, vectors and colours. Lookups return null for what is not
 * registered.
 */
#include "platform/core/TypeRegistry.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace platform {

// Goes through the shortest text that reads back as the same float, so 0.1f is written as 0.1.
// Widening it directly to a double would write 0.10000000149011612. JSON has no infinity or NaN,
// so those become null.
json jsonFloat(float value) {
    if (!std::isfinite(value)) {
        return nullptr;
    }
    char buf[32];
    // The shortest form of a float is far below 32 characters, which leaves room for the
    // terminator strtod needs.
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    *result.ptr = '\0';
    return std::strtod(buf, nullptr);
}

namespace {
// A range's end as an author would write it: whole numbers in full, others shortest.
std::string numberText(float value) {
    // The shortest form of 100000 would be "1e+05", hence the integer path. Below 1e15 the cast to
    // long long cannot overflow.
    if (value == std::floor(value) && std::fabs(value) < 1e15f) {
        return std::to_string(static_cast<long long>(value));
    }
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}
}  // namespace

bool NumberRange::contains(double value) const {
    // Fields hold 32-bit floats (or ints well inside their range): the ends and the value
    // are compared as the field would hold them, so 0.001 is within a range from 0.001.
    if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        return false;
    }
    const float v = static_cast<float>(value);
    // Both ends belong to the range.
    return v >= static_cast<float>(min) && v <= static_cast<float>(max);
}

std::string NumberRange::describe() const {
    return numberText(static_cast<float>(min)) + " to " + numberText(static_cast<float>(max));
}

// Arrays are checked element by element at any depth, so one range covers each part of a vector.
// Other kinds of value pass, since their type is the codec's concern.
void checkRange(const json& value, const NumberRange& range) {
    if (value.is_number()) {
        if (!range.contains(value.get<double>())) {
            throw ContentError(value.dump() + " is outside the allowed range " + range.describe());
        }
    } else if (value.is_array()) {
        for (const json& element : value) {
            checkRange(element, range);
        }
    }
}

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::String:
            return "string";
        case ArgKind::Object:
            return "object";
    }
    return "none";
}

void FieldCodec<int>::read(const json& j, int& out, FieldContext&) {
    if (j.is_number_integer()) {
        // Read as 64 bits so that 3000000000 reaches the comparison whole and is refused instead
        // of wrapping to a negative int.
        const auto v = j.get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(v);
            return;
        }
        throw ContentError("integer out of range: " + j.dump());
    }
    if (j.is_number_unsigned()) {
        throw ContentError("integer out of range: " + j.dump());
    }
    // A number written as 3.0 is a JSON float, not an integer, and ends here as well.
    throw ContentError("expected an integer, got " + j.dump());
}

namespace {
// A number as a 32-bit float; one too large for a float is an error, never an infinity.
float readNumber(const json& j) {
    if (!j.is_number()) {
        throw ContentError("expected a number, got " + j.dump());
    }
    const double v = j.get<double>();
    // The limit is about 3.4e38, so 1e39 is refused even though a double holds it.
    if (!std::isfinite(v) ||
        std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        throw ContentError("number out of range for a float: " + j.dump());
    }
    return static_cast<float>(v);
}
}  // namespace

void FieldCodec<float>::read(const json& j, float& out, FieldContext&) {
    out = readNumber(j);
}

json FieldCodec<float>::write(float v, FieldContext&) {
    return jsonFloat(v);
}

namespace {
// Returns -1 for anything but a hex digit; the caller must check before using the value.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}
}  // namespace

void FieldCodec<Vec3>::read(const json& j, Vec3& out, FieldContext&) {
    if (!j.is_array() || j.size() != 3) {
        throw ContentError("expected [x, y, z], got " + j.dump());
    }
    // All three numbers are read before the assignment, so a bad one throws and leaves the field
    // as it was.
    out = {readNumber(j[0]), readNumber(j[1]), readNumber(j[2])};
}

json FieldCodec<Vec3>::write(Vec3 v, FieldContext&) {
    return json::array({jsonFloat(v.x), jsonFloat(v.y), jsonFloat(v.z)});
}

// Accepts hex text or an array of numbers. Array channels are taken as written, with no limit to
// 0..1 here.
void FieldCodec<Color>::read(const json& j, Color& out, FieldContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 1 and is overwritten only when the text has a fourth pair.
            float channels[4] = {0, 0, 0, 1};
            bool ok = true;
            // Pairs start at characters 1, 3, 5 and, in the nine-character form, 7. "#ff8000"
            // gives 1, 128 / 255 (about 0.502) and 0, with alpha left at 1.
            for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                const int hi = hexDigit(s[1 + i * 2]);
                const int lo = hexDigit(s[2 + i * 2]);
                // A bad digit only clears the flag; the channels computed from it are thrown away,
                // and the error below quotes the whole text.
                ok = ok && hi >= 0 && lo >= 0;
                channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = {channels[0], channels[1], channels[2], channels[3]};
                return;
            }
        }
        throw ContentError("expected a colour as \"#rrggbb\" or \"#rrggbbaa\", got " + j.dump());
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        throw ContentError("expected a colour [r, g, b] or [r, g, b, a], got " + j.dump());
    }
    out = {readNumber(j[0]), readNumber(j[1]), readNumber(j[2]),
           j.size() == 4 ? readNumber(j[3]) : 1.0f};
}

json FieldCodec<Color>::write(Color v, FieldContext&) {
    return json::array({jsonFloat(v.r), jsonFloat(v.g), jsonFloat(v.b), jsonFloat(v.a)});
}

// Null clears the reference, but a path that finds nothing is an error, so a mistyped path does
// not pass as "no object". The context decides what a path means, and the objects it may name must
// exist by then.
void FieldCodec<GameObject*>::read(const json& j, GameObject*& out, FieldContext& context) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) {
        throw ContentError("expected an object path, got " + j.dump());
    }
    out = context.resolveObject(j.get<std::string>());
    if (out == nullptr) {
        throw ContentError("no object at path '" + j.get<std::string>() + "'");
    }
}

json FieldCodec<GameObject*>::write(const GameObject* v, FieldContext& context) {
    return v == nullptr ? json(nullptr) : json(context.pathOf(v));
}

// Reads the value with the codec for the kind the caller asks for, so an argument follows the same
// rules as a field of that type. Only the member belonging to the kind is set.
OpArgument OpArgument::fromJson(ArgKind kind, const json& value, FieldContext& context) {
    OpArgument a;
    a.kind = kind;
    switch (kind) {
        case ArgKind::None:
            // An operation without an argument accepts only null, so a stray value is reported
            // rather than ignored.
            if (!value.is_null()) {
                throw ContentError("the operation takes no argument, got " + value.dump());
            }
            break;
        case ArgKind::Bool:
            FieldCodec<bool>::read(value, a.b, context);
            break;
        case ArgKind::Int:
            FieldCodec<int>::read(value, a.i, context);
            break;
        case ArgKind::Float:
            FieldCodec<float>::read(value, a.f, context);
            break;
        case ArgKind::String:
            FieldCodec<std::string>::read(value, a.s, context);
            break;
        case ArgKind::Object:
            FieldCodec<GameObject*>::read(value, a.object, context);
            break;
    }
    return a;
}

// The counterpart of fromJson(): None gives null, and an object is written as its path. An Object
// argument that points at nothing is null too, so the JSON alone does not tell the two apart.
json OpArgument::toJson(const FieldContext& context) const {
    switch (kind) {
        case ArgKind::None:
            return nullptr;
        case ArgKind::Bool:
            return b;
        case ArgKind::Int:
            return i;
        case ArgKind::Float:
            return jsonFloat(f);
        case ArgKind::String:
            return s;
        case ArgKind::Object:
            return object == nullptr ? json(nullptr) : json(context.pathOf(object));
    }
    return nullptr;
}

// Compares only the member that the kind selects; the others carry no meaning. Objects are equal
// when they are the same object, not when they look alike.
bool OpArgument::operator==(const OpArgument& other) const {
    if (kind != other.kind) {
        return false;
    }
    switch (kind) {
        case ArgKind::None:
            return true;
        case ArgKind::Bool:
            return b == other.b;
        case ArgKind::Int:
            return i == other.i;
        case ArgKind::Float:
            return f == other.f;
        case ArgKind::String:
            return s == other.s;
        case ArgKind::Object:
            return object == other.object;
    }
    return false;
}

// A linear search by exact name. The pointer leads into this type's own list, so it lasts only as
// long as that entry stays in place.
const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) {
            return &f;
        }
    }
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view opName) const {
    for (const auto& o : operations) {
        if (o.name == opName) {
            return &o;
        }
    }
    return nullptr;
}

TypeInfo& TypeRegistry::insert(std::string name, std::type_index type) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = type;
    // Taken before the move below. The TypeInfo lives on the heap, so the reference and the
    // pointer in byType_ stay good when its owner moves into byName_.
    TypeInfo& ref = *info;
    // byName_ owns the entry; byType_ only points at it.
    byName_[std::move(name)] = std::move(info);
    byType_[type] = &ref;
    return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const RecordInfo* TypeRegistry::record(std::type_index type) const {
    auto it = records_.find(type);
    return it == records_.end() ? nullptr : it->second.get();
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : byName_) {
        out.push_back(name);
    }
    return out;
}

const TypeInfo* findType(const TypeRegistry& types, std::type_index type) {
    return types.find(type);
}

const RecordInfo* findRecord(const TypeRegistry& types, std::type_index type) {
    return types.record(type);
}

// Registering a name again replaces the earlier chooser.
void TypeRegistry::addChildChooser(std::string name, ChildChooser chooser) {
    choosers_[std::move(name)] = std::move(chooser);
}

const ChildChooser* TypeRegistry::childChooser(std::string_view name) const {
    const auto it = choosers_.find(name);
    return it != choosers_.end() ? &it->second : nullptr;
}

// As with choosers, the last source registered for a catalogue is the one used.
void TypeRegistry::addCatalogueSource(std::string catalogue, CatalogueSource source) {
    catalogueSources_[std::move(catalogue)] = std::move(source);
}

const CatalogueSource* TypeRegistry::catalogueSource(std::string_view catalogue) const {
    const auto it = catalogueSources_.find(catalogue);
    return it != catalogueSources_.end() ? &it->second : nullptr;
}

}  // namespace platform
