/*
 * Holds the product tree as a flat vector and does the work on it: reading and writing the table,
 * finding children, moving a node and deleting a branch. A node names its parent by number in
 * usturefno, so the methods find relatives by searching the vector through indexOf and children.
 * The order of the vector is the order of siblings, which load takes from the query and move
 * restores by sorting. Indexes handed out go stale once removeBranch or move has run.
 */
#include "stock/stokagacislem.h"

#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dict/dml.h"

#include <algorithm>
#include <unordered_set>

namespace vx {

void ProductTree::load(Database& db)
{
    // The left join keeps headings, which have no card. UREFNO settles the order of rows with the
    // same SIRANO.
    Query q(db, QStringLiteral("select A.UREFNO, A.USTUREFNO, A.SIRANO, A.STOKKOD, A.ACIKLAMA, S.CINSI from STOKAGAC A "
                               "left join STOK S on S.STOKKOD=A.STOKKOD order by A.SIRANO, A.UREFNO"));
    q.exec();
    // Cleared only after the query has run, so if that throws, the old nodes are still there.
    nodes.clear();
    while (q.next()) {
        ProductTreeNode n;
        n.urefno = q.value(0).toLongLong();
        n.usturefno = q.value(1).toLongLong();
        n.sirano = q.value(2).toLongLong();
        n.stokkod = q.value(3).toString();
        n.aciklama = q.value(4).toString();
        n.cinsi = q.value(5).toString();
        nodes.push_back(std::move(n));
    }
}

void ProductTree::save(Database& db) const
{
    TableDef t;
    t.name = QStringLiteral("STOKAGAC");
    for (const char* c : {"UREFNO", "USTUREFNO", "SIRANO", "STOKKOD", "ACIKLAMA"}) {
        FieldDef f;
        f.name = QLatin1String(c);
        t.fields << f;
    }
    QVector<dml::RowValues> rows;
    rows.reserve(qsizetype(nodes.size()));
    // The values must follow the order of the column names listed above. cinsi is left out, as it
    // belongs to STOK.
    for (const ProductTreeNode& n : nodes)
        rows << dml::RowValues{n.urefno, n.usturefno, n.sirano, n.stokkod, n.aciklama};
    Transaction tr(db);
    db.exec(QStringLiteral("delete from STOKAGAC"));
    for (const dml::Statement& s : dml::insertRows(db.dialect(), t, rows)) dml::run(db, s);
    tr.commit();
}

int ProductTree::indexOf(qint64 urefno) const
{
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].urefno == urefno) return int(i);
    return -1;
}

std::vector<int> ProductTree::children(qint64 parent) const
{
    std::vector<int> out;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].usturefno == parent) out.push_back(int(i));
    return out; // nodes are kept in SIRANO order
}

void ProductTree::append(const ProductTreeNode& node)
{
    nodes.push_back(node);
}

void ProductTree::removeBranch(qint64 urefno)
{
    std::unordered_set<qint64> gone{urefno};
    // Parents may come after their children in SIRANO order: repeat until nothing is added.
    for (bool added = true; added;) {
        added = false;
        // With 3 (under 2) stored before 2 (under 1), removing 1 finds 2 in the first pass and 3
        // in the second; the third adds nothing and ends the loop.
        for (const ProductTreeNode& n : nodes)
            if (!gone.count(n.urefno) && gone.count(n.usturefno)) added = gone.insert(n.urefno).second || added;
    }
    std::erase_if(nodes, [&gone](const ProductTreeNode& n) { return gone.count(n.urefno) > 0; });
}

bool ProductTree::move(qint64 urefno, bool up)
{
    const int own = indexOf(urefno);
    if (own < 0) return false;
    const std::vector<int> siblings = children(nodes[size_t(own)].usturefno);
    const auto at = std::find(siblings.begin(), siblings.end(), own);
    int neighbour = -1;
    if (up && at != siblings.begin()) neighbour = *(at - 1);
    if (!up && at + 1 != siblings.end()) neighbour = *(at + 1);
    // Swapping equal SIRANO values would change nothing, so this counts as no move.
    if (neighbour < 0 || nodes[size_t(neighbour)].sirano == nodes[size_t(own)].sirano) return false;
    std::swap(nodes[size_t(own)].sirano, nodes[size_t(neighbour)].sirano);
    // Siblings with 5 and 8: moving the second up gives it 5 and the first 8, and the sort then
    // puts it in front.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const ProductTreeNode& a, const ProductTreeNode& b) { return a.sirano < b.sirano; });
    return true;
}

qint64 ProductTree::shownAbove(qint64 urefno) const
{
    const int own = indexOf(urefno);
    if (own < 0) return 0;
    const qint64 parent = nodes[size_t(own)].usturefno;
    const std::vector<int> siblings = children(parent);
    const auto at = std::find(siblings.begin(), siblings.end(), own);
    if (at != siblings.begin()) {
        // Down the previous sibling's branch to its last node.
        int last = *(at - 1);
        for (std::vector<int> c = children(nodes[size_t(last)].urefno); !c.empty(); c = children(nodes[size_t(last)].urefno))
            last = c.back();
        return nodes[size_t(last)].urefno;
    }
    // A first child has its parent directly above it; for the first top-level node this is 0.
    return parent;
}

} // namespace vx
