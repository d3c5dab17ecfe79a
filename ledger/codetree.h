#pragma once
#include <QString>

namespace vx {

class Database;

// One of the two dotted code trees of the ledger: its table and level view, the code and
// the stored parent and main-code columns, the voucher-line column that points at it, and
// the refusals of its editor.
struct CodeTree {
    QString table;
    QString view;
    QString code;
    QString parent;
    QString main;
    QString name;       // the name column, for the operation log
    QString lineColumn; // MHFISH column
    QString parentHasLines;
    QString parentMissing;
    QString hasLines;
    QString hasChildren;
    QString renamedHasLines;    // a changed code whose old one carries lines
    QString renamedHasChildren; // ... or sub-codes
};

const CodeTree& accountTree();    // MHHESAPPLAN
const CodeTree& costCentreTree(); // MHMASRAF

// Yes when the code carries voucher lines.
bool hasLedgerLines(Database& db, const CodeTree& tree, const QString& code);
// Yes when another code has this one as its parent (a main code is its own parent).
bool hasChildCodes(Database& db, const CodeTree& tree, const QString& code);

// The save's parent rules for a code with ".": a parent with lines, then a parent that
// does not exist, refuse with the tree's message and a silent abort.
void checkParentForSave(Database& db, const CodeTree& tree, const QString& code);
// The delete's tree rules: lines, then children, first reason only.
void checkCodeForDelete(Database& db, const CodeTree& tree, const QString& code);
// A stored code changed in an edit: refused while the old code carries voucher lines or
// sub-codes, which would be left pointing at no code.
void checkCodeForRename(Database& db, const CodeTree& tree, const QString& oldCode, const QString& newCode);

} // namespace vx
