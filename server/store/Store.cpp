#include "server/store/Store.h"

#if MC_HAVE_POSTGRESQL
#include "server/store/PgStore.h"
#endif
#include "server/store/Schema.h"
#include "server/store/Sqlite.h"
#include "server/store/SqliteStore.h"

namespace server {

namespace {

bool IsPostgres(const std::string& setting) {
    return setting.rfind("postgresql://", 0) == 0 || setting.rfind("postgres://", 0) == 0;
}

#if !MC_HAVE_POSTGRESQL
[[noreturn]] void NoPostgres(const std::string& setting) {
    throw SqlError("store: " + RedactedAddress(setting) +
                       ": this motocircuit-server was built without PostgreSQL support (libpq)",
                   0);
}
#endif

} // namespace

std::string Store::SqlitePath(const std::string& setting, const std::filesystem::path& dataDir) {
    if (setting.empty())
        return (dataDir / "motocircuit.db").string();
    if (setting.rfind("sqlite:", 0) == 0 && setting.size() > 7)
        return setting.substr(7);
    if (IsPostgres(setting))
        return {};
    throw SqlError("store: expected sqlite:PATH or postgresql://..., not " + RedactedAddress(setting), 0);
}

std::unique_ptr<Store> Store::Open(const std::string& setting, const std::filesystem::path& dataDir,
                                   Options options) {
    const std::string path = SqlitePath(setting, dataDir);
    if (!path.empty())
        return std::make_unique<SqliteStore>(path, options);
#if MC_HAVE_POSTGRESQL
    return std::make_unique<PgStore>(setting, options);
#else
    NoPostgres(setting);
#endif
}

std::unique_ptr<SqlConnection> Store::Connect(const std::string& setting,
                                              const std::filesystem::path& dataDir) {
    const std::string path = SqlitePath(setting, dataDir);
    std::unique_ptr<SqlConnection> conn;
    if (!path.empty()) {
        conn = std::make_unique<SqliteConnection>(path, SqliteConnection::Mode::ReadWrite);
    } else {
#if MC_HAVE_POSTGRESQL
        auto pg = std::make_unique<PgConnection>(setting);
        pg->SetNotifyTag("admin"); // serving nodes pick up what admin commands change
        conn = std::move(pg);
#else
        NoPostgres(setting);
#endif
    }
    Migrate(*conn);
    return conn;
}

std::string RedactedAddress(const std::string& address) {
    // scheme://user:password@host/...: the password goes.
    const auto scheme = address.find("://");
    if (scheme == std::string::npos)
        return address.rfind("sqlite:", 0) == 0 ? address : "(store)";
    const auto at = address.find('@', scheme + 3);
    if (at == std::string::npos)
        return address;
    const auto colon = address.find(':', scheme + 3);
    if (colon == std::string::npos || colon > at)
        return address;
    return address.substr(0, colon) + ":***" + address.substr(at);
}

} // namespace server
