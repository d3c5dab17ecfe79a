// Saves pictures of the systems picker over a scratch firm: a system with its sub-systems below
// it, and a search over every column that found a sub-system: service_shots altsistemler OUTDIR.
#include "framework/vxapplication.h"
#include "service/altsistemler.h"
#include "service/registerforms.h"
#include "service/tests/fixture.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/shotpages.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

using namespace vx;

// Fills a scratch firm with ten systems of one customer, opens the picker on that customer and
// pictures it before and after a search. The exit code tells the outcomes apart: 2 for no output
// directory, 1 when the picker does not open, 3 when the dialog host has gathered texts, 0
// otherwise. The pictures are already saved when 3 is returned.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    vx::testing::TempFirm firm;
    firm.createTables(QStringList{"PARL"} + vx::testing::serviceTables());
    Database& db = firm.db();
    vx::testing::copyServiceDesigns(db);
    // A null QTime with a valid date gives midnight, so the stored values carry no time of day.
    auto day = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime()); };
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA, ADRES, SEMT, SEHIR) VALUES ('120-001', 'K', 'Anadolu Makina San. A.Ş.', "
            "'Ostim OSB 1234. Cad. No: 5', 'YENİMAHALLE', 'ANKARA')");
    // An empty ust marks a top system, and an invalid garanti marks a system with no such date.
    // The insert below turns both into NULL.
    struct Sys {
        const char *sisno, *ust, *sistem, *marka, *mod, *serino;
        QDateTime montaj, garanti;
        const char* durum;
    };
    // Five top systems and five sub-systems. A sub-system's ust has to repeat the sisno of a row
    // in this table, as 01-1 does with 01.
    const Sys systems[] = {
        {"01", "", "Kazan", "Buderus", "Logano G334", "BD-334-1187", day(2021, 10, 4), day(2026, 10, 4), "Aktif"},
        {"01-1", "01", "Brülör", "Riello", "RS 50", "RL-50-7781", day(2021, 10, 4), day(2026, 10, 4), "Aktif"},
        {"01-2", "01", "Pompa", "Wilo", "Stratos 40", "WL-40-2290", day(2022, 3, 12), day(2025, 3, 12), "Aktif"},
        {"01-3", "01", "Genleşme Tankı", "Elbi", "DL-200", "EL-200-0912", day(2021, 10, 4), QDateTime(), "Arızalı"},
        {"02", "", "Klima", "Daikin", "FTXM35", "DK-35-4410", day(2023, 5, 20), day(2028, 5, 20), "Aktif"},
        {"02-1", "02", "Dış Ünite", "Daikin", "RXM35", "DK-R35-4411", day(2023, 5, 20), day(2028, 5, 20), "Aktif"},
        {"03", "", "Jeneratör", "Aksa", "APD 110", "AK-110-0071", day(2019, 1, 15), day(2022, 1, 15), "Pasif"},
        {"04", "", "Hidrofor", "Grundfos", "Hydro Multi-E", "GF-HM-5520", day(2024, 8, 1), day(2027, 8, 1), "Aktif"},
        {"04-1", "04", "Basınç Tankı", "Varem", "Maxivarem 100", "VR-100-3318", day(2024, 8, 1), QDateTime(), "Aktif"},
        {"05", "", "Asansör", "Otis", "Gen2", "OT-G2-8842", day(2020, 6, 30), day(2023, 6, 30), "Aktif"},
    };
    // Row 01 binds NULL for USTSISNO while 01-1 binds 01. Rows 01-3 and 04-1 bind NULL for
    // GBITTAR, since their garanti is a default QDateTime.
    for (const Sys& s : systems)
        db.exec("INSERT INTO TEKNIKT (KODU, SISNO, USTSISNO, SISTEM, MARKA, MOD, SERINO, MONTARIH, GBITTAR, DURUM) "
                "VALUES ('120-001', :S, :U, :SI, :M, :MO, :SE, :MT, :G, :D)",
                {{"S", s.sisno}, {"U", *s.ust ? QVariant(QString::fromUtf8(s.ust)) : QVariant()},
                 {"SI", QString::fromUtf8(s.sistem)}, {"M", s.marka}, {"MO", s.mod}, {"SE", s.serino},
                 {"MT", s.montaj}, {"G", s.garanti.isValid() ? QVariant(s.garanti) : QVariant()},
                 {"D", QString::fromUtf8(s.durum)}});
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    vx::testing::ScriptedDialogHost host;
    registerServiceForms();

    Tfaltsistemler* f = altsistemlerAc("120-001");
    if (!f) return 1;
    vx::testing::shoot(f, out + "/service-altsistemler.png", QSize(900, 560));
    // click() also emits the clicked signal, which setChecked() would not. The box is switched
    // before the text is typed, so the search already covers every column.
    f->chkFindAll->click();
    // One row carries this brand, the pump 01-2, and it is stored with a capital letter, so the
    // picture relies on a search that ignores case.
    f->aramatext->setText("wilo");
    vx::testing::shoot(f, out + "/service-altsistemler-arama.png", QSize(900, 560));
    return host.texts().isEmpty() ? 0 : 3;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("altsistemler", shotPage);

} // namespace
