// Saves pictures of the activity report's list, the contacts' special days and the firm
// statistics over a scratch firm, and their printed reports as PDF: crm_shots crmrapor OUTDIR.
#include "core/db/database.h"
#include "core/raporyazdir.h"
#include "core/session.h"
#include "crm/aktrpr.h"
#include "crm/btakiprpr.h"
#include "crm/kartyetkili_ogun_list.h"
#include "crm/pazdurum.h"
#include "crm/registerforms.h"
#include "framework/datagrid.h"
#include "framework/unboundedits.h"
#include "framework/vxapplication.h"
#include "reporting/reportengine.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shotpages.h"
#include "testing/shots.h"
#include "testing/testfirm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

using namespace vx;
using testing::shoot;

// Fills the scratch firm, then opens one screen after another, takes its pictures and deletes it
// before the next. Returns 2 without OUTDIR, 3 if a message came up on the way and 0 otherwise.
int shotPage(int argc, char** argv)
{
    // Qt needs the application object before the first widget.
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createAllTables();
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YRAPHARM",
                               "RKODU IN ('L_GORUSMELER2', 'L_BTAKIPM2', 'L_KARTYETKILI2', 'aktivite_listesi', 'pazdurum') "
                               "OR RKODU LIKE 'L_PAZDURUM%'");
    // A fixed date instead of today's, with the data below laid around it, so that the pictures do
    // not change from day to day.
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    testing::ScriptedDialogHost dialogs;
    registerCrmForms();
    // The same letters appear in ISLAH of the activities below, where a fourth one, K, has no
    // parameter here.
    for (const auto& [k, v] : {std::pair{"AKTYENIKOD", "Y"}, std::pair{"AKTBEKKOD", "B"}, std::pair{"AKTBITKOD", "T"}})
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', :K, :V)", {{"K", k}, {"V", v}});
    const char* const firmalar[] = {"Anadolu Isı Sistemleri", "Ege Yapı Market", "Karadeniz Tekstil", "Marmara Gıda",
                                    "Trakya Otomotiv", "Akdeniz Turizm", "İç Anadolu Tarım", "Doğu Enerji"};
    const char* const temsilci[] = {"AYŞE", "MEHMET", "ZEYNEP"};
    const char* const durum[] = {"SICAK", "ILIK", "SOĞUK"};
    // The first five are 'K' cards with RECGECTAR in January, March, May, July and September 2026;
    // the last three are 'P' cards with none. RECINSTAR spreads over three years: i = 7 gives 5
    // August 2025.
    for (int i = 0; i < 8; ++i) {
        const QDateTime giris(QDate(2024 + i % 3, 1 + i, 5), QTime());
        db.exec("INSERT INTO KART (KODU, FIRMA, CKP, TEMSILCI, PAZDURUM, DURUM, RECINSTAR, RECGECTAR) VALUES "
                "(:K, :F, :C, :T, :P, :D, :R, :G)",
                {{"K", QStringLiteral("C%1").arg(100 + i)}, {"F", QString::fromUtf8(firmalar[i])},
                 {"C", i < 5 ? "K" : "P"}, {"T", QString::fromUtf8(temsilci[i % 3])}, {"P", QString::fromUtf8(durum[i % 3])},
                 {"D", i % 2 ? "A" : "B"}, {"R", giris},
                 {"G", i < 5 ? QVariant(QDateTime(QDate(2026, 1 + 2 * i, 10), QTime())) : QVariant()}});
        db.exec("INSERT INTO KARTSEKTOR (KODU, SEKTORKOD) VALUES (:K, :S)",
                {{"K", QStringLiteral("C%1").arg(100 + i)}, {"S", i % 2 ? "SANAYİ" : "TİCARET"}});
    }
    const char* const kisiler[] = {"Ayla Kaya", "Berk Can", "Cem Işık", "Deniz Öz", "Ece Tan"};
    // Contact Y1 hangs on C100 through USTKODU, Y2 on C101 and so on. Birthdays fall on 3, 7, 11,
    // 15 and 19 December; wedding days on 20 November for even i and 20 December for odd i.
    for (int i = 0; i < 5; ++i)
        db.exec("INSERT INTO KART (KODU, FIRMA, CKP, USTKODU, GOREVI, CEPTEL, EMAIL, DOGTAR, EVLENMETAR) VALUES "
                "(:K, :F, 'Y', :U, 'Satınalma Müdürü', :T, :E, :D, :V)",
                {{"K", QStringLiteral("Y%1").arg(i + 1)}, {"F", QString::fromUtf8(kisiler[i])},
                 {"U", QStringLiteral("C%1").arg(100 + i)}, {"T", QStringLiteral("53%1 111 22 33").arg(i)},
                 {"E", QStringLiteral("kisi%1@ornek.com.tr").arg(i + 1)},
                 {"D", QDateTime(QDate(1970 + 3 * i, 12, 3 + 4 * i), QTime())},
                 {"V", QDateTime(QDate(1998 + i, 11 + i % 2, 20), QTime())}});
    const char* const aktivite[] = {"ZİYARET", "TELEFON", "E-POSTA"};
    const char* const islah[] = {"Y", "B", "T", "K"};
    // One activity a day from 1 to 14 December 2026, over C100 to C104. The cycles of 3, 4 and 5
    // differ in length, so person, state and customer come in changing combinations, and
    // HANGI_YOLLA is never the same as AKTIVITE in a row.
    for (int i = 0; i < 14; ++i)
        db.exec("INSERT INTO GORUSMELER (GORUSNO, KODU, TARIH, GORUSEN, AKTIVITE, HANGI_YOLLA, PAZDURUM, ISLAH, ACIKLAMA) "
                "VALUES (:N, :K, :T, :G, :A, :H, :P, :I, :C)",
                {{"N", i + 1}, {"K", QStringLiteral("C%1").arg(100 + i % 5)},
                 {"T", QDateTime(QDate(2026, 12, 1 + i), QTime(9 + i % 8, 15))}, {"G", QString::fromUtf8(temsilci[i % 3])},
                 {"A", QString::fromUtf8(aktivite[i % 3])}, {"H", QString::fromUtf8(aktivite[(i + 1) % 3])},
                 {"P", QString::fromUtf8(durum[i % 3])}, {"I", islah[i % 4]},
                 {"C", QStringLiteral("Görüşme %1: fiyat ve teslim süresi konuşuldu").arg(i + 1)}});

    TfAktRpr* a = aktrprAc();
    // The whole of December, which takes in all 14 activities.
    a->edTarih1->setDate(QDate(2026, 12, 1));
    a->edTarih2->setDate(QDate(2026, 12, 31));
    shoot(a, out + "/crm-aktrpr-sorgu.png", QSize(1000, 560));
    a->tbListe->click();
    shoot(a, out + "/crm-aktrpr-liste.png", QSize(1000, 560));
    QString pdf = out + "/crm-aktivite_listesi.pdf";
    // Takes over the print requests of the buttons below. The request is const, so a copy is
    // turned into a PDF with a file name and printed from here. pdf is captured by reference and
    // read at each call.
    raporYazdirSeam().install([&](const RaporYazdirIstegi& r) {
        RaporYazdirIstegi p = r;
        p.Cikti = RaporCikti::Pdf;
        p.Dosya = pdf;
        raporYazdir(p);
    });
    a->tbRapor2->click();
    delete a;

    TfKartYetkili_Ogun_List* k = KartYetkili_Ogun_ListAc();
    // Day and month only, and the range runs over New Year. All birthdays above lie in it; of the
    // wedding days, 20 December does and 20 November does not.
    k->aDateEdit1->setText("25/11");
    k->aDateEdit2->setText("10/01");
    k->chkEvlilik->setChecked(true);
    shoot(k, out + "/crm-ozelgun-sorgu.png", QSize(1000, 520));
    k->tbListe->click();
    shoot(k, out + "/crm-ozelgun-liste.png", QSize(1000, 520));
    delete k;

    // Contracts of the customers ending this year; C103 renewed, the rest lapsed, two still open.
    for (int i = 0; i < 5; ++i)
        db.exec("INSERT INTO BTAKIPM (BTAKIPMNO, KODU, KB, BASTAR, BITTAR, KAPALI, TUTAR, DOVKOD, DURUM) VALUES "
                "(:N, :K, 'B', :B, :E, :C, :T, 'TL', 'AKTİF')",
                {{"N", 10 + i}, {"K", QStringLiteral("C%1").arg(100 + i)}, {"B", QDateTime(QDate(2025, 2 + 2 * i, 1), QTime())},
                 {"E", QDateTime(QDate(2026, 2 + 2 * i, 1), QTime())}, {"C", i % 2 ? "H" : "E"}, {"T", 12000 + 1500 * i}});
    // Starts on 1 August 2026, the very day contract 13 of C103 ends (i = 3: month 2 + 2 * 3), and
    // runs into the next year. The other four customers have no later contract.
    db.exec("INSERT INTO BTAKIPM (BTAKIPMNO, KODU, KB, BASTAR, BITTAR, KAPALI) VALUES (20, 'C103', 'B', :B, :E, 'H')",
            {{"B", QDateTime(QDate(2026, 8, 1), QTime())}, {"E", QDateTime(QDate(2027, 8, 1), QTime())}});
    Tfbtakiprpr* b = btakiprprAc();
    b->tbListe->click();
    shoot(b, out + "/crm-btakiprpr-liste.png", QSize(1000, 420));
    delete b;

    Tfpazdurum* p = pazdurumAc();
    shoot(p, out + "/crm-pazdurum-1.png", QSize(1100, 760));
    // Pages count from 0, so this is the second one.
    p->PageControl1->setCurrentIndex(1);
    shoot(p, out + "/crm-pazdurum-2.png", QSize(1100, 760));
    // Set before the click: the handler installed for the activity list is still in place and
    // would otherwise write over that file.
    pdf = out + "/crm-pazdurum.pdf";
    p->btnRapor->click();
    delete p;
    // Messages of the whole run are printed at the end, after the pictures are saved, and one is
    // enough for exit code 3.
    for (const QString& t : dialogs.texts()) qWarning("%s", qPrintable(t));
    return dialogs.texts().isEmpty() ? 0 : 3;
}

// Initialised before main() runs, which puts the page under the name given on the command line;
// the variable itself is never read.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("crmrapor", shotPage);

} // namespace
