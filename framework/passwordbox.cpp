/*
 * Keeps a password edit beside a dataset field whose text is enciphered, converting in both
 * directions with the two functions it was given. The edit is not bound to the field, so the owner
 * has to call create, then place, pass on state changes, and call writeInto before the post. Until
 * create has run, the display methods do nothing.
 */
#include "framework/passwordbox.h"

#include "core/dataset/dataset.h"
#include "framework/u4ekranyap.h"

#include <QLineEdit>

namespace vx {

CipheredPasswordBox::CipheredPasswordBox(QString field, QString besideField, Cipher decipher, Cipher encipher)
    : m_field(std::move(field)), m_beside(std::move(besideField)), m_decipher(std::move(decipher)),
      m_encipher(std::move(encipher))
{
}

QLineEdit* CipheredPasswordBox::create(QWidget* panel, const QString& objectName)
{
    if (!m_edit) {
        m_edit = new QLineEdit(panel);
        m_edit->setObjectName(objectName);
        m_edit->setEchoMode(QLineEdit::Password);
    }
    m_edit->setReadOnly(true);
    return m_edit;
}

void CipheredPasswordBox::place(const DataSet& d, QWidget* panel)
{
    if (!m_edit) return;
    // A field of size 40 allows 20 typed characters; a missing field or one without a size counts
    // as 100 and allows 50.
    const Field* pass = d.FindField(m_field);
    // The cipher writes two digits per character.
    m_edit->setMaxLength((pass && pass->Size > 0 ? pass->Size : 100) / 2);
    if (QWidget* beside = u4EkranKontrolBul(panel, m_beside)) {
        m_edit->setGeometry(beside->x(), beside->y() + 24, beside->width(), beside->height());
        QWidget::setTabOrder(beside, m_edit);
    }
    m_edit->show();
}

void CipheredPasswordBox::showStored(const DataSet& d)
{
    if (!m_edit) return;
    m_edit->setText(d.Active() && !d.IsEmpty() ? m_decipher(d.FieldByName(m_field).asString()) : QString());
    m_edit->setModified(false);
}

void CipheredPasswordBox::clear()
{
    if (!m_edit) return;
    m_edit->clear();
    m_edit->setModified(false);
}

void CipheredPasswordBox::stateChanged(const DataSet& d)
{
    if (!m_edit) return;
    const DataSetState st = d.State();
    m_edit->setReadOnly(!(st == DataSetState::Edit || st == DataSetState::Insert));
    // Only Browse reloads the text; doing so on entering Edit or Insert would be a needless
    // overwrite of the box.
    if (st == DataSetState::Browse) showStored(d); // saved or given up: what is stored
}

void CipheredPasswordBox::writeInto(DataSet& d) const
{
    Field& pass = d.FieldByName(m_field);
    const QString stored = m_decipher(pass.asString());
    const QString typed = m_edit ? m_edit->text() : stored;
    // The plain texts are compared, so an untouched password leaves the field unchanged. Without a
    // box, typed equals stored and nothing is written.
    if (typed != stored) pass.setValue(m_encipher(typed));
}

bool CipheredPasswordBox::modified() const
{
    return m_edit && m_edit->isModified();
}

} // namespace vx
