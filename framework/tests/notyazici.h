#pragma once
// The note window of the tests: each opening is noted as "title|account|note key", the text
// written and the note saved.
#include "framework/u4not.h"
#include "testing/scripteddialoghost.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QStringList>

namespace vx::testing {

inline void notuYazipKaydet(ScriptedDialogHost& dialogs, const QString& yazi, QStringList& acilan)
{
    dialogs.onModal(QStringLiteral("Tfu4not"), [&acilan, yazi] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* n = qobject_cast<Tfu4not*>(w)) {
                acilan << n->Baslik + u'|' + n->Soru + u'|' + n->NotKodu;
                n->FormShow();
                n->Memo1->setPlainText(yazi);
                n->Button_OKClick();
            }
        return int(QDialog::Accepted);
    });
}

} // namespace vx::testing
