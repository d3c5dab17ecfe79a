// Saves pictures of the cheque picker with ticked rows, a cheque card, the series dialog, the
// cheque list's query and its printed preview (a PDF page as PNG) and the movement list.
// finance_shots cekkart OUTDIR.
#include "core/raporyazdir.h"
#include "finance/cek.h"
#include "finance/cek_siraliolustur.h"
#include "finance/cekkart.h"
#include "finance/tests/shots/chequeshotfirm.h"
#include "finance/sormuscek.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "framework/guarded.h"
#include "framework/unboundedits.h"
#include "framework/vxapplication.h"
#include "reporting/registerforms.h"
#include "reporting/reportengine.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QComboBox>
#include <QProcess>
#include <QToolButton>

namespace {

using namespace vx;

// The steps build on each other: five cheques are saved, the first is endorsed, and the picker,
// card and lists are then opened over those records. Returns 2 without an output directory, 1 when
// the picker does not appear or a dialog spoke up, and otherwise 0.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    // The two strings are SQL conditions for the delivered screens and layouts. A form opened
    // below whose screen or layout is needed must have its code listed here. The constructor also
    // sets up the session and registers the finance forms, so only the reporting forms are left to
    // register.
    testing::ChequeShotFirm shots("XOBJ IN ('0550', '0551')",
                                  "RKODU IN ('L_CEKB', 'F_CEK1', 'L_CEKKART', 'L_CEKLST', 'R_CEK_LISTESI')");
    Database& db = shots.firm.db();
    testing::ScriptedDialogHost& dialogs = shots.dialogs;
    registerReportingForms();

    // Five customer cheques into the portfolio, the first of them endorsed later.
    Tfcek* giris = cekAc({.yeni = true, .tur = QStringLiteral("51")});
    giris->cekb.FieldByName("KODU").setValue("120.001");
    // The last value is the number of days after 19 December 2026: 31 gives 19 January 2027 and
    // 120 gives 18 April 2027. Two cheques differ only in consecutive numbers and due dates.
    const std::tuple<const char*, const char*, const char*, double, int> cheques[] = {
        {"Demir Çelik San.", "Akbank", "4410023", 45000, 31}, {"Demir Çelik San.", "İş Bankası", "0098871", 27500.5, 62},
        {"Kaya İnşaat", "Yapı Kredi", "7730145", 12800, 90},   {"Kaya İnşaat", "Yapı Kredi", "7730146", 12800, 120},
        {"Öz Ticaret", "Halkbank", "5512", 8350, 45}};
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
    // The cheques must be saved here, because the next query reads the numbers they were given in
    // CEKM.
    runGuarded([&] { giris->btnpost->click(); });
    // The scratch firm holds no other cheques, so the lowest number is the first one entered. The
    // code below counts on from it, which relies on the numbers being consecutive in entry order:
    // first + 4 is the fifth cheque.
    const double first = db.scalar("SELECT MIN(EREFNO) FROM CEKM").toDouble();
    delete giris;
    Tfcek* ciro = cekAc({.yeni = true, .tur = QStringLiteral("52")});
    ciro->cekb.FieldByName("KODU").setValue("320.014");
    // Adds the existing cheque by its number instead of typing a new line.
    ciro->addCardLine(first);
    runGuarded([&] { ciro->btnpost->click(); });
    delete ciro;

    // The picker of a new endorsement: one cheque on the slip, two ticked.
    Tfcek* yeni = cekAc({.yeni = true, .tur = QStringLiteral("52")});
    yeni->cekb.FieldByName("KODU").setValue("320.014");
    // The fifth cheque is put on the slip before the picker opens, and this slip is never saved.
    yeni->addCardLine(first + 4);
    runGuarded([&] { yeni->SpCekLstClick(); });
    Tfcekkart* picker = nullptr;
    // The click does not hand back the window it opens, so the picker is looked for among the
    // top-level widgets. If several matched, the last would be taken.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<Tfcekkart*>(w)) picker = p;
    if (!picker) return 1;
    // The double-click acts on the current row, so each one needs its Locate first. Cheques two
    // and three are chosen because the first is already endorsed and the fifth is on the slip.
    runGuarded([&] {
        picker->cekkart.Locate("EREFNO", first + 1);
        picker->cxGrid1DBTableView1DblClick();
        picker->cekkart.Locate("EREFNO", first + 2);
        picker->cxGrid1DBTableView1DblClick();
    });
    testing::shoot(picker, out + "/finance-cekkart-secim.png", QSize(1250, 420));
    delete picker;

    // The first cheque has been through both an entry and an endorsement, so its card has the most
    // to show.
    Tfcekmkart* kart = cekmkartAc(first);
    testing::shoot(kart, out + "/finance-cekmkart.png", QSize(900, 520));
    delete kart;

    TfCek_SiraliOlustur seri;
    Tfcek* seriBordro = cekAc({.yeni = true, .tur = QStringLiteral("51")});
    seriBordro->cekh.Append();
    seriBordro->cekh.FieldByName("BORCLU").setValue(QStringLiteral("Kaya İnşaat"));
    seriBordro->cekh.FieldByName("BANKA").setValue(QStringLiteral("Yapı Kredi"));
    seriBordro->cekh.FieldByName("CEKNO").setValue(QStringLiteral("0099"));
    seriBordro->cekh.FieldByName("TUTAR").setValue(7500);
    seriBordro->cekh.Post();
    // The dialog only borrows the slip's lines. The pointer must be set before FormShow, and the
    // slip may be deleted only after the picture has been taken.
    seri.CekSatirlari = &seriBordro->cekh;
    runGuarded([&] { seri.FormShow(); });
    testing::shoot(&seri, out + "/finance-cek-siraliolustur.png");
    delete seriBordro;

    auto* liste = new Tfsormuscek;
    testing::shoot(liste, out + "/finance-sormuscek.png");
    // The form is pictured as it opens; only then is the date moved past the last due date, 18
    // April 2027, so that no cheque falls beyond it.
    liste->edVade2->setDate(QDate(2027, 12, 31));
    const QString pdf = out + "/finance-sormuscek-onizleme.pdf";
    // The hook lasts until the function returns, so any report printed further down would go to
    // this same file. The path is captured by value.
    auto pdfSeam = raporYazdirSeam().scoped([pdf](const RaporYazdirIstegi& r) {
        RaporYazdirIstegi p = r;
        p.Cikti = RaporCikti::Pdf;
        p.Dosya = pdf;
        raporYazdir(p);
    });
    runGuarded([&] { liste->ToolButton3Click(); });
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-singlefile"), pdf,
                       out + "/finance-sormuscek-onizleme"});
    delete liste;

    Tfsormusceklst* hareket = sormusceklstAc();
    hareket->edVade2->setDate(QDate(2027, 12, 31));
    runGuarded([&] { hareket->tbListeClick(); });
    testing::shoot(hareket, out + "/finance-sormusceklst.png", QSize(1300, 500));
    delete hareket;
    // Dialog messages collected during the run are written out and turn the result into a failure,
    // although the pictures are already saved. The "%s" format keeps a percent sign inside a
    // message from being read as a placeholder.
    const QStringList texts = dialogs.texts();
    for (const QString& t : texts) qWarning("%s", qPrintable(t));
    return texts.isEmpty() ? 0 : 1;
}

// Registers the page during static initialisation, before main starts looking for a command word.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("cekkart", shotPage);

} // namespace
