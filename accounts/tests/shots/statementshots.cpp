// Saves pictures of the account statement dialog, a statement page, a payment plan with its
// instalments and the instalment generator over a scratch firm: accounts_shots statement OUTDIR.
#include "accounts/carihareketlistesi.h"
#include "accounts/caritahsilat.h"
#include "accounts/odemepln2.h"
#include "accounts/perstahakkuk.h"
#include "accounts/registerforms.h"
#include "accounts/sorcekstre.h"
#include "accounts/sorchareket.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "framework/unboundedits.h"
#include "framework/vxapplication.h"
#include "reporting/reportengine.h"
#include "reporting/reportpreview.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QImage>
#include <QPainter>

namespace {

using namespace vx;

// Sets up one account with six movements, one of them an invoice with a stock line, and takes
// every picture from that data. The order matters: the session and the rows come first, then each
// form is filled and shot, and the statement's request is used twice, once for the PDF and once
// for the preview.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "PARL", "OKOD", "KART", "CARIHAR",
                       "DOVIZ", "KUR", "DONEM", "STKFIS", "STOKHAR", "STOK", "SERVIS", "ODEMEPLNM", "ODEMEPLNH",
                       "ODEMESEKLI", "SIPM", "TEKLIF", "BTAKIPM", "PERS"});
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YITML", "1=1");
    // Each report below reads its design from these rows through raporDizayniOku, so they have to
    // be there before the first engine is made.
    testing::copyDeliveredRows(db, "YRAPHARM", "1=1");
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    // The period starts on 1 January 2026, so movements 1 and 2 of 2025 lie before it: 12500 debit
    // less 9000 credit leaves 3500 TL debit to bring into the year.
    scope.period(QDate(2026, 1, 1), QDate(2026, 12, 31));
    Session& s = session();
    const char* const codes[] = {"TL", "USD", "EUR", "GBP"};
    for (int i = 0; i < 4; ++i) s.DovizKodlari[i] = QLatin1String(codes[i]);
    s.TutarOndalik = 2;
    registerAccountsForms();
    db.exec("INSERT INTO SERVIS (FIRMAADI, FIRTEL) VALUES ('Vorta Bilişim Ltd. Şti.', '0312 000 00 00')");
    // :K is bound once and serves as both the code and the name of the currency.
    for (const char* c : {"TL", "USD", "EUR", "GBP"})
        db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES (:K, :K)", {{"K", QString::fromLatin1(c)}});
    db.exec("INSERT INTO KART (KODU, CKP, FIRMA, EMAIL) VALUES ('120-001', 'K', 'Anadolu Makina San. A.Ş.', "
            "'muhasebe@anadolumakina.com.tr')");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI) VALUES ('VD-8', 'Vida M8 galvaniz')");
    // Slip 7 ties the invoice together: its stock line below (1000 x 5 = 5000) and movement 4
    // carry the same FISNO, and the 5900 total returns in the movement and in the payment plan.
    db.exec("INSERT INTO STKFIS (FISNO, FISTURU, TOPTUTAR, ISKTUTAR, KDVTOP) VALUES (7, 'Satış', 5900, 100, 900)");
    db.exec("INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, MIKTAR, FIYAT, TUTARTL, ACIKLAMA) VALUES "
            "(1, 7, 'VD-8', 1000, 5, 5000, 'Kutu içinde 100 adet')");
    // fisno links a movement to its slip, and 0 means it has none. With the 3500 brought in, the
    // balance in lira runs -6500, -600, 4050 and ends at 1050 debit after movement 6.
    const struct {
        int no;
        const char* date;
        const char* ba;
        const char* dov;
        double tutar, tl;
        const char* icinsi;
        int fisno;
        const char* evrak;
        const char* aciklama;
    } moves[] = {
        {1, "2025-11-20 00:00:00", "B", "TL", 12500, 12500, "F", 0, "A-1001", "Devreden fatura"},
        {2, "2025-12-10 00:00:00", "A", "USD", 300, 9000, "C", 0, "H-12", "Döviz havale"},
        {3, "2026-01-15 00:00:00", "A", "TL", 10000, 10000, "C", 0, "T-1", "Nakit tahsilat"},
        {4, "2026-02-03 00:00:00", "B", "TL", 5900, 5900, "F", 7, "A-1042", "Satış faturası"},
        {5, "2026-03-01 00:00:00", "B", "USD", 150, 4650, "C", 0, "D-7", "Döviz borç dekontu"},
        {6, "2026-04-18 00:00:00", "A", "TL", 3000, 3000, "C", 0, "Ç-55", "Çek tahsilatı"},
    };
    for (const auto& m : moves)
        db.exec("INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, BA, DOVKOD, TUTAR, TUTARTL, ICINSI, FISNO, CEVRAK, CACIKLAMA) "
                "VALUES (:N, '120-001', :T, :B, :D, :U, :L, :I, :F, :E, :A)",
                {{"N", m.no}, {"T", QString::fromLatin1(m.date)}, {"B", QString::fromLatin1(m.ba)},
                 {"D", QString::fromLatin1(m.dov)}, {"U", m.tutar}, {"L", m.tl}, {"I", QString::fromLatin1(m.icinsi)},
                 {"F", m.fisno}, {"E", QString::fromUtf8(m.evrak)}, {"A", QString::fromUtf8(m.aciklama)}});

    Tfsorcekstre d;
    // The account is set before FormShow is called by hand, so it is in place when the dialog
    // prepares itself and when options() is read later.
    d.Kodu = QStringLiteral("120-001");
    d.FormShow();
    testing::shoot(&d, out + "/accounts-sorcekstre.png");

    // A statement page as the preview shows it.
    StatementOptions o = d.options();
    // The other choices stay as the dialog gave them. This one is switched on because movement 4
    // has a slip with a stock line to show.
    o.invoiceDetail = true;
    const StatementResult r = runStatement(db, o);
    const StatementPrint p(r);
    // q points at data held by p, and q is used again for the preview further down. r and p
    // therefore stay in the function's scope and must not move into a block.
    const RaporYazdirIstegi q = p.request();
    ReportEngine engine(raporDizayniOku(db, q.DizaynKodu), q.Veriler, q.Parametreler);
    // build() is used here instead of start(), since writePdf follows at once and needs the
    // finished pages.
    engine.build();
    const QString pdf = out + "/accounts-sorcekstre-onizleme.pdf";
    engine.writePdf(pdf);

    // The arguments repeat the invoice above: slip 7, total 5900, document A-1042, 3 February
    // 2026. The form comes back as a plain pointer that this function deletes.
    Tfodemepln2* plan = odemepln2Ac(true, false, QString(), "FATNO", 7, 5900, "120-001", "Satış", "A-1042",
                                    QDateTime(QDate(2026, 2, 3), QTime(0, 0)));
    testing::ScriptedDialogHost host;
    // Stands in for the user while the plan's click runs the generator modally: asks for 4
    // instalments, confirms and hands back the form's result. It has to be registered before the
    // click, and it reaches the open dialog through the global fodemeplncrt.
    host.onModal("Tfodemeplncrt", [&] {
        fodemeplncrt->aCalcEdit3->setValue(4);
        fodemeplncrt->btnTamamClick();
        return fodemeplncrt->result();
    });
    plan->OdemePlaniOlustur1Click();
    testing::shoot(plan, out + "/accounts-odemepln2.png", QSize(1000, 640));

    // A second generator, shot without being run modally. The figures match the invoice: 5900 and
    // 900 are the slip's TOPTUTAR and KDVTOP, and 5 March is 30 days after 3 February.
    Tfodemeplncrt g;
    g.aCalcEdit1->setValue(5900);
    g.aCalcEdit2->setValue(900);
    g.aCalcEdit3->setValue(4);
    g.aCalcEdit4->setValue(30);
    g.aDateEdit1->setDate(QDate(2026, 3, 5));
    g.aDateEdit2->setDate(QDate(2026, 2, 3));
    testing::shoot(&g, out + "/accounts-odemeplncrt.png");
    delete plan;

    // The statement in the preview: page 1 shown while the rest is laid out.
    {
        // A new engine over the same request; the one above has already been built for the PDF.
        ReportEngine e(raporDizayniOku(db, q.DizaynKodu), q.Veriler, q.Parametreler);
        e.start();
        ReportPreview preview(e, QStringLiteral("Cari Hesap Ekstresi"));
        testing::shoot(&preview, out + "/accounts-ekstre-onizleme.png", QSize(1100, 800));
    }

    // The movement report's query form and its preview.
    Tfsorchareket h;
    // Starts in November 2025 rather than at the session period, so that all six movements fall
    // inside the range.
    h.aDateEdit1->setDate(QDate(2025, 11, 1));
    h.aDateEdit2->setDate(QDate(2026, 12, 31));
    testing::shoot(&h, out + "/accounts-sorchareket.png");
    {
        // Holds the rows the request points at, so it has to outlive the engine and the preview of
        // this block.
        const MovementList list(db, h.options());
        const RaporYazdirIstegi m = list.request();
        ReportEngine e(raporDizayniOku(db, m.DizaynKodu), m.Veriler, m.Parametreler);
        e.start();
        ReportPreview preview(e, m.RaporAdi);
        testing::shoot(&preview, out + "/accounts-carihareket-onizleme.png", QSize(1100, 800));
    }

    // The open items: the dialog of collections and its preview.
    Tfcari_tah_sor c;
    // Both values are set before FormShow, as with the statement dialog. "T" is one of the two
    // kinds, "T" and "O", that the balance list passes on when it asks for this detail.
    c.Tip = QStringLiteral("T");
    c.Kodu = QStringLiteral("120-001");
    c.FormShow();
    testing::shoot(&c, out + "/accounts-cari-tah-sor.png");
    {
        // Loaded from the dialog's options as they stand after FormShow, and kept alive until the
        // preview has been shot.
        const OpenItems items(db, c.options());
        const RaporYazdirIstegi m = items.request();
        ReportEngine e(raporDizayniOku(db, m.DizaynKodu), m.Veriler, m.Parametreler);
        e.start();
        ReportPreview preview(e, m.RaporAdi);
        testing::shoot(&preview, out + "/accounts-cari-tahsilat-onizleme.png", QSize(1000, 700));
    }

    TfPers_Tahakkuk t;
    // Opened through mastershow, like the balance list, and not through FormShow as the two
    // dialogs above.
    t.mastershow();
    testing::shoot(&t, out + "/accounts-pers-tahakkuk.png");
    return 0;
}

// Uses the same registration at start-up as the balance page; the name is what the command line
// gives to choose this page.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("statement", shotPage);

} // namespace
