// Shows one tool window for a screenshot: admin_shots depo|temsilci|hakkinda|vade|ozlusoz|devir|yedek,
// over a scratch firm with a few rows. Quits after a few seconds.
#include "admin/backupdb.h"
#include "admin/carikart_temdeg.h"
#include "admin/devir.h"
#include "admin/firmaac.h"
#include "admin/hakkinda.h"
#include "admin/ozlusoz.h"
#include "admin/plainform.h"
#include "admin/sordepodurum.h"
#include "admin/vadehesap.h"
#include "core/session.h"
#include "framework/vxapplication.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTimer>

using namespace vx;

int main(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString which = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"DEPO", "STOK", "STOKHAR", "OZLUSOZ", "BACKUPJOB", "PARL"});
    Database& db = firm.db();
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('MRK', 'Merkez Depo')");
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('SUB', 'Şube Deposu')");
    const char* items[][2] = {{"VD-100", "Vida M6 x 20"}, {"SM-200", "Somun M6"}, {"PL-300", "Pul 6 mm"},
                              {"CV-400", "Civata M8 x 40"}};
    int refno = 0;
    for (const auto& it : items) {
        db.exec("INSERT INTO STOK (STOKKOD, CINSI) VALUES (:K, :C)", {{"K", it[0]}, {"C", QString::fromUtf8(it[1])}});
        for (const char* depo : {"MRK", "SUB"})
            for (int i = 0; i < 3; ++i)
                db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, TARIH) VALUES"
                        " (:R, :S, :D, :G, :M, 1, :T)",
                        {{"R", ++refno}, {"S", it[0]}, {"D", depo}, {"G", i == 2 ? "C" : "G"},
                         {"M", 250.0 * (refno % 5 + 1)}, {"T", QDateTime(QDate(2025, 3, refno % 28 + 1), QTime(9, 0))}});
    }
    db.exec("INSERT INTO OZLUSOZ (REFNO, ACIKLAMA, SOZSAHIBI) VALUES (1, 'Damlaya damlaya göl olur.', 'Atasözü')");
    testing::SessionScope scope(db);
    session().TutarOndalik = 2;

    std::unique_ptr<QWidget> w;
    if (which == QLatin1String("depo")) {
        auto* f = sordepodurumAc(QString());
        f->ToolButton4Click();
        w.reset(f);
    } else if (which == QLatin1String("temsilci")) {
        auto* f = new Tfcarikart_temdeg;
        f->Edit1->setText(QStringLiteral("P01"));
        f->Edit2->setText(QStringLiteral("P02"));
        f->edtBolgeKod->setText(QStringLiteral("MARMARA"));
        w.reset(f);
    } else if (which == QLatin1String("hakkinda")) {
        w.reset(new TFhakkinda);
    } else if (which == QLatin1String("vade")) {
        auto* f = new Tfvadehesap;
        f->show();
        f->aCalcEdit1->setText(QStringLiteral("30"));
        f->aDateEdit3->setValue(QDate(2025, 3, 1));
        f->aDateEdit4->setValue(QDate(2025, 3, 16));
        w.reset(f);
    } else if (which == QLatin1String("devir")) {
        auto* f = new Tfdevir;
        f->show();
        f->edtHedef->setText(QStringLiteral("VORTA2027"));
        f->edtDolar->setValue(32.5);
        f->edtEuro->setValue(35.25);
        w.reset(f);
    } else if (which == QLatin1String("firmaac")) {
        auto* f = new Tffirmaac;
        f->edtFirma->setText(QStringLiteral("VORTA2027"));
        f->edtServerName->setText(QStringLiteral("localhost"));
        w.reset(f);
    } else if (which == QLatin1String("yedek")) {
        auto* f = new TfBackupJob;
        f->MasterShow();
        w.reset(f);
    } else {
        w.reset(new Tfozlusoz);
    }
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->move(40, 40);
    w->show();
    QTimer::singleShot(5000, &app, &QApplication::quit);
    return app.exec();
}
