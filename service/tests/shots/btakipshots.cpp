// Saves pictures of a rental contract with its pages and of the visit generator over a scratch
// firm: service_shots btakip OUTDIR.
#include "core/db/query.h"
#include "core/session.h"
#include "framework/vxapplication.h"
#include "service/btakip.h"
#include "service/btakipoto.h"
#include "service/registerforms.h"
#include "service/tests/fixture.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using namespace vx;

// Sets up one rental contract with three devices and a visit plan, pictures the contract and each
// of its pages, then runs the visit generator and pictures the contract again. The generator is a
// modal dialog, so its fields are filled and its picture taken in a handler that runs while the
// contract form waits. The contract form from the first picture is reused for the last one. It
// returns 2 without an output directory and 0 at the end.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    vx::testing::TempFirm firm;
    firm.createTables(QStringList{"PARL", "GORUSMELER", "UYARI", "ODEMEPLNM", "ODEMEPLNH"} + vx::testing::serviceTables());
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0900','0901','0902')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_BTAKIPM','L_BTAKIPH','L_BTAKIPMGH','L_GORUSMELER')");
    auto exec = [&](const char* sql, const Params& p = {}) { db.exec(QString::fromUtf8(sql), p); };
    const auto day = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
    exec("INSERT INTO KART (KODU, CKP, FIRMA) VALUES ('120-001', 'K', 'Anadolu Makina San. A.Ş.')");
    exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
    exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('SIS_DRM', 'SOZ', 'Sözleşmeli')");
    for (const auto& [s, m, n] : {std::tuple{"01", "IR-2520", "CN-1001"}, {"02", "IR-2520", "CN-1002"}, {"03", "IR-C3025", "CN-2040"}})
        exec("INSERT INTO TEKNIKT (KODU, SISNO, MARKA, MOD, SERINO) VALUES ('120-001', :S, 'Canon', :M, :N)",
             {{"S", QString::fromLatin1(s)}, {"M", QString::fromLatin1(m)}, {"N", QString::fromLatin1(n)}});
    // The amounts agree with the device rows below: three devices at 1000 make a KIRABEDELI of
    // 3000, and twelve months of that make the TUTAR of 36000. Change them together.
    exec("INSERT INTO BTAKIPM (BTAKIPMNO, KODU, KB, BASTAR, BITTAR, KAPALI, DURUM, TUTAR, DOVKOD, OTELE, OTELEBAS, "
         "OTELESURE, FIREHES, GARSURE, KIRABEDELI, KOPYASB, KOPYASBFIYAT, KOPYARENK, KOPYARENKFIYAT, AKSESUAR1, AKSESUAR2, "
         "EKMADDE1) VALUES (7, '120-001', 'K', :B, :E, 'H', 'SOZ', 36000, 'TL', 'H', 'H', 'H', 'H', 'A', 3000, 5000, 0.35, "
         "1000, 1.9, 'Kağıt çekmecesi', 'Doküman besleyici', 'Toner ve drum kiraya dahildir')",
         {{"B", day(2026, 1, 1)}, {"E", day(2026, 12, 31)}});
    // The counter runs on through both tables: the devices take 1 to 3 and the visits 4 to 15.
    int ref = 0;
    for (const char* s : {"01", "02", "03"})
        exec("INSERT INTO BTAKIPMGH (BTAKIPMGHNO, BTAKIPMNO, KODU, SISNO, ACIKLAMA, TUTAR, DOVKOD, DOVKUR, TUTARTL) VALUES "
             "(:R, 7, '120-001', :S, 'Aylık kira', 1000, 'TL', 1, 1000)",
             {{"R", ++ref}, {"S", QString::fromLatin1(s)}});
    // The months are 1, 4, 7 and 10, each with a visit for all three devices on the 15th, so
    // twelve visits lie within the contract's dates. They are open and have slip 0.
    for (int m = 1; m <= 12; m += 3)
        for (const char* s : {"01", "02", "03"})
            exec("INSERT INTO BTAKIPH (BTAKIPHNO, BTAKIPMNO, SISNO, BAKTAR, ACIKLAMA, AFIS, KAPALI) VALUES "
                 "(:R, 7, :S, :T, 'Periyodik bakım', 0, 'H')",
                 {{"R", ++ref}, {"S", QString::fromLatin1(s)}, {"T", day(2026, m, 15)}});
    // BTAKIPMNO 7 ties the talk to the contract, which gives the activity page a row to show.
    exec("INSERT INTO GORUSMELER (GORUSNO, KODU, TARIH, GORUSEN, GORUSULEN, AKTIVITE, ACIKLAMA, BTAKIPMNO) VALUES "
         "(1, '120-001', :T, 'Ayşe', 'Mehmet Bey', 'Ziyaret', 'Sözleşme yenileme görüşmesi', 7)",
         {{"T", day(2026, 11, 20)}});
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    session().DovizKodlari[0] = QStringLiteral("TL");
    vx::testing::ScriptedDialogHost host;
    registerServiceForms();

    // The condition narrows the form to contract 7; the later call with an empty condition is the
    // one pictured as a list.
    Tfbtakip* f = btakipAc(false, QStringLiteral("BTAKIPMNO=7"), QStringLiteral("K"), QStringLiteral("1"));
    const QSize size(1180, 720);
    vx::testing::shoot(f, out + "/btakip-kiralik.png", size);
    // The file name comes from the page's object name in lower case, so renaming a page in the
    // form renames its picture.
    for (QWidget* page : {f->TabKapsam, f->TabKopya, f->TabAksesuar, f->TabAktivite}) {
        f->PageGiris->setCurrentWidget(page);
        vx::testing::shoot(f, out + "/btakip-" + page->objectName().toLower() + ".png", size);
    }
    Tfbtakip* liste = btakipAc(false, QString(), QStringLiteral("K"));
    vx::testing::shoot(liste, out + "/btakip-liste.png", QSize(1000, 500));

    // Registered before OtomatikBakim1Click, which opens the dialog. The handler looks up
    // fbtakipoto when it runs, since the dialog belongs to that later call.
    host.onModal(QStringLiteral("Tfbtakipoto"), [&] {
        fbtakipoto->Edit3->setText(QStringLiteral("3"));
        fbtakipoto->rbTumSistemler->setChecked(true);
        vx::testing::shoot(fbtakipoto, out + "/btakip-otomatik.png");
        // The answer is queued after the picture and before btnTamamClick, which asks for a
        // confirmation.
        host.answer(mrYes);
        fbtakipoto->btnTamamClick();
        // Hands back the result the dialog itself arrived at, so the contract form sees whether
        // the generator was accepted.
        return fbtakipoto->result();
    });
    // The loop above ended on the activity page, so the page with the devices is brought back
    // before the visits are generated and pictured.
    f->PageGiris->setCurrentWidget(f->TabKapsam);
    f->OtomatikBakim1Click();
    vx::testing::shoot(f, out + "/btakip-uretilen.png", size);
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("btakip", shotPage);

} // namespace
