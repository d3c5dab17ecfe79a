#pragma once
#include <QString>

#include <vector>

namespace vx {

class Database;

// A node of the product tree: a heading (no STOKKOD) or a device (a stock card).
struct ProductTreeNode {
    qint64 urefno = 0;
    qint64 usturefno = 0; // 0 at the top level
    qint64 sirano = 0;    // order among the siblings
    QString stokkod;
    QString aciklama;
    QString cinsi; // the card's name when loaded; not stored
};

// The working copy of STOKAGAC: the whole table in memory, written back as a whole.
class ProductTree {
public:
    std::vector<ProductTreeNode> nodes; // in SIRANO order

    // Every row with the name of its card, ordered by SIRANO.
    void load(Database& db);
    // In one transaction: every row deleted, then one row per node; a failure leaves the
    // table as it was.
    void save(Database& db) const;

    int indexOf(qint64 urefno) const; // -1 when there is none
    // The children of a node (0: the top level) in SIRANO order, as indexes into nodes.
    std::vector<int> children(qint64 parent) const;
    void append(const ProductTreeNode& node);
    // The node and everything below it.
    void removeBranch(qint64 urefno);
    // The node's SIRANO swapped with the sibling's before it (up) or after it; no when
    // there is none. The nodes are sorted on SIRANO again.
    bool move(qint64 urefno, bool up);
    // The node shown directly above a node: the last shown node of the previous sibling's
    // branch, the previous sibling, or the parent unless it is the top; 0 when none.
    qint64 shownAbove(qint64 urefno) const;
};

} // namespace vx
