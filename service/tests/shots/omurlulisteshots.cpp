// Saves pictures of the life-limited parts query form and of its control list over a scratch
// firm: service_shots omurluliste OUTDIR.
#include "core/db/query.h"
#include "framework/vxapplication.h"
#include "service/arz_omurlu_list.h"
#include "service/arz_omurlu_sor.h"
#include "service/registerforms.h"
#include "service/tests/fixture.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QToolButton>

namespace {

using namespace vx;

// Writes customers, systems and parts into a scratch firm, opens the query form, presses its
// button and photographs the list window that appears. The list is produced by the form itself, so
// the second picture depends on the first window having worked. Returns 2 without an output
// directory and 1 when no list window is found.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    vx::testing::TempFirm firm;
    firm.createTables(QStringList{"PARL"} + vx::testing::serviceTables());
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_OTAKIP5','L_OTAKIP6','L_OTAKIP7')");
    auto day = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime()); };
    db.exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('OMURKOD', 'TONER', 'Toner kartuşu'), "
            "('OMURKOD', 'DRUM', 'Drum ünitesi'), ('OMURKOD', 'FIXER', 'Isıtıcı ünite')");
    struct Kart {
        const char *kodu, *firma, *cep, *email, *fax;
    };
    // The second customer has no fax number and the third no e-mail address, so the rows differ in
    // which contact details are blank.
    for (const Kart& k : {Kart{"120-001", "Anadolu Makina San. A.Ş.", "0532 111 22 33", "info@anadolumakina.com.tr",
                               "0312 385 10 11"},
                          Kart{"120-014", "Kuzey Ofis Ltd.", "0533 444 55 66", "satin@kuzeyofis.com", ""},
                          Kart{"120-027", "Çağlar Hukuk Bürosu", "0542 777 88 99", "", "0312 440 12 12"}})
        db.exec("INSERT INTO KART (KODU, CKP, FIRMA, CEPTEL, EMAIL, FAX, SEHIR) VALUES (:K, 'K', :F, :C, :E, :X, 'ANKARA')",
                {{"K", k.kodu}, {"F", QString::fromUtf8(k.firma)}, {"C", k.cep}, {"E", k.email}, {"X", k.fax}});
    // An invalid garanti is stored as NULL, as for the system of 120-027.
    struct Sistem {
        const char *kodu, *sisno, *mod;
        QDateTime garanti;
    };
    // Measured from 19 December 2026, two of the dates are past, one is ahead and one is absent.
    for (const Sistem& s : {Sistem{"120-001", "01", "IR-2520", day(2025, 3, 15)}, Sistem{"120-001", "02", "IR-2530", day(2027, 6, 1)},
                            Sistem{"120-014", "01", "LJ-400", day(2026, 1, 1)}, Sistem{"120-027", "01", "MF-230", QDateTime()}})
        db.exec("INSERT INTO TEKNIKT (KODU, SISNO, SISTEM, MOD, GBITTAR, DURUM) VALUES (:K, :S, 'Fotokopi', :M, :G, 'A')",
                {{"K", s.kodu}, {"S", s.sisno}, {"M", s.mod}, {"G", s.garanti.isValid() ? QVariant(s.garanti) : QVariant()}});
    // degisimtar is set for a single part; in the other rows it stays invalid and is written as
    // NULL.
    struct Parca {
        const char *kodu, *sisno, *omurkod;
        int degisimno, numson2;
        QDateTime degisimtar;
    };
    // The first part has NUMSON2 500 above DEGISIMNO, the third 400 above. The DRUM row is 50000
    // below and the last row 4900 below (9000 - 4100). FIXER has 0 as its number and relies on a
    // date instead, equal to the session date. ORTOMUR is 14600 in each of these rows, the DRUM
    // included.
    for (const Parca& p : {Parca{"120-001", "01", "TONER", 12000, 12500, {}}, Parca{"120-001", "01", "DRUM", 62500, 12500, {}},
                           Parca{"120-001", "02", "TONER", 30100, 30500, {}},
                           Parca{"120-014", "01", "FIXER", 0, 8800, day(2026, 12, 19)},
                           Parca{"120-027", "01", "TONER", 9000, 4100, {}}})
        db.exec("INSERT INTO OTAKIP (KODU, SISNO, OMURKOD, ORTOMUR, DEGISIMNO, NUMSON2, DEGISIMTAR) VALUES "
                "(:K, :S, :O, 14600, :D, :N, :T)",
                {{"K", p.kodu}, {"S", p.sisno}, {"O", p.omurkod}, {"D", p.degisimno}, {"N", p.numson2},
                 {"T", p.degisimtar.isValid() ? QVariant(p.degisimtar) : QVariant()}});
    // The FIXER row's date is this same day, so changing one without the other changes what that
    // row stands for.
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    vx::testing::ScriptedDialogHost host;
    registerServiceForms();

    Tfarz_omurlu_sor* f = arz_omurlu_sorAc(QString(), QStringLiteral("K"));
    vx::testing::shoot(f, out + "/service-omurlu-sor.png", QSize(700, 720));
    // The click gives back no pointer to the window it opens, so the list is looked up among the
    // application's top-level widgets afterwards.
    f->BitBtn1->click();
    Tfarz_omurlu_list* l = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<Tfarz_omurlu_list*>(w)) l = c;
    // Without a list there is nothing to photograph. Code 1 tells this apart from the 2 returned
    // for an absent argument.
    if (!l) return 1;
    vx::testing::shoot(l, out + "/service-omurlu-list-k.png", QSize(1100, 420));
    return 0;
}

// Registered at program start under the command line word "omurluliste".
[[maybe_unused]] const bool registered = vx::testing::addShotPage("omurluliste", shotPage);

} // namespace
