/*
 * Decides whether a dotted account or cost-centre code may be saved, deleted or renamed. The
 * checks run against either tree, because the view, column names and messages come from the
 * CodeTree passed in. Each check asks yes/no questions of the voucher lines and the tree's view,
 * returns quietly when the change is allowed, and otherwise leaves through refuse. They write
 * nothing, so a caller runs them before its own change.
 */
#include "ledger/codetree.h"

#include "core/hesapplani.h"
#include "core/db/database.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

// Built on the first call and kept for the life of the program, so callers may hold the reference.
const CodeTree& accountTree()
{
    // The values fill CodeTree by position: seven table and column names, then six messages.
    // HESAPKODU stands twice, first as the tree's own code column, then as the MHFISH column that
    // points at it.
    static const CodeTree t{QStringLiteral("MHHESAPPLAN"),
                            QStringLiteral("MHHESAPPLANVIEW"),
                            QStringLiteral("HESAPKODU"),
                            QStringLiteral("USTHESAPKODU"),
                            QStringLiteral("ANAHESAPKODU"),
                            QStringLiteral("HESAPADI"),
                            QStringLiteral("HESAPKODU"),
                            QStringLiteral("Üst hesap kodu olarak hareketi var"),
                            QStringLiteral("Önce üst hesabı oluşturunuz."),
                            QStringLiteral("Hareket görmüş hesaplar silinemez!"),
                            QStringLiteral("Alt Hesabı olan hesaplar silinemez!"),
                            QStringLiteral("Hareket görmüş hesapların kodu değiştirilemez!"),
                            QStringLiteral("Alt Hesabı olan hesapların kodu değiştirilemez!")};
    return t;
}

const CodeTree& costCentreTree()
{
    static const CodeTree t{QStringLiteral("MHMASRAF"),
                            QStringLiteral("MHMASRAFVIEW"),
                            QStringLiteral("MASMERKOD"),
                            QStringLiteral("USTMASKODU"),
                            QStringLiteral("ANAMASKODU"),
                            QStringLiteral("MASMERADI"),
                            QStringLiteral("MASMERKOD"),
                            QStringLiteral("Üst Masraf kodu olarak hareketi var"),
                            QStringLiteral("Önce üst masrafı oluşturunuz."),
                            QStringLiteral("Hareket görmüş masraflar silinemez!"),
                            QStringLiteral("Alt masrafı olan masrafler silinemez!"),
                            QStringLiteral("Hareket görmüş masrafların kodu değiştirilemez!"),
                            QStringLiteral("Alt masrafı olan masrafların kodu değiştirilemez!")};
    return t;
}

namespace {

// The CASE yields one row with 1 or 0 even when the inner select finds nothing. The inner select
// must name its parameter :KOD.
bool exists(Database& db, const QString& select, const QString& code)
{
    return db.scalar(QStringLiteral("SELECT CASE WHEN EXISTS (") + select + QStringLiteral(") THEN 1 ELSE 0 END"),
                     {{QStringLiteral("KOD"), code}})
               .toInt()
           == 1;
}

// Callers rely on Abort not returning: without it a second reason would follow the first.
void refuse(const QString& message)
{
    u4Uyari(message);
    Abort();
}

} // namespace

bool hasLedgerLines(Database& db, const CodeTree& tree, const QString& code)
{
    // A firm without vouchers yet has no lines.
    if (!db.tableExists(QStringLiteral("MHFISH"))) return false;
    return exists(db, QStringLiteral("SELECT 1 FROM MHFISH WHERE %1=:KOD").arg(tree.lineColumn), code);
}

bool hasChildCodes(Database& db, const CodeTree& tree, const QString& code)
{
    // The last condition leaves out the code's own row. A main code 100 stored with parent 100
    // would otherwise count as its own child and could not be deleted.
    return exists(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2=:KOD AND %3<>:KOD").arg(tree.view, tree.parent, tree.code),
                  code);
}

void checkParentForSave(Database& db, const CodeTree& tree, const QString& code)
{
    if (!code.contains(u'.')) return;
    const QString parent = parentCode(code);
    // Asked before existence, so a parent found only in voucher lines is refused for its lines.
    if (hasLedgerLines(db, tree, parent)) refuse(tree.parentHasLines);
    if (!exists(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2=:KOD").arg(tree.view, tree.code), parent))
        refuse(tree.parentMissing);
}

void checkCodeForDelete(Database& db, const CodeTree& tree, const QString& code)
{
    if (hasLedgerLines(db, tree, code)) refuse(tree.hasLines);
    if (hasChildCodes(db, tree, code)) refuse(tree.hasChildren);
}

void checkCodeForRename(Database& db, const CodeTree& tree, const QString& oldCode, const QString& newCode)
{
    // A blank old code means nothing was stored that lines or sub-codes could point at.
    if (oldCode.trimmed().isEmpty() || oldCode == newCode) return;
    if (hasLedgerLines(db, tree, oldCode)) refuse(tree.renamedHasLines);
    if (hasChildCodes(db, tree, oldCode)) refuse(tree.renamedHasChildren);
}

} // namespace vx
