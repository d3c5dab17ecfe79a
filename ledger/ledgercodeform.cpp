/*
 * Keeps the code tree consistent while its records are edited. A save runs through dSetBeforePost,
 * which checks the code and then derives the parent and main code from it; a delete runs through
 * btniptalClick, which checks the tree before the framework takes over. Both work on the column
 * names in m_tree, so one form serves different trees.
 */
#include "ledger/ledgercodeform.h"

#include "core/hesapplani.h"
#include "core/db/database.h"
#include "core/u4log.h"
#include "framework/guarded.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace vx {

LedgerCodeForm::LedgerCodeForm(QWidget* parent, const FormDeclaration& declaration, const CodeTree& tree)
    : TfKodTablosu(parent, declaration), m_tree(tree)
{
    setWindowTitle(declaration.caption);
}

QString LedgerCodeForm::currentCode() const
{
    if (!master().Active() || master().IsEmpty()) return QString();
    const Field* f = master().FindField(m_tree.code);
    return f ? f->asString() : QString();
}

void LedgerCodeForm::btniptalClick()
{
    // Read before the framework's guards and its "Kayıt silinecek?": a refused delete asks nothing.
    if (master().Active() && !master().IsEmpty()) checkCodeForDelete(codeDb(), m_tree, currentCode());
    TfKodTablosu::btniptalClick();
}

void LedgerCodeForm::dSetBeforePost()
{
    // The base class goes first, so the checks below see the code as it leaves it.
    TfKodTablosu::dSetBeforePost();
    const Field& kod = master().FieldByName(m_tree.code);
    const QString code = kod.asString();
    // Only an edited record has an earlier code to compare with; an inserted one skips this check.
    if (master().State() == DataSetState::Edit) checkCodeForRename(codeDb(), m_tree, kod.oldValue().toString(), code);
    checkParentForSave(codeDb(), m_tree, code);
    // Both columns are overwritten on every save, because kodToplamlari rolls sums up by the
    // stored values and a stale parent would put them under the wrong code.
    master().FieldByName(m_tree.parent).setValue(parentCode(code));
    master().FieldByName(m_tree.main).setValue(mainCode(code));
}

QAction* LedgerCodeForm::addMenuItem(const char* name, const QString& text, const QKeySequence& key,
                                     std::function<void()> click)
{
    QAction* a = ppMenu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The shortcut's context covers the widget that holds the action and its children, so the
        // form itself must hold it, not just the menu.
        addAction(a);
    }
    connect(a, &QAction::triggered, this, guarded(std::move(click)));
    if (btnDropDown->isHidden()) placeOperationsButton();
    return a;
}

void LedgerCodeForm::logDelete()
{
    // Code and name come from the current record, so this has to run while the deleted row is
    // still current.
    const QString code = master().FieldByName(m_tree.code).asString();
    u4LogBilgiEkle(m_tree.table, QStringLiteral("D"), m_tree.code + u'=' + codeDb().dialect().quoteLiteral(code),
                   QString(),
                   QStringLiteral("Hesap Kod: ") + code + QStringLiteral(",Hesap Adı: ")
                       + master().FieldByName(m_tree.name).asString());
}

} // namespace vx
