// Saves pictures of the order form's command menu and of the long-description editor open
// over a line: orders_shots sipariscikti <folder>; run under Xvfb.
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "framework/datagrid.h"
#include "framework/vxapplication.h"
#include "orders/registerforms.h"
#include "orders/siparis.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace {

using namespace vx;

// One form yields all three pictures, so each step has to leave it ready for the next: the menu is
// hidden before the editor opens, and the editor is closed before the edit is cancelled.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML",
                       "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "OKOD",
                       "KART", "KARTADRES", "STOK", "STOKBIRIM", "STOKF", "STOKRAF", "STOKBARKOD", "DOVIZ", "KUR",
                       "PERS", "TEKPROJE", "TEKNIKT", "ARZ", "SIPM", "SIPH", "SIPTAKIPH", "STOKHAR", "BELGE", "NOTYAZ",
                       "RENK", "GORUSMELER", "SERVIS", "TEKLIFNOT"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0099','0100','0101','0102','0104')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_SIPM','L_SIPDET','L_GORUSMELER')");
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    // TL has to match the DOVKOD inserted into DOVIZ and the currency given on the stock cards,
    // the order and its lines.
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().TutarOndalik = 2;
    session().MiktarOndalik = 2;
    vx::testing::ScriptedDialogHost host;
    registerOrdersForms();
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('STOK', 'KDV', '20')");
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('120.01', 'Öztürk Bilişim Ltd. Şti.')");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS) VALUES ('MDM-01', 'ADSL Modem', 'ADET', 20, "
            "1450, 'TL')");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS) VALUES ('KBL-05', 'Ethernet Kablosu 5 m', "
            "'ADET', 20, 85, 'TL')");
    // One day before the session date. The order binds it once as :T and uses it for both TARIH
    // and TERMINTAR.
    const QDateTime tarih(QDate(2026, 12, 18), QTime(0, 0));
    db.exec("INSERT INTO SIPM (SIPNO, FISTURU, EVRAKNO, TARIH, TERMINTAR, KODU, KAPALI, DOVKOD, FKDV, SIPONAY, "
            "ACIKLAMA) VALUES (1, 'Verilen', 'SV-000318', :T, :T, '120.01', 'H', 'TL', 20, 'Sevkedilebilir', "
            "'Ocak alımı')",
            {{"T", tarih}});
    // Quantity times price gives 10 x 1450 = 14500 and 25 x 85 = 2125, or 16625 together. The
    // first line carries a description for the editor to show; the second leaves it empty.
    const std::tuple<double, const char*, double, double, const char*> lines[] = {
        {11, "MDM-01", 10, 1450, "Kutulu, garanti belgesiyle"}, {12, "KBL-05", 25, 85, ""}};
    // The single :N fills both SIPHNO and SIRANO, so the lines are numbered 11 and 12 in both
    // columns.
    for (const auto& [no, kod, miktar, fiyat, acik] : lines)
        db.exec("INSERT INTO SIPH (SIPHNO, SIRANO, SIPNO, FISTURU, KODU, TARIH, STOKKOD, MIKTAR, BIRIM, FIYAT, DOVKOD, "
                "DOVKUR, KDV, KDVDAH, ISKONTO, DURUM, KAPALI, REZERVE, TESLIMEDILEN, VERILEN, STOKACIK) VALUES (:N, :N, "
                "1, 'Verilen', '120.01', :T, :K, :M, 'ADET', :P, 'TL', 1, 20, 'H', 0, 'S', 'H', 'H', 0, 0, :A)",
                {{"N", no}, {"K", kod}, {"M", miktar}, {"P", fiyat}, {"T", tarih}, {"A", QString::fromUtf8(acik)}});

    // The 1 is the SIPNO inserted above, so the order and its lines must be in the tables before
    // the form opens.
    Tfsiparis* f = siparisAc(false, false, false, 1, QString(), nullptr, 0, QString(), false);
    f->btnedit->click();
    // The order was inserted without any totals, so they are worked out before the form is shot.
    f->sipHesapla(nullptr);
    vx::testing::shoot(f, folder + "/siparis_cikti_form.png", QSize(1200, 680));
    // The command menu as "İşlemler" opens it.
    f->ppMenu->popup(f->mapToGlobal(QPoint(900, 40)));
    // Unlike exec(), popup() returns at once, so the menu is still open when it is shot.
    vx::testing::shoot(f->ppMenu, folder + "/siparis_cikti_menu.png");
    f->ppMenu->hide();
    // The long-description editor over the first line's cell.
    DataGrid& g = *f->DBGrid2;
    // Looking the column up by field name keeps this working if the grid's columns are rearranged.
    const QModelIndex hucre = g.view()->model()->index(0, g.columnOf(QStringLiteral("STOKACIK")));
    // The editor is laid over the cell, so the cell is scrolled into view first.
    g.view()->scrollTo(hucre);
    // Emitting the view's signal runs the handlers of a cell click without needing a real mouse
    // event or screen position.
    emit g.view()->clicked(hucre);
    vx::testing::shoot(f, folder + "/siparis_cikti_uzunaciklama.png", QSize(1200, 680));
    f->stokAcikKapat();
    // Ends the edit begun with btnedit, leaving the order as inserted before the form closes.
    f->btncancel->click();
    f->close();
    return 0;
}

// The unnamed namespace gives this constant and shotPage internal linkage, so other shot pages can
// reuse both names; only the page name has to differ.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("sipariscikti", shotPage);

} // namespace
