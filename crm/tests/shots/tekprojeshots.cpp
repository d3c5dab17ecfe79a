// Saves pictures of a project card on its steps, the Gantt chart of the steps, a time sheet
// and the workforce planning grid over a scratch firm: crm_shots tekproje OUTDIR.
#include "core/raporyazdir.h"
#include "core/db/database.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "crm/projeaktliste.h"
#include "crm/registerforms.h"
#include "crm/tekprjpln.h"
#include "crm/tekprjsm.h"
#include "crm/tekproje.h"
#include "crm/tekprojegantt.h"
#include "framework/vxapplication.h"
#include "reporting/reportengine.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QTabWidget>
#include <QToolButton>

namespace {

using namespace vx;
using testing::shoot;

// Seeds three projects with steps, hours, planned workforce and activities, then works through the
// windows one after another and writes four pictures and two PDF reports. Project 101 carries the
// steps and is the one shown in the card and the Gantt chart. Reports are caught on their way out
// by a handler that lives for one block and sends them to a file. The first window that fails to
// open ends the run with 1, so later pictures are then not made; a dialog that left a text gives
// 3.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createAllTables();
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0661', '0662', '0665')");
    testing::copyDeliveredRows(db, "YRAPHARM",
                               "RKODU IN ('L_TEKPROJE', 'L_TEKPROJEH', 'L_TEKPRJSM', 'L_TEKPRJSH', 'L_TEKPROJEPLN', "
                               "'L_GORUSMELER', 'L_SIPDET', 'L_TEKLIF', 'tekproje_ozet', 'projeaktivitelistesi')");
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 14));
    session().DonemBaslangic = QDateTime(QDate(2026, 1, 1), QTime());
    session().DonemBitis = QDateTime(QDate(2026, 12, 31), QTime());
    testing::ScriptedDialogHost dialogs;
    registerCrmForms();
    // While the result lives, a report goes into the PDF `name` under the output folder.
    const auto pdfeYaz = [&out](const char* name) {
        // The full path is built once and kept by value in the handler, which runs long after this
        // call has returned. The request arrives const, so a copy is turned into a PDF request
        // with that file name and the rest of it stays as the form filled it.
        return raporYazdirSeam().scoped([file = out + u'/' + QLatin1String(name)](const RaporYazdirIstegi& r) {
            RaporYazdirIstegi p = r;
            p.Cikti = RaporCikti::Pdf;
            p.Dosya = file;
            raporYazdir(p);
        });
    };
    // Lets the rows below give just a day of December 2026, at midnight. The number has to lie
    // between 1 and 31, otherwise the date is invalid.
    const auto gun = [](int d) { return QDateTime(QDate(2026, 12, d), QTime()); };
    db.exec("INSERT INTO KART (KODU, FIRMA, TELEFON, CKP) VALUES ('C100', 'Anadolu Isı Sistemleri', '0312 555 12 34', 'K')");
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD) VALUES ('P1', 'Ayşe Yılmaz')");
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD) VALUES ('P2', 'Murat Kaya')");
    db.exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('TEKPRJHDRM', 'DEVAM', 'Devam ediyor')");
    db.exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('PRJISLEMKODU', 'MONTAJ', 'Montaj')");
    const struct {
        int no;
        const char* kod;
        double tahsaat;
        int yuzde;
    } projeler[] = {{101, "Fabrika ısıtma yenileme", 240, 35}, {102, "Otel sıcak su hattı", 120, 60},
                    {103, "Okul kazan dairesi", 80, 10}};
    // The projects share one span, days 1 to 27, and TAHGUN 26 is that difference written by hand,
    // so the dates and the count change together.
    for (const auto& p : projeler)
        db.exec("INSERT INTO TEKPROJE (PRJNO, PRJKOD, KODU, TAHBASTAR, TAHBITTAR, TAHGUN, ISYUZDE, ACIL, KAPALI, TAHSAAT, "
                "PRJYONET) VALUES (:N, :K, 'C100', :B, :E, 26, :Y, 'H', 'H', :S, 'Ayşe Yılmaz')",
                {{"N", p.no}, {"K", QString::fromUtf8(p.kod)}, {"B", gun(1)}, {"E", gun(27)}, {"Y", p.yuzde}, {"S", p.tahsaat}});
    // Fields are number, first day, last day, percent, text and finished mark. Neighbouring steps
    // overlap or touch, which shows in the chart: step 3 starts on day 7 while step 2 runs to day
    // 8. The two steps at 100 percent carry the "X".
    const struct {
        int ref, bas, bit, yuzde;
        const char* aciklama;
        const char* bitti;
    } adimlar[] = {{1, 1, 3, 100, "Keşif ve ölçüm", "X"},       {2, 3, 8, 100, "Proje çizimi", "X"},
                   {3, 7, 15, 60, "Malzeme tedariki", ""},      {4, 12, 22, 20, "Kazan ve pompa montajı", ""},
                   {5, 20, 25, 0, "Boru hattı ve izolasyon", ""}, {6, 24, 27, 0, "Test ve teslim", ""}};
    for (const auto& a : adimlar)
        db.exec("INSERT INTO TEKPROJEH (REFNO, PRJNO, ACIKLAMA, TAHBASTAR, TAHBITTAR, ISYUZDE, DURUMKOD, ILGILI, BITTI) "
                "VALUES (:R, 101, :A, :B, :E, :Y, 'DEVAM', 'P1', :X)",
                {{"R", a.ref}, {"A", QString::fromUtf8(a.aciklama)}, {"B", gun(a.bas)}, {"E", gun(a.bit)},
                 {"Y", a.yuzde}, {"X", QString::fromUtf8(a.bitti)}});
    // Two of the six steps get a longer text, with a CRLF that breaks it into two lines.
    db.exec("UPDATE TEKPROJEH SET ACIKLAMA2=:A WHERE REFNO IN (3, 4)",
            {{"A", QStringLiteral("Kazan ve pompa siparişi verildi.\r\nTeslimat iki hafta.")}});
    db.exec("INSERT INTO TEKPRJSM (PRJSMNO, TARIH, ACIKLAMA) VALUES (1, :T, 'Haftalık çalışma')", {{"T", gun(11)}});
    int ref = 1;
    // The lines hang on time sheet 1 through PRJSMNO and fall on its day, the 11th. They add up to
    // 17.5 in SURE, 9.5 of it for P1, who is split between projects 101 and 102.
    for (auto [p, prj, sure] : {std::tuple{"P1", 101, 6.5}, {"P2", 101, 8.0}, {"P1", 102, 3.0}})
        db.exec("INSERT INTO TEKPRJSH (PRJSHNO, PRJSMNO, TARIH, PKODU, PRJNO, PRJISLEMKODU, SURE, ACIKLAMA) VALUES "
                "(:R, 1, :T, :P, :J, 'MONTAJ', :S, 'Saha çalışması')",
                {{"R", ref++}, {"T", gun(11)}, {"P", QString::fromUtf8(p)}, {"J", prj}, {"S", sure}});
    // Plans nine days, the 14th to the 24th without the weekend of the 19th and 20th. Project 103
    // varies by d % 3: the 14th gives 2, the 15th gives 0 and gets no row, the 16th gives 1.
    for (int d = 14; d <= 24; ++d)
        for (auto [prj, n] : {std::pair{101, 3}, {102, 2}, {103, d % 3}})
            if (n > 0 && d != 19 && d != 20)
                db.exec("INSERT INTO TEKPRJPLN (PRJNO, TARIH, MIKTAR) VALUES (:P, :T, :M)", {{"P", prj}, {"T", gun(d)}, {"M", n}});
    // These are the two days skipped above, so the calendar row and the gap in the plan belong
    // together.
    for (int d : {19, 20})
        db.exec("INSERT INTO CALGUN (TARIH, ISGUN) VALUES (:T, 'E')", {{"T", gun(d)}});

    Tftekproje* kart = tekprojeAc(false, false, QStringLiteral("PRJNO='101'"), nullptr, QStringLiteral("1"));
    if (!kart) return 1;
    shoot(kart, out + "/crm-tekproje.png", QSize(900, 700));
    // The chart is reached through the card's own button. click() runs its handler before it
    // returns, so `gantt` can be tested right after it.
    kart->btnGantt->click();
    if (!kart->gantt) return 1;
    shoot(kart->gantt, out + "/crm-tekproje-gantt.png", QSize(900, 420));
    // Comes after the chart's picture, since the chart is reached through a member of the card.
    delete kart;

    TfTekPrjsm* sm = TekPrjsmAc(false, false, QStringLiteral("PRJSMNO=1"), nullptr, QStringLiteral("1"));
    if (!sm) return 1;
    shoot(sm, out + "/crm-tekprjsm.png", QSize(860, 460));
    delete sm;

    // Accepts the query screen without touching its arguments. It stays in force until the
    // function returns, so it also covers the activity list opened at the end.
    auto ekran = queryScreenSeam().scoped([](const QString&, const QString&, QString&, QString&) { return true; });
    TfTekprjpln* pln = TekprjplnAc();
    if (!pln) return 1;
    shoot(pln, out + "/crm-tekprjpln.png", QSize(1100, 420));
    // The grid's project summary as the PDF the preview would show.
    {
        // The result needs a name: a temporary would be destroyed at the end of the statement, and
        // the report would no longer be caught. The closing brace ends the redirection before the
        // next report sets its own file.
        auto pdf = pdfeYaz("crm-tekproje-ozet.pdf");
        pln->ProjeOzet1Click();
    }
    delete pln;

    // The project activity list's report, as a PDF.
    const struct {
        int no, prj, gun;
        const char* aciklama;
    } aktiviteler[] = {{501, 101, 2, "Keşif ziyareti"}, {502, 101, 9, "Çizim onayı toplantısı"}, {503, 102, 4, "Teklif sunumu"}};
    // These rows are added after the project card has been closed, so its picture does not contain
    // them. Two belong to project 101 and one to 102.
    for (const auto& a : aktiviteler)
        db.exec("INSERT INTO GORUSMELER (GORUSNO, KODU, TARIH, GORUSEN, AKTIVITE, ACIKLAMA, PRJNO) VALUES "
                "(:N, 'C100', :T, 'P1', 'ZIYARET', :A, :P)",
                {{"N", a.no}, {"T", gun(a.gun)}, {"A", QString::fromUtf8(a.aciklama)}, {"P", a.prj}});
    TfProjeAktListe* akt = ProjeAktListeAc();
    if (!akt) return 1;
    {
        auto pdf = pdfeYaz("crm-projeaktivitelistesi.pdf");
        // The answer is laid ready before the click, because the question comes up inside click()
        // and no code here runs until it returns.
        dialogs.answerInput(QStringLiteral("Proje Aktivite Listesi"));
        akt->btnRapor->click();
    }
    delete akt;
    return dialogs.texts().isEmpty() ? 0 : 3;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("tekproje", shotPage);

} // namespace
