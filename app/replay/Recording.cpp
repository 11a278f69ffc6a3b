/*
 * Encodes a recording to bytes and back, and moves those bytes to and from disk. Writer and Reader
 * hold the primitive encodings, and what one side writes the other must read in the same order, so
 * a change to one needs the other. serialize puts out header, stored values, frames, outcome and
 * checksum. parse tests magic and checksum first, then reads the body from its start and accepts
 * it only if no byte is left. Frame lengths are coded against the frame before, so frames can only
 * be read from the first on.
 */
#include "app/replay/Recording.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <sstream>

#include "platform/core/FileKind.h"
#include "platform/core/MersenneTwister.h"
#include "platform/core/SafeText.h"

namespace {

constexpr char kMagic[8] = {'V', 'X', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr std::size_t kMaxKey = 255;
constexpr std::size_t kMaxText = 65535;
constexpr std::size_t kMaxRandomState = 16384;
constexpr std::uint32_t kMaxEventsInFrame = 100000;
constexpr float kMaxFrameSeconds = 3600.0f;  // a window left asleep; the clock clamps it anyway
constexpr float kMaxPosition = 65536.0f;     // the pointer may stand beside the game area, not this far
constexpr float kMaxWheel = 10000.0f;

// Appends to one string, whole numbers low byte first whatever the machine's own order. The ranges
// are tested on the reading side only.
class Writer {
public:
    std::string out;
    void u8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
    void u16(std::uint16_t v) { little(v, 2); }
    void u32(std::uint32_t v) { little(v, 4); }
    void i64(std::int64_t v) { little(static_cast<std::uint64_t>(v), 8); }
    // memcpy takes the float's bit pattern, so a length or position comes back exactly as it was,
    // with no rounding through text.
    void f32(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    /// A count in as few bytes as it needs: most frames hold no event or one.
    void count(std::uint32_t v) {
        // Seven bits go into each byte, lowest first, and the high bit says that more follow: 300
        // becomes 0xAC 0x02, while 127 still fits in one byte.
        while (v >= 0x80) {
            u8(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        u8(static_cast<std::uint8_t>(v));
    }
    void text(const std::string& t) {
        count(static_cast<std::uint32_t>(t.size()));
        out += t;
    }

private:
    void little(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
};

/// Reads the file front to back; every read that would pass its end, and every value out of its range,
/// throws Error naming the file and what is wrong.
class Reader {
public:
    // The string is held by reference and must outlive the Reader; end may lie before its size,
    // which is how parse keeps the checksum out of the fields' reach.
    Reader(const std::string& bytes, std::size_t end, std::string name)
        : bytes_(bytes), end_(end), name_(std::move(name)) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw Recording::Error(fmt::format("replay {}: {} (at byte {})", name_, what, at_));
    }
    std::size_t left() const { return end_ - at_; }
    std::uint8_t u8() {
        need(1);
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::uint16_t u16() { return static_cast<std::uint16_t>(little(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(little(4)); }
    std::int64_t i64() { return static_cast<std::int64_t>(little(8)); }
    float f32(const char* what, float min, float max) {
        const std::uint32_t bits = u32();
        float v = 0.0f;
        std::memcpy(&v, &bits, 4);
        // isfinite is needed because a NaN compares false with both limits and would pass them.
        if (!std::isfinite(v) || v < min || v > max)
            fail(fmt::format("{} {} is out of range ({} to {})", what, v, min, max));
        return v;
    }
    std::uint32_t count(const char* what, std::uint64_t max) {
        std::uint64_t v = 0;
        // Five bytes of seven bits can hold 35 bits, so the sum is built in 64 and held against
        // max before it is cut to 32. A fifth byte that still has its high bit set ends in the
        // failure below.
        for (int shift = 0; shift < 35; shift += 7) {
            const std::uint8_t b = u8();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0) {
                if (v > max) fail(fmt::format("{} {} is more than {}", what, v, max));
                return static_cast<std::uint32_t>(v);
            }
        }
        fail(fmt::format("{} is not a count", what));
    }
    std::string text(const char* what, std::size_t max) {
        const std::size_t n = count(what, max);
        need(n);
        std::string t = bytes_.substr(at_, n);
        at_ += n;
        return t;
    }
    void skip(std::size_t n) {
        need(n);
        at_ += n;
    }
    std::size_t at() const { return at_; }

private:
    void need(std::size_t n) const {
        // n is compared with what is left rather than added to at_, so a huge n cannot wrap around
        // and at_ never passes end_.
        if (n > left()) fail("the file ends too early");
    }
    std::uint64_t little(int n) {
        need(static_cast<std::size_t>(n));
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_++])) << (8 * i);
        return v;
    }
    const std::string& bytes_;
    std::size_t end_;
    std::string name_;
    std::size_t at_ = 0;
};

using Kind = engine::InputEvent::Kind;

// Valid codes run from 0 to just below the limit. Zero means the kind carries no code, and
// readEvent then skips the test.
int codeLimit(Kind kind) {
    switch (kind) {
        case Kind::keyDown:
        case Kind::keyUp:
            return static_cast<int>(engine::Key::count);
        case Kind::padDown:
        case Kind::padUp:
            return static_cast<int>(engine::PadButton::count);
        case Kind::padAxis:
            return static_cast<int>(engine::PadAxis::count);
        default:
            return 0;
    }
}

// An event's first byte: input kinds as they are, the happenings after them.
constexpr std::uint8_t kFocusLost = static_cast<std::uint8_t>(Kind::count);

// A focus loss is its single kind byte. For an input event only the fields its kind uses are
// written, and readEvent must take the same ones; a code gets one byte, so codes have to stay
// below 256.
void writeEvent(Writer& w, const Recording::Event& e) {
    if (!e.input) {
        w.u8(kFocusLost);
        return;
    }
    const engine::InputEvent& in = e.event;
    w.u8(static_cast<std::uint8_t>(in.kind));
    switch (in.kind) {
        case Kind::pointerDown:
        case Kind::pointerMove:
        case Kind::pointerUp:
            w.f32(in.position.x);
            w.f32(in.position.y);
            break;
        case Kind::wheel:
            w.f32(in.value);
            break;
        case Kind::text:
            w.text(in.text);
            break;
        case Kind::padAxis:
            w.u8(static_cast<std::uint8_t>(in.code));
            w.f32(in.value);
            break;
        case Kind::keyDown:
        case Kind::keyUp:
        case Kind::padDown:
        case Kind::padUp:
            w.u8(static_cast<std::uint8_t>(in.code));
            break;
        case Kind::padReleaseAll:
        case Kind::count:
            break;
    }
}

Recording::Event readEvent(Reader& r) {
    Recording::Event e;
    const std::uint8_t kind = r.u8();
    if (kind == kFocusLost) {
        e.input = false;
        return e;
    }
    if (kind > kFocusLost) r.fail(fmt::format("event kind {} is unknown", kind));
    engine::InputEvent& in = e.event;
    in.kind = static_cast<Kind>(kind);
    switch (in.kind) {
        case Kind::pointerDown:
        case Kind::pointerMove:
        case Kind::pointerUp:
            in.position.x = r.f32("a pointer's x", -kMaxPosition, kMaxPosition);
            in.position.y = r.f32("a pointer's y", -kMaxPosition, kMaxPosition);
            break;
        case Kind::wheel:
            in.value = r.f32("wheel steps", -kMaxWheel, kMaxWheel);
            break;
        case Kind::text:
            in.text = r.text("a typed text's length", kMaxText);
            break;
        case Kind::padAxis:
            in.code = r.u8();
            in.value = r.f32("a stick's position", -1.0f, 1.0f);
            break;
        case Kind::keyDown:
        case Kind::keyUp:
        case Kind::padDown:
        case Kind::padUp:
            in.code = r.u8();
            break;
        case Kind::padReleaseAll:
        case Kind::count:
            break;
    }
    if (const int limit = codeLimit(in.kind); in.code >= limit && limit > 0)
        r.fail(fmt::format("key, button or axis {} is unknown", in.code));
    return e;
}

// Values go out in the order of rec.store, without sorting; readStore demands strictly rising
// keys, so whoever fills the store has to keep them that way.
void writeStore(Writer& w, const Recording& rec) {
    w.count(static_cast<std::uint32_t>(rec.store.size()));
    for (const auto& [key, value] : rec.store) {
        w.text(key);
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            w.u8(0);
            w.u32(static_cast<std::uint32_t>(*i));
        } else {
            w.u8(1);
            w.text(std::get<std::string>(value));
        }
    }
}

void readStore(Reader& r, Recording& rec) {
    // An entry takes at least three bytes (key length, kind and value), so with 300 bytes left a
    // count over 100 is refused before reserve asks for memory.
    const std::uint32_t n = r.count("the stored values' count", r.left() / 3);
    rec.store.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        std::string key = r.text("a stored key's length", kMaxKey);
        if (key.empty()) r.fail("a stored key is empty");
        // The equal case is refused too, which rules out a key stored twice.
        if (!rec.store.empty() && key <= rec.store.back().first) r.fail("the stored keys are not in order");
        const std::uint8_t kind = r.u8();
        if (kind == 0)
            rec.store.emplace_back(std::move(key), static_cast<std::int32_t>(r.u32()));
        else if (kind == 1)
            rec.store.emplace_back(std::move(key), r.text("a stored text's length", kMaxText));
        else
            r.fail(fmt::format("stored value kind {} is unknown", kind));
    }
}

void readHeader(Reader& r, Recording& rec) {
    for (const char c : kMagic)
        if (static_cast<char>(r.u8()) != c) r.fail("this is not a replay of the game");
    if (const std::uint16_t format = r.u16(); format != Recording::kFormat)
        r.fail(fmt::format("replay format {} is not the one this version reads ({})", format, Recording::kFormat));
    rec.gameVersion = r.text("the version's length", 64);
    if (rec.gameVersion != VERDAX_VERSION)
        r.fail(
            fmt::format("recorded by version {}, and only the version that made a replay plays it the same "
                        "way (this is {})",
                        engine::quoted(rec.gameVersion, 30), VERDAX_VERSION));
    rec.seed = r.u32();
    rec.randomState = r.text("the random state's length", kMaxRandomState);
    std::istringstream in(rec.randomState);
    // A trial generator takes the state here, so that restoreRandom can later load the same text
    // without a test of its own.
    engine::MersenneTwister check;  // the generator that will read it
    if (!(in >> check)) r.fail("the random state is damaged");
    rec.adsMode = r.u8();
    if (rec.adsMode > 2) r.fail(fmt::format("ads mode {} is unknown", rec.adsMode));
    const std::uint8_t flags = r.u8();
    // Bit 0 is adsEverywhere and bit 1 autopilot, so 3 is the highest value; 2 means the autopilot
    // alone.
    if (flags > 3) r.fail("the run's flags are damaged");
    rec.adsEverywhere = (flags & 1) != 0;
    rec.autopilot = (flags & 2) != 0;
    rec.areaWidth = r.f32("the game area's width", 90.0f, 16384.0f);
    rec.areaHeight = r.f32("the game area's height", 160.0f, 16384.0f);
    rec.difficulty = static_cast<std::int32_t>(r.u8());
    if (rec.difficulty > 2) r.fail(fmt::format("difficulty {} is unknown", rec.difficulty));
    rec.plane = r.text("the plane's name length", kMaxKey);
    if (rec.plane.empty()) r.fail("the plane flown is not named");
    readStore(r, rec);
}

// A frame begins with one byte: its event count (kManyEvents: a count follows) and whether its length
// differs from the frame before (it follows then). Headless frames all last the same; most have no event.
constexpr std::uint8_t kNewLength = 0x80;
// The low seven bits hold a count up to 126. A frame with 3 events and a new length starts with
// 0x83, a quiet one of unchanged length is a lone 0x00, and 200 events at an unchanged length give
// 0x7f followed by the count 0xC8 0x01.
constexpr std::uint8_t kManyEvents = 0x7f;

void writeFrameHead(Writer& w, const Recording::Frame& f, float last) {
    // The comparison is exact, and last is -1 before the first frame, so a length of zero or more
    // counts as new there.
    const bool newLength = f.seconds != last;
    const std::size_t n = f.events.size();
    w.u8(static_cast<std::uint8_t>((newLength ? kNewLength : 0) | std::min<std::size_t>(n, kManyEvents)));
    if (n >= kManyEvents) w.count(static_cast<std::uint32_t>(n));
    if (newLength) w.f32(f.seconds);
}

void readFrames(Reader& r, Recording& rec) {
    // Every frame takes at least one byte: that bounds the count before anything is reserved.
    const std::uint32_t n = r.count("the frame count", r.left());
    rec.frames.resize(n);
    // Stays negative until a length is read; a valid length is at least 0, so a first frame
    // without one is caught.
    float last = -1.0f;
    for (Recording::Frame& f : rec.frames) {
        const std::uint8_t head = r.u8();
        std::uint32_t events = head & kManyEvents;
        if (events == kManyEvents)
            events = r.count("a frame's event count", std::min<std::size_t>(kMaxEventsInFrame, r.left()));
        if ((head & kNewLength) != 0) last = r.f32("a frame's length", 0.0f, kMaxFrameSeconds);
        if (last < 0.0f) r.fail("the first frame has no length");
        f.seconds = last;
        f.events.reserve(std::min<std::size_t>(events, r.left()));
        for (std::uint32_t i = 0; i < events; ++i) f.events.push_back(readEvent(r));
    }
}

void readOutcome(Reader& r, Recording& rec) {
    Recording::Outcome& o = rec.outcome;
    o.frames = r.i64();
    o.score = r.i64();
    o.deathFrame = r.i64();
    o.timerSeconds = r.f32("the run's time", 0.0f, 1.0e9f);
    // The frames are already read at this point, so the count kept in the outcome serves as a
    // cross-check on them. The tests below lean on it: in a file of 600 frames the death frame may
    // be -1 to 599, and the run's start 0 to 600.
    if (o.frames != static_cast<std::int64_t>(rec.frames.size()))
        r.fail(fmt::format("the end names {} frames, the file holds {}", o.frames, rec.frames.size()));
    if (o.score < 0 || o.score > std::int64_t{1} << 40) r.fail(fmt::format("score {} is out of range", o.score));
    if (o.deathFrame < -1 || o.deathFrame >= o.frames)
        r.fail(fmt::format("death frame {} is out of range", o.deathFrame));
    rec.runStartFrame = r.i64();
    if (rec.runStartFrame < 0 || rec.runStartFrame > o.frames)
        r.fail(fmt::format("the run's first frame {} is out of range", rec.runStartFrame));
}

}  // namespace

// Enough to tell a damaged file from a whole one; a hostile one is stopped by the checks behind it.
std::uint32_t Recording::checksum(const std::string& bytes, std::size_t end) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < end && i < bytes.size(); ++i) {
        h ^= static_cast<unsigned char>(bytes[i]);
        h *= 16777619u;
    }
    return h;
}

std::string Recording::serialize() const {
    FrameStream stream;
    for (const Frame& f : frames) stream.add(f);
    return serialize(stream);
}

std::string Recording::serialize(const FrameStream& stream) const {
    Writer w;
    for (const char c : kMagic) w.u8(static_cast<std::uint8_t>(c));
    w.u16(kFormat);
    w.text(gameVersion);
    w.u32(seed);
    w.text(randomState);
    w.u8(adsMode);
    w.u8(static_cast<std::uint8_t>((adsEverywhere ? 1 : 0) | (autopilot ? 2 : 0)));
    w.f32(areaWidth);
    w.f32(areaHeight);
    w.u8(static_cast<std::uint8_t>(difficulty));
    w.text(plane);
    writeStore(w, *this);
    w.count(static_cast<std::uint32_t>(stream.count()));
    w.out += stream.bytes();
    w.i64(outcome.frames);
    w.i64(outcome.score);
    w.i64(outcome.deathFrame);
    w.f32(outcome.timerSeconds);
    w.i64(runStartFrame);
    // The sum is worked out over everything so far before its own four bytes are appended.
    w.u32(checksum(w.out, w.out.size()));
    // out is a member, so a plain return would copy the whole file.
    return std::move(w.out);
}

void Recording::FrameStream::add(const Frame& frame) {
    Writer w;
    // The swap lends the stream's bytes to the Writer, which appends in place; copying them would
    // cost more with each frame of a long session.
    w.out.swap(bytes_);
    writeFrameHead(w, frame, last_);
    for (const Event& e : frame.events) writeEvent(w, e);
    w.out.swap(bytes_);
    last_ = frame.seconds;
    ++count_;
}

Recording Recording::parse(const std::string& bytes, const std::string& name) {
    const std::string shown = engine::quoted(name, engine::kWholePath);
    if (bytes.size() > kMaxBytes) throw Error(fmt::format("replay {}: larger than {} MiB", shown, kMaxBytes >> 20));
    // Magic and checksum are 12 bytes together, so the subtraction below cannot wrap. For a file
    // of 100 bytes the body is 96, and the tail reader takes the sum from byte 96 on.
    if (bytes.size() < sizeof kMagic + 4) throw Error(fmt::format("replay {}: too short to be a replay", shown));
    const std::size_t body = bytes.size() - 4;
    Reader tail(bytes, bytes.size(), shown);
    tail.skip(body);
    Reader r(bytes, body, shown);
    // The magic is tested ahead of the checksum so that some other kind of file is named as such
    // and not as damaged.
    for (const char c : kMagic)
        if (static_cast<char>(r.u8()) != c) r.fail("this is not a replay of the game");
    if (tail.u32() != checksum(bytes, body)) r.fail("the file is damaged (its checksum does not match)");
    Reader whole(bytes, body, shown);
    Recording rec;
    readHeader(whole, rec);
    readFrames(whole, rec);
    readOutcome(whole, rec);
    if (whole.left() != 0) whole.fail("there are bytes after the end");
    return rec;
}

Recording Recording::load(const std::string& path) {
    const std::string shown = engine::quoted(path, engine::kWholePath);
    if (const std::string why = engine::notRegularFile(path); !why.empty())
        throw Error(fmt::format("replay {}: {}", shown, why));
    // O_NONBLOCK keeps the open from waiting if the path has become a pipe since the test above,
    // and fstat then judges the file that was really opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw Error(fmt::format("replay {} cannot be read: {}", shown, std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw Error(fmt::format("replay {}: not a regular file", shown));
    }
    if (static_cast<std::uint64_t>(st.st_size) > kMaxBytes) {
        ::close(fd);
        throw Error(fmt::format("replay {}: larger than {} MiB", shown, kMaxBytes >> 20));
    }
    std::string bytes;
    char buffer[65536];
    ssize_t got = 0;
    // The file may grow after fstat, so the loop stops once it holds more than kMaxBytes, and
    // parse refuses that size.
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && bytes.size() <= kMaxBytes)
        bytes.append(buffer, static_cast<std::size_t>(got));
    // close may change errno, so it is kept first.
    const int readError = errno;
    ::close(fd);
    if (got < 0) throw Error(fmt::format("replay {} cannot be read: {}", shown, std::strerror(readError)));
    return parse(bytes, path);
}

std::string Recording::saveBytes(const std::string& bytes, const std::string& path) {
    const std::string shown = engine::quoted(path, engine::kWholePath);
    if (const std::string why = engine::notRegularFile(path); !why.empty())
        return fmt::format("replay {} was not written: {}", shown, why);
    // The temporary file lies in the same directory, so rename stays within one file system and
    // replaces the target in one step. The process id keeps two running games apart, and O_EXCL
    // makes open fail on a name already there.
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fmt::format("replay {} was not written: {}", shown, std::strerror(errno));
    std::size_t done = 0;
    // write may take only part of what it is given; done counts what went through, and the next
    // call goes on from there.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const int writeError = errno;
    // fsync comes before the rename, so that path does not come to name data still waiting to
    // reach the disk.
    const bool whole = done == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    // A file that is not whole is never renamed: the test stops there, the temporary file is
    // unlinked and what stood at path is left alone.
    if (!whole || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = whole ? errno : writeError;
        ::unlink(temp.c_str());
        return fmt::format("replay {} was not written: {}", shown, std::strerror(error));
    }
    return {};
}
