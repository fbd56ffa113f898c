/*
 * Holds the stick curve, signed angles, the label outline, the release of broken parts and a byte
 * codec for plain values. The codec has two mirrored halves: Serialize picks a Kind from the held
 * type and fills a Writer, while Deserialize checks the header and pulls the same fields in the
 * same order through a Reader. A change to the layout has to be made in both halves.
 */
#include "game/foundation/Utils.h"

#include <bit>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/ImmediateGUI.h"
#include "game/foundation/TimedDestroy.h"

namespace sortie {

using engine::Mathf;
using engine::Value;
using engine::Vector3;

float Utils::outLineFactor = 1.0f;

float Utils::expo_function(float inp, float factor) {
    // The two weights sum to 1, so full deflection stays at 1 or -1 for any factor, and the sign
    // is kept. With factor 0.4 an input of 0.5 gives 0.2 + 0.125 * 0.6 = 0.275.
    return inp * factor + inp * inp * inp * (1.0f - factor);
}

float Utils::ContAngle(const Vector3& fwd, const Vector3& targetDir, const Vector3& upDir) {
    const float lengths = std::sqrt(fwd.sqrMagnitude() * targetDir.sqrMagnitude());
    float angle = 0.0f;
    // Near-zero vectors have no direction; they skip the division and keep angle 0.
    if (fwd.sqrMagnitude() * targetDir.sqrMagnitude() >= 1e-15f) {
        // Rounding can push the cosine just past 1, where acos would give NaN.
        const float cosine = Mathf::Clamp(Vector3::Dot(fwd, targetDir) / lengths, -1.0f, 1.0f);
        angle = std::acos(cosine) * Mathf::Rad2Deg;
    }
    // With fwd along z, the target along x and up along y the cross product is +y, so the angle
    // stays +90; swapping the two directions gives -90. A target straight behind has a zero cross
    // product and stays at +180.
    if (Vector3::Dot(Vector3::Cross(fwd, targetDir), upDir) < 0.0f) angle = -angle;
    return angle;
}

// Uses the same triple product as the sign in ContAngle. A target exactly behind also gives 0, so
// 0 alone does not mean ahead.
float Utils::AngleDir(const Vector3& fwd, const Vector3& targetDir, const Vector3& up) {
    const float side = Vector3::Dot(Vector3::Cross(fwd, targetDir), up);
    if (side > 0.0f) return 1.0f;
    if (side < 0.0f) return -1.0f;
    return 0.0f;
}

float Utils::KineticEnergy(const engine::Rigidbody* rb) {
    if (rb == nullptr) return 0.0f;
    return 0.5f * rb->mass * rb->velocity().sqrMagnitude();
}

void Utils::DrawOutline(const engine::Rect& position, std::string_view text, const engine::Color& outColor,
                        const engine::Color& inColor) {
    // The GUI colour is shared state, so it is put back at the end for whatever is drawn next.
    const engine::Color previous = engine::GUI::color;
    const float d = outLineFactor;
    engine::GUI::color = outColor;
    for (const engine::Vector2 shift :
         {engine::Vector2(-d, 0), engine::Vector2(d, 0), engine::Vector2(0, -d), engine::Vector2(0, d)})
        engine::GUI::Label({position.x + shift.x, position.y + shift.y, position.width, position.height}, text);
    engine::GUI::color = inColor;
    engine::GUI::Label(position, text);
    engine::GUI::color = previous;
}

void Utils::PartBreakOff(engine::GameObject* part, float mass, const Vector3& velocity) {
    // The body added below doubles as the mark of a released part: a second call stops here and
    // adds neither another suffix nor another timer.
    if (part == nullptr || part->GetComponent<engine::Rigidbody>() != nullptr) return;
    part->name += "_free";

    auto* timer = part->AddComponent<TimedDestroy>();
    if (timer != nullptr) timer->timeOut = 10.0f;

    auto* body = part->AddComponent<engine::Rigidbody>();
    if (body != nullptr) {
        body->mass = mass;
        body->drag = 0.1f;
        // Without angular drag the random tumble set below is not damped.
        body->angularDrag = 0.0f;
        body->SetVelocity(velocity);
        // Drawn in x, y, z order so that a seeded run tumbles the same way.
        const float wx = engine::Random::Range(0.0f, 500.0f);
        const float wy = engine::Random::Range(0.0f, 500.0f);
        const float wz = engine::Random::Range(0.0f, 500.0f);
        body->SetAngularVelocity({wx, wy, wz});
    }
    part->transform()->SetParent(nullptr, true);
}

namespace {

// Layout: "SRTV", a version byte, a kind byte, then the payload in little-endian fixed widths.
constexpr std::uint8_t kMagic[4] = {'S', 'R', 'T', 'V'};
// Deserialize accepts this exact number only, so raising it makes bytes written earlier
// unreadable.
constexpr std::uint8_t kVersion = 1;
// Four magic bytes, the version at index 4 and the kind at index 5.
constexpr std::size_t kHeader = 6;

// These numbers are written into the bytes, so existing ones must keep their meaning. A new kind
// needs a fresh number and a branch in both Serialize and Deserialize.
enum class Kind : std::uint8_t {
    None = 0,
    Bool = 1,
    Int = 2,
    Float = 3,
    Double = 4,
    String = 5,
    Vector2 = 6,
    Vector3 = 7,
    Quaternion = 8,
};

// Builds one encoded value. The constructor writes the whole header, so whatever is added
// afterwards is payload; Take moves the buffer out and ends the writer's use.
class Writer {
public:
    explicit Writer(Kind kind) {
        bytes_.assign(std::begin(kMagic), std::end(kMagic));
        bytes_.push_back(kVersion);
        bytes_.push_back(static_cast<std::uint8_t>(kind));
    }
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    // Lowest byte first whatever the host order: 0x12345678 is stored as 78 56 34 12.
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Text(const std::string& s) {
        U32(static_cast<std::uint32_t>(s.size()));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads the payload from a view that it does not own, so the bytes must outlive it. It starts past
// the header and needs at least kHeader bytes, which Deserialize checks first; otherwise the
// unsigned subtraction in left() would wrap. Reads check left() before they advance, so at_ cannot
// pass the end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes), at_(kHeader) {}
    bool U8(std::uint8_t& v) {
        if (left() < 1) return false;
        v = bytes_[at_++];
        return true;
    }
    bool U32(std::uint32_t& v) {
        if (left() < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(bytes_[at_++]) << (8 * i);
        return true;
    }
    bool U64(std::uint64_t& v) {
        if (left() < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<std::uint64_t>(bytes_[at_++]) << (8 * i);
        return true;
    }
    bool F32(float& v) {
        std::uint32_t bits = 0;
        if (!U32(bits)) return false;
        v = std::bit_cast<float>(bits);
        return true;
    }
    bool Text(std::string& s) {
        std::uint32_t size = 0;
        // The stored length is compared with what remains before any copy, so a false length
        // cannot cause a large allocation or a read past the end.
        if (!U32(size) || left() < size) return false;
        s.assign(reinterpret_cast<const char*>(bytes_.data() + at_), size);
        at_ += size;
        return true;
    }
    bool done() const { return at_ == bytes_.size(); }

private:
    std::size_t left() const { return bytes_.size() - at_; }
    std::span<const std::uint8_t> bytes_;
    std::size_t at_;
};

}  // namespace

std::vector<std::uint8_t> Utils::Serialize(const Value& value) {
    if (value.isNone()) return Writer(Kind::None).Take();
    if (const bool* b = value.Get<bool>()) {
        Writer w(Kind::Bool);
        w.U8(*b ? 1 : 0);
        return w.Take();
    }
    if (const int* i = value.Get<int>()) {
        Writer w(Kind::Int);
        // The bit pattern is kept, so -1 travels as FF FF FF FF and the cast in Deserialize
        // restores it. An int takes 6 + 4 = 10 bytes in all.
        w.U32(static_cast<std::uint32_t>(*i));
        return w.Take();
    }
    if (const float* f = value.Get<float>()) {
        Writer w(Kind::Float);
        w.F32(*f);
        return w.Take();
    }
    if (const double* d = value.Get<double>()) {
        Writer w(Kind::Double);
        w.U64(std::bit_cast<std::uint64_t>(*d));
        return w.Take();
    }
    if (const std::string* s = value.Get<std::string>()) {
        // The length field has 32 bits; a longer string would be stored with a truncated length.
        if (s->size() > 0xFFFFFFFFu) return {};
        Writer w(Kind::String);
        w.Text(*s);
        return w.Take();
    }
    if (const auto* v2 = value.Get<engine::Vector2>()) {
        Writer w(Kind::Vector2);
        w.F32(v2->x);
        w.F32(v2->y);
        return w.Take();
    }
    if (const auto* v3 = value.Get<Vector3>()) {
        Writer w(Kind::Vector3);
        w.F32(v3->x);
        w.F32(v3->y);
        w.F32(v3->z);
        return w.Take();
    }
    if (const auto* q = value.Get<engine::Quaternion>()) {
        Writer w(Kind::Quaternion);
        w.F32(q->x);
        w.F32(q->y);
        w.F32(q->z);
        w.F32(q->w);
        return w.Take();
    }
    return {};  // references and records are not plain values
}

std::optional<Value> Utils::Deserialize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeader) return std::nullopt;
    for (std::size_t i = 0; i < 4; ++i)
        if (bytes[i] != kMagic[i]) return std::nullopt;
    if (bytes[4] != kVersion) return std::nullopt;

    Reader r(bytes);
    // Stays empty when a read fails, so the branches need no error path of their own. A decoded
    // none is different: it is a filled optional holding an empty Value.
    std::optional<Value> out;
    switch (static_cast<Kind>(bytes[5])) {
        case Kind::None:
            out = Value();
            break;
        case Kind::Bool: {
            std::uint8_t b = 0;
            // Bytes other than 0 and 1 are refused, which leaves one encoding for each bool.
            if (r.U8(b) && b <= 1) out = Value(b == 1);
            break;
        }
        case Kind::Int: {
            std::uint32_t i = 0;
            if (r.U32(i)) out = Value(static_cast<int>(i));
            break;
        }
        case Kind::Float: {
            float f = 0.0f;
            if (r.F32(f)) out = Value(f);
            break;
        }
        case Kind::Double: {
            std::uint64_t bits = 0;
            if (r.U64(bits)) out = Value(std::bit_cast<double>(bits));
            break;
        }
        case Kind::String: {
            std::string s;
            if (r.Text(s)) out = Value(std::move(s));
            break;
        }
        case Kind::Vector2: {
            engine::Vector2 v;
            if (r.F32(v.x) && r.F32(v.y)) out = Value(v);
            break;
        }
        case Kind::Vector3: {
            Vector3 v;
            if (r.F32(v.x) && r.F32(v.y) && r.F32(v.z)) out = Value(v);
            break;
        }
        case Kind::Quaternion: {
            engine::Quaternion q;
            if (r.F32(q.x) && r.F32(q.y) && r.F32(q.z) && r.F32(q.w)) out = Value(q);
            break;
        }
        default:
            return std::nullopt;
    }
    // Catches a short payload through the empty result and trailing bytes through done().
    if (!out || !r.done()) return std::nullopt;
    return out;
}

}  // namespace sortie
