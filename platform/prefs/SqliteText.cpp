#include "platform/prefs/SqliteText.h"

#include <sqlite3.h>

namespace engine {

std::string sqliteText(sqlite3_stmt* st, int column, bool* wasNull) {
    const unsigned char* text = sqlite3_column_text(st, column);
    // Out of memory also reads as NULL here: empty is still the answer that cannot crash.
    if (wasNull) *wasNull = text == nullptr;
    if (!text) return {};
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(st, column))};
}

}  // namespace engine
