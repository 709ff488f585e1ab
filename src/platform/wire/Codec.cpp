/*
 * Converts frames and values to a tagged big-endian byte form and back. Writer appends bytes and
 * notes a failure in a flag that the encoders check once at the end, while Reader moves a cursor
 * over the input and stops at the first error. Both handle a value by its leading type tag and
 * recurse for hashtables, so their switches and field orders must stay in step. Frames add an
 * operation byte and an argument count, and are checked against the Protocol schema before
 * encoding and after decoding.
 */
#include "platform/wire/Codec.h"

#include <limits>

namespace platform::wire {

namespace {

constexpr std::size_t kMaxU16 = std::numeric_limits<uint16_t>::max();
constexpr std::size_t kMaxFrameArgs = Protocol::MAX_FRAME_ARGS;

// Appends to out without ever stopping early. Once ok is false the bytes in out are incomplete, so
// callers must test ok before they use them.
class Writer {
public:
    bool ok = true;
    Bytes out;

    void U8(uint8_t v) { out.push_back(v); }
    // Writes the high byte first, so 300 becomes 0x01 0x2C. A length above 65535 writes nothing
    // and clears ok; whatever is appended after that is thrown away with the rest.
    void U16(std::size_t v) {
        if (v > kMaxU16) {
            ok = false;
            return;
        }
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v));
    }
    void I32(int32_t v) {
        // Shifting the unsigned form gives the two's complement bytes for negative numbers too: -2
        // is written as FF FF FF FE.
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<uint8_t>(u >> shift));
        }
    }
    void Raw(const uint8_t* data, std::size_t n) { out.insert(out.end(), data, data + n); }
    void Text(const std::string& s) {
        // The prefix counts bytes, not characters, so a two-byte UTF-8 letter adds 2.
        U16(s.size());
        Raw(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    }
    void Blob(const Bytes& b) {
        U16(b.size());
        Raw(b.data(), b.size());
    }

    // Writes a key as a tag and its content, with the same tags that values use. Reader::ReadKey
    // accepts just these two kinds, so a new key type has to be added in both places.
    void Key(const wire::Key& key) {
        if (const auto* s = std::get_if<std::string>(&key)) {
            U8(static_cast<uint8_t>(E_TYPE::STRING));
            Text(*s);
        } else {
            U8(static_cast<uint8_t>(E_TYPE::BYTE));
            U8(std::get<uint8_t>(key));
        }
    }

    // Writes the type tag and then the payload, if the type has one; null is the tag alone. An
    // array holding two integers takes 1 tag byte, 2 count bytes and 2 * 4 data bytes, 11 in all.
    void Val(const Value& v) {
        U8(static_cast<uint8_t>(v.Type()));
        switch (v.Type()) {
            case E_TYPE::NULL_VALUE:
                break;
            case E_TYPE::BOOL:
                U8(*v.Get<bool>() ? 1 : 0);
                break;
            case E_TYPE::BYTE:
                U8(*v.Get<uint8_t>());
                break;
            case E_TYPE::INT32:
                I32(*v.Get<int32_t>());
                break;
            case E_TYPE::INT32_ARRAY: {
                const auto& a = *v.Get<std::vector<int32_t>>();
                U16(a.size());
                for (int32_t n : a) {
                    I32(n);
                }
                break;
            }
            case E_TYPE::STRING:
                Text(*v.Get<std::string>());
                break;
            case E_TYPE::HASHTABLE: {
                const Hashtable& t = *v.Get<Hashtable>();
                U16(t.Size());
                // Entries go out in the table's own order, each key directly before its value, and
                // a nested table recurses through Val.
                for (const Entry& e : t.Entries()) {
                    Key(e.m_Key);
                    Val(e.m_Value);
                }
                break;
            }
            case E_TYPE::CUSTOM: {
                const CustomValue& c = *v.Get<CustomValue>();
                U8(c.m_nCode);
                // The payload is opaque here: it is copied with a length prefix, and the code byte
                // is left for others to interpret.
                Blob(c.m_Payload);
                break;
            }
            case E_TYPE::CUSTOM_ARRAY: {
                const CustomArray& c = *v.Get<CustomArray>();
                U8(c.m_nCode);
                U16(c.m_Elements.size());
                for (const Bytes& b : c.m_Elements) {
                    Blob(b);
                }
                break;
            }
            // NUM is no real value type; the schemas use it as a wildcard. Its tag is already in
            // out at this point, so clearing ok is what keeps the bytes from being used.
            case E_TYPE::NUM:
                ok = false;
                break;
        }
    }
};

// Reads from a cursor that never passes the end, which is why size minus position cannot wrap
// below zero. It keeps a view of the bytes and a reference to the limits, so both must outlive it.
// After a false return the output argument may be unset or partly filled.
class Reader {
public:
    Reader(std::span<const uint8_t> bytes, const Limits& limits)
        : m_Bytes(bytes), m_Limits(limits) {}

    std::string error;

    bool AtEnd() const { return m_nPos == m_Bytes.size(); }
    bool Failed() const { return !error.empty(); }

    // Keeps the first error only, with the cursor position at that moment, and returns false so
    // that callers can fail and return in one statement.
    bool Fail(const char* why) {
        if (error.empty()) {
            error = std::string(why) + " at byte " + std::to_string(m_nPos);
        }
        return false;
    }

    bool U8(uint8_t& v) {
        if (m_Bytes.size() - m_nPos < 1) {
            return Fail("truncated");
        }
        v = m_Bytes[m_nPos++];
        return true;
    }
    bool U16(std::size_t& v) {
        if (m_Bytes.size() - m_nPos < 2) {
            return Fail("truncated");
        }
        // Widens the first byte before shifting, then joins the two: 0x01 0x2C gives 300.
        v = (std::size_t{m_Bytes[m_nPos]} << 8) | m_Bytes[m_nPos + 1];
        m_nPos += 2;
        return true;
    }
    bool I32(int32_t& v) {
        if (m_Bytes.size() - m_nPos < 4) {
            return Fail("truncated");
        }
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) {
            u = (u << 8) | m_Bytes[m_nPos + i];
        }
        m_nPos += 4;
        // Collecting the bytes in an unsigned number avoids shifts of negative values; FF FF FF FE
        // comes back as -2.
        v = static_cast<int32_t>(u);
        return true;
    }
    bool Raw(std::size_t n, Bytes& out) {
        // Compares the count with what remains instead of adding it to the position, so a large
        // count cannot overflow the sum. Nothing is copied or allocated until this passes.
        if (m_Bytes.size() - m_nPos < n) {
            return Fail("truncated");
        }
        out.assign(m_Bytes.begin() + m_nPos, m_Bytes.begin() + m_nPos + n);
        m_nPos += n;
        return true;
    }
    bool Text(std::string& s) {
        std::size_t n = 0;
        if (!U16(n)) {
            return false;
        }
        // The length limit is tested before the remaining bytes, so an overlong claim is reported
        // as such even when the input is also cut short.
        if (n > m_Limits.m_nMaxStringBytes) {
            return Fail("string too long");
        }
        if (m_Bytes.size() - m_nPos < n) {
            return Fail("truncated");
        }
        s.assign(reinterpret_cast<const char*>(m_Bytes.data() + m_nPos), n);
        m_nPos += n;
        // The cursor is already past the text here, so the reported position is the end of the
        // string, not the offending byte.
        if (!Codec::IsValidUtf8(s)) {
            return Fail("invalid UTF-8");
        }
        return true;
    }
    bool Blob(Bytes& b) {
        std::size_t n = 0;
        return U16(n) && Raw(n, b);
    }

    bool ReadKey(Key& key) {
        uint8_t tag = 0;
        if (!U8(tag)) {
            return false;
        }
        if (tag == static_cast<uint8_t>(E_TYPE::STRING)) {
            std::string s;
            if (!Text(s)) {
                return false;
            }
            key = std::move(s);
            return true;
        }
        if (tag == static_cast<uint8_t>(E_TYPE::BYTE)) {
            uint8_t b = 0;
            if (!U8(b)) {
                return false;
            }
            key = b;
            return true;
        }
        return Fail("bad key type");
    }

    // Reads one tagged value and fills v only when it succeeds. The depth is the number of tables
    // around this value, 0 for a frame argument or a standalone value.
    bool Val(Value& v, std::size_t depth) {
        uint8_t tag = 0;
        if (!U8(tag)) {
            return false;
        }
        switch (static_cast<E_TYPE>(tag)) {
            case E_TYPE::NULL_VALUE:
                v = Value();
                return true;
            case E_TYPE::BOOL: {
                uint8_t b = 0;
                if (!U8(b)) {
                    return false;
                }
                // Accepting only 0 and 1 gives each boolean a single encoding, the one Writer
                // produces.
                if (b > 1) {
                    return Fail("bad boolean");
                }
                v = Value(b == 1);
                return true;
            }
            case E_TYPE::BYTE: {
                uint8_t b = 0;
                if (!U8(b)) {
                    return false;
                }
                v = Value(b);
                return true;
            }
            case E_TYPE::INT32: {
                int32_t n = 0;
                if (!I32(n)) {
                    return false;
                }
                v = Value(n);
                return true;
            }
            case E_TYPE::INT32_ARRAY:
                return IntArray(v);
            case E_TYPE::STRING: {
                std::string s;
                if (!Text(s)) {
                    return false;
                }
                v = Value(std::move(s));
                return true;
            }
            case E_TYPE::HASHTABLE:
                return Table(v, depth);
            case E_TYPE::CUSTOM: {
                CustomValue c;
                if (!U8(c.m_nCode) || !Blob(c.m_Payload)) {
                    return false;
                }
                v = Value(std::move(c));
                return true;
            }
            case E_TYPE::CUSTOM_ARRAY:
                return Customs(v);
            default:
                return Fail("unknown type tag");
        }
    }

private:
    bool IntArray(Value& v) {
        std::size_t n = 0;
        if (!U16(n)) {
            return false;
        }
        if (n > m_Limits.m_nMaxArrayLength) {
            return Fail("array too long");
        }
        // Checks the claimed count before allocating, and divides rather than multiplies so
        // nothing can overflow. With 10 bytes left, 10 / 4 is 2, so two integers pass and three
        // are truncated.
        if ((m_Bytes.size() - m_nPos) / 4 < n) {
            return Fail("truncated");
        }
        std::vector<int32_t> a(n);
        for (int32_t& x : a) {
            // The result can be ignored because the check above guarantees four bytes for each
            // element.
            I32(x);
        }
        v = Value(std::move(a));
        return true;
    }

    bool Table(Value& v, std::size_t depth) {
        // Bounds the recursion between Val and Table. With a limit of 4, tables at depths 0 to 3
        // are read and a fifth level is refused.
        if (depth >= m_Limits.m_nMaxDepth) {
            return Fail("tables nested too deep");
        }
        std::size_t n = 0;
        if (!U16(n)) {
            return false;
        }
        if (n > m_Limits.m_nMaxTableEntries) {
            return Fail("table too large");
        }
        Hashtable t;
        for (std::size_t i = 0; i < n; ++i) {
            Key key;
            Value value;
            if (!ReadKey(key) || !Val(value, depth + 1)) {
                return false;
            }
            // Uniqueness has to be settled here, before the entry goes in through the unchecked
            // append.
            if (t.Contains(key)) {
                return Fail("duplicate key");
            }
            t.AppendUnchecked(std::move(key), std::move(value));
        }
        v = Value(std::move(t));
        return true;
    }

    bool Customs(Value& v) {
        CustomArray c;
        std::size_t n = 0;
        if (!U8(c.m_nCode) || !U16(n)) {
            return false;
        }
        if (n > m_Limits.m_nMaxArrayLength) {
            return Fail("array too long");
        }
        // Each element needs at least its two length bytes.
        if ((m_Bytes.size() - m_nPos) / 2 < n) {
            return Fail("truncated");
        }
        // The count is bounded by both the limit and the remaining input by now, so a short frame
        // cannot cause a large allocation.
        c.m_Elements.resize(n);
        for (Bytes& b : c.m_Elements) {
            if (!Blob(b)) {
                return false;
            }
        }
        v = Value(std::move(c));
        return true;
    }

    std::span<const uint8_t> m_Bytes;
    const Limits& m_Limits;
    std::size_t m_nPos = 0;
};

}  // namespace

std::optional<Bytes> Codec::EncodeFrame(const Frame& frame) {
    const auto op = static_cast<uint8_t>(frame.m_eOp);
    // The direction follows from the operation number, with the same split at 64 that
    // Protocol::SchemaOf uses. The two must change together, or valid operations would find no
    // schema.
    const auto direction = op < 64 ? E_DIRECTION::TO_SERVER : E_DIRECTION::TO_CLIENT;
    const auto schema = Protocol::SchemaOf(op, direction);
    if (!schema || !Protocol::Matches(*schema, frame.m_Args) ||
        frame.m_Args.size() > kMaxFrameArgs) {
        return std::nullopt;
    }
    Writer w;
    w.U8(op);
    // The count takes a single byte, so the argument limit has to stay within 255.
    w.U8(static_cast<uint8_t>(frame.m_Args.size()));
    for (const Value& v : frame.m_Args) {
        w.Val(v);
    }
    if (!w.ok) {
        return std::nullopt;
    }
    // The buffer is a member of the writer, not a local variable, so the explicit move is needed
    // to avoid a copy.
    return std::move(w.out);
}

// Checks run from cheap to costly: frame size, header, operation, argument count, then the values
// themselves. The frame is stored in the result only after the last check, so a result holds
// either a frame or an error text.
DecodeResult Codec::DecodeFrame(std::span<const uint8_t> bytes, E_DIRECTION direction,
                                const Limits& limits) {
    DecodeResult result;
    if (bytes.size() > limits.m_nMaxFrameBytes) {
        result.m_strError = "frame too large";
        return result;
    }
    Reader r(bytes, limits);
    uint8_t op = 0;
    uint8_t argc = 0;
    if (!r.U8(op) || !r.U8(argc)) {
        result.m_strError = r.error;
        return result;
    }
    // An operation sent in the wrong direction has no schema either, so it is refused here before
    // its arguments are read.
    const auto schema = Protocol::SchemaOf(op, direction);
    if (!schema) {
        result.m_strError = "unknown operation " + std::to_string(op);
        return result;
    }
    if (argc > kMaxFrameArgs) {
        result.m_strError = "too many arguments";
        return result;
    }
    Frame frame;
    frame.m_eOp = static_cast<E_OP>(op);
    frame.m_Args.resize(argc);
    for (Value& v : frame.m_Args) {
        if (!r.Val(v, 0)) {
            result.m_strError = r.error;
            return result;
        }
    }
    if (!r.AtEnd()) {
        result.m_strError = "trailing bytes";
        return result;
    }
    if (!Protocol::Matches(*schema, frame.m_Args)) {
        result.m_strError = "arguments do not match " + NameOf(frame.m_eOp);
        return result;
    }
    result.m_Frame = std::move(frame);
    return result;
}

// Encodes a bare value with no operation, count or schema check.
std::optional<Bytes> Codec::EncodeValue(const Value& value) {
    Writer w;
    w.Val(value);
    if (!w.ok) {
        return std::nullopt;
    }
    return std::move(w.out);
}

// Requires the value to use up the input exactly, and gives none for any failure without passing
// on the reader's reason.
std::optional<Value> Codec::DecodeValue(std::span<const uint8_t> bytes, const Limits& limits) {
    Reader r(bytes, limits);
    Value v;
    if (!r.Val(v, 0) || !r.AtEnd()) {
        return std::nullopt;
    }
    return v;
}

// Does a full encode and takes the length, tag included, so it costs as much as EncodeValue. An
// integer gives 1 + 4 = 5.
std::optional<std::size_t> Codec::EncodedSize(const Value& value) {
    auto bytes = EncodeValue(value);
    if (!bytes) {
        return std::nullopt;
    }
    return bytes->size();
}

// Walks the text one code point at a time: the lead byte gives the length and first bits, and each
// continuation byte adds six more. C3 A9 starts with 3, then (3 << 6) | 0x29 gives 0xE9. Empty
// text is valid.
bool Codec::IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<uint8_t>(text[i]);
        std::size_t len = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            // Reached by a stray continuation byte such as 0x80 and by lead bytes from 0xF8 up.
            return false;
        }
        if (n - i < len) {
            return false;
        }
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<uint8_t>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Each code point has one permitted length. C0 80 decodes to 0, which fits in one byte, so
        // it is refused; surrogates and numbers above 0x10FFFF are refused as well.
        const bool overlong =
            (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += len;
    }
    return true;
}

}  // namespace platform::wire
