#pragma once
#include "core/db/transaction.h"

#include <QString>

#include <optional>

namespace vx {

// The writes of a shared routine that runs inside a document's save: it joins the
// caller's transaction and never commits on its own, so outside one it refuses to run.
// Its statements form a savepoint of the caller's transaction: leaving the scope without
// done() undoes all of them, and the caller's transaction stays usable. A joined write
// inside another one on the same connection adds no savepoint of its own: its failure
// leaves through the outer one, whose savepoint undoes both.
class JoinedWrite {
public:
    JoinedWrite(Database& db, const QString& routine);
    ~JoinedWrite();
    JoinedWrite(const JoinedWrite&) = delete;
    JoinedWrite& operator=(const JoinedWrite&) = delete;
    void done();

private:
    static Database& checked(Database& db, const QString& routine);
    Database& m_db;
    void leave();
    std::optional<Transaction> m_scope;
    bool m_open = true;
};

} // namespace vx
