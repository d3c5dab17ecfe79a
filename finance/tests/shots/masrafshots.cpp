// Saves pictures of the expense board, the expense entry, the single-line form, the advance
// form, the loan card, a loan plan and the loan tracking list over a scratch firm:
// finance_shots masraf OUTDIR.
#include "finance/kredi.h"
#include "finance/kredi_odmpln.h"
#include "finance/kreditakibi.h"
#include "finance/masrafavans.h"
#include "finance/masrafgiris.h"
#include "finance/masrafyonetim.h"
#include "finance/registerforms.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "framework/guarded.h"
#include "framework/vxapplication.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QTabWidget>
#include <QToolButton>

namespace {

using namespace vx;

// Seeds expenses, advances and one loan, then opens the expense forms around the board and after
// them the loan forms. The loan part depends on its order, since the tracking list is opened over
// a loan whose plan has just been worked out. Returns 2 without an output directory, otherwise 0.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "PARL", "OKOD", "KART",
                       "DOVIZ", "KUR", "KASAH", "KASAM", "TEKPROJE", "KASAMASRAF", "BANKA", "BANKAH", "CARIHAR", "KKM",
                       "KKH", "PERS", "MASRAFH", "MASRAFAVANS", "KRM", "KRH"});
    Database& db = firm.db();
    // The revision tables are not in the list above; their schemas are derived from those of the
    // two base tables. The temporary that openSysdef returns lives until the end of the whole
    // statement, so it is still open while the schema is read.
    for (const char* t : {"MASRAFH", "MASRAFAVANS"})
        createTable(db, revisionSchema(readTableSchema(*testing::openSysdef(), QLatin1String(t))));
    testing::copyDeliveredRows(db, "YITML", "1=1");
    testing::copyDeliveredRows(db, "YRAPHARM", "1=1");
    // The KNO of P01 is 99, the same value the session scope gets below, while P02 has another
    // one. The expenses are split between the two.
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ('P01', 'Selin Aydın', '99'), ('P02', 'Mert Yıldız', '5')");
    db.exec("INSERT INTO KASAMASRAF (MASKOD, MASADI) VALUES ('YAKIT', 'Yakıt giderleri'), ('YEMEK', 'Yemek giderleri'), "
            "('KONAK', 'Konaklama')");
    db.exec("INSERT INTO DOVIZ (DOVKOD) VALUES ('TL'), ('EUR')");
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('OTEL01', 'Ege Palas Otel', 'K')");
    db.exec("INSERT INTO BANKA (BKODU, BADI, BK, DOVKOD) VALUES ('KK-GAR', 'Garanti şirket kartı', 'K', 'TL'), "
            "('GARANTI', 'Garanti Ostim', 'B', 'TL')");
    const QDateTime d(QDate(2026, 12, 14), QTime(0, 0));
    const std::tuple<int, const char*, const char*, const char*, double, const char*, int> lines[] = {
        {1, "P01", "Onaylandı", "YAKIT", 1840.5, "Nakit", 1},         {2, "P01", "Onaylandı", "KONAK", 6300, "Kredi Kartı", 3},
        {3, "P02", "Onay Bekliyor", "YEMEK", 420, "Nakit", 1},        {4, "P02", "Yeni Kayıt", "YAKIT", 950.75, "Nakit", 1},
        {5, "P01", "Onaylanmadı", "YEMEK", 1200, "Nakit", 1},         {6, "P02", "Yeni Kayıt", "KONAK", 2750, "Banka", 1}};
    for (const auto& [no, pers, durum, maskod, tutar, odeme, taksit] : lines)
        db.exec("INSERT INTO MASRAFH (REFNO, FTARIH, HTARIH, PKODU, TAKIPREFNO, MASONAYKOD, ACIKLAMA, ACIKLAMA2, MASKOD, "
                "DOVKOD, TUTAR, TUTARTL, ODEMESEKLI, KODU, BKODU, VTARIH, TAKSIT, PRJNO) VALUES (:N, :D, :D, :P, "
                "'MASRAFH_261214', :S, 'İzmir fuarı', :A, :M, 'TL', :T, :T, :O, :K, :B, :V, :X, 0)",
                {{"N", no}, {"D", d}, {"P", QLatin1String(pers)}, {"S", QString::fromUtf8(durum)},
                 {"A", QStringLiteral("Gider %1").arg(no)}, {"M", QLatin1String(maskod)}, {"T", tutar},
                 {"O", QString::fromUtf8(odeme)}, {"K", no == 2 ? QVariant("OTEL01") : QVariant()},
                 {"B", no == 2 ? QVariant("KK-GAR") : QVariant()}, {"V", no == 2 ? QVariant(d.addDays(30)) : QVariant()},
                 {"X", taksit}});
    // MSREFNO and the amount tie this cash row to expense 1, so that one expense already has a
    // payment behind it.
    db.exec("INSERT INTO KASAH (KREFNO, KASAKOD, KA, HTARIH, BA, TUTAR, TUTARTL, DOVKOD, MSREFNO) VALUES (1, 'KASA', 'K', "
            ":D, 'B', 1840.5, 1840.5, 'TL', 1)",
            {{"D", d}});
    // One advance given and one partly returned by the same person: 10000 less 1500 leaves 8500
    // with P01.
    db.exec("INSERT INTO MASRAFAVANS (REFNO, TARIH, PKODU, FISTURU, DOVKOD, TUTAR, TUTARTL) VALUES (1, :D, 'P01', "
            "'Verilen Avans', 'TL', 10000, 10000), (2, :D, 'P01', 'İade Avans', 'TL', 1500, 1500)",
            {{"D", d}});
    // Only the loan's master row is inserted. It has no plan rows, so the plan has to be
    // calculated by the form later on.
    db.exec("INSERT INTO KRM (KREDIKODU, KREDIADI, BKODU, KREDITUTARI, VADEAY, FAIZ, BSMV, KKDF, DOVKOD, BASTAR) VALUES "
            "('KR-2026-01', 'Makine yatırım kredisi', 'GARANTI', 250000, 24, 2.1, 0.05, 0.15, 'TL', :D)",
            {{"D", QDateTime(QDate(2026, 10, 15), QTime(0, 0))}});
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    // The period covers the whole of 2026 and so takes in all the seeded expense, advance and loan
    // dates.
    scope.period(QDate(2026, 1, 1), QDate(2026, 12, 31));
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().TutarOndalik = 2;
    testing::ScriptedDialogHost dialogs;
    registerFinanceForms();

    // The board is passed to the entry, single-line and advance forms below, so it is kept while
    // they are open.
    TfMasrafYonetim* board = MasrafYonetimAc();
    testing::shoot(board, out + "/masraf-yonetim.png", QSize(1300, 620));

    TfMasrafGiris* giris = MasrafGirsAc(true, false, QString(), board, QStringLiteral("1"));
    giris->masraf.FieldByName("ACIKLAMA").setValue(QStringLiteral("Ankara müşteri ziyareti"));
    // The amounts are written as 1250.0 and 3400.0 because both tuples must have the same type for
    // the braced list to compile.
    for (const auto& [kod, tutar, odeme] : {std::tuple{"YAKIT", 1250.0, "Nakit"}, std::tuple{"KONAK", 3400.0, "Kredi Kartı"}}) {
        DataSet& l = giris->masrafh;
        // A new entry may already have a line open for input. Appending only in the Browse state
        // fills that line first instead of adding another. Post brings the set back to Browse, so
        // the next pass appends.
        if (l.State() == DataSetState::Browse) l.Append();
        l.FieldByName("MASKOD").setValue(QLatin1String(kod));
        l.FieldByName("ACIKLAMA2").setValue(QStringLiteral("Satır ") + QLatin1String(kod));
        l.FieldByName("TUTAR").setValue(tutar);
        l.FieldByName("ODEMESEKLI").setValue(QString::fromUtf8(odeme));
        l.Post();
    }
    testing::shoot(giris, out + "/masraf-giris.png", QSize(1200, 560));
    delete giris;

    // The condition selects expense 4, a 950.75 fuel line of P02 that is still in the state Yeni
    // Kayıt.
    TfMasrafGirisTek* tek = MasrafGirisTekAc(QStringLiteral("REFNO=4"), board);
    testing::shoot(tek, out + "/masraf-tek.png", QSize(1000, 520));
    delete tek;

    TfMasrafAvans* avans = MasrafAvansAc(true, false, QString(), board, QStringLiteral("1"));
    avans->dSet.FieldByName("PKODU").setValue(QStringLiteral("P02"));
    avans->dSet.FieldByName("TUTAR").setValue(5000);
    testing::shoot(avans, out + "/masraf-avans.png", QSize(800, 420));
    // The advance was filled in only for the picture, so the open edit is dropped before the form
    // is deleted and no row is added to the table.
    avans->dSet.Cancel();
    delete avans;

    Tfkredi* kredi = krediAc();
    runGuarded([&] { kredi->DBGrid1DblClick(); });
    testing::shoot(kredi, out + "/kredi-kart.png", QSize(1000, 480));

    TfKredi_OdmPln* plan = Kredi_OdmPlnAc(QStringLiteral("KR-2026-01"));
    // The schedule must be calculated first, since the next step moves to its second row.
    runGuarded([&] { plan->KrediHesap(); });
    // OdendiClick works on the current row of dxTmp, so this choice decides that the second
    // instalment is the one it handles.
    plan->dxTmp.setRecNo(2);
    runGuarded([&] { plan->OdendiClick(); });
    runGuarded([&] { plan->ToolButton2Click(); });
    testing::shoot(plan, out + "/kredi-plan.png", QSize(1200, 620));
    // Reset only after the picture, which therefore shows the plan as the clicks above left it.
    plan->Degisti = false;

    // Opened last, so whatever the plan's clicks stored for the loan is already there when the
    // list is filled.
    TfKrediTakibi* takip = KrediTakibiAc();
    testing::shoot(takip, out + "/kredi-takip.png", QSize(1300, 560));
    return 0;
}

// The page is reached by the word masraf; the call happens during static initialisation and its
// result is kept only to have a variable to initialise.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("masraf", shotPage);

} // namespace
