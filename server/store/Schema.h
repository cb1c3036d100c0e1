// The store's schema, created and brought up to date by the server itself:
// a list of numbered migrations per engine, each run once, in order, inside
// one transaction with the recorded version (SQLite: PRAGMA user_version, so
// a file keeps exactly its tables; PostgreSQL: the schema_version table,
// under an advisory lock so that nodes starting together migrate once).
#pragma once

#include "server/store/Sql.h"

namespace server {

// The newest schema version this build knows.
int SchemaVersion();

// Runs the migrations `conn`'s store lacks; refuses a store newer than this build.
void Migrate(SqlConnection& conn);

} // namespace server
