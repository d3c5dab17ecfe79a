// Saves pictures of the output-way choice "Döküm Yolunu Seçiniz" and of a quotation's PDF page
// printed from the shipped template: quotations_shots teklifcikti <folder>; run under Xvfb.
#include "core/raporyazdir.h"
#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/session.h"
#include "framework/u4coklusecenek.h"
#include "framework/vxapplication.h"
#include "quotations/teklifpdf.h"
#include "reporting/dokumrun.h"
#include "reporting/rapordizayn.h"
#include "reporting/reportengine.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {

using namespace vx;

// Takes three pictures that need different preparation: the output choice is shot with no
// quotation in the tables, the printed page needs one with its lines, and the designer works on
// the template file alone.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "TEKLIF", "TEKHAR", "KART", "SERVIS", "YRAPHAR", "YRAPHARM"});
    Database& db = firm.db();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    vx::testing::ScriptedDialogHost host;
    // The handler is given no pointer to the dialog, so it looks through the top-level windows and
    // lets the cast pick out the right type. Returning Rejected ends the dialog as cancelled.
    host.onModal(QStringLiteral("Tfu4CokluSecenek"), [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Tfu4CokluSecenek*>(w)) vx::testing::shoot(d, folder + "/teklif_dokumyolu.png");
        return int(QDialog::Rejected);
    });
    // Opens the dialog and so runs the handler above; the choice it returns is not used.
    askOutputWay(nullptr);

    const QDateTime tarih(QDate(2026, 12, 18), QTime(0, 0));
    db.exec("INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU, TARIH, TEKLIFKONU, GENTOP, DOVKOD) VALUES (1, 'Verilen', "
            "'TK-2026-0042', '120.01', :T, 'Ofis ağ altyapısı yenileme', 48950.4, 'TL')",
            {{"T", tarih}});
    const std::tuple<int, const char*, const char*, double, double> lines[] = {
        {1, "MDM-01", "ADSL Modem, kablosuz", 10, 1450},
        {2, "KBL-05", "Ethernet Kablosu 5 m", 25, 85},
        {3, "ADP-12", "Güç Adaptörü 12 V", 10, 240},
        {4, "UPS-1K", "Kesintisiz Güç Kaynağı 1 kVA", 4, 6200}};
    // The line amount is computed here, not typed in: 25 cables at 85 make 2125. REFNO follows the
    // order of the array, and the query below sorts by it, so the printed lines keep that order.
    for (const auto& [no, kod, acik, miktar, fiyat] : lines)
        db.exec("INSERT INTO TEKHAR (REFNO, FISNO, REFNOK, STOKKOD, ACIKLAMA, MIKTAR, BIRIM, FIYAT, TUTAR, DOVKOD) "
                "VALUES (:N, 1, 0, :K, :A, :M, 'ADET', :F, :T, 'TL')",
                {{"N", no}, {"K", kod}, {"A", QString::fromUtf8(acik)}, {"M", miktar}, {"F", fiyat}, {"T", miktar * fiyat}});
    // The engine below is given pointers to both datasets. They are declared before it and
    // therefore destroyed after it; closing or moving them into a narrower scope would leave it
    // with dangling or empty data.
    QueryDataSet teklif(nullptr);
    teklif.Connection = &db;
    teklif.SQL = QStringLiteral("select * from TEKLIF where FISNO=1");
    teklif.Open();
    QueryDataSet tekhar(nullptr);
    tekhar.Connection = &db;
    tekhar.SQL = QStringLiteral("select * from TEKHAR where FISNO=1 order by REFNO");
    tekhar.Open();
    RaporDizayni d;
    QString hata;
    // Without a readable template there is nothing to print, so the reason is logged and the page
    // ends with 1 before any PDF is written.
    if (!tasarimDosyasiOku(QStringLiteral(VX_SYSDEF_REPORT_DIR "/teklif.fr3"), QStringLiteral("TEKLIFPDF"), d, hata)) {
        qWarning("%s", qPrintable(hata));
        return 1;
    }
    ReportEngine e(d, {{QStringLiteral("frxDBteklif"), &teklif}, {QStringLiteral("frxDBtekhar"), &tekhar}});
    // The pages are laid out here, so this comes before both the PDF and the painted image.
    e.build();
    e.writePdf(folder + "/teklif_pdf.pdf");
    // The full sheet is measured, margins included, and converted to report units, one unit to one
    // pixel. Fractions of a pixel are cut off.
    const QSizeF mm = e.pageLayout().fullRect(QPageLayout::Millimeter).size();
    QImage page(QSize(int(mm.width() * kReportUnitsPerMm), int(mm.height() * kReportUnitsPerMm)), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the paper colour has to be filled in before
    // painting.
    page.fill(Qt::white);
    {
        // The block ends the painter before the image is saved. Page numbers count from 0, so this
        // is the first page.
        QPainter p(&page);
        e.paintPage(p, 0);
    }
    page.save(folder + "/teklif_pdf_sayfa.png");

    // "PDF Dizaynı": the designer on the template file.
    QList<RaporDizaynOgesi> ogeler;
    if (tasarimDosyasiOgeleri(QStringLiteral(VX_SYSDEF_REPORT_DIR "/teklif.fr3"), ogeler, hata)) {
        // Registered before the designer opens, for the same reason as the first dialog. The form
        // is reached through its static pointer, and sec(2) comes before the shot so that its
        // effect is in the picture.
        host.onModal(QStringLiteral("fRaporDizayn"), [&] {
            TfRaporDizayn::shown->sec(2);
            vx::testing::shoot(TfRaporDizayn::shown, folder + "/teklif_pdf_dizayni.png");
            return int(QDialog::Rejected);
        });
        // The callback stores nothing and returns false, and the handler rejects the dialog.
        raporDizaynAcDis(QStringLiteral("TEKLIFPDF"), ogeler, [](const QList<RaporDizaynOgesi>&, QString&) { return false; },
                         QStringLiteral("Dosya: ") + QStringLiteral(VX_SYSDEF_REPORT_DIR "/teklif.fr3"), nullptr);
    }
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("teklifcikti", shotPage);

} // namespace
