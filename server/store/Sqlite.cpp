#include "server/store/Sqlite.h"

#include <cstring>

namespace server {

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

void SqliteStatement::Reset() {
    // The return value only repeats the error of the last step, which Step() has already thrown;
    // bindings survive a reset and need their own call.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void SqliteStatement::Bind(int index, std::int64_t value) {
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK)
        conn_->Throw("bind", rc);
}

void SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before
    // Step().
    const int rc = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        conn_->Throw("bind", rc);
}

void SqliteStatement::BindBlob(int index, const void* data, std::size_t size) {
    const int rc = sqlite3_bind_blob64(stmt_, index, data, size, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        conn_->Throw("bind", rc);
}

void SqliteStatement::BindNull(int index) {
    const int rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK)
        conn_->Throw("bind", rc);
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    conn_->Throw("step", rc);
}

std::string SqliteStatement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // Asked after sqlite3_column_text(), which may convert the value and so change its size in
    // bytes.
    const int size = sqlite3_column_bytes(stmt_, column);
    return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(size));
}

std::vector<unsigned char> SqliteStatement::Blob(int column) const {
    const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    // SQLite returns a null pointer for a zero-length blob as well as for NULL; both become an
    // empty vector.
    return data == nullptr ? std::vector<unsigned char>() : std::vector<unsigned char>(data, data + size);
}

SqliteConnection::SqliteConnection(const std::string& path, Mode mode, int busyTimeoutMs) {
    const int flags =
        (mode == Mode::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) |
        SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = "cannot open " + path + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        // A failed open usually still leaves a handle, which holds the message and has to be
        // closed.
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(message, rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    if (mode == Mode::ReadWrite)
        Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    Exec("PRAGMA foreign_keys=ON");
    if (mode == Mode::ReadOnly)
        Exec("PRAGMA query_only=1");
}

SqliteConnection::~SqliteConnection() {
    // sqlite3_close() refuses while statements remain, so they are finalized first.
    cache_.clear();
    sqlite3_close(db_);
}

void SqliteConnection::Throw(const std::string& what, int code) const {
    std::string message = "sqlite " + what + ": " + sqlite3_errmsg(db_);
    if (const int error = sqlite3_system_errno(db_); error != 0)
        message += std::string(" (") + std::strerror(error) + ")";
    throw SqliteError(message, code);
}

void SqliteConnection::Exec(const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = std::string("sqlite exec: ") + (error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        throw SqliteError(message, rc);
    }
}

Statement SqliteConnection::Prepare(const char* sql) {
    // Looks up the address of the literal, not its text; a buffer reused for other SQL would
    // return the old statement.
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (rc != SQLITE_OK)
            Throw("prepare", rc);
        it = cache_.emplace(sql, std::make_unique<SqliteStatement>(stmt, *this)).first;
    }
    return Statement(it->second.get());
}

// The number changes when another connection commits to the file, not for commits of this one;
// only values read on the same connection compare.
std::int64_t SqliteConnection::DataVersion() {
    auto stmt = Prepare("PRAGMA data_version");
    return stmt.Step() ? stmt.Int(0) : 0;
}

} // namespace server
