#pragma once
#include "core/db/database.h"

namespace vx {

// A scoped transaction: commit() makes it permanent; leaving the scope without it
// rolls back. A scope inside another is a savepoint of the outer one, unless it is made
// with Join: then it takes over a transaction already open (a caller's own), and its
// commit or rollback ends that whole transaction, as a save does on the shared connection.
// A scope whose transaction another scope has ended does nothing more.
class Transaction {
public:
    enum Mode { Nested, Join };

    explicit Transaction(Database& db, Mode mode = Nested) : m_db(db)
    {
        m_whole = mode == Join && db.inTransaction();
        if (!m_whole) m_db.beginTransaction();
        m_level = m_whole ? 1 : m_db.transactionDepth();
        m_serial = m_db.transactionSerial();
    }
    ~Transaction()
    {
        if (!m_done && live()) {
            try {
                if (m_whole) m_db.rollbackAll();
                else m_db.rollbackTransaction();
            } catch (...) {
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit()
    {
        if (live()) {
            if (m_whole) m_db.commitAll();
            else m_db.commitTransaction();
        }
        m_done = true;
    }
    void rollback()
    {
        m_done = true;
        if (!live()) return;
        if (m_whole) m_db.rollbackAll();
        else m_db.rollbackTransaction();
    }

private:
    bool live() const { return m_db.transactionSerial() == m_serial && m_db.transactionDepth() >= m_level; }
    Database& m_db;
    bool m_whole = false;
    int m_level = 0;
    int m_serial = 0;
    bool m_done = false;
};

} // namespace vx
