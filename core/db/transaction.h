#pragma once
#include "core/db/database.h"

namespace vx {

// A scoped transaction: commit() makes it permanent; leaving the scope without it
// rolls back. A scope inside another is a savepoint of the outer one.
class Transaction {
public:
    explicit Transaction(Database& db) : m_db(db) { m_db.beginTransaction(); }
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_db.rollbackTransaction();
            } catch (...) {
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit()
    {
        m_db.commitTransaction();
        m_done = true;
    }
    void rollback()
    {
        m_done = true;
        m_db.rollbackTransaction();
    }

private:
    Database& m_db;
    bool m_done = false;
};

} // namespace vx
