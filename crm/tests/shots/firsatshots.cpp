// Saves pictures of an opportunity with its lines and totals and of the opportunity
// follow-up list over a scratch firm: crm_shots firsat OUTDIR.
#include "core/db/database.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "crm/firsat.h"
#include "crm/firsattakip.h"
#include "crm/registerforms.h"
#include "framework/vxapplication.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QToolButton>

namespace {

using namespace vx;
using testing::shoot;

// Seeds a scratch firm with two opportunities, then pictures number 501 in its own window and both
// in the follow-up list. Number 501 is stored without line amounts or a grand total, so the form
// is put into edit mode, made to compute them and posted before its picture is taken. The list
// opens afterwards and reads the posted result from the same database. Exit codes tell the
// failures apart: 2 for a missing folder, 1 for a window that did not open, 3 for a dialog that
// left a text.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createAllTables();
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YITML", "XOBJ = '0162'");
    testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_FIRSAT', 'L_FIRSATH', 'L_GORUSMELER')");
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    // The period spans 2026, and the records dated 18 December fall inside it. A null QTime gives
    // midnight, so the end is the first moment of 31 December.
    session().DonemBaslangic = QDateTime(QDate(2026, 1, 1), QTime());
    session().DonemBitis = QDateTime(QDate(2026, 12, 31), QTime());
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().DovizKodlari[1] = QStringLiteral("USD");
    session().DovizKodlari[2] = QStringLiteral("EUR");
    session().TutarOndalik = 2;
    testing::ScriptedDialogHost dialogs;
    registerCrmForms();
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('STOK', 'KDV', '20')");
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('C100', 'Anadolu Isı Sistemleri', 'K')");
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('C200', 'Ege Yapı Market', 'K')");
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ('P1', 'Ayşe Yılmaz', '99')");
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('USD', 'Amerikan Doları')");
    for (const char* s : {"KOMBİ-24", "RADYATÖR-600", "TERMOSTAT-K"})
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM) VALUES (:S, :S, 'ADET')", {{"S", QString::fromUtf8(s)}});
    const QDateTime gun(QDate(2026, 12, 18), QTime());
    db.exec("INSERT INTO FIRSAT (FISNO, EVRAKNO, TARIH, KODU, HAZIRLAYAN, OLASILIK, TAKIPTE, TEKKABUL, REVIZYON, "
            "TESLIMEDILDI, DOVKOD, USDDOVKUR, FKDV, FISKONTO, SISKONTO, TEKLIFKONU) VALUES (501, 'FR-2026-014', :T, "
            "'C100', 'P1', 60, 'E', 'H', 'H', 'H', 'TL', 35.2, 20, 5, 250, 'Isıtma sistemi yenileme')",
            {{"T", gun}});
    // Number 502 gets a fixed GENTOP of 4200 because it has no lines and is never opened in the
    // form, where 501 gets its totals.
    db.exec("INSERT INTO FIRSAT (FISNO, EVRAKNO, TARIH, KODU, HAZIRLAYAN, OLASILIK, TAKIPTE, DOVKOD, GENTOP, TEKLIFKONU) "
            "VALUES (502, 'FR-2026-015', :T, 'C200', 'P1', 30, 'E', 'USD', 4200, 'Mağaza ısıtması')",
            {{"T", gun}});
    int ref = 1;
    // The first element names the tuple type and the others convert to it, so prices are written
    // as doubles. The lines mix currencies under a TL head: 2 x 18500 is 37000 in TL, 12 x 85 is
    // 1020 in USD, both before the 10 in ISKONTO.
    for (auto [s, n, fiyat, kdv, dov] : {std::tuple{"KOMBİ-24", 2, 18500.0, 20, "TL"}, {"RADYATÖR-600", 12, 85.0, 20, "USD"},
                                          {"TERMOSTAT-K", 2, 1450.0, 10, "TL"}})
        db.exec("INSERT INTO FIRSATH (REFNO, FISNO, TARIH, STOKKOD, MIKTAR, BIRIM, FIYAT, DOVKOD, KDV, ISKONTO, ISKONTO2, "
                "ISKONTO3, MD) VALUES (:R, 501, :T, :S, :N, 'ADET', :F, :D, :K, 10, 0, 0, 'M')",
                {{"R", ref++}, {"T", gun}, {"S", QString::fromUtf8(s)}, {"N", n}, {"F", fiyat}, {"D", QString::fromLatin1(dov)},
                 {"K", kdv}});
    db.exec("INSERT INTO GORUSMELER (GORUSNO, KODU, TARIH, GORUSEN, AKTIVITE, HANGI_YOLLA, ACIKLAMA, FIRSATNO) VALUES "
            "(1, 'C100', :T, 'P1', 'ZİYARET', 'YÜZYÜZE', 'Keşif yapıldı', 501)",
            {{"T", gun}});

    Tffirsat* f = firsatAc(false, false, QStringLiteral("FISNO=501"), 0, 0, QStringLiteral("1"), QString(),
                           session().OturumTarihi, nullptr);
    if (!f) return 1;
    // The amounts and totals as the form computes them.
    f->btnedit->click();
    // Record numbers start at 1, so the last one equals RecordCount. SatirTutarHesapla takes no
    // argument and works on the current record, which is why the cursor moves first.
    for (int r = 1; r <= f->firsath.RecordCount(); ++r) {
        f->firsath.setRecNo(r);
        f->SatirTutarHesapla();
    }
    // Comes after the loop because the totals build on the line amounts, and before the post so
    // that both are saved together.
    f->FirsatToplamHesapla();
    f->btnpost->click();
    // The loop left the cursor on the last line; the picture is to show the first one as current.
    f->firsath.First();
    shoot(f, out + "/crm-firsat.png", QSize(1100, 640));
    delete f;

    // Answers the query screen in code: the third argument is emptied and true lets the opening go
    // on. The handler stays in place as long as `ekran` lives, so it must be created before the
    // list is opened.
    auto ekran = queryScreenSeam().scoped([](const QString&, const QString&, QString& w, QString&) {
        w.clear();
        return true;
    });
    TfFirsatTakip* t = FirsatTakipAc();
    if (!t) return 1;
    shoot(t, out + "/crm-firsattakip.png", QSize(1000, 640));
    delete t;
    // A message box nobody expected fails the run with 3, although both pictures are already on
    // disk.
    return dialogs.texts().isEmpty() ? 0 : 3;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("firsat", shotPage);

} // namespace
