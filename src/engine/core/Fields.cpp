/*
 * Builds the neutral FieldValue tree, converts its values on demand and loads them into described
 * fields. On loading, LoadFields passes a FieldLoader to describe(), which calls visit for a
 * listed field; visit finds the member of that name and runs the field's load function, which uses
 * conversions such as asInt or asText. A failed conversion throws an error holding its line and
 * bare message, and visit turns it into a context failure with the field's name. checkAllUsed has
 * to run after describe(), since it compares the map with the names that visit has gathered.
 */
#include "engine/core/Fields.h"

#include "engine/core/Errors.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace engine {
namespace {

/// A value of the wrong kind; the loader adds the file and the field's name.
struct FieldValueError : AssetError {
    // The base gets the text with its line for whoever catches AssetError. The bare message is
    // kept apart so that visit can put the field's name before it without repeating the line.
    FieldValueError(int at, const std::string& text)
        : AssetError(at > 0 ? "line " + std::to_string(at) + ": " + text : text), line(at), message(text) {}
    int line;
    std::string message;
};

[[noreturn]] void Fail(const FieldValue& value, const std::string& message) { throw FieldValueError(value.line, message); }

}  // namespace

FieldValue FieldValue::Text(std::string text, int line) {
    FieldValue v;
    v.kind = Kind::Text;
    v.text = std::move(text);
    v.line = line;
    return v;
}

// The line stays 0 here, as in the other makers that take none, so a failed conversion of such a
// value reports no line of its own.
FieldValue FieldValue::Int(std::int64_t value) {
    FieldValue v;
    v.kind = Kind::Int;
    v.integer = value;
    return v;
}

FieldValue FieldValue::Real(double value) {
    FieldValue v;
    v.kind = Kind::Real;
    v.real = value;
    return v;
}

FieldValue FieldValue::Bool(bool value) {
    FieldValue v;
    v.kind = Kind::Bool;
    v.boolean = value;
    return v;
}

FieldValue FieldValue::List(std::vector<FieldValue> items) {
    FieldValue v;
    v.kind = Kind::List;
    v.items = std::move(items);
    return v;
}

FieldValue FieldValue::Map() {
    FieldValue v;
    v.kind = Kind::Map;
    return v;
}

FieldValue FieldValue::LinkTo(Object* object) {
    FieldValue v;
    v.kind = Kind::Link;
    v.object = object;
    return v;
}

const FieldValue* FieldValue::member(std::string_view name) const {
    for (const auto& [key, value] : members)
        if (key == name) return &value;
    return nullptr;
}

// An existing name has its value replaced where it stands, so names stay unique and keep their
// first order. The returned reference points into the members vector, and a later set that adds a
// name may invalidate it.
FieldValue& FieldValue::set(std::string name, FieldValue value) {
    for (auto& [key, existing] : members)
        if (key == name) return existing = std::move(value);
    members.emplace_back(std::move(name), std::move(value));
    return members.back().second;
}

std::int64_t FieldValue::asInt() const {
    switch (kind) {
        case Kind::Int: return integer;
        // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
        case Kind::Real: return static_cast<std::int64_t>(real);
        case Kind::Bool: return boolean ? 1 : 0;
        case Kind::Text: {
            std::int64_t parsed = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
            // The whole text has to be used up: "2.5" parses as 2 but stops at the point, so it
            // fails, as does empty text.
            if (ec == std::errc() && ptr == end) return parsed;
            Fail(*this, "expected a whole number, not '" + text + "'");
        }
        default: Fail(*this, "expected a whole number");
    }
}

double FieldValue::asReal() const {
    switch (kind) {
        case Kind::Int: return static_cast<double>(integer);
        case Kind::Real: return real;
        case Kind::Text: {
            double parsed = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
            if (ec == std::errc() && ptr == end) return parsed;
            Fail(*this, "expected a number, not '" + text + "'");
        }
        // A Bool ends here too, although asInt takes it as 1 or 0.
        default: Fail(*this, "expected a number");
    }
}

bool FieldValue::asBool() const {
    switch (kind) {
        case Kind::Bool: return boolean;
        case Kind::Int: return integer != 0;
        case Kind::Text:
            if (text == "true" || text == "True" || text == "yes" || text == "on") return true;
            if (text == "false" || text == "False" || text == "no" || text == "off") return false;
            Fail(*this, "expected true or false, not '" + text + "'");
        default: Fail(*this, "expected true or false");
    }
}

const std::string& FieldValue::asText() const {
    if (kind != Kind::Text) Fail(*this, "expected text");
    return text;
}

void FieldLoader::visit(std::string_view name, const FieldAccess& access) {
    const FieldValue* value = _map.member(name);
    // A field that the map does not mention keeps the value it had.
    if (!value) return;
    _used.emplace_back(name);
    try {
        access.load(*value, _context);
    } catch (const FieldValueError& error) {
        // Only failed conversions arrive here; a failure raised by the context passes through, so
        // with nested structs the innermost field is the one named. A value without a line borrows
        // that of the field's own entry.
        _context.fail(error.line > 0 ? error.line : value->line, std::string(name) + ": " + error.message);
    }
}

void FieldLoader::checkAllUsed(std::string_view typeName) const {
    for (const auto& [key, value] : _map.members)
        if (std::find(_used.begin(), _used.end(), key) == _used.end())
            _context.fail(value.line, "unknown field '" + key + "' of " + std::string(typeName));
}

void FieldTraits<Color>::Load(Color& v, const FieldValue& value, FieldContext& context) {
    if (value.kind == FieldValue::Kind::List) {
        if (value.items.size() != 3 && value.items.size() != 4) context.fail(value.line, "expected 3 or 4 numbers for a colour");
        // Three numbers leave alpha at 1. The size check above throws for other counts, which
        // keeps the loop within the four elements.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < value.items.size(); ++i) c[i] = static_cast<float>(value.items[i].asReal());
        v = {c[0], c[1], c[2], c[3]};
        return;
    }
    try {
        v = Color::FromHex(value.asText());
    } catch (const std::invalid_argument& error) {
        // Only FromHex's complaint is caught here; the error of asText for a value that is not
        // text is no invalid_argument and goes on to the caller.
        context.fail(value.line, error.what());
    }
}

}  // namespace engine
