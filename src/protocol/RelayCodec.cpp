/*
 * Turns relay messages into msgpack bytes and back. A message is one array, its id first and then
 * its fields, so a message with three fields becomes an array of four. Each message type lists its
 * fields once, in fields(), and FieldCounter, Writer and Reader are visitors that this one list is
 * run with, which keeps both directions in the same order. Decoding checks the size, unpacks under
 * limits, picks the type by id and lets a Reader check the fields; the first fault refuses the
 * whole message, and its reason goes to the caller's error string.
 */
#include "protocol/RelayCodec.h"

#include <msgpack.hpp>

#include <bit>
#include <cstring>

namespace protocol::relay {
namespace {

// Composite values travel as arrays led by one of these tags; a bare msgpack array is never a value of its own.
enum ValueTag : std::int32_t { kIntArrayTag = 1, kObjectArrayTag = 2, kVectorTag = 3, kQuaternionTag = 4 };

constexpr std::uint32_t kMaxArrayItems = kMaxItems + 1;  // a tagged composite holds its tag as well

// Counts the top-level fields only: a Vector3 or a nested record adds one, whatever it holds. The
// count is needed up front because a msgpack array states its length before its items.
struct FieldCounter {
    std::uint32_t count = 0;
    template <class... Args>
    void operator()(Args&&...) {
        ++count;
    }
};

/// Writes the fields of a message in their declared order.
class Writer {
public:
    explicit Writer(msgpack::sbuffer& buffer) : _buffer(buffer), _packer(buffer) {}

    // The limit arguments only select the overload while writing; it is Reader that enforces them.
    void operator()(const std::string& text, Text) { writeText(text); }
    void operator()(const std::int32_t& value, Range) { _packer.pack_int32(value); }
    void operator()(const bool& value) { _packer.pack(value); }
    void operator()(const double& value) { writeDouble(value); }
    void operator()(const Vector3& value) {
        // A field's type is known from the message, so a vector goes out as three bare floats; as
        // a Value it needs a tag in front, see writeValue.
        _packer.pack_array(3);
        for (float f : {value.x, value.y, value.z}) writeFloat(f);
    }
    void operator()(const Quaternion& value) {
        _packer.pack_array(4);
        for (float f : {value.x, value.y, value.z, value.w}) writeFloat(f);
    }
    void operator()(const Properties& properties) {
        _packer.pack_map(static_cast<std::uint32_t>(properties.size()));
        for (const auto& [key, value] : properties) {
            writeText(key);
            writeValue(value);
        }
    }
    void operator()(const ValueList& values, Count) { writeList(values); }
    void operator()(const std::vector<std::string>& texts, Count, Text) {
        _packer.pack_array(static_cast<std::uint32_t>(texts.size()));
        for (const auto& text : texts) writeText(text);
    }
    template <class Record>
    void operator()(const std::vector<Record>& records, Count) {
        _packer.pack_array(static_cast<std::uint32_t>(records.size()));
        for (const auto& record : records) (*this)(record);
    }
    // Plain fields do not reach this template, since a matching non-template overload wins. A
    // record becomes an array of its own, and the header must state the exact count, as Reader
    // refuses a record with items missing or left over.
    template <class Record>
    void operator()(const Record& record) {
        _packer.pack_array(CountFields(record));
        const_cast<Record&>(record).fields(*this);
    }

    template <class Record>
    static std::uint32_t CountFields(const Record& record) {
        FieldCounter counter;
        const_cast<Record&>(record).fields(counter);
        return counter.count;
    }

private:
    void writeText(const std::string& text) {
        _packer.pack_str(static_cast<std::uint32_t>(text.size()));
        _packer.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
    }
    // msgpack's own float packing turns whole numbers into integers, which would change a value's type.
    void writeFloat(float value) {
        // Marker byte 0xca, then the bits from the highest byte down: 1.0f has the bits 0x3f800000
        // and becomes ca 3f 80 00 00. The bytes go straight to the buffer that _packer appends to,
        // so they keep their place among the packed items.
        const auto bits = std::bit_cast<std::uint32_t>(value);
        const char bytes[5] = {static_cast<char>(0xca), static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                               static_cast<char>(bits >> 8), static_cast<char>(bits)};
        _buffer.write(bytes, sizeof bytes);
    }
    void writeDouble(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        char bytes[9];
        bytes[0] = static_cast<char>(0xcb);
        // The shift runs from 56 down to 0, highest byte first: 1.0 becomes cb 3f f0 and six zero
        // bytes.
        for (int i = 0; i < 8; ++i) bytes[1 + i] = static_cast<char>(bits >> (56 - 8 * i));
        _buffer.write(bytes, sizeof bytes);
    }
    void writeList(const ValueList& values) {
        _packer.pack_array(static_cast<std::uint32_t>(values.size()));
        for (const auto& value : values) writeValue(value);
    }
    // Scalars go out bare, composites as an array whose first item is the tag: the ints 7 and 8
    // become [1, [7, 8]], and a vector [3, x, y, z]. readValue and readComposite must be changed
    // together with this.
    void writeValue(const Value& value) {
        switch (value.type()) {
            case ValueType::Null: _packer.pack_nil(); return;
            case ValueType::Bool: _packer.pack(*value.get<bool>()); return;
            case ValueType::Int: _packer.pack_int32(*value.get<std::int32_t>()); return;
            case ValueType::Float: writeFloat(*value.get<float>()); return;
            case ValueType::String: writeText(*value.get<std::string>()); return;
            case ValueType::IntArray: {
                const auto& ints = *value.get<std::vector<std::int32_t>>();
                _packer.pack_array(2);
                _packer.pack_int32(kIntArrayTag);
                _packer.pack_array(static_cast<std::uint32_t>(ints.size()));
                for (auto i : ints) _packer.pack_int32(i);
                return;
            }
            case ValueType::ObjectArray: {
                const auto& objects = *value.get<ObjectArray>();
                _packer.pack_array(2);
                _packer.pack_int32(kObjectArrayTag);
                _packer.pack_array(static_cast<std::uint32_t>(objects.size()));
                for (const auto& object : objects) writeList(object);
                return;
            }
            case ValueType::Vector3: {
                const auto& v = *value.get<Vector3>();
                _packer.pack_array(4);
                _packer.pack_int32(kVectorTag);
                for (float f : {v.x, v.y, v.z}) writeFloat(f);
                return;
            }
            case ValueType::Quaternion: {
                const auto& q = *value.get<Quaternion>();
                _packer.pack_array(5);
                _packer.pack_int32(kQuaternionTag);
                for (float f : {q.x, q.y, q.z, q.w}) writeFloat(f);
                return;
            }
        }
    }

    msgpack::sbuffer& _buffer;
    msgpack::packer<msgpack::sbuffer> _packer;
};

/// Reads the fields of a message in their declared order, checking each; the first fault stops it.
class Reader {
public:
    Reader(const msgpack::object* items, std::uint32_t size, std::uint32_t first = 0)
        : _items(items), _size(size), _next(first) {}

    bool ok() const { return _error.empty(); }
    // Demands that every item was read, so both ends must agree on the exact number of fields; one
    // added at the end is refused by a peer that does not know it.
    bool finished() const { return ok() && _next == _size; }
    const std::string& error() const { return _error; }

    void operator()(std::string& text, Text range) {
        if (const auto* item = next("text")) readText(*item, text, range);
    }
    void operator()(std::int32_t& value, Range range) {
        const auto* item = next("integer");
        // When next has already recorded a fault, such as "missing integer", this fail changes
        // nothing, because the first reason is kept.
        if (!item || !readInt(*item, value)) return fail("integer expected");
        if (value < range.min || value > range.max) fail("integer out of range");
    }
    void operator()(bool& value) {
        const auto* item = next("bool");
        if (!item || item->type != msgpack::type::BOOLEAN) return fail("bool expected");
        value = item->via.boolean;
    }
    void operator()(double& value) {
        const auto* item = next("double");
        if (!item || item->type != msgpack::type::FLOAT64) return fail("double expected");
        value = item->via.f64;
    }
    void operator()(Vector3& value) {
        const auto* item = next("vector");
        if (!item || !readFloats(*item, 0, {&value.x, &value.y, &value.z})) fail("vector expected");
    }
    void operator()(Quaternion& value) {
        const auto* item = next("quaternion");
        if (!item || !readFloats(*item, 0, {&value.x, &value.y, &value.z, &value.w})) fail("quaternion expected");
    }
    void operator()(Properties& properties) {
        if (const auto* item = next("properties")) readProperties(*item, properties);
    }
    void operator()(ValueList& values, Count count) {
        if (const auto* item = next("list")) readList(*item, values, count.max, 0);
    }
    void operator()(std::vector<std::string>& texts, Count count, Text range) {
        const auto* item = next("text list");
        if (!item || item->type != msgpack::type::ARRAY || item->via.array.size > std::uint32_t(count.max))
            return fail("text list expected");
        texts.resize(item->via.array.size);
        for (std::uint32_t i = 0; i < item->via.array.size && ok(); ++i) readText(item->via.array.ptr[i], texts[i], range);
    }
    template <class Record>
    void operator()(std::vector<Record>& records, Count count) {
        const auto* item = next("record list");
        if (!item || item->type != msgpack::type::ARRAY || item->via.array.size > std::uint32_t(count.max))
            return fail("record list expected");
        records.resize(item->via.array.size);
        for (std::uint32_t i = 0; i < item->via.array.size && ok(); ++i) readRecord(item->via.array.ptr[i], records[i]);
    }
    template <class Record>
    void operator()(Record& record) {
        if (const auto* item = next("record")) readRecord(*item, record);
    }

    void fail(std::string reason) {
        // An empty _error means no fault, so a reason must never be empty. Keeping the first one
        // matters, as later fields report follow-on faults.
        if (_error.empty()) _error = std::move(reason);
    }

private:
    const msgpack::object* next(const char* what) {
        // After a fault no more items are given out, so fields() can run to its end while the
        // remaining fields keep their values.
        if (!ok()) return nullptr;
        if (_next >= _size) {
            fail(std::string("missing ") + what);
            return nullptr;
        }
        return &_items[_next++];
    }

    template <class Record>
    void readRecord(const msgpack::object& item, Record& record) {
        if (item.type != msgpack::type::ARRAY) return fail("record expected");
        // A record gets its own Reader over its own items, so a short record cannot take items
        // from the fields that follow it.
        Reader inner(item.via.array.ptr, item.via.array.size);
        record.fields(inner);
        if (!inner.ok()) return fail(inner.error());
        if (!inner.finished()) fail("record has extra fields");
    }

    static bool readInt(const msgpack::object& item, std::int32_t& value) {
        // msgpack keeps non-negative and negative integers under different types and in different
        // union members, so each has its own range test: 2147483647 is accepted, 2147483648 is
        // refused instead of wrapping to a negative number.
        if (item.type == msgpack::type::POSITIVE_INTEGER && item.via.u64 <= std::uint64_t(INT32_MAX)) {
            value = static_cast<std::int32_t>(item.via.u64);
            return true;
        }
        if (item.type == msgpack::type::NEGATIVE_INTEGER && item.via.i64 >= INT32_MIN) {
            value = static_cast<std::int32_t>(item.via.i64);
            return true;
        }
        return false;
    }

    void readText(const msgpack::object& item, std::string& text, Text range) {
        if (item.type != msgpack::type::STR) return fail("text expected");
        const auto size = item.via.str.size;
        // Lengths are in bytes, not characters, and both limits are inclusive.
        if (size < std::uint32_t(range.minBytes) || size > std::uint32_t(range.maxBytes)) return fail("text length out of range");
        text.assign(item.via.str.ptr, size);
    }

    static bool readFloats(const msgpack::object& item, std::uint32_t skip, std::initializer_list<float*> into) {
        // skip is the number of leading items that are not floats: 0 for a field, 1 for a tagged
        // value, so a vector needs 3 items in the first case and 4 in the second.
        if (item.type != msgpack::type::ARRAY || item.via.array.size != skip + into.size()) return false;
        std::uint32_t i = skip;
        for (float* out : into) {
            const auto& element = item.via.array.ptr[i++];
            // The element must be a 32-bit float; msgpack keeps it widened in via.f64, so the cast
            // back loses nothing.
            if (element.type != msgpack::type::FLOAT32) return false;
            *out = static_cast<float>(element.via.f64);
        }
        return true;
    }

    void readProperties(const msgpack::object& item, Properties& properties) {
        if (item.type != msgpack::type::MAP || item.via.map.size > std::uint32_t(kMaxPropertiesPerWrite))
            return fail("properties expected");
        for (std::uint32_t i = 0; i < item.via.map.size && ok(); ++i) {
            std::string key;
            readText(item.via.map.ptr[i].key, key, Text{1, kMaxKeyBytes});
            if (!ok()) return;
            Value value;
            if (!readValue(item.via.map.ptr[i].val, value, 0)) return;
            // A msgpack map may repeat a key; accepting that would leave it to the container which
            // value counts.
            if (!properties.emplace(std::move(key), std::move(value)).second) return fail("property named twice");
        }
    }

    // nesting counts the object arrays around this list: 0 for a message's own list, 1 for a list
    // inside an object array of it.
    bool readList(const msgpack::object& item, ValueList& values, std::int32_t maxCount, std::uint32_t nesting) {
        if (item.type != msgpack::type::ARRAY || item.via.array.size > std::uint32_t(maxCount)) {
            fail("value list expected");
            return false;
        }
        values.resize(item.via.array.size);
        for (std::uint32_t i = 0; i < item.via.array.size; ++i)
            if (!readValue(item.via.array.ptr[i], values[i], nesting)) return false;
        return true;
    }

    bool readValue(const msgpack::object& item, Value& value, std::uint32_t nesting) {
        switch (item.type) {
            case msgpack::type::NIL: value = Value(); return true;
            case msgpack::type::BOOLEAN: value = Value(item.via.boolean); return true;
            case msgpack::type::POSITIVE_INTEGER:
            case msgpack::type::NEGATIVE_INTEGER: {
                std::int32_t i = 0;
                // An integer beyond 32 bits leaves the switch and is refused below, as are 64-bit
                // floats, binary and extension items.
                if (!readInt(item, i)) break;
                value = Value(i);
                return true;
            }
            case msgpack::type::FLOAT32: value = Value(static_cast<float>(item.via.f64)); return true;
            case msgpack::type::STR: {
                std::string text;
                readText(item, text, Text{0, kMaxTextBytes});
                if (!ok()) return false;
                value = Value(std::move(text));
                return true;
            }
            case msgpack::type::ARRAY: return readComposite(item, value, nesting);
            default: break;
        }
        fail("value of an unknown type");
        return false;
    }

    bool readComposite(const msgpack::object& item, Value& value, std::uint32_t nesting) {
        const auto& array = item.via.array;
        std::int32_t tag = 0;
        if (array.size < 2 || !readInt(array.ptr[0], tag)) {
            fail("untagged array value");
            return false;
        }
        if (tag == kVectorTag) {
            Vector3 v;
            // The comma expression stores the value and then returns true. A branch whose checks
            // fail falls through to the common fault at the end.
            if (readFloats(item, 1, {&v.x, &v.y, &v.z})) return value = Value(v), true;
        } else if (tag == kQuaternionTag) {
            Quaternion q;
            if (readFloats(item, 1, {&q.x, &q.y, &q.z, &q.w})) return value = Value(q), true;
        } else if (tag == kIntArrayTag && array.size == 2 && array.ptr[1].type == msgpack::type::ARRAY &&
                   array.ptr[1].via.array.size <= std::uint32_t(kMaxItems)) {
            std::vector<std::int32_t> ints(array.ptr[1].via.array.size);
            bool good = true;
            for (std::uint32_t i = 0; i < ints.size() && good; ++i) good = readInt(array.ptr[1].via.array.ptr[i], ints[i]);
            if (good) return value = Value(std::move(ints)), true;
        } else if (tag == kObjectArrayTag && array.size == 2 && nesting < kMaxValueNesting &&
                   array.ptr[1].type == msgpack::type::ARRAY && array.ptr[1].via.array.size <= std::uint32_t(kMaxItems)) {
            // The nesting test above bounds the recursion that runs from readList through
            // readValue back to here; each object array inside another adds one level.
            ObjectArray objects(array.ptr[1].via.array.size);
            for (std::uint32_t i = 0; i < objects.size(); ++i)
                if (!readList(array.ptr[1].via.array.ptr[i], objects[i], kMaxItems, nesting + 1)) return false;
            return value = Value(std::move(objects)), true;
        }
        fail("malformed array value");
        return false;
    }

    const msgpack::object* _items;
    std::uint32_t _size;
    std::uint32_t _next;
    std::string _error;
};

template <class Variant>
Bytes EncodeVariant(const Variant& message) {
    msgpack::sbuffer buffer;
    std::visit(
        [&](const auto& m) {
            Writer writer(buffer);
            msgpack::packer<msgpack::sbuffer> packer(buffer);
            // One more than the fields, for the id. writer and packer append to the same buffer,
            // so header, id and fields follow in call order.
            packer.pack_array(Writer::CountFields(m) + 1);
            packer.pack_int32(std::decay_t<decltype(m)>::kId);
            const_cast<std::decay_t<decltype(m)>&>(m).fields(writer);
        },
        message);
    const auto* data = reinterpret_cast<const std::uint8_t*>(buffer.data());
    return Bytes(data, data + buffer.size());
}

// Walks the variant's alternatives at compile-time indices until one has the id: for the third
// one, I = 0 and I = 1 pass the search on and I = 2 decodes. The first match wins, so ids must be
// unique within a variant.
template <class Variant, std::size_t I = 0>
std::optional<Variant> DecodeAlternative(std::int32_t id, Reader& reader) {
    if constexpr (I == std::variant_size_v<Variant>) {
        reader.fail("unknown message");
        return std::nullopt;
    } else {
        using Message = std::variant_alternative_t<I, Variant>;
        if (Message::kId != id) return DecodeAlternative<Variant, I + 1>(id, reader);
        Message message;
        message.fields(reader);
        if (!reader.ok()) return std::nullopt;
        if (!reader.finished()) {
            reader.fail("extra fields");
            return std::nullopt;
        }
        return Variant(std::move(message));
    }
}

template <class Variant>
std::optional<Variant> DecodeVariant(std::span<const std::uint8_t> bytes, std::size_t maxBytes, std::string* error) {
    auto refuse = [&](std::string reason) -> std::optional<Variant> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    if (bytes.empty() || bytes.size() > maxBytes) return refuse("message size out of range");
    // These limits hold for the message as a whole: they stop oversized arrays, maps and texts
    // during unpacking, and Reader applies the limit of each field afterwards. Binary and
    // extension data have a limit of 0, as no field is read from them.
    const msgpack::unpack_limit limit(kMaxArrayItems, kMaxPropertiesPerWrite, kMaxTextBytes, 0, 0, kMaxNesting);
    msgpack::object_handle handle;
    try {
        std::size_t offset = 0;
        handle = msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size(), offset, nullptr, nullptr, limit);
        // unpack stops after the first object, so bytes left behind it are noticed only by
        // comparing the offset.
        if (offset != bytes.size()) return refuse("trailing bytes");
    } catch (const std::exception& e) {
        return refuse(std::string("unreadable: ") + e.what());
    }
    const msgpack::object& root = handle.get();
    if (root.type != msgpack::type::ARRAY || root.via.array.size == 0) return refuse("not a message");
    // The Reader points into memory owned by handle, which must therefore outlive it; texts are
    // copied out, so the finished message does not depend on it.
    Reader reader(root.via.array.ptr, root.via.array.size);
    std::int32_t id = 0;
    reader(id, Range{1, 255});
    auto message = reader.ok() ? DecodeAlternative<Variant>(id, reader) : std::nullopt;
    if (!message) return refuse(reader.error());
    return message;
}

}  // namespace

Bytes Encode(const ClientMessage& message) { return EncodeVariant(message); }
Bytes Encode(const ServerMessage& message) { return EncodeVariant(message); }

std::optional<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> bytes, std::string* error) {
    return DecodeVariant<ClientMessage>(bytes, kMaxClientMessageBytes, error);
}

std::optional<ServerMessage> DecodeServerMessage(std::span<const std::uint8_t> bytes, std::string* error) {
    return DecodeVariant<ServerMessage>(bytes, kMaxServerMessageBytes, error);
}

// Gives the size of the properties alone, without message header or id. One key "a" with the Int 5
// takes 4 bytes: one for the map header, two for the key, one for the number. An empty set takes
// one byte.
std::size_t EncodedSize(const Properties& properties) {
    msgpack::sbuffer buffer;
    Writer writer(buffer);
    writer(properties);
    return buffer.size();
}

}  // namespace protocol::relay
