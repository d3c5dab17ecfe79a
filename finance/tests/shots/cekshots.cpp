// Saves pictures of the cheque slip over a scratch firm: an endorsement slip with its lines
// on the entry page and the list of all slips. finance_shots cek OUTDIR.
#include "finance/cek.h"
#include "finance/tests/shots/chequeshotfirm.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "framework/guarded.h"
#include "framework/vxapplication.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QToolButton>

namespace {

using namespace vx;

// First saves three cheques, then endorses two of them beside an own cheque, and finally opens the
// slip list over both slips. Returns 2 without an output directory, 1 when any dialog message was
// collected, and otherwise 0.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::ChequeShotFirm shots("XOBJ = '0550'", "RKODU IN ('L_CEKB', 'F_CEK1')");
    // Both references point into shots, which therefore has to live until the end of the function.
    Database& db = shots.firm.db();
    testing::ScriptedDialogHost& dialogs = shots.dialogs;

    // Three customer cheques into the portfolio.
    Tfcek* giris = cekAc({.yeni = true, .tur = QStringLiteral("51")});
    giris->cekb.FieldByName("KODU").setValue("120.001");
    giris->cekb.FieldByName("EVRAK").setValue("GB-2026/118");
    giris->cekb.FieldByName("ACIKLAMA").setValue("Aralık tahsilatı");
    const std::tuple<const char*, const char*, const char*, double, int> cheques[] = {
        {"Demir Çelik San.", "Akbank", "4410023", 45000, 31}, {"Demir Çelik San.", "İş Bankası", "0098871", 27500.5, 62},
        {"Kaya İnşaat", "Yapı Kredi", "7730145", 12800, 90}};
    // Each cheque is a full Append and Post on the line set. The due date counts from the
    // session's day: 31, 62 and 90 days after 19 December 2026 give 19 January, 19 February and 19
    // March 2027.
    for (const auto& [borclu, banka, no, tutar, gun] : cheques) {
        giris->cekh.Append();
        giris->cekh.FieldByName("BORCLU").setValue(QString::fromUtf8(borclu));
        giris->cekh.FieldByName("BANKA").setValue(QString::fromUtf8(banka));
        giris->cekh.FieldByName("SUBE").setValue(QStringLiteral("Ostim"));
        giris->cekh.FieldByName("CEKNO").setValue(QLatin1String(no));
        giris->cekh.FieldByName("TUTAR").setValue(tutar);
        giris->cekh.FieldByName("VADE").setValue(QDateTime(QDate(2026, 12, 19).addDays(gun), QTime(0, 0)));
        giris->cekh.Post();
    }
    runGuarded([&] { giris->btnpost->click(); });
    // Read after the save, when CEKM holds just these three cheques, so the minimum is the first
    // one and first + 1 the second.
    const double first = db.scalar("SELECT MIN(EREFNO) FROM CEKM").toDouble();
    delete giris;

    // Two of them endorsed to a supplier with an own cheque beside them.
    Tfcek* ciro = cekAc({.yeni = true, .tur = QStringLiteral("52")});
    ciro->cekb.FieldByName("KODU").setValue("320.014");
    ciro->cekb.FieldByName("EVRAK").setValue("CR-2026/041");
    ciro->cekb.FieldByName("ACIKLAMA").setValue("Hammadde ödemesi");
    ciro->addCardLine(first);
    ciro->addCardLine(first + 1);
    // An own cheque has no card to pick, so its line is typed in field by field. FIRCEK marks it,
    // and BKODU names the bank account that ChequeShotFirm creates.
    ciro->cekh.Append();
    ciro->cekh.FieldByName("FIRCEK").setValue("E");
    ciro->cekh.FieldByName("BKODU").setValue("GARANTI-TL");
    ciro->cekh.FieldByName("CEKNO").setValue("G-000412");
    ciro->cekh.FieldByName("BORCLU").setValue(QStringLiteral("Vorta Teknoloji"));
    ciro->cekh.FieldByName("TUTAR").setValue(15000);
    ciro->cekh.FieldByName("VADE").setValue(QDateTime(QDate(2027, 2, 28), QTime(0, 0)));
    ciro->cekh.Post();
    // The slip is still unsaved at the first picture, so the totals are worked out by an explicit
    // call. Its lines come to 45000 + 27500.5 + 15000 = 87500.5.
    runGuarded([&] { ciro->BordroToplam(); });
    testing::shoot(ciro, out + "/finance-cek-ciro.png", QSize(1300, 620));
    // Saving between two pictures of the same size lets the slip be compared before and after.
    runGuarded([&] { ciro->btnpost->click(); });
    testing::shoot(ciro, out + "/finance-cek-ciro-kayitli.png", QSize(1300, 620));
    delete ciro;

    // Without yeni or tur the form opens on the list instead of a new slip.
    Tfcek* liste = cekAc({});
    testing::shoot(liste, out + "/finance-cek-liste.png", QSize(1100, 500));
    // Acts on the row the list opens with and brings up that slip for the last picture.
    runGuarded([&] { liste->DBGrid1DblClick(); });
    testing::shoot(liste, out + "/finance-cek-liste-giris.png", QSize(1300, 620));
    const QStringList texts = dialogs.texts();
    // The messages are printed before the exit code reports them, so a failed run shows what the
    // forms said.
    for (const QString& t : texts) qWarning("%s", qPrintable(t));
    return texts.isEmpty() ? 0 : 1;
}

// Makes the page known under the word cek as the program starts.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("cek", shotPage);

} // namespace
