// Saves pictures of the bank slip, the two vouchers with their type chooser, a card slip with
// its plan dialog, the statement dialog and the statement's first page over a scratch firm:
// finance_shots moneydoc OUTDIR.
#include "finance/banka_haraketfisi.h"
#include "finance/bankaekstre.h"
#include "finance/bnkh01.h"
#include "finance/cariharfisturusecimi.h"
#include "finance/caritopluhareket.h"
#include "finance/kredik.h"
#include "finance/registerforms.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "framework/guarded.h"
#include "framework/unboundedits.h"
#include "framework/vxapplication.h"
#include "reporting/reportengine.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using namespace vx;

namespace {

// Returns the first top-level window of type F, or null when there is none. The scripted handlers
// below take no argument, so this is how they reach the dialog that is up while they run. With two
// windows of one type alive either could be returned, so the code below keeps the chooser to one
// instance at a time.
template <class F>
F* topLevel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<F*>(w)) return f;
    return nullptr;
}

} // namespace

// Returns 2 when no output directory is given and 0 at the end. The pictures are taken in one pass
// over the same firm and session, so a row or a dialog handler that a form needs has to be in
// place before the line that opens it.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "PARL", "OKOD", "KART",
                       "DOVIZ", "KUR", "KASAH", "KASAM", "TEKPROJE", "KASAMASRAF", "BANKA", "BANKAH", "CARIHAR",
                       "BANKAHARM", "CARIHARM", "KKM", "KKH", "STKFISTIP", "MHFISM", "SERVIS", "YVIEW"});
    Database& db = firm.db();
    // The condition 1=1 holds for any row, so both tables are copied whole.
    testing::copyDeliveredRows(db, "YITML", "1=1");
    testing::copyDeliveredRows(db, "YRAPHARM", "1=1");
    db.exec("INSERT INTO SERVIS (FIRMAADI) VALUES ('Vorta Ticaret A.Ş.')");
    db.exec("INSERT INTO KASAM (KASAKOD, KASAADI) VALUES ('KASA', 'Merkez kasa')");
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120.001', 'Anadolu Makina Ltd.', 'K')");
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('320.014', 'Ege Kırtasiye', 'K')");
    db.exec("INSERT INTO DOVIZ (DOVKOD) VALUES ('TL')");
    // BANKA holds both kinds of account: BK 'B' is the bank account used by the vouchers and the
    // statement, BK 'K' the company card used by the card slip.
    db.exec("INSERT INTO BANKA (BKODU, BADI, BK, DOVKOD) VALUES ('GARANTI-TL', 'Garanti Bankası Ostim Şb.', 'B', 'TL')");
    db.exec("INSERT INTO BANKA (BKODU, BADI, BK, DOVKOD, KSONGUN) VALUES ('KK-BONUS', 'Şirket kartı', 'K', 'TL', 31)");
    // Types 71 and 80 are the two that choose() picks further down. The names hold Turkish letters
    // and go through fromUtf8; the numbers are plain ASCII, for which QLatin1String is enough.
    for (const auto& [no, ad] : {std::pair{"71", "Nakit Tahsilat"}, std::pair{"80", "Banka İşlem Fişi"}})
        db.exec("INSERT INTO STKFISTIP (FISNO, FISKOD) VALUES (:N, :A)", {{"N", QLatin1String(no)}, {"A", QString::fromUtf8(ad)}});
    const std::tuple<int, const char*, const char*, double, const char*, const char*, const char*> rows[] = {
        {1, "2026-11-20 00:00:00", "B", 50000, "37", "Açılış", ""},
        {2, "2026-12-02 00:00:00", "B", 12500, "31", "Kasadan yatan", ""},
        {3, "2026-12-09 00:00:00", "A", 8400.75, "36", "Kira ödemesi", "320.014"},
        {4, "2026-12-15 00:00:00", "B", 23000, "35", "Fatura tahsilatı", "120.001"},
        {5, "2026-12-18 00:00:00", "A", 145.2, "39", "Hesap işletim ücreti", ""}};
    // The amounts are in TL, so :TU fills both TUTAR and TUTARTL, and HESTUR follows the side. Row
    // 3, for example, has side A and becomes HESTUR ACHS, 8400.75 in both amounts and EVRAK DK-3;
    // row 4 with side B gets BCHS.
    for (const auto& [no, t, ba, tutar, kind, aciklama, kodu] : rows)
        db.exec("INSERT INTO BANKAH (BREFNO, BKODU, TARIH, BA, TUTAR, TUTARTL, DOVKOD, ISLEMTUR, HESTUR, KA, ACIKLAMA, KODU, "
                "EVRAK) VALUES (:N, 'GARANTI-TL', :T, :BA, :TU, :TU, 'TL', :K, :H, 'B', :A, :C, :E)",
                {{"N", no}, {"T", QDateTime::fromString(QLatin1String(t), Qt::ISODate)}, {"BA", QLatin1String(ba)},
                 {"TU", tutar}, {"K", QLatin1String(kind)}, {"H", QLatin1String(*ba == 'B' ? "BCHS" : "ACHS")},
                 {"A", QString::fromUtf8(aciklama)}, {"C", QLatin1String(kodu)}, {"E", QStringLiteral("DK-%1").arg(no)}});
    // A fixed working date, one day after the last bank row, so that the session does not depend
    // on the day the pictures are taken.
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().TutarOndalik = 2;
    testing::ScriptedDialogHost dialogs;
    registerFinanceForms();

    Tfbnkh01* slip = bnkh01Ac({});
    testing::shoot(slip, out + "/moneydocs-bnkh01-liste.png", QSize(1100, 560));
    // The entry page shows the row the list stands on, so the move to the rent payment comes
    // before the handler that a double click would run.
    slip->qry->Locate("BREFNO", 3);
    runGuarded([&] { slip->DBGrid1DblClick(); });
    testing::shoot(slip, out + "/moneydocs-bnkh01-giris.png", QSize(1100, 560));

    // The chooser as the bank voucher shows it, then a voucher of "80" with two lines.
    {
        // Built directly and closed at the end of this block. If it lived on, topLevel() could
        // return this instance instead of the one a voucher opens, and the click would go to the
        // wrong window.
        TfcariharFisTuruSecimi chooser;
        testing::shoot(&chooser, out + "/moneydocs-fisturu.png", QSize(220, 300));
    }
    // Sets the answer for the next type chooser: the button whose tooltip is the type number is
    // clicked. The handler runs later, when choose() has returned, so it holds its own copy of
    // type; a reference would point at a string that is gone by then.
    const auto choose = [&dialogs](const QString& type) {
        dialogs.onModal("TfcariharFisTuruSecimi", [type] {
            if (auto* d = topLevel<TfcariharFisTuruSecimi>())
                for (QPushButton* b : d->Dugmeler)
                    if (b->toolTip() == type) b->click();
            return 1;
        });
    };
    Tfbanka_haraketfisi* bank = banka_haraketfisiAc(false, false, QString(), QString(), nullptr);
    // The handler goes in first, because the click on btnyeni opens the chooser and goes on only
    // once that is answered.
    choose("80");
    bank->btnyeni->click();
    for (const auto& [field, v] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"BKODU", "GARANTI-TL"}, {"BORC", 15000}, {"ACIKLAMA", "Kasadan bankaya"}})
        bank->bankah.FieldByName(QLatin1String(field)).setValue(v);
    bank->bankah.Post();
    // The new voucher came with an open line, which took the values above; a second line needs its
    // own Append.
    bank->bankah.Append();
    for (const auto& [field, v] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"BKODU", "GARANTI-TL"}, {"ALACAK", 2500}, {"ACIKLAMA", "Bankadan çekilen"}})
        bank->bankah.FieldByName(QLatin1String(field)).setValue(v);
    bank->bankah.Post();
    testing::shoot(bank, out + "/moneydocs-bankafisi.png", QSize(1150, 560));

    Tfcaritopluhareket* account = caritopluhareketAc(false, false, QString(), QString(), nullptr);
    choose("71");
    account->btnyeni->click();
    account->carihar.FieldByName("KODU").setValue("120.001");
    // Type 71 takes its amount in ALACAK; an amount in BORC is set back to zero without a message.
    account->carihar.FieldByName("ALACAK").setValue(4750);
    account->carihar.FieldByName("CACIKLAMA").setValue("Peşin tahsilat");
    account->carihar.Post();
    testing::shoot(account, out + "/moneydocs-carifisi.png", QSize(1150, 560));

    Tfkredik* kk = kredikAc(false, false, QString(), QString(), QString());
    kk->btnyeni->click();
    kk->kkm.FieldByName("BKODU").setValue("KK-BONUS");
    kk->kkm.FieldByName("KODU").setValue("320.014");
    kk->kkm.FieldByName("ACIKLAMA").setValue("Ofis malzemesi");
    kk->kkh.Cancel();
    // Runs inside the trigger() below. The picture is taken between filling the fields and
    // clicking btnTamam, since it has to show the values while the dialog is still open.
    dialogs.onModal("Tfkredikpln", [&] {
        Tfkredikpln* d = topLevel<Tfkredikpln>();
        if (!d) return 0;
        d->edtToplam->setValue(3600);
        d->edtTaksit->setText("3");
        testing::shoot(d, out + "/moneydocs-kkplan.png");
        d->btnTamam->click();
        return 1;
    });
    kk->PlanOlustur1->trigger();
    testing::shoot(kk, out + "/moneydocs-kredik.png", QSize(1100, 560));

    dialogs.onModal("Tfbankaekstre", [&] {
        Tfbankaekstre* d = topLevel<Tfbankaekstre>();
        if (!d) return 0;
        testing::shoot(d, out + "/moneydocs-ekstre-sorgu.png");
        // While pdf is alive, print requests arrive here. The request is const, so a copy is
        // switched to PDF output with a file name and printed instead. pdf ends with the handler,
        // which is why the click that starts the print stands before the return.
        auto pdf = raporYazdirSeam().scoped([&out](const RaporYazdirIstegi& r) {
            RaporYazdirIstegi p = r;
            p.Cikti = RaporCikti::Pdf;
            p.Dosya = out + "/moneydocs-ekstre.pdf";
            raporYazdir(p);
        });
        d->btnTamam->click();
        return 0;
    });
    bankasekstreAc(QStringLiteral("GARANTI-TL"));
    // Needs the PDF that the statement dialog has just written. execute waits for the tool, and
    // -singlefile converts the first page alone without adding a page number, so the result is
    // moneydocs-ekstre-sayfa.png at 80 dpi.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                   QStringLiteral("-singlefile"), out + "/moneydocs-ekstre.pdf",
                                                   out + "/moneydocs-ekstre-sayfa"});
    return 0;
}

// The initializer registers the page when the program starts; nothing reads the constant itself,
// hence maybe_unused.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("moneydoc", shotPage);

} // namespace
