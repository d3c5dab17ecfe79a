// Saves pictures of the invoice entry over a cash-receipt voucher, the opening-voucher
// dialog, the batch print list and the voucher check, over a scratch firm:
// ledger_shots fisislem OUTDIR.
#include "core/sistemtablolari.h"
#include "core/db/database.h"
#include "core/ui/dialoghost.h"
#include "framework/qtdialoghost.h"
#include "framework/unboundedits.h"
#include "framework/vxapplication.h"
#include "ledger/hesapkodbosliste.h"
#include "ledger/mhacilisfisolusturma.h"
#include "ledger/mhfaturagiris.h"
#include "ledger/mhfisgirisi.h"
#include "ledger/registerforms.h"
#include "ledger/toplufisbasimi.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "voucherfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>

namespace {

using namespace vx;

namespace {

// Builds a firm with six balanced vouchers and pictures four windows that work on them. typeIn
// fills a field the way a user would, opening the record for editing only when it is being
// browsed, so a row already in insert or edit state carries on. One voucher form stays open under
// the first two dialogs, which are built on it, and is closed before the batch list and the check
// open. The check comes last because its data is first put out of balance on purpose. FormShow is
// called by hand before each picture of a window built directly here.
void typeIn(DataSet& d, const char* field, const QVariant& v)
{
    if (d.State() == DataSetState::Browse) d.Edit();
    d.FieldByName(QLatin1String(field)).setValue(v);
}

} // namespace

// Runs as one page of the shots program and returns 2 when no output folder is given.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    // Messages are answered and not shown: the pictures are of the windows.
    testing::ScriptedDialogHost host;
    // VX5_HOME points at a temporary folder, which is removed when this function returns.
    QTemporaryDir home;
    qputenv("VX5_HOME", home.path().toUtf8());
    testing::TempFirm firm;
    testing::voucherShotFirm(firm, "RKODU IN ('L_MHFISM', 'L_MHFISH', 'L_MHFISH_TOPLAM', 'F_MHFISM')");
    Database& db = firm.db();
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    registerLedgerForms();
    db.exec("INSERT INTO DOVIZ (DOVKOD) VALUES ('TL')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('MUHASEBE', 'MUH_KASAKODU', '100.01')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'KDV', '20')");
    // Each row holds code, parent code and name. The parent fills both ANAHESAPKODU and
    // USTHESAPKODU, and a top account such as 100 names itself.
    const char* const accounts[][3] = {{"100", "100", "KASA"},           {"100.01", "100", "MERKEZ KASA"},
                                       {"600", "600", "YURT İÇİ SATIŞLAR"}, {"600.01", "600", "MAL SATIŞLARI"},
                                       {"391", "391", "HESAPLANAN KDV"},    {"391.01", "391", "HESAPLANAN KDV %20"}};
    for (const auto& a : accounts)
        db.exec("INSERT INTO MHHESAPPLAN (HESAPKODU, ANAHESAPKODU, USTHESAPKODU, HESAPADI) VALUES (:K, :A, :A, :N)",
                {{"K", QString::fromUtf8(a[0])}, {"A", QString::fromUtf8(a[1])}, {"N", QString::fromUtf8(a[2])}});
    // Dates and amounts grow with n: voucher 1 is dated 3 November with 1200, voucher 6 is dated
    // 18 November with 7200.
    for (int n = 1; n <= 6; ++n) {
        const QDateTime t(QDate(2026, 11, 3 * n), QTime(0, 0));
        const double amount = 1200.0 * n;
        db.exec("INSERT INTO MHFISM (FISNO, FISTURU, TARIH, EVRAKNO, ACIKLAMA, KAYNAK, DOVKOD, DOVKUR, TBORCTL, TALACAKTL) "
                "VALUES (:F, '54', :T, :E, 'Kasım satışları', 'M', 'TL', 1, :A, :A)",
                {{"F", n}, {"T", t}, {"E", QStringLiteral("A-%1").arg(n * 10)}, {"A", amount}});
        for (int s = 0; s < 2; ++s)
            db.exec("INSERT INTO MHFISH (REFNO, FISNO, FISTURU, TARIH, SATIRNO, BA, HESAPKODU, DOVKOD, DOVKUR, BORC, ALACAK, "
                    "BORCTL, ALACAKTL) VALUES (:R, :F, '54', :T, :S, :B, :K, 'TL', 1, :BT, :AT, :BT, :AT)",
                    {{"R", n * 10 + s}, {"F", n}, {"T", t}, {"S", s + 1}, {"B", s}, {"K", s ? "600.01" : "100.01"},
                     {"BT", s ? 0.0 : amount}, {"AT", s ? amount : 0.0}});
    }

    TfmhFisGririsi* voucher = mhFisGirisiAc(false, false, QStringLiteral("FISNO=1"), QStringLiteral("1"), nullptr);
    {
        // The inner block destroys the dialog while the voucher it refers to is still alive.
        TfmhFaturaGiris d(*voucher, QStringLiteral("52"));
        d.FormShow();
        typeIn(d.fatura, "KDVTUTAR", 1200);
        typeIn(d.fatura, "HESAP2", "600.01");
        typeIn(d.fatura, "HESAP3", "391.01");
        d.addInvoiceRow();
        typeIn(d.fatura, "KDVSTUTAR", 250);
        typeIn(d.fatura, "HESAP2", "600.01");
        typeIn(d.fatura, "HESAP3", "391.01");
        // No further row is added after the second one, so it is posted directly before the
        // picture.
        d.fatura.Post();
        testing::shoot(&d, out + "/ledger-fatura-girisi.png");
    }
    {
        Tfmhacilisfisolusturma d(*voucher, 7);
        d.FormShow();
        // The fields are filled for the picture only; no button of this dialog is pressed.
        d.Edit1->setText(QStringLiteral("VORTA2026"));
        d.aCalcEdit2->setValue(412);
        testing::shoot(&d, out + "/ledger-acilis-fisi.png");
    }
    // Cancels whatever the form has open for editing before it is deleted.
    voucher->btncancel->click();
    delete voucher;

    auto* batch = new Tftoplufisbasimi;
    batch->FormShow();
    batch->JvImgBtn1->click();
    // Marks two records of the listed vouchers. Each mark is posted before the loop moves to
    // another record.
    for (int r : {2, 4}) {
        batch->mhfism.setRecNo(r);
        typeIn(batch->mhfism, "SEC", "E");
        batch->mhfism.Post();
    }
    testing::shoot(batch, out + "/ledger-toplu-fis-basimi.png", QSize(1100, 560));
    delete batch;

    // REFNO 31 is the credit line of voucher 3. Lowering it from 3600 to 3500 leaves the debit 100
    // higher, which gives the check an unbalanced voucher.
    db.exec("UPDATE MHFISH SET ALACAKTL=3500 WHERE REFNO=31");
    auto* check = new Tfhesapkodbosliste;
    check->FormShow();
    testing::shoot(check, out + "/ledger-fis-kontrol.png", QSize(900, 420));
    delete check;
    host.clear();
    host.dropAnswers();
    return 0;
}

// The initialiser adds the page to the shots program during static initialisation; the variable
// itself is not read, hence maybe_unused.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("fisislem", shotPage);

} // namespace
