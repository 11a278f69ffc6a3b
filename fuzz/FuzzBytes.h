#pragma once
// A fuzz input read a piece at a time, and a value of any SQLite type made from it, shared by the targets
// that build files from it.
#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

/// Reads the fuzz input a piece at a time; past its end, zeros and empty texts.
struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::string text() {
        // The length's byte is read before what is left is counted (arguments have no order of their own).
        const std::size_t wanted = byte() % 24;
        const std::size_t n = std::min(wanted, size - std::min(at, size));
        std::string t(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return t;
    }
};

/// What a target lets `bindAny` choose from beyond integer, real, text, blob and NULL.
struct AnyValue {
    int integerBias = 0;                      ///< taken from an integer's byte before its shift (128: negatives too)
    std::span<const char* const> known = {};  ///< texts the target knows (a board's name): a sixth choice
};

/// Binds one value of a type the input chooses. The bytes read: the type (modulo 5, or 6 with known
/// texts); then an integer's byte and shift, a real's byte, a text's or a blob's length and bytes, or the
/// known text's byte; NULL reads nothing more.
inline void bindAny(sqlite3_stmt* st, int index, Bytes& in, const AnyValue& choices = {}) {
    switch (in.byte() % (choices.known.empty() ? 5 : 6)) {
        case 0:
            sqlite3_bind_int64(st, index,
                               static_cast<std::int64_t>(in.byte() - choices.integerBias) << (in.byte() % 56));
            break;
        case 1:
            sqlite3_bind_double(st, index, static_cast<double>(in.byte()) / 7.0);
            break;
        case 2: {
            const std::string t = in.text();
            sqlite3_bind_text(st, index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case 3: {
            const std::string t = in.text();
            sqlite3_bind_blob(st, index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case 4:
            if (!choices.known.empty()) {
                sqlite3_bind_text(st, index, choices.known[in.byte() % choices.known.size()], -1, SQLITE_STATIC);
                break;
            }
            [[fallthrough]];
        default:
            sqlite3_bind_null(st, index);
    }
}

}  // namespace fuzz
