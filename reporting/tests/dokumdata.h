#pragma once
// Data the output tests share.
#include "core/dataset/dataset.h"
#include "framework/u4coklusecenek.h"
#include "reporting/belgesec.h"
#include "testing/scripteddialoghost.h"

#include <QApplication>
#include <QLineEdit>

namespace vx::testing {

// Two accounts, K1 "Birinci A.Ş." and K2 "Özgür İnşaat", the cursor on the first.
inline void twoAccounts(DataSet& accounts)
{
    accounts.addField(QStringLiteral("KODU"), u'V', 20);
    accounts.addField(QStringLiteral("UNVAN"), u'V', 60);
    accounts.Open();
    accounts.appendRow({QStringLiteral("K1"), QStringLiteral("Birinci A.Ş.")});
    accounts.appendRow({QStringLiteral("K2"), QStringLiteral("Özgür İnşaat")});
    accounts.First();
}

// The document chooser answers with this name (and keeps its template); the output way with
// `wayKey` ("E", "M", "F"; empty: cancelled; none: not asked).
inline void chooseDocument(ScriptedDialogHost& dialogs, const QString& name, const char* wayKey = "E")
{
    dialogs.onModal("Tfbelgesec", [name] {
        fbelgesec->Edit1->setText(name);
        fbelgesec->FormShow();
        fbelgesec->ToolButton3Click();
        return fbelgesec->result();
    });
    if (!wayKey) return;
    const QString way = QLatin1String(wayKey);
    dialogs.onModal("Tfu4CokluSecenek", [way] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Tfu4CokluSecenek*>(w)) {
                d->Secilen = way;
                return way.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted);
            }
        return int(QDialog::Rejected);
    });
}

} // namespace vx::testing
