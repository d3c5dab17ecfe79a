// Saves pictures of the stock-document commands: "İrsaliye Aktar", the cost window, the
// barcode dialog, the rate dialog, the parcel label window and an invoice with the floating
// description editor open: stockdocs_shots belgekomut <folder>; run under Xvfb.
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/vxapplication.h"
#include "stockdocs/fatbarkodgirisi.h"
#include "stockdocs/irsaktar.h"
#include "stockdocs/registerforms.h"
#include "stockdocs/stokkolietiket.h"
#include "stockdocs/stokmaliyet.h"
#include "stockdocs/tests/shots/belgefirmasi.h"
#include "stockdocs/uretimhar.h"
#include "stockdocs/uretimhar_kur.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace {

using namespace vx;

// Prepares the firm, the session and the rows, then opens invoice 1 and runs the commands from
// that one form. The modal windows are pictured from handlers that run while the window is up, the
// others directly after they are opened. The invoice stays open until the end because the commands
// are actions of its form.
int shotPage(int argc, char** argv)
{
    // Qt needs the application object before the first widget is created, so it comes ahead of
    // everything else.
    VxApplication app(argc, argv);
    // Without an argument the pictures go to the current directory.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // Declared before the session scope, so it is destroyed after it and the database outlives the
    // session that uses it.
    vx::testing::TempFirm firm;
    vxshots::belgeTablolari(firm);
    Database& db = firm.db();
    {
        const auto sysdef = vx::testing::openSysdef();
        // The barcode dialog needs this table, which the shared set does not create.
        createTable(db, readTableSchema(*sysdef, "STOKBARKOD"));
    }
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_STOKMALIYET','stokkolietiket')");
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    vxshots::belgeOturumu();
    // Codes and names are paired by index, so slot 1 must be USD in both arrays. Slot 0 of the
    // codes was set to TL by belgeOturumu().
    session().DovizKodlari[1] = QStringLiteral("USD");
    session().DovizKodlari[2] = QStringLiteral("EUR");
    session().DovizAdlari[0] = QStringLiteral("Türk Lirası");
    session().DovizAdlari[1] = QStringLiteral("ABD Doları");
    session().DovizAdlari[2] = QStringLiteral("Euro");
    session().DovizAdlari[3] = QStringLiteral("İngiliz Sterlini");
    session().DovizKodlari[3] = QStringLiteral("GBP");
    // Four decimals, as many as the rates inserted into KUR below have.
    session().DovizTutarOndalik = 4;
    vx::testing::ScriptedDialogHost host;
    registerStockDocsForms();
    // The statements after this build on its rows: the UPDATE needs MDM-01 to exist, and the
    // STOKBIRIM insert selects from STOK.
    vxshots::belgeKayitlari(db);
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('STOK', 'STK_MALIYET', 'Ortalama (Tamamı)')");
    db.exec("UPDATE STOK SET MASRAFYUZDE=5, GIRFIYAT=1100, GIRPCNS='TL' WHERE STOKKOD='MDM-01'");
    db.exec("INSERT INTO STOKBARKOD (STBARKOD, STOKKOD) VALUES ('8690000000011', 'KBL-05')");
    // One row per item in STOK, so the three items get the unit ADET with factor 1.
    db.exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) SELECT STOKKOD, 'ADET', 1 FROM STOK");
    // The totals are made from the number to keep them apart: 801 gives 2001, 802 gives 2002, 803
    // gives 2003. Only 803 has a discount.
    for (const auto& [no, ev, t] : {std::tuple{801, "IRS-2026-0031", 10}, std::tuple{802, "IRS-2026-0034", 14},
                                    std::tuple{803, "IRS-2026-0040", 16}})
        db.exec("INSERT INTO IRSM (FISNO, KODU, FISTURU, EVRAKNO, TARIH, ACIKLAMA, GENTOP, DOVKOD, GENTOPC, FISKONTO) "
                "VALUES (:N, '120.01', 'Satış', :E, :T, 'Aralık sevkiyatı', :G, 'TL', :G, :I)",
                {{"N", no}, {"E", ev}, {"T", QDateTime(QDate(2026, 12, t), QTime(0, 0))}, {"G", 1200.0 + no},
                 {"I", no == 803 ? 5 : 0}});
    const QDateTime alis(QDate(2026, 11, 3), QTime(0, 0));
    // Total amounts, not unit prices: 22000 / 20 = 1100 for MDM-01, the same as its GIRFIYAT
    // above, then 45 for KBL-05 and 170 for ADP-12.
    const std::tuple<double, const char*, double, double> alislar[] = {
        {91, "MDM-01", 20, 22000}, {92, "KBL-05", 100, 4500}, {93, "ADP-12", 30, 5100}};
    // The purchases stand under slip number 90, apart from the lines of slips 1 and 2, and are
    // dated before the invoice.
    for (const auto& [ref, kod, miktar, tutar] : alislar)
        db.exec("INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, GC, FISTURU, MIKTAR, BCARPAN, TUTAR, DOVKOD, TARIH) "
                "VALUES (:R, 90, :K, 'G', 'Alış', :M, 1, :T, 'TL', :D)",
                {{"R", ref}, {"K", kod}, {"M", miktar}, {"T", tutar}, {"D", alis}});
    // Dated by the session's own date, so the rates follow if the date given to the scope changes.
    // GBP gets no rate here.
    db.exec("INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('USD', :T, 34.8125)", {{"T", session().OturumTarihi}});
    db.exec("INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('EUR', :T, 36.4410)", {{"T", session().OturumTarihi}});

    Turetimhar* fatura = furetimharAc("04", "0050", false, 1, QString(), false, nullptr);
    // The header row was inserted without totals, so they are worked out before the form is
    // pictured.
    fatura->kurallar.toplamlariHesapla();
    fatura->resize(1150, 640);

    // "İrsaliye Aktar" with one waybill marked.
    Tfirsaktar* irs = irsaktarAc("S", "120.01", "Satış", 1, fatura);
    // Moving to the first row beforehand makes the marked waybill a fixed one.
    irs->liste.First();
    irs->irssecim();
    vx::testing::shoot(irs, folder + "/irsaktar.png", QSize(900, 300));
    irs->btnCikis->click();

    // The cost window's list.
    host.onModal("Tfstokmaliyet", [&] {
        fstokmaliyet->tbListe->click();
        vx::testing::shoot(fstokmaliyet, folder + "/stokmaliyet.png", QSize(1200, 320));
        return 0;
    });
    // trigger() runs the command at once and the modal window opens inside this call, so its
    // handler has to be registered before this line.
    fatura->Maliyetler1->trigger();

    // The barcode dialog after a read.
    host.onModal("Tffatbarkodgirisi", [&] {
        // The code belongs to KBL-05. It is added once and then typed again without adding, so the
        // picture shows one finished read and a filled edit.
        ffatbarkodgirisi->edBarkod->setText("8690000000011");
        ffatbarkodgirisi->btnEkle->click();
        ffatbarkodgirisi->edBarkod->setText("8690000000011");
        vx::testing::shoot(ffatbarkodgirisi, folder + "/barkodgirisi.png");
        return 0;
    });
    fatura->BarkodGirisi1->trigger();

    // The rate dialog.
    host.onModal("Tfuretimhar_kur", [&] {
        vx::testing::shoot(furetimhar_kur, folder + "/kurguncelle.png", QSize(320, 210));
        return 0;
    });
    fatura->KurGuncelle1->trigger();

    // The parcel labels.
    Tfstokkolietiket* koli = stokkolietiketAc("120.01", "Kadıköy/İstanbul", "FT-000142");
    // This window is not modal: the opening call returns the form, so it is pictured and closed
    // here without a handler.
    vx::testing::shoot(koli, folder + "/kolietiketi.png");
    koli->close();

    // The invoice with the long description of its first line open.
    fatura->show();
    const int c = fatura->DBGrid2->columnOf("STOKACIK");
    // If the grid has no such column, the editor is skipped and the invoice is still pictured.
    if (c >= 0) {
        const QModelIndex i = fatura->DBGrid2->model()->index(0, c);
        // The cell is made current and scrolled into view first, because the editor opened below
        // belongs to this index.
        fatura->DBGrid2->view()->setCurrentIndex(i);
        fatura->DBGrid2->view()->scrollTo(i);
        fatura->StokAcikGoster = true;
        fatura->stokAcikAc(i);
        fatura->reStokAcik->setPlainText("ADSL2+ modem, 4 port, kablosuz; kutu içinde adaptör ve kablo.");
    }
    vx::testing::shoot(fatura, folder + "/uretimhar_stokacik.png", QSize(1150, 640));
    // Cancelled before closing, so the form is not closed in the middle of an edit.
    fatura->btncancel->click();
    fatura->close();
    return 0;
}

// The initializer runs before main(), so linking this source is enough to make the page known
// under its name. Nothing reads the variable, hence the attribute.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("belgekomut", shotPage);

} // namespace
