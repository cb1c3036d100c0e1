/*
 * Drives one libpq connection and the prepared statements cached on it. Prepare() rewrites the
 * placeholders, prepares the text on the server once and lends out the cached statement; Bind()
 * calls fill its slots, the first Step() executes it and fetches the whole result, and further
 * calls walk the rows until Reset() empties it. Check() turns failed results into SqlError.
 * AccountChanged() and EndBulk() tell other nodes about changes, depending on the tag and the bulk
 * and deferral flags.
 */
#include "server/store/Postgres.h"

#include <charconv>
#include <cstring>

namespace server {

namespace {

std::string ErrorText(PGconn* conn, PGresult* result) {
    const char* text = result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(conn);
    std::string message = text != nullptr ? text : "";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

} // namespace

// Sets `params` to the highest number used: "a = ?2 AND b = ?1" becomes "a = $2 AND b = $1" with
// 2. A question mark inside a quoted literal stays; a doubled quote flips the flag twice and so
// changes nothing.
std::string PgPlaceholders(const char* sql, int& params) {
    std::string out;
    params = 0;
    bool quoted = false;
    for (const char* p = sql; *p != '\0'; ++p) {
        if (*p == '\'')
            quoted = !quoted;
        if (!quoted && *p == '?' && p[1] >= '0' && p[1] <= '9') {
            out += '$';
            int n = 0;
            while (p[1] >= '0' && p[1] <= '9') {
                n = n * 10 + (p[1] - '0');
                out += *++p;
            }
            params = std::max(params, n);
            continue;
        }
        out += *p;
    }
    return out;
}

PgStatement::PgStatement(PgConnection& conn, std::string name, int params)
    : conn_(conn), name_(std::move(name)), values_(static_cast<std::size_t>(params)),
      formats_(static_cast<std::size_t>(params), 0) {}

PgStatement::~PgStatement() {
    PQclear(result_);
}

void PgStatement::Slot(int index) {
    if (index < 1 || static_cast<std::size_t>(index) > values_.size())
        throw SqlError("postgresql bind: no parameter " + std::to_string(index), 0);
}

void PgStatement::Bind(int index, std::int64_t value) {
    Slot(index);
    values_[index - 1] = std::to_string(value);
    formats_[index - 1] = 0;
}

void PgStatement::Bind(int index, std::string_view text) {
    Slot(index);
    values_[index - 1] = std::string(text);
    formats_[index - 1] = 0;
}

void PgStatement::BindBlob(int index, const void* data, std::size_t size) {
    Slot(index);
    values_[index - 1] = std::string(static_cast<const char*>(data), size);
    formats_[index - 1] = 1;
}

void PgStatement::BindNull(int index) {
    Slot(index);
    values_[index - 1].reset();
}

// Binding after the first call changes nothing until Reset(), since the statement is not executed
// again, even after Step() has returned false.
bool PgStatement::Step() {
    if (result_ == nullptr) {
        std::vector<const char*> values(values_.size());
        std::vector<int> lengths(values_.size());
        for (std::size_t i = 0; i < values_.size(); ++i) {
            // An unbound slot goes out as NULL, like one set by BindNull(). Text values rely on
            // the terminating zero, as libpq ignores lengths for the text format.
            values[i] = values_[i] ? values_[i]->data() : nullptr;
            lengths[i] = values_[i] ? static_cast<int>(values_[i]->size()) : 0;
        }
        result_ = PQexecPrepared(conn_.Handle(), name_.c_str(), static_cast<int>(values.size()),
                                 values.data(), lengths.data(), formats_.data(), 0);
        const ExecStatusType status = PQresultStatus(result_);
        conn_.Check(result_, status == PGRES_TUPLES_OK ? PGRES_TUPLES_OK : PGRES_COMMAND_OK, "statement");
        row_ = -1;
    }
    return ++row_ < PQntuples(result_);
}

// NULL arrives as empty text and yields 0, as does text that does not start with a number.
std::int64_t PgStatement::Int(int column) const {
    const char* text = PQgetvalue(result_, row_, column);
    const std::size_t size = static_cast<std::size_t>(PQgetlength(result_, row_, column));
    std::int64_t value = 0;
    if (size == 1 && (text[0] == 't' || text[0] == 'f'))
        return text[0] == 't' ? 1 : 0; // a boolean
    std::from_chars(text, text + size, value);
    return value;
}

std::string PgStatement::Text(int column) const {
    return std::string(PQgetvalue(result_, row_, column),
                       static_cast<std::size_t>(PQgetlength(result_, row_, column)));
}

std::vector<unsigned char> PgStatement::Blob(int column) const {
    // Text results show bytea in hex ("\x...").
    std::size_t size = 0;
    unsigned char* bytes =
        PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row_, column)), &size);
    if (bytes == nullptr)
        return {};
    std::vector<unsigned char> out(bytes, bytes + size);
    PQfreemem(bytes);
    return out;
}

// Tells NULL from a real 0 or empty text, which Int() and Text() return alike.
bool PgStatement::IsNull(int column) const {
    return PQgetisnull(result_, row_, column) != 0;
}

void PgStatement::Reset() {
    PQclear(result_);
    result_ = nullptr;
    row_ = -1;
    for (auto& v : values_)
        v.reset();
    std::fill(formats_.begin(), formats_.end(), 0);
}

PgConnection::PgConnection(const std::string& conninfo) {
    conn_ = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        // The message names host and port, never the password.
        std::string message = "cannot connect to postgresql: " + ErrorText(conn_, nullptr);
        // A failed connect still returns an object to free, but only after its message has been
        // copied.
        PQfinish(conn_);
        conn_ = nullptr;
        throw SqlError(message, 0, "08001");
    }
    Exec("SET client_min_messages = warning");
}

PgConnection::~PgConnection() {
    cache_.clear();
    PQfinish(conn_);
}

void PgConnection::Check(PGresult* result, ExecStatusType ok, const char* what) {
    if (PQresultStatus(result) == ok) {
        // Commands without a row count give an empty string and leave 0, so Changes() must be read
        // before the next statement, COMMIT included.
        const char* tuples = PQcmdTuples(result);
        changes_ = 0;
        if (tuples != nullptr && *tuples != '\0')
            std::from_chars(tuples, tuples + std::strlen(tuples), changes_);
        return;
    }
    const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // Without a result from the server there is no SQLSTATE; a broken connection then gets 08006.
    std::string sqlState = state != nullptr ? state : (PQstatus(conn_) != CONNECTION_OK ? "08006" : "");
    std::string message = std::string("postgresql ") + what + ": " + ErrorText(conn_, result);
    throw SqlError(message, 0, std::move(sqlState));
}

void PgConnection::Exec(const char* sql) {
    PGresult* result = PQexec(conn_, sql);
    struct Clear {
        PGresult* r;
        ~Clear() { PQclear(r); }
    } clear{result};
    const ExecStatusType status = PQresultStatus(result);
    Check(result, status == PGRES_TUPLES_OK ? PGRES_TUPLES_OK : PGRES_COMMAND_OK, "exec");
}

// The cache compares the pointer, not the text, so `sql` must be a literal that lives as long as
// the connection. Two live Statements of one literal would share slots and rows.
Statement PgConnection::Prepare(const char* sql) {
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
        int params = 0;
        const std::string text = PgPlaceholders(sql, params);
        // Entries stay until the connection closes, so the size gives an unused name: s0, s1 and
        // so on.
        const std::string name = "s" + std::to_string(cache_.size());
        PGresult* result = PQprepare(conn_, name.c_str(), text.c_str(), 0, nullptr);
        struct Clear {
            PGresult* r;
            ~Clear() { PQclear(r); }
        } clear{result};
        Check(result, PGRES_COMMAND_OK, "prepare");
        it = cache_.emplace(sql, std::make_unique<PgStatement>(*this, name, params)).first;
    }
    return Statement(it->second.get());
}

void PgConnection::EndBulk() {
    bulk_ = false;
    // Ignores deferral: the notification joins the current transaction, if there is one, and goes
    // out with its commit.
    if (!notifyTag_.empty())
        Prepare("SELECT pg_notify('motocircuit_accounts', ?1)").Bind(1, notifyTag_ + " *").Run();
}

void PgConnection::AccountChanged(std::int64_t no) {
    if (notifyTag_.empty() || bulk_)
        return;
    if (deferred_) {
        changed_.push_back(no);
        return;
    }
    Prepare("SELECT pg_notify('motocircuit_accounts', ?1)")
        .Bind(1, notifyTag_ + " " + std::to_string(no))
        .Run();
}

void PgConnection::Begin(bool write) {
    // REPEATABLE READ keeps one snapshot for all reads; READ COMMITTED would take a new one per
    // statement.
    Exec(write ? "BEGIN ISOLATION LEVEL READ COMMITTED" : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
}

} // namespace server
