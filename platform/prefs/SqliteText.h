#pragma once
#include <string>

struct sqlite3_stmt;

namespace engine {

/// The one way the engine reads an SQLite text column: the text in `column` of the statement's current row,
/// every byte of it (NULs included). A file made by hand or by an older build may hold NULL there: it reads
/// as "" and sets `wasNull`, so that the caller can warn once.
std::string sqliteText(sqlite3_stmt* st, int column, bool* wasNull = nullptr);

}  // namespace engine
