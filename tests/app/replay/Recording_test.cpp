/*
 * Checks the replay file format by writing one sample run and reading it back, by damaging its
 * bytes, and by saving and loading it on disk. The sample's values are picked so that byte
 * patterns can be found again in the serialized form, and the damage cases depend on them. Most
 * edits lie behind a checksum in the last four bytes, so they are resealed before parsing; the
 * cases about damage leave the checksum wrong on purpose. Parsing and loading report failure by
 * throwing Recording::Error, while saving returns a text that is empty on success.
 */
#include "app/replay/Recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

namespace {

using Kind = engine::InputEvent::Kind;

// The happening is only filler here: the leading true marks the event as input, and sameEvent()
// then compares just the input part.
Recording::Event input(Kind kind, engine::Vec2 at = {0.0f, 0.0f}, int code = 0, float value = 0.0f,
                       std::string text = {}) {
    return Recording::Event{true, engine::InputEvent{kind, at, code, value, std::move(text)},
                            Recording::Happening::focusLost};
}

/// A small run with one of every kind of event, and frames of equal and of differing lengths.
Recording sample() {
    // Changing these values can break the bad-file cases, which search the serialized bytes for
    // the plane's name, the key press with code 18, the axis event with code 3 and the frame
    // length 0.0173.
    Recording r;
    r.gameVersion = VERDAX_VERSION;
    r.seed = 7;
    std::ostringstream s;
    // Streaming a std::mt19937 writes its whole state as text; it is seeded with the same 7 as
    // r.seed.
    s << std::mt19937(7);
    r.randomState = s.str();
    r.adsMode = 1;
    r.adsEverywhere = true;
    r.autopilot = true;
    r.areaWidth = 432.0f;
    r.areaHeight = 768.0f;
    r.difficulty = 2;
    r.plane = "Classic";
    // The store mixes a number with strings, and the player's name holds a letter that takes two
    // bytes in UTF-8, so a length counted in characters would not read back.
    r.store = {
        {"HIGHSCORE", 830}, {"SHOPITEMTOUSE", std::string("Classic")}, {"settingPlayerName", std::string("Ådne")}};
    r.frames.push_back({1.0f / 60.0f, {}});
    r.frames.push_back(
        {1.0f / 60.0f,
         {input(Kind::pointerDown, {270.5f, -3.25f}), input(Kind::pointerMove, {271.0f, 150.0f}),
          input(Kind::pointerUp, {300.0f, 150.0f}), input(Kind::keyDown, {}, 18), input(Kind::keyUp, {}, 0),
          input(Kind::wheel, {}, 0, -2.0f), input(Kind::text, {}, 0, 0.0f, "é!"), input(Kind::padDown, {}, 9),
          input(Kind::padUp, {}, 1), input(Kind::padAxis, {}, 3, -0.5f), input(Kind::padReleaseAll)}});
    r.frames.push_back({0.0173f, {Recording::Event{false, {}, Recording::Happening::focusLost}}});
    // 200 events are more than seven bits can count (127), so a longer event count is exercised
    // too.
    std::vector<Recording::Event> many(200, input(Kind::pointerMove, {1.0f, 2.0f}));
    r.frames.push_back({0.0173f, many});
    r.outcome = {4, 120, 2, 1.5f};
    return r;
}

// Floats are compared with == on purpose, since a replay needs the exact values and not close
// ones.
bool sameEvent(const Recording::Event& a, const Recording::Event& b) {
    return a.input == b.input && (!a.input || (a.event.kind == b.event.kind && a.event.position == b.event.position &&
                                               a.event.code == b.event.code && a.event.value == b.event.value &&
                                               a.event.text == b.event.text));
}

// Everything a replay needs comes back as it was written, bit for bit.
TEST(Recording, ReadsBackWhatItWrote) {
    const Recording r = sample();
    const Recording back = Recording::parse(r.serialize(), "run.vxr");
    EXPECT_EQ(back.gameVersion, r.gameVersion);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.randomState, r.randomState);
    EXPECT_EQ(back.adsMode, r.adsMode);
    EXPECT_TRUE(back.adsEverywhere);
    EXPECT_TRUE(back.autopilot);
    EXPECT_EQ(back.areaWidth, r.areaWidth);
    EXPECT_EQ(back.areaHeight, r.areaHeight);
    EXPECT_EQ(back.difficulty, r.difficulty);
    EXPECT_EQ(back.plane, r.plane);
    EXPECT_EQ(back.store, r.store);
    ASSERT_EQ(back.frames.size(), r.frames.size());
    for (std::size_t f = 0; f < r.frames.size(); ++f) {
        EXPECT_EQ(back.frames[f].seconds, r.frames[f].seconds) << "frame " << f;
        ASSERT_EQ(back.frames[f].events.size(), r.frames[f].events.size()) << "frame " << f;
        for (std::size_t e = 0; e < r.frames[f].events.size(); ++e)
            EXPECT_TRUE(sameEvent(back.frames[f].events[e], r.frames[f].events[e])) << "frame " << f << " event " << e;
    }
    EXPECT_EQ(back.outcome.score, 120);
    EXPECT_EQ(back.outcome.deathFrame, 2);
    EXPECT_EQ(back.outcome.timerSeconds, 1.5f);
}

// Ten minutes of headless play with a pointer move every frame stays far below a megabyte.
TEST(Recording, TenMinutesWithAMoveEveryFrameIsSmall) {
    Recording r = sample();
    // 36000 frames of 1/60 s make 600 s, the ten minutes given again in the outcome.
    r.frames.assign(36000, Recording::Frame{1.0f / 60.0f, {input(Kind::pointerMove, {270.0f, 150.0f})}});
    r.outcome = {36000, 0, -1, 600.0f};
    // The limit is 409,600 bytes, which leaves about 11 bytes for each of the 36000 frames
    // together with its event.
    EXPECT_LT(r.serialize().size(), std::size_t{400} << 10);
}

/// The bytes with their checksum made right again, so that a check behind it is reached.
std::string resealed(std::string bytes) {
    // The checksum covers everything before the last four bytes and is stored there lowest byte
    // first: 0x11223344 becomes 44 33 22 11. The input must already hold four bytes at the end for
    // it, as they are overwritten and not appended.
    const std::uint32_t h = Recording::checksum(bytes, bytes.size() - 4);
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>((h >> (8 * i)) & 0xff);
    return bytes;
}

// Returns the first match, so a piece that occurs more than once must have the wanted place first.
std::size_t offsetOf(const std::string& bytes, const std::string& piece) {
    const std::size_t at = bytes.find(piece);
    EXPECT_NE(at, std::string::npos) << piece;
    return at;
}

// memcpy is used because the offset need not be aligned for a float.
void putFloat(std::string& bytes, std::size_t at, float v) { std::memcpy(bytes.data() + at, &v, 4); }

// Every way a file can be wrong gives one line that names the file and the problem, never a crash.
TEST(Recording, ABadFileIsNamedInOneLine) {
    const std::string good = sample().serialize();
    // "Classic" also stands in the store as the value of SHOPITEMTOUSE; this relies on the plane's
    // field being written before it.
    const std::size_t plane = offsetOf(good, "Classic") - 1;  // the plane's length byte
    struct Case {
        const char* what;
        std::function<std::string()> bytes;
        const char* says;
    };
    const Case cases[] = {
        {"empty", [] { return std::string(); }, "too short"},
        {"another kind of file", [] { return std::string("[{\"frame\": 1}]  not a replay"); }, "not a replay"},
        {"cut short", [&] { return good.substr(0, good.size() / 2); }, "damaged"},
        {"a flipped bit",
         [&] {
             // Not resealed, so the checksum itself has to catch the single changed bit.
             std::string b = good;
             b[b.size() / 2] ^= 0x10;
             return b;
         },
         "damaged"},
        {"a newer format",
         [&] {
             std::string b = good;
             // Byte 8 holds the format number, which the expected message repeats.
             b[8] = 9;
             return resealed(b);
         },
         "format 9"},
        {"another version",
         [&] {
             std::string b = good;
             b[11] = '7';
             return resealed(b);
         },
         "only the version"},
        {"an empty plane",
         [&] {
             std::string b = good;
             b[plane] = 0;
             // The seven letters of "Classic" go together with the zeroed length, so the fields
             // after the plane still line up and the empty name is the only thing wrong.
             return resealed(b.erase(plane + 1, 7));
         },
         "plane"},
        {"a stick past its end",
         [&] {
             std::string b = good;
             // The pair is the axis event's kind and its code 3; its value follows two bytes on.
             // 1.5 lies beyond the full deflection of 1.
             putFloat(b, offsetOf(b, std::string("\x09\x03", 2)) + 2, 1.5f);
             return resealed(b);
         },
         "stick"},
        {"a frame that lasts forever",
         [&] {
             std::string b = good;
             // This is the length of the sample's third frame, found by its bit pattern; the first
             // match is replaced with infinity.
             float v = 0.0173f;
             std::string bits(4, '\0');
             std::memcpy(bits.data(), &v, 4);
             putFloat(b, offsetOf(b, bits), std::numeric_limits<float>::infinity());
             return resealed(b);
         },
         "frame's length"},
        {"an unknown key",
         [&] {
             std::string b = good;
             // 0x12 is 18, the code of the sample's key press, so the byte after the kind is the
             // one replaced with 60.
             b[offsetOf(b, std::string("\x03\x12", 2)) + 1] = 60;
             return resealed(b);
         },
         "unknown"},
        {"bytes after the end", [&] { return resealed(good + "more"); }, "end"},
        {"larger than a replay can be", [] { return std::string(Recording::kMaxBytes + 1, 'x'); }, "larger than"},
    };
    for (const Case& c : cases) {
        try {
            Recording::parse(c.bytes(), "/tmp/run.vxr");
            ADD_FAILURE() << c.what << ": read as a replay";
        } catch (const Recording::Error& e) {
            const std::string line = e.what();
            EXPECT_NE(line.find("/tmp/run.vxr"), std::string::npos) << c.what << ": " << line;
            EXPECT_NE(line.find(c.says), std::string::npos) << c.what << ": " << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << c.what << ": " << line;
        }
    }
}

// Saved files are whole or absent; what stands at the path but a file is named, not read or written through.
TEST(Recording, SavesWholeAndLoadsOnlyRegularFiles) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("recording-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "run.vxr").string();
    ASSERT_EQ(sample().save(file), "");
    EXPECT_EQ(Recording::load(file).frames.size(), 4u);
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), "run.vxr") << "no temporary file is left behind";

    // The link points to a good replay, so the refusal can only come from the link itself.
    std::filesystem::create_symlink(file, dir / "link.vxr");
    EXPECT_NE(sample().save((dir / "link.vxr").string()).find("symbolic link"), std::string::npos);
    EXPECT_THROW(Recording::load(dir.string()), Recording::Error);
    // /dev/zero never ends, so a loader that simply read to the end of the file would not return.
    EXPECT_THROW(Recording::load("/dev/zero"), Recording::Error);
    EXPECT_THROW(Recording::load((dir / "missing.vxr").string()), Recording::Error);
    std::filesystem::remove_all(dir);
}

}  // namespace
