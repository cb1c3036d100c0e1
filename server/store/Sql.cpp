/*
 * Ties BEGIN and its COMMIT or ROLLBACK to a scope; the destructors swallow errors, as throwing
 * there could end the process.
 */
#include "server/store/Sql.h"

namespace server {

ReadTransaction::ReadTransaction(SqlConnection& conn) : conn_(conn) {
    conn_.Begin(false);
}

ReadTransaction::~ReadTransaction() {
    try {
        conn_.Exec("COMMIT");
    } catch (...) {
    }
}

WriteTransaction::WriteTransaction(SqlConnection& conn) : conn_(conn) {
    conn_.Begin(true);
}

WriteTransaction::~WriteTransaction() {
    if (open_) {
        try {
            conn_.Exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void WriteTransaction::Commit() {
    conn_.Exec("COMMIT");
    // Still true when COMMIT throws, so the destructor then rolls back.
    open_ = false;
}

} // namespace server
