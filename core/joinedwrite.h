#pragma once
#include "core/db/transaction.h"

#include <QString>

namespace vx {

// The writes of a shared routine that runs inside a document's save: it joins the
// caller's transaction and never commits on its own, so outside one it refuses to run.
// Its statements form a savepoint of the caller's transaction: leaving the scope without
// done() undoes all of them, and the caller's transaction stays usable.
class JoinedWrite {
public:
    JoinedWrite(Database& db, const QString& routine);
    void done() { m_scope.commit(); }

private:
    static Database& checked(Database& db, const QString& routine);
    Transaction m_scope;
};

} // namespace vx
