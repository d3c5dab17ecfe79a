#pragma once
#include "framework/kodtablosu.h"
#include "ledger/codetree.h"

#include <QKeySequence>

#include <functional>

class QAction;

namespace vx {

// What the chart of accounts and the cost-centre editor share: the parent rules on every
// save with the stored parent and main code kept, and the tree's delete rules checked
// before the framework's delete guards and its question.
class LedgerCodeForm : public TfKodTablosu {
    Q_OBJECT
public:
    LedgerCodeForm(QWidget* parent, const FormDeclaration& declaration, const CodeTree& tree);

    void btniptalClick() override;
    // The code of the record on screen; empty when there is none.
    QString currentCode() const;

protected:
    void dSetBeforePost() override;
    // An item of the entry page's menu, its shortcut live on the whole form.
    QAction* addMenuItem(const char* name, const QString& text, const QKeySequence& key, std::function<void()> click);
    // The operation-log row of a delete: "Hesap Kod: <code>,Hesap Adı: <name>".
    void logDelete();

    const CodeTree& m_tree;
};

} // namespace vx
