// Saves pictures of a sales target with its seventeen lines, the sales analysis report's filter
// screen and its printed preview (a PDF page as PNG) and a commission record:
// quotations_shots satishedef <folder>; run under Xvfb.
#include "core/raporyazdir.h"
#include "core/db/database.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/guarded.h"
#include "framework/vxapplication.h"
#include "quotations/pers_satanlz.h"
#include "quotations/primtakibi.h"
#include "quotations/registerforms.h"
#include "quotations/satanalizsor.h"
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

// Builds the sample firm, then takes the target, the analysis report and the commission record in
// turn. Each form is created by its own opening function and deleted here once its pictures are
// taken.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML",
                       "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "OKOD", "PERS", "KART", "STOK",
                       "DOVIZ", "KUR", "TEKLIF", "TEKHAR", "STKFIS", "STOKHAR", "PERS_SATANLM", "PERS_SATANLZ",
                       "PRIMTAKIBI"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0084','0085','0086','1390')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_PERS_SATANLM','L_PRIMTAKIBI','R_SATANALIZ')");
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    // This code ties three places together: the session's first currency, the DOVIZ row and the
    // sales price currency of the stock item below.
    session().DovizKodlari[0] = QStringLiteral("L");
    session().TutarOndalik = 2;
    vx::testing::ScriptedDialogHost host;
    registerQuotationsForms();
    registerReportingForms();
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD) VALUES ('P01', 'Ayşe Yılmaz')");
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('L', 'Türk Lirası')");
    db.exec("INSERT INTO KART (KODU, FIRMA, DURUM, YETKILI, BOLGEKOD, ADRES) VALUES ('120.01', 'Öztürk Bilişim Ltd. Şti.', "
            "'Aktif', 'Mehmet Öztürk', 'EGE', 'Liman Cad. No 5 İzmir')");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, SATFIYAT, SATPCNS) VALUES ('MDM-01', 'ADSL Modem', 1250, 'L')");
    int no = 0;
    for (int ay = 1; ay <= 12; ++ay)
        db.exec("INSERT INTO TEKLIF (FISNO, KODU, FISTURU, HAZIRLAYAN, TARIH, GENTOP, TEKKABUL) VALUES "
                "(:N, '120.01', 'Verilen', 'P01', :T, :G, 'E')",
                {{"N", ++no}, {"T", QDateTime(QDate(2026, ay, 10), QTime(0, 0))}, {"G", 8000 + ay * 950 % 5000}});
    // Invoice 501 is referred to twice more: by the stock movement that follows and by the
    // commission record at the end.
    db.exec("INSERT INTO STKFIS (FISNO, FISTURU, KODU, PKODU, TARIH, ARATUTAR, GENTOP) VALUES "
            "(501, 'Satış', '120.01', 'P01', :T, 10200, 12036)",
            {{"T", QDateTime(QDate(2026, 11, 2), QTime(0, 0))}});
    db.exec("INSERT INTO STOKHAR (REFNO, FISNO, FISTURU, STOKKOD, MIKTAR) VALUES (1, 501, 'Satış', 'MDM-01', 10)");
    // The parameters are stored as text, and the fraction is written with a decimal comma, "0,8".
    for (const auto& [k, v] : {std::pair{"PARSATINDIRIM1", "10"}, std::pair{"PARSATINDIRIM2", "8"},
                               std::pair{"PARVADE1", "1"}, std::pair{"PARVADE2", "0,8"}, std::pair{"PARSAT1", "60"},
                               std::pair{"PARSAT2", "40"}})
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('PRIM', :K, :V)", {{"K", k}, {"V", v}});

    // A target with monthly figures and the actuals from quotations.
    Tfpers_satanlz* hedef = pers_satanlzAc(false, QStringLiteral("G"), QString());
    // The header is posted before any line is touched, because the loop below moves to records by
    // number and edits them; it inserts none, so the lines must already exist. The person and year
    // are the ones the sample quotations carry, P01 and 2026.
    runGuarded([&] {
        hedef->btnyeni->click();
        hedef->pers_satanlm.FieldByName(QStringLiteral("PKODU")).setValue(QStringLiteral("P01"));
        hedef->pers_satanlm.FieldByName(QStringLiteral("YIL")).setValue(2026);
        hedef->btnpost->click();
        hedef->btnedit->click();
        DataSet& s = hedef->pers_satanlz;
        // Record numbers start at 1, and only the twelve monthly lines are filled in by hand; the
        // remaining ones are left to the form. GKATKI grows by 40 a month, from 1240 to 1680, so
        // it is below the target of 1500 up to the seventh line (1480) and above it from the
        // eighth (1520).
        for (int r = 1; r <= 12; ++r) {
            s.setRecNo(r);
            s.Edit();
            s.FieldByName(QStringLiteral("HTUTAR")).setValue(10000);
            s.FieldByName(QStringLiteral("HKATKI")).setValue(1500);
            s.FieldByName(QStringLiteral("GKATKI")).setValue(1200 + 40 * r);
            s.Post();
        }
        // The answer is queued before the calculation starts, so that it is ready if a question
        // comes up during the call.
        host.answer(mrYes);
        hedef->GercekHesapla(QStringLiteral("TS"));
    });
    // The picture is taken while the record is still being edited; the post follows afterwards.
    vx::testing::shoot(hedef, out + "/quotations-satishedef.png", QSize(1000, 640));
    runGuarded([&] { hedef->btnpost->click(); });
    delete hedef;

    Tfsatanalizsor* rapor = satanalizsorAc(QStringLiteral("G"));
    // Combo box positions count from 0, so these choose the second and the eighteenth entry.
    // Adding or reordering entries in either box would change which report is shot.
    rapor->ComboBox1->setCurrentIndex(1);
    rapor->ComboBox2->setCurrentIndex(17);
    vx::testing::shoot(rapor, out + "/quotations-satanalizsor.png");
    const QString pdf = out + "/quotations-satanalizsor-onizleme.pdf";
    // The handler sends the report to a PDF by changing a copy of the request. It must be in place
    // before the button is clicked and holds until the function returns, with its own copy of the
    // path.
    auto pdfSeam = raporYazdirSeam().scoped([pdf](const RaporYazdirIstegi& r) {
        RaporYazdirIstegi p = r;
        p.Cikti = RaporCikti::Pdf;
        p.Dosya = pdf;
        raporYazdir(p);
    });
    runGuarded([&] { rapor->ToolButton3Click(); });
    // This has to follow the click, since it reads the PDF written there. The target name has no
    // extension because pdftoppm adds ".png" itself.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                   QStringLiteral("-singlefile"), pdf,
                                                   out + "/quotations-satanalizsor-onizleme"});
    delete rapor;

    Tfprimtakibi* prim = primtakibiAc(false, true, QString());
    // The fields are set without a post, so the form is shown with an entry in progress. The
    // invoice number is that of the sample sale inserted above.
    runGuarded([&] {
        prim->dSet.FieldByName(QStringLiteral("FATNO")).setValue(501);
        prim->dSet.FieldByName(QStringLiteral("HAKEDISTARIH")).setValue(QDateTime(QDate(2026, 12, 17), QTime(0, 0)));
        prim->dSet.FieldByName(QStringLiteral("SATICI2")).setValue(QStringLiteral("Can Demir"));
    });
    vx::testing::shoot(prim, out + "/quotations-primtakibi.png", QSize(1000, 600));
    delete prim;
    return 0;
}

// Registered during start-up under the name given on the command line.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("satishedef", shotPage);

} // namespace
