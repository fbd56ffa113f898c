/*
 * Turns message structs into packets and back, with one field list for both directions. Encoding
 * writes a version byte, the message's index in its variant and then its fields through Writer,
 * which either stores the bytes or counts them. Decoding checks size, version and kind, builds an
 * empty message of that kind and lets Reader fill it; a fault throws DecodeError, which
 * DecodeVariant turns into nullopt and a text. Both directions walk the same Fields overloads, so
 * they agree on the order of fields. The remaining functions test view ids, object records and
 * streams against the limits of the format and keep no state.
 */
#include "engine/net/Protocol.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace sortie::engine::protocol {

namespace {

// The decoder refuses any other number, so two ends whose layouts differ part at the first byte
// instead of misreading fields.
constexpr std::uint8_t kVersion = 3;  // first byte of every packet
constexpr int kMaxDepth = 8;          // arrays inside arrays

// These numbers go on the wire ahead of each value, from kNull as 0 to kArray as 10. Their order
// is part of the format: an entry put in the middle would change the meaning of the tags after it.
enum ValueTag : std::uint8_t {
    kNull,
    kBool,
    kInt,
    kFloat,
    kDouble,
    kString,
    kVector2,
    kVector3,
    kQuaternion,
    kPlayer,
    kArray
};

// Thrown from any depth of Reader and caught only in DecodeVariant, so the reading code needs no
// error returns and a half-filled message is dropped on the way out.
struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where a writer's bytes go: into the packet, or only into their count.
struct PacketOut {
    Bytes bytes;
    void Append(const std::uint8_t* b, std::size_t n) { bytes.insert(bytes.end(), b, b + n); }
    void Append(std::uint8_t b) { bytes.push_back(b); }
};
// Takes the same calls as PacketOut but only adds up lengths, so the size comes from the very code
// that encodes and cannot drift from it.
struct CountOut {
    std::size_t bytes = 0;
    void Append(const std::uint8_t*, std::size_t n) { bytes += n; }
    void Append(std::uint8_t) { ++bytes; }
};

// Values keep their fixed sizes (little-endian); record fields that are ints and every count or length go as
// variable-length numbers (7 bits a byte, ints zig-zagged), so that the small numbers most fields hold, view ids
// among them, take one or two bytes: a stream record is mostly its values.
template <class Out>
class Writer {
public:
    Out out;

    void Raw(const void* p, std::size_t n) { out.Append(static_cast<const std::uint8_t*>(p), n); }
    template <class T>
    void Number(T v) {
        static_assert(std::is_arithmetic_v<T>);
        std::uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        Raw(b, sizeof(T));  // the targets are little-endian
    }

    // Writes seven bits a byte, lowest first, with the top bit set while more follow. 300 goes out
    // as 0xAC 0x02: its low seven bits are 0x2C, marked with 0x80, and 300 >> 7 is 2. Numbers
    // below 128 take one byte, the largest take five.
    void Varint(std::uint32_t v) {
        while (v >= 0x80) {
            out.Append(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        out.Append(static_cast<std::uint8_t>(v));
    }
    void Count(std::size_t n) { Varint(static_cast<std::uint32_t>(n)); }

    // These operators take non-const references because Fields hands the same expressions to
    // Reader, which fills them; the writer changes nothing through them.
    void operator()(bool& v) { Number<std::uint8_t>(v ? 1 : 0); }
    void operator()(std::int8_t& v) { Number(v); }
    void operator()(std::uint8_t& v) { Number(v); }
    // Zig-zag moves the sign to the lowest bit: 0, -1, 1, -2 become 0, 1, 2, 3. Without it -1
    // would be 0xffffffff and take five bytes.
    void operator()(int& v) {
        const auto u = static_cast<std::uint32_t>(v);
        Varint((u << 1) ^ (v < 0 ? 0xffffffffu : 0u));
    }
    void operator()(double& v) { Number(v); }
    void operator()(float& v) { Number(v); }
    void operator()(std::string& s) {
        Count(s.size());
        Raw(s.data(), s.size());
    }
    void operator()(Vector3& v) { Number(v.x), Number(v.y), Number(v.z); }
    void operator()(Quaternion& q) { Number(q.x), Number(q.y), Number(q.z), Number(q.w); }
    void operator()(Target& t) { Number(static_cast<std::uint8_t>(t)); }
    void operator()(NetValue& v) { Value(v); }
    void operator()(NetProperties& p) {
        Count(p.size());
        for (const auto& [key, value] : p.entries()) {
            // The string operator wants a mutable reference, which a const key cannot bind to,
            // hence the copy.
            std::string k = key;
            (*this)(k);
            Value(value);
        }
    }
    template <class T>
    void operator()(std::vector<T>& items) {
        Count(items.size());
        for (T& item : items)
            (*this)(item);
    }
    // Any other class is taken for a record. The overloads for named types win over this one, and
    // Fields, declared further down, is found at instantiation through the writer's own namespace.
    template <class T>
    requires std::is_class_v<T>
    void operator()(T& record) { Fields(*this, record); }
    // The comma fold runs left to right, so the order of arguments in Fields is the order of bytes
    // in the packet.
    template <class... T>
    void Many(T&... fields) {
        ((*this)(fields), ...);
    }

    // Writes the tag, then the payload. Each branch must write exactly what Reader::Value reads
    // for that tag, or the rest of the packet shifts.
    void Value(const NetValue& v) {
        std::visit(
            [this](const auto& x) {
                using X = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<X, std::monostate>) {
                    Number<std::uint8_t>(kNull);
                } else if constexpr (std::is_same_v<X, bool>) {
                    Number<std::uint8_t>(kBool), Number<std::uint8_t>(x ? 1 : 0);
                } else if constexpr (std::is_same_v<X, int>) {
                    // An int inside a value takes four fixed bytes, unlike an int field of a
                    // record, so it must not go through the int operator.
                    Number<std::uint8_t>(kInt), Number<std::int32_t>(x);
                } else if constexpr (std::is_same_v<X, float>) {
                    Number<std::uint8_t>(kFloat), Number(x);
                } else if constexpr (std::is_same_v<X, double>) {
                    Number<std::uint8_t>(kDouble), Number(x);
                } else if constexpr (std::is_same_v<X, std::string>) {
                    Number<std::uint8_t>(kString);
                    std::string s = x;
                    (*this)(s);
                } else if constexpr (std::is_same_v<X, Vector2>) {
                    Number<std::uint8_t>(kVector2), Number(x.x), Number(x.y);
                } else if constexpr (std::is_same_v<X, Vector3>) {
                    Number<std::uint8_t>(kVector3), Number(x.x), Number(x.y), Number(x.z);
                } else if constexpr (std::is_same_v<X, Quaternion>) {
                    Number<std::uint8_t>(kQuaternion), Number(x.x), Number(x.y), Number(x.z), Number(x.w);
                } else if constexpr (std::is_same_v<X, NetPlayerRef>) {
                    Number<std::uint8_t>(kPlayer), Number<std::int32_t>(x.actor);
                } else {
                    // What is left is taken for an array, so a further alternative of NetValue
                    // needs its own branch above. Depth is not checked here: nesting beyond
                    // kMaxDepth is written and then refused by the reader.
                    Number<std::uint8_t>(kArray);
                    Count(x.size());
                    for (const NetValue& item : x)
                        Value(item);
                }
            },
            v.data());
    }
};

// Reads a packet front to back and throws at the first fault. It keeps a reference, so the bytes
// must outlive it. All reads go through Raw, which checks before it moves, so pos_ never passes
// the end.
class Reader {
public:
    Reader(const Bytes& bytes, std::size_t start) : bytes_(bytes), pos_(start) {}

    bool atEnd() const { return pos_ == bytes_.size(); }

    void Raw(void* p, std::size_t n) {
        // The subtraction cannot wrap because pos_ is at most the size, while pos_ + n could
        // overflow for a huge n.
        if (bytes_.size() - pos_ < n) throw DecodeError("packet ends early at byte " + std::to_string(pos_));
        std::memcpy(p, bytes_.data() + pos_, n);
        pos_ += n;
    }
    template <class T>
    T Number() {
        T v;
        Raw(&v, sizeof(T));
        return v;
    }
    // A count of items that each take at least minBytes: refuses counts the packet cannot hold.
    std::uint32_t Varint() {
        const std::size_t at = pos_;
        std::uint32_t v = 0;
        for (int shift = 0;; shift += 7) {
            auto b = Number<std::uint8_t>();
            // Five bytes hold 32 bits; a fifth byte with more than 4 bits, or a sixth, is no number of ours.
            if (shift == 28 && b > 0x0f) throw DecodeError("number too long at byte " + std::to_string(at));
            // The check above also refuses a fifth byte with its top bit set, so the loop ends by
            // shift 28 and the shift stays below the width of v. 0xAC 0x02 gives 0x2C | 2 << 7,
            // which is 300.
            v |= static_cast<std::uint32_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
    }
    // Refuses a count that the rest of the packet cannot hold, before a caller allocates for it.
    // With 10 bytes left and minBytes 2, a count of 5 passes and 6 throws. Dividing avoids a
    // product that could overflow.
    std::size_t Count(std::size_t minBytes) {
        auto n = Varint();
        if (minBytes > 0 && n > (bytes_.size() - pos_) / minBytes)
            throw DecodeError("count " + std::to_string(n) + " larger than the packet at byte " + std::to_string(pos_));
        return n;
    }

    void operator()(bool& v) {
        auto b = Number<std::uint8_t>();
        // Each state has one spelling on the wire: 2 to 255 are refused, not read as true.
        if (b > 1) throw DecodeError("bad flag at byte " + std::to_string(pos_ - 1));
        v = b != 0;
    }
    void operator()(std::int8_t& v) { v = Number<std::int8_t>(); }
    void operator()(std::uint8_t& v) { v = Number<std::uint8_t>(); }
    void operator()(int& v) {
        const std::uint32_t u = Varint();
        // Undoes the zig-zag: the low bit becomes a mask of all zeros or all ones. For 3 that is 1
        // ^ 0xffffffff, which is -2.
        v = static_cast<int>((u >> 1) ^ (0u - (u & 1u)));
    }
    void operator()(double& v) { v = Number<double>(); }
    void operator()(float& v) { v = Number<float>(); }
    void operator()(std::string& s) { Text(s, kMaxValueBytes, "text"); }
    // Both checks, the packet's remainder in Count and the caller's limit, come before the resize,
    // so a false length allocates nothing.
    void Text(std::string& s, std::size_t limit, const char* what) {
        const std::size_t at = pos_;
        std::size_t n = Count(1);
        if (n > limit)
            throw DecodeError(std::string(what) + " of " + std::to_string(n) + " bytes at byte " + std::to_string(at) +
                              " is longer than the limit of " + std::to_string(limit));
        s.resize(n);
        if (n) Raw(s.data(), n);
    }
    void operator()(Vector3& v) {
        v.x = Number<float>();
        v.y = Number<float>();
        v.z = Number<float>();
    }
    void operator()(Quaternion& q) {
        q.x = Number<float>();
        q.y = Number<float>();
        q.z = Number<float>();
        q.w = Number<float>();
    }
    void operator()(Target& t) {
        auto b = Number<std::uint8_t>();
        // Keeps the cast inside the enum; the server's switch over the target has no default case.
        if (b > static_cast<std::uint8_t>(Target::Player)) throw DecodeError("bad call target");
        t = static_cast<Target>(b);
    }
    void operator()(NetValue& v) { v = TopValue(); }
    void operator()(NetProperties& p) {
        const std::size_t at = pos_;
        std::size_t n = Count(2);  // a key's length and a value's tag at least
        if (n > kMaxProperties)
            throw DecodeError(std::to_string(n) + " properties at byte " + std::to_string(at) +
                              " are more than the limit of " + std::to_string(kMaxProperties));
        for (std::size_t i = 0; i < n; ++i) {
            std::string key;
            Text(key, kMaxKeyBytes, "property key");
            // Keeps the number of keys in the table equal to the count on the wire and leaves no
            // doubt which of two values holds.
            if (p.Has(key)) throw DecodeError("property '" + key + "' twice in one table");
            p.Set(key, TopValue());
        }
    }
    template <class T>
    void operator()(std::vector<T>& items) {
        // An element takes at least one byte, which bounds the count by the rest of the packet. In
        // memory an element can be far larger than that, so the reserve below has its own cap and
        // the vector grows only as items really arrive.
        std::size_t n = Count(1);
        items.clear();
        items.reserve(std::min<std::size_t>(n, 1024));  // the count is only a claim until the items are read
        for (std::size_t i = 0; i < n; ++i)
            (*this)(items.emplace_back());
    }
    template <class T>
    requires std::is_class_v<T>
    void operator()(T& record) { Fields(*this, record); }
    template <class... T>
    void Many(T&... fields) {
        ((*this)(fields), ...);
    }

    // One value with everything nested in it, no larger than kMaxValueBytes.
    NetValue TopValue() {
        // Marks where the outermost value begins. Nested items go through Value directly and leave
        // the mark alone, so the size limit covers the whole tree and not each item.
        valueStart_ = pos_;
        return Value(0);
    }
    void CheckValueSize() const {
        if (pos_ - valueStart_ > kMaxValueBytes)
            throw DecodeError("value at byte " + std::to_string(valueStart_) + " is larger than the limit of " +
                              std::to_string(kMaxValueBytes) + " bytes");
    }

    // Only arrays recurse; depth is the number of arrays around this value.
    NetValue Value(int depth) {
        auto tag = Number<std::uint8_t>();
        switch (tag) {
            case kNull:
                return {};
            case kBool: {
                bool b;
                (*this)(b);
                return b;
            }
            case kInt:
                return static_cast<int>(Number<std::int32_t>());
            case kFloat:
                return Number<float>();
            case kDouble:
                return Number<double>();
            case kString: {
                std::string s;
                // What the value has used so far, its tags and earlier items, comes off the
                // string's limit. The test below gives 0 where the unsigned subtraction would
                // wrap.
                const std::size_t used = pos_ - valueStart_;
                Text(s, used < kMaxValueBytes ? kMaxValueBytes - used : 0, "text value");
                return s;
            }
            case kVector2: {
                // Read on its own line because call arguments are evaluated in no fixed order, and
                // two reads in one call could swap x and y.
                float x = Number<float>();
                return Vector2(x, Number<float>());
            }
            case kVector3: {
                Vector3 v;
                (*this)(v);
                return v;
            }
            case kQuaternion: {
                Quaternion q;
                (*this)(q);
                return q;
            }
            case kPlayer:
                return NetPlayerRef{Number<std::int32_t>()};
            case kArray: {
                // Depths 0 to 7 pass, so eight arrays may sit inside one another. This bounds how
                // far the recursion can eat into the stack.
                if (depth >= kMaxDepth) throw DecodeError("arrays nested too deep");
                std::size_t n = Count(1);
                // Every item takes at least its tag byte, so more items than kMaxValueBytes could
                // not fit the value anyway; refusing here bounds the reserve.
                if (n > kMaxValueBytes) throw DecodeError("array of " + std::to_string(n) + " items is too long");
                NetValue::Array items;
                items.reserve(n);
                for (std::size_t i = 0; i < n; ++i) {
                    items.push_back(Value(depth + 1));
                    // Checked after each item, so an oversized value stops early instead of after
                    // all n items.
                    CheckValueSize();
                }
                return items;
            }
            default:
                throw DecodeError("unknown value tag " + std::to_string(tag) + " at byte " + std::to_string(pos_ - 1));
        }
    }

private:
    const Bytes& bytes_;
    std::size_t pos_;
    std::size_t valueStart_ = 0;
};

// The fields of every record, in wire order; one list serves both directions.
template <class A>
void Fields(A& a, RoomOptions& m) {
    // The secret and the member key lists travel only in requests; the server's RoomJoined has its
    // own field list without them.
    a.Many(m.maxPlayers, m.visible, m.open, m.publishUserId, m.customProperties, m.lobbyProperties, m.secret,
           m.memberRoomKeys, m.memberPlayerKeys);
}
template <class A>
void Fields(A& a, PlayerRecord& m) {
    a.Many(m.actor, m.nickname, m.userId, m.properties);
}
template <class A>
void Fields(A& a, RoomListing& m) {
    a.Many(m.name, m.playerCount, m.maxPlayers, m.open, m.properties);
}
template <class A>
void Fields(A& a, ObjectRecord& m) {
    // A viewId of 1001 zig-zags to 2002 and takes two bytes, 0xD2 0x0F. Position and rotation take
    // 28 bytes whatever they hold.
    a.Many(m.viewId, m.viewCount, m.owner, m.creator, m.prefab, m.position, m.rotation, m.group, m.data);
}
template <class A>
void Fields(A& a, StreamEntry& m) {
    a.Many(m.viewId, m.group, m.blocks);
}
template <class A>
void Fields(A& a, Hello& m) {
    a.Many(m.appVersion, m.nickname, m.userId);
}
// With no fields, the packet is just the version and kind bytes. The overload is still needed,
// since the visit instantiates Fields for each alternative.
template <class A>
void Fields(A&, JoinLobby&) {}
template <class A>
void Fields(A&, LeaveLobby&) {}
template <class A>
void Fields(A& a, CreateRoom& m) {
    a.Many(m.name, m.options);
}
template <class A>
void Fields(A& a, JoinRoom& m) {
    a.Many(m.name, m.secret, m.createIfMissing, m.options);
}
template <class A>
void Fields(A& a, LeaveRoom& m) {
    a.Many(m.becomeInactive);
}
template <class A>
void Fields(A& a, SetProperties& m) {
    a.Many(m.actor, m.properties);
}
template <class A>
void Fields(A& a, SetNickname& m) {
    a.Many(m.nickname);
}
template <class A>
void Fields(A& a, SetRoomFlags& m) {
    // Each flag is an int8 and goes out as one raw byte, -1 as 0xff. Opening a room without
    // touching visible makes the packet 3, 8, 1, 255.
    a.Many(m.open, m.visible);
}
template <class A>
void Fields(A& a, Instantiate& m) {
    a.Many(m.object);
}
template <class A>
void Fields(A& a, DestroyObject& m) {
    a.Many(m.viewId);
}
template <class A>
void Fields(A& a, Call& m) {
    a.Many(m.viewId, m.method, m.target, m.targetActor, m.group, m.args);
}
template <class A>
void Fields(A& a, Stream& m) {
    a.Many(m.sentAt, m.entries);
}
template <class A>
void Fields(A& a, ChangeGroups& m) {
    a.Many(m.remove, m.add);
}
template <class A>
void Fields(A& a, Ping& m) {
    a.Many(m.clientTime);
}
template <class A>
void Fields(A& a, ShareKeys& m) {
    a.Many(m.roomKeys, m.playerKeys);
}
template <class A>
void Fields(A& a, Welcome& m) {
    a.Many(m.serverTime);
}
template <class A>
void Fields(A&, LobbyJoined&) {}
template <class A>
void Fields(A& a, RoomList& m) {
    a.Many(m.rooms, m.playersOnService, m.playersInRooms);
}
template <class A>
void Fields(A& a, RoomJoined& m) {
    a.Many(m.created, m.localActor, m.masterActor, m.name, m.maxPlayers, m.open, m.visible, m.properties,
           m.lobbyProperties, m.players, m.objects);
}
template <class A>
void Fields(A& a, JoinFailed& m) {
    a.Many(m.create, m.code, m.reason);
}
template <class A>
void Fields(A&, RoomLeft&) {}
template <class A>
void Fields(A& a, PlayerEntered& m) {
    a.Many(m.player);
}
template <class A>
void Fields(A& a, PlayerLeft& m) {
    a.Many(m.actor, m.inactive);
}
template <class A>
void Fields(A& a, MasterSwitched& m) {
    a.Many(m.actor);
}
template <class A>
void Fields(A& a, PropertiesChanged& m) {
    a.Many(m.actor, m.changed, m.sender);
}
template <class A>
void Fields(A& a, NicknameChanged& m) {
    a.Many(m.actor, m.nickname);
}
template <class A>
void Fields(A& a, RoomFlagsChanged& m) {
    a.Many(m.open, m.visible);
}
template <class A>
void Fields(A& a, ObjectCreated& m) {
    a.Many(m.object);
}
template <class A>
void Fields(A& a, ObjectDestroyed& m) {
    a.Many(m.viewId);
}
template <class A>
void Fields(A& a, CallDelivered& m) {
    a.Many(m.sender, m.serverTime, m.viewId, m.method, m.args);
}
template <class A>
void Fields(A& a, StreamDelivered& m) {
    a.Many(m.sender, m.serverTime, m.entries);
}
template <class A>
void Fields(A& a, Pong& m) {
    a.Many(m.clientTime, m.serverTime);
}

template <class Out, class Variant>
Out WriteVariant(const Variant& message) {
    Writer<Out> w;
    w.template Number<std::uint8_t>(kVersion);
    // The kind byte is the index in the variant, so the order of alternatives in ClientMessage and
    // ServerMessage is part of the format.
    w.template Number<std::uint8_t>(static_cast<std::uint8_t>(message.index()));
    // The cast is needed because Fields takes mutable references for the reader; the writer only
    // reads through them.
    std::visit([&w](const auto& m) { Fields(w, const_cast<std::decay_t<decltype(m)>&>(m)); }, message);
    // out is a member, so a plain return would copy the whole packet.
    return std::move(w.out);
}
template <class Variant>
Bytes EncodeVariant(const Variant& message) {
    return WriteVariant<PacketOut>(message).bytes;
}

template <class Variant, std::size_t I = 0>
Variant Make(std::size_t index) {
    if constexpr (I < std::variant_size_v<Variant>) {
        if (index == I) return Variant(std::in_place_index<I>);
        return Make<Variant, I + 1>(index);
    } else {
        throw DecodeError("unknown message kind " + std::to_string(index));
    }
}

template <class Variant>
std::optional<Variant> DecodeVariant(const Bytes& bytes, std::size_t limit, std::string* error) {
    try {
        if (bytes.size() > limit)
            throw DecodeError("packet of " + std::to_string(bytes.size()) + " bytes is larger than the limit of " +
                              std::to_string(limit));
        // Must come before the two header bytes are read and before Reader starts at 2, which it
        // takes to be within the packet.
        if (bytes.size() < 2) throw DecodeError("packet too short");
        if (bytes[0] != kVersion) throw DecodeError("protocol version " + std::to_string(bytes[0]));
        Variant message = Make<Variant>(bytes[1]);
        Reader r(bytes, 2);
        std::visit([&r](auto& m) { Fields(r, m); }, message);
        // One packet is exactly one message; leftover bytes mean that the two ends disagree about
        // its fields.
        if (!r.atEnd()) throw DecodeError("extra bytes after the message");
        return message;
    } catch (const DecodeError& e) {
        // error is written only on failure. Exceptions other than DecodeError pass through to the
        // caller.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

int BlockOwner(int viewId) {
    // 1001 and 1999 lie in block 1 and 5 in block 0, while 2000 is a multiple of the block size
    // and belongs to no block.
    if (viewId <= 0 || viewId % kViewIdsPerActor == 0) return -1;
    const int actor = viewId / kViewIdsPerActor;
    return actor <= kMaxActor ? actor : -1;
}

std::string CheckObject(const ObjectRecord& o) {
    if (o.owner < 0 || o.owner > kMaxActor) return "an owner " + std::to_string(o.owner) + " that no actor can have";
    if (o.viewCount < 1 || o.viewCount >= kViewIdsPerActor)
        return "a view count of " + std::to_string(o.viewCount) + " (1 to " + std::to_string(kViewIdsPerActor - 1) +
               ")";
    // In 64 bits: the ids come from a peer and may lie anywhere.
    const std::int64_t first = std::int64_t{o.owner} * kViewIdsPerActor + 1;
    // For owner 2 the block is 2001 to 2999. An object at 2998 with 2 views just fits; with 3 it
    // would end at 3000 and is refused.
    const std::int64_t last = first + kViewIdsPerActor - 2;
    if (o.viewId < first || std::int64_t{o.viewId} + o.viewCount - 1 > last)
        return "view ids " + std::to_string(o.viewId) + " and " + std::to_string(o.viewCount - 1) +
               " more outside the owner's block " + std::to_string(first) + ".." + std::to_string(last);
    if (o.prefab.empty()) return "no content name";
    if (!Finite(o.position.x) || !Finite(o.position.y) || !Finite(o.position.z)) return "a position that is not finite";
    const Quaternion& q = o.rotation;
    if (!Finite(q.x) || !Finite(q.y) || !Finite(q.z) || !Finite(q.w)) return "a rotation that is not finite";
    // The squares are taken as double because a large finite float overflows when squared. The
    // bound is on the squared length, so a rotation shorter than 0.001 counts as zero; unit length
    // is not required.
    if (double{q.x} * q.x + double{q.y} * q.y + double{q.z} * q.z + double{q.w} * q.w < 1e-6) return "a zero rotation";
    return {};
}

namespace {
// Finds at compile time the index that the encoder writes as the kind byte. A type that is not in
// the variant does not compile.
template <class Variant, class T, std::size_t I = 0>
constexpr std::size_t KindOf() {
    if constexpr (std::is_same_v<std::variant_alternative_t<I, Variant>, T>) {
        return I;
    } else {
        return KindOf<Variant, T, I + 1>();
    }
}
}  // namespace

// Looks at the kind byte alone, without decoding. Stream is 12 among client messages, but 12 from
// the server is ObjectCreated, so each direction needs its own test.
bool IsClientStream(const Bytes& packet) {
    return packet.size() >= 2 && packet[1] == KindOf<ClientMessage, Stream>();
}
bool IsServerStream(const Bytes& packet) {
    return packet.size() >= 2 && packet[1] == KindOf<ServerMessage, StreamDelivered>();
}

Bytes Encode(const ClientMessage& message) {
    return EncodeVariant(message);
}
Bytes Encode(const ServerMessage& message) {
    return EncodeVariant(message);
}
std::size_t EncodedSize(const ClientMessage& message) {
    return WriteVariant<CountOut>(message).bytes;
}
std::optional<ClientMessage> DecodeClient(const Bytes& bytes, std::string* error) {
    return DecodeVariant<ClientMessage>(bytes, kMaxClientPacketBytes, error);
}
std::optional<ServerMessage> DecodeServer(const Bytes& bytes, std::string* error) {
    return DecodeVariant<ServerMessage>(bytes, kMaxServerPacketBytes, error);
}

namespace {
// As the reader's Value counts it: an array at depth kMaxDepth is one too deep.
bool NestsWithin(const NetValue& v, int depth) {
    const auto* items = std::get_if<NetValue::Array>(&v.data());
    if (items == nullptr) return true;
    // An array at the limit is refused even when empty, just as the reader throws before it looks
    // at the count.
    if (depth >= kMaxDepth) return false;
    for (const NetValue& item : *items)
        if (!NestsWithin(item, depth + 1)) return false;
    return true;
}
}  // namespace

// A cautious test that decodes nothing: a stream longer than kMaxValueBytes gets false even when
// all its values are small. bytes must be the encoded size of this same stream. A block is not
// counted as a level, because the reader starts each value in it at depth 0.
bool ReadsWhole(const Stream& stream, std::size_t bytes) {
    // No part of a packet within a value's limit is longer than that limit: each value and each text in it fit.
    if (bytes > kMaxValueBytes) return false;
    for (const StreamEntry& e : stream.entries)
        for (const NetValue::Array& block : e.blocks)
            for (const NetValue& v : block)
                if (!NestsWithin(v, 0)) return false;
    return true;
}

}  // namespace sortie::engine::protocol
