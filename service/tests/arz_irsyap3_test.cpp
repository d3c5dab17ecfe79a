// Sales waybills made from closed service slips: the merged lines, the header, the slip marks,
// which slips are offered, a failed customer leaving nothing, two runs at once, and the form.
#include "service/arz_irsyap3.h"

#include "accounts/sublist.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "framework/formregistry.h"
#include "testing/formopening.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/ui/dialoghost.h"
#include "framework/dblookupedit.h"
#include "framework/formregistry.h"
#include "framework/u4menu.h"
#include "framework/unboundedits.h"
#include "service/registerforms.h"
#include "service/tests/fixture.h"
#include "testing/childworkstations.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>

using namespace vx;
using vx::testing::day;

namespace {

// Both texts are compared word for word with what the dialog host recorded, so a change of wording
// in the form must be repeated here. kSoru comes before the run and kDikkat after it, the latter
// expected just where a waybill was written.
const QString kSoru = QStringLiteral("Satış irsaliye oluşturulacak devam etmek istediğinize emin misiniz?");
const QString kDikkat = QStringLiteral(
    "DİKKAT! Ekrana gelecek irsaliyede, her satıra ayrı konumlanıp miktar ve fiyat üzerinden geçerek hesaplama "
    "işlemini yeniden yaptırıp kaydediniz");
// Markers that the child process prints and the parent searches for in its output. Both sides take
// them from here, since a mismatch would leave the parent without a ready signal or a result.
const char kHazir[] = "VX-IRS-HAZIR";
const char kSonuc[] = "VX-IRS-SONUC:";

QStringList tabloListesi()
{
    return vx::testing::serviceTables() + QStringList{"STOKHAR_ARZ", "IRSM", "DEPO", "STKFISTIP"};
}

// The period is the year 2024, which the "dönem dışı" case relies on with its date of 2 January
// 2025. The child process calls this as well, because session values are not shared between
// processes.
void oturumuHazirla()
{
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().DonemBaslangic = day(2024, 1, 1);
    session().DonemBitis = day(2024, 12, 31);
}

// One material row of a slip: amounts from quantity, price and rate.
struct Malzeme {
    // The rows are filled by position, as in {1, "M1", "AD", 2, 10}, so the order of the fields is
    // part of every call. Everything after fiyat has a default: TL at rate 1, KDV 18, and null for
    // the texts and flags.
    double afis;
    const char* stok;
    const char* birim;
    double miktar, fiyat;
    const char* dovkod = "TL";
    double kur = 1;
    int kdv = 18;
    const char* aciklama = nullptr;
    const char* kdvdah = nullptr;
    const char* garanti = nullptr;
};

// Seeds the customers, depots, items and parameters the tests share, and runs the transfer
// directly through calistir(), without the form. GoogleTest builds a new fixture for each test, so
// slip numbers can be reused from one test to the next.
class ServisIrsaliyeTest : public vx::testing::BusinessTest {
protected:
    ServisIrsaliyeTest() : BusinessTest(tabloListesi())
    {
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_STOKHAR_ARZ','L_IRSM','L_ARZ')");
        scope.user("99");
        oturumuHazirla();
        registerServiceForms();
        // A, B and T are the state codes that the tests below treat as open, so slips closed with
        // "K" must stay distinct from them. KDV is the rate the header applies to the whole total,
        // and STK_DEPO is the depot the form proposes.
        for (const auto& [p, v] : {std::pair{"ARTKOD", "A"}, {"BEKKOD", "B"}, {"BITKOD", "T"}, {"KDV", "18"},
                                   {"STK_DEPO", "D1"}})
            param(p, v);
        // C1 has an address and a city but no telephone, which is why the form test expects a
        // blank in the third of its shown columns.
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Birinci Ltd."}, {"ADRES", "Çarşı 1"}, {"SEHIR", "İzmir"}});
        insert("KART", {{"KODU", "C2"}, {"CKP", "K"}, {"FIRMA", "İkinci A.Ş."}});
        insert("DEPO", {{"DEPOKOD", "D1"}});
        insert("DEPO", {{"DEPOKOD", "D2"}});
        // The list prices 11 and 60 differ from the 10 and 50 that many slip rows carry, so a
        // result shows which of the two prices was used. BOZUK is an ordinary item here; it is
        // refused only while the trigger of bozukSatir() exists.
        for (const auto& [kod, fiyat] : {std::pair{"M1", 11.0}, {"M2", 60.0}, {"BOZUK", 1.0}})
            insert("STOK", {{"STOKKOD", kod}, {"CINSI", QStringLiteral("Malzeme ") + kod}, {"SATFIYAT", fiyat},
                            {"MARKA", "Vorta"}});
    }

    // A null irefno means not billed yet; a test below shows that 0 counts the same. The slip's
    // own item is M1 whatever materials it gets, so the form can show a brand even for a slip
    // without materials. GTARIH and BTARIH receive the same moment.
    void fis(double afis, const char* kodu, const QVariant& islah, const QVariant& irefno = QVariant(),
             const QDateTime& gtarih = day(2024, 3, 10))
    {
        insert("ARZ", {{"AFIS", afis}, {"KODU", kodu}, {"SISNO", "S1"}, {"ISLAH", islah}, {"IREFNO", irefno},
                       {"GTARIH", gtarih}, {"BTARIH", gtarih}, {"BARIZ", "Arıza"}, {"STOKKOD", "M1"}});
    }
    void malzeme(const Malzeme& m)
    {
        // TUTAR stays in the row's own currency and TUTARTL is multiplied by the rate: 1 × 50 USD
        // at 30 is stored as 50 and 1500.
        const double tutar = m.miktar * m.fiyat;
        // REFNO rises with each call, so rows keep the order in which a test adds them. A null
        // pointer is stored as SQL NULL and not as empty text, which the merge test checks on the
        // finished lines.
        insert("STOKHAR_ARZ", {{"REFNO", ++m_refno}, {"AFIS", m.afis}, {"STOKKOD", m.stok}, {"BIRIM", m.birim},
                               {"BCARPAN", 1}, {"MIKTAR", m.miktar}, {"FIYAT", m.fiyat}, {"DOVKOD", m.dovkod},
                               {"DOVKUR", m.kur}, {"TUTAR", tutar}, {"TUTARTL", tutar * m.kur}, {"KDV", m.kdv},
                               {"ACIKLAMA", m.aciklama ? QVariant(QString::fromUtf8(m.aciklama)) : QVariant()},
                               {"KDVDAH", m.kdvdah ? QVariant(m.kdvdah) : QVariant()},
                               {"GARANTI", m.garanti ? QVariant(m.garanti) : QVariant()}});
    }
    // Invalid dates leave the range open, and an empty kodu takes the slips of all customers. The
    // waybill date is fixed at 20 March 2024, inside the period set by oturumuHazirla(), and the
    // tests compare against it.
    ServisIrsaliyeSonucu calistir(const QString& kodu, const QString& depo = QStringLiteral("D1"))
    {
        ServisIrsaliyeAktarimi a(db());
        return a.calistir({{kodu, QDate(), QDate()}, QDate(2024, 3, 20), depo});
    }
    // Gives one "slip|waybill" text for each slip, with NULL spelled out for a slip that is not
    // marked, for example "10|NULL".
    QStringList isaretler()
    {
        return rows("select AFIS, IREFNO from ARZ order by AFIS");
    }
    // A trigger that refuses every movement line of an item, on either engine.
    void bozukSatir(bool ac)
    {
        // The trigger stays in the database until this is called with false, so the tests drop it
        // straight after the run and before their first check. A failing ASSERT here leaves only
        // this helper, not the test that called it.
        QSqlQuery raw(db().handle());
        if (db().engine() == Engine::PostgreSQL) {
            // PostgreSQL needs a function for the trigger to call. On removal the trigger goes
            // first, because the function cannot be dropped while the trigger depends on it.
            if (ac) {
                ASSERT_TRUE(raw.exec("CREATE FUNCTION stokhar_bozuk() RETURNS trigger AS $$ BEGIN IF NEW.STOKKOD='BOZUK' "
                                     "THEN RAISE EXCEPTION 'bozuk satır'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"))
                    << raw.lastError().text().toStdString();
                ASSERT_TRUE(raw.exec("CREATE TRIGGER stokhar_bozuk BEFORE INSERT ON STOKHAR FOR EACH ROW EXECUTE FUNCTION "
                                     "stokhar_bozuk()"));
            } else {
                ASSERT_TRUE(raw.exec("DROP TRIGGER stokhar_bozuk ON STOKHAR"));
                ASSERT_TRUE(raw.exec("DROP FUNCTION stokhar_bozuk()"));
            }
        } else if (ac) {
            // ABORT undoes only the refused statement in SQLite and keeps the transaction open
            // with its earlier writes. Whatever was already written for the customer therefore has
            // to be rolled back by the code under test.
            ASSERT_TRUE(raw.exec("CREATE TRIGGER stokhar_bozuk BEFORE INSERT ON STOKHAR WHEN NEW.STOKKOD='BOZUK' BEGIN "
                                 "SELECT RAISE(ABORT, 'bozuk satır'); END"))
                << raw.lastError().text().toStdString();
        } else {
            ASSERT_TRUE(raw.exec("DROP TRIGGER stokhar_bozuk"));
        }
    }
    // A date column may arrive as a QDateTime or as text, depending on the engine's driver. Both
    // are brought to one format so the same expectation holds on either.
    static QString gunu(const QVariant& t)
    {
        const QDateTime d = t.typeId() == QMetaType::QDateTime ? t.toDateTime() : parseDateText(t.toString());
        return d.toString("dd.MM.yyyy hh:mm");
    }

private:
    // Counts on for the life of one fixture. In a test that empties its tables between cases the
    // numbers continue and do not start again at 1.
    double m_refno = 0;
};

// The form on the test's connection, with the waybill form's opener recorded.
class ServisIrsaliyeFormTest : public ServisIrsaliyeTest {
protected:
    // The base constructor has already set the session and parameters, and the opener member below
    // is in place before this body runs. The customer is preset to C1, so tests that need another
    // one must change it.
    ServisIrsaliyeFormTest()
    {
        f = new Tfarz_irsyap3;
        f->edtBayi->setText("C1");
    }
    // The form is deleted before the members are destroyed, so the recording opener outlives it.
    // If the form has already gone, the QPointer is null and delete does nothing.
    ~ServisIrsaliyeFormTest() override { delete f.data(); }

    QStringList tv4()
    {
        QStringList out;
        if (!f->TV4->data) return out;
        for (int r = 0; r < f->TV4->data->RecordCount(); ++r)
            out << QString::number(f->TV4->data->rowValue(r, f->TV4->data->FieldByName("AFIS")).toDouble());
        return out;
    }

    QPointer<Tfarz_irsyap3> f;
    QStringList acilanlar;
    // Records the request and returns null, so no waybill window is created. An entry reads
    // "Satış|-|-|FISNO=:FISNO FISNO=5|1|form" for waybill 5: type, new flag, query flag, filter
    // with its bound value, list, and whether the owner is the form under test.
    ScopedFormOpener irsaliye{"Tfirsaliye", [this](const FormOptions& o) -> QWidget* {
                                  acilanlar << QStringLiteral("%1|%2|%3|%4|%5|%6")
                                                   .arg(o.tur, o.yeni ? "yeni" : "-", o.sorgu ? "sorgu" : "-",
                                                        o.filtre + u' ' + vx::testing::boundValues(o), o.liste,
                                                        o.owner == f.data() ? "form" : "?");
                                  return nullptr;
                              }};
};

} // namespace

// --- The merge --------------------------------------------------------------------------------

TEST_F(ServisIrsaliyeTest, EqualLinesMergeAndAnotherUnitPriceOrRateOpensALineOfItsOwn)
{
    fis(1, "C1", "K");
    fis(2, "C1", "K");
    // This row and the third agree in item, unit, price and rate, so they become one line of 2 + 3
    // = 5 at 10, amount 50. Their KDV, text and flags all differ, which shows that none of these
    // splits a line.
    malzeme({1, "M1", "AD", 2, 10, "TL", 1, 8, "ilk satır", "E", "H"});
    malzeme({1, "M2", "AD", 1, 50, "USD", 30, 18});
    malzeme({2, "M1", "AD", 3, 10, "TL", 1, 18, "ikinci", "H", "E"}); // into the first line
    malzeme({2, "M1", "AD", 1, 12});                                   // another price
    malzeme({2, "M1", "KG", 1, 10});                                   // another unit
    malzeme({2, "M2", "AD", 1, 50, "USD", 31});                        // another rate
    // Six rows give five lines with amounts 50, 50, 12, 10 and 50. ARATUTAR is their sum, 172,
    // with the two USD amounts added unconverted.
    const ServisIrsaliyeSonucu r = calistir("C1");
    ASSERT_EQ(r.Adet, 1) << r.Hatalar.join(" | ").toStdString();
    // The line keeps the unit factor, rate, text and flags of the row that opened it.
    EXPECT_EQ(rows("select STOKKOD, BIRIM, BCARPAN, MIKTAR, FIYAT, TUTAR, DOVKOD, DOVKUR, TUTARTL, KDV, ACIKLAMA, "
                   "KDVDAH, GARANTI from STOKHAR order by REFNO"),
              (QStringList{"M1|AD|1|5|10|50|TL|1|50|8|ilk satır|E|H", "M2|AD|1|1|50|50|USD|30|1500|18|NULL|NULL|NULL",
                           "M1|AD|1|1|12|12|TL|1|12|18|NULL|NULL|NULL", "M1|KG|1|1|10|10|TL|1|10|18|NULL|NULL|NULL",
                           "M2|AD|1|1|50|50|USD|31|1550|18|NULL|NULL|NULL"}));
    // Provisional: the line amounts summed whatever their currency.
    EXPECT_EQ(value("select ARATUTAR from IRSM").toDouble(), 172);
}

// --- What the waybill holds ------------------------------------------------------------------------

TEST_F(ServisIrsaliyeTest, HeaderLinesAndSlipMarksOfOneCustomer)
{
    fis(10, "C1", "K");
    fis(11, "C1", "K");
    // 2 × 25 and 1 × 50 make a total of 100. The header takes 18 percent of it, giving KDVTOP 18
    // and GENTOP 118, although the second line carries a rate of 8.
    malzeme({10, "M1", "AD", 2, 25});
    malzeme({11, "M2", "AD", 1, 50, "TL", 1, 8});
    const ServisIrsaliyeSonucu r = calistir("C1");
    ASSERT_EQ(r.Adet, 1) << r.Hatalar.join(" | ").toStdString();
    const QString no = QString::number(r.SonFisNo);
    EXPECT_GT(r.SonFisNo, 0);
    // The run log has one entry for each waybill written and closes with the count. The form shows
    // the same lines in Memo1.
    EXPECT_EQ(r.Gunluk, (QStringList{"Cari Kodu: C1 İrs.Ref.No: " + no, "1 adet satış irsaliyesi eklendi"}));
    // The parameter's rate on the whole total, whatever the lines' own rates.
    EXPECT_EQ(rows("select FISNO, FISTURU, EVRAKNO, GC, KODU, FKDV, KKDV, ARATUTAR, TOPTUTAR, SISKONTO, FISKONTO, "
                   "SATISKTUT, KDVTOP_1, KDVTOP_2, KDVTOP, ISKTUTAR, ISKYUZDE, GENTOP, GENTOPC, DEPOKOD, DOVKOD, OK1, AFIS "
                   "from IRSM"),
              QStringList{no + "|Satış||C|C1|18|0|100|100|0|0|0|18|0|18|0|0|118|118|D1|TL||NULL"});
    EXPECT_EQ(gunu(value("select TARIH from IRSM")), "20.03.2024 00:00");
    // The waybill number is kept in IFISNO while FISNO stays 0. The same text is expected twice
    // because the two lines differ in none of these columns.
    EXPECT_EQ(rows("select REFNOK, FISNO, IFISNO, FISTURU, GC, ISKONTO, ISKONTO2, ISKONTO3, KAYNAK, KODU, DEPOKOD, MD "
                   "from STOKHAR order by REFNO"),
              QStringList(2, "0|0|" + no + "|Satış|C|0|0|0|I|C1|D1|M"));
    EXPECT_EQ(value("select count(distinct REFNO) from STOKHAR where REFNO>0").toInt(), 2);
    EXPECT_EQ(gunu(value("select max(TARIH) from STOKHAR")), "20.03.2024 00:00");
    EXPECT_EQ(isaretler(), (QStringList{"10|" + no, "11|" + no}));
}

// The transfer stores the blank it is given, as empty text and not NULL, and does not fall back to
// STK_DEPO. That default is applied in the form, before the transfer is called.
TEST_F(ServisIrsaliyeTest, ABlankDepotIsWrittenBlank)
{
    fis(10, "C1", "K");
    malzeme({10, "M1", "AD", 1, 10});
    ASSERT_EQ(calistir("C1", QString()).Adet, 1);
    EXPECT_EQ(rows("select DEPOKOD from IRSM"), QStringList{""});
    EXPECT_EQ(rows("select DEPOKOD from STOKHAR"), QStringList{""});
}

// --- A failure leaves nothing of its customer -------------------------------------------------------

TEST_F(ServisIrsaliyeTest, ALineThatCannotBeWrittenLeavesNothingOfItsCustomerAndTheRunGoesOn)
{
    fis(1, "C1", "K");
    fis(2, "C2", "K");
    malzeme({1, "M1", "AD", 1, 10});
    // The M1 row above could be written by itself. Since STOKHAR must hold only C2's line
    // afterwards, the customer is kept or dropped as a whole, header, lines and slip marks
    // together.
    malzeme({1, "BOZUK", "AD", 1, 10});
    malzeme({2, "M2", "AD", 1, 50});
    bozukSatir(true);
    const ServisIrsaliyeSonucu r = calistir(QString());
    bozukSatir(false);
    EXPECT_EQ(r.Adet, 1);
    ASSERT_EQ(r.Hatalar.size(), 1);
    // Only the start is compared, because the rest of the message may carry the engine's own error
    // text.
    EXPECT_TRUE(r.Hatalar[0].startsWith("Cari Kodu: C1\r\nİrsaliye oluşturulamadı.")) << r.Hatalar[0].toStdString();
    const QString no = QString::number(r.SonFisNo);
    EXPECT_EQ(rows("select KODU from IRSM"), QStringList{"C2"});
    EXPECT_EQ(rows("select KODU, IFISNO from STOKHAR"), QStringList{"C2|" + no});
    EXPECT_EQ(isaretler(), (QStringList{"1|NULL", "2|" + no}));
    EXPECT_EQ(r.Gunluk, (QStringList{"Cari Kodu: C2 İrs.Ref.No: " + no, "1 adet satış irsaliyesi eklendi"}));
}

// The waybill moves stock as one entered by hand: the blocking balance check refuses the
// customer, the critical stock is a warning kept for after the run.
TEST_F(ServisIrsaliyeTest, TheStockRulesOfTheWaybillSave)
{
    // Each case takes out 2 + 3 = 5. With 3 on hand the balance would be -2 and the waybill is
    // refused; 12 leaves 7, below the critical 10, so it is written with a warning; 5 leaves
    // exactly 0, which is not a negative balance.
    const struct {
        const char* name;
        const char* param;
        double elde, kritik;
        int adet;
        QStringList hatalar, uyarilar;
    } cases[] = {
        {"eksi bakiye engellenir", "STK_BAKIYE_KONT", 3, 0, 0,
         {"Cari Kodu: C1\r\nİrsaliye oluşturulamadı.\r\nStok Kod: M1\r\nEksi bakiye veriyor."}, {}},
        {"kritik stok uyarısı", "STK_ASGARI", 12, 10, 1, {}, {"Stok Kod: M1\r\n\r\n kritik stok seviyesi altında."}},
        {"yeterli stok", "STK_BAKIYE_KONT", 5, 0, 1, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the previous case's records are removed and both stock
        // parameters blanked. Otherwise an earlier rule or balance would reach into the next case.
        for (const char* t : {"ARZ", "STOKHAR_ARZ", "STOKHAR", "IRSM"}) db().exec(QStringLiteral("delete from ") + t);
        param("STK_BAKIYE_KONT", "");
        param("STK_ASGARI", "");
        param(c.param, "E");
        db().exec("update STOK set KRTSTOK=:K where STOKKOD='M1'", {{"K", c.kritik}});
        // The opening stock is an incoming movement that belongs to no waybill. Its IFISNO of 0
        // keeps it out of the count of lines below, which looks only at IFISNO above 0.
        insert("STOKHAR", {{"REFNO", 9000}, {"STOKKOD", "M1"}, {"DEPOKOD", "D1"}, {"GC", "G"}, {"MIKTAR", c.elde},
                           {"BCARPAN", 1}, {"FISNO", 0}, {"IFISNO", 0}});
        fis(1, "C1", "K");
        malzeme({1, "M1", "AD", 2, 10});
        malzeme({1, "M1", "AD", 3, 10}); // counted together with the line above
        const ServisIrsaliyeSonucu r = calistir("C1");
        EXPECT_EQ(r.Adet, c.adet);
        EXPECT_EQ(r.Hatalar, c.hatalar);
        EXPECT_EQ(r.StokUyarilari, c.uyarilar);
        // One number serves for headers, lines and marked slips, because a successful case has one
        // slip whose two rows merge into a single line.
        EXPECT_EQ(count("IRSM"), c.adet);
        EXPECT_EQ(value("select count(*) from STOKHAR where IFISNO>0").toInt(), c.adet);
        EXPECT_EQ(value("select count(*) from ARZ where IREFNO>0").toInt(), c.adet);
    }
}

// --- Which slips are offered ------------------------------------------------------------------------

TEST_F(ServisIrsaliyeFormTest, OnlyClosedUnbilledSlipsOfTheCustomerInTheDatesAreOfferedAndBilled)
{
    fis(20, "C1", "K");
    fis(21, "C1", "A"); // the open states
    fis(22, "C1", "B");
    fis(23, "C1", "T");
    fis(24, "C1", QVariant()); // no state
    fis(25, "C1", "K", 77);    // billed already
    fis(26, "C1", "K");        // closed, no materials
    fis(27, "C2", "K");
    fis(28, "C1", "K", QVariant(), day(2024, 2, 1)); // before the dates
    // Covers two edges: an IREFNO of 0 still counts as not billed, and the last date includes its
    // whole day, so 17:30 on 31 March is inside the range.
    fis(29, "C1", "K", 0, QDateTime(QDate(2024, 3, 31), QTime(17, 30))); // on the last day
    for (double a : {20, 21, 22, 23, 24, 25, 27, 28, 29}) malzeme({a, "M1", "AD", 1, 10});
    f->aDateEdit1->setDate(QDate(2024, 3, 1));
    f->aDateEdit2->setDate(QDate(2024, 3, 31));
    f->BitBtn3Click();
    EXPECT_EQ(tv4(), (QStringList{"20", "26", "29"}));
    // Slip 26 is counted although it has no materials. Being offered depends on state, mark,
    // customer and dates; materials matter only when the waybill is made.
    EXPECT_EQ(f->Label13->text(), "Servis Fiş Sayısı: 3");
    // Each row shows the customer's card and the item's brand.
    for (int r = 0; r < 3; ++r) {
        QStringList shown;
        for (const char* c : {"ADRES", "SEHIR", "TELEFON", "MARKA"})
            shown << f->TV4->data->rowValue(r, f->TV4->data->FieldByName(c)).toString();
        EXPECT_EQ(shown, (QStringList{"Çarşı 1", "İzmir", "", "Vorta"})) << r;
    }

    dialogs.answer(mrYes);
    f->BitBtn2Click();
    ASSERT_EQ(count("IRSM"), 1);
    const QString no = value("select FISNO from IRSM").toString();
    // Only 20 and 29 receive the new number. Slip 28 stays NULL because the run keeps to the
    // form's dates, and 25 keeps its earlier 77.
    EXPECT_EQ(isaretler(), (QStringList{"20|" + no, "21|NULL", "22|NULL", "23|NULL", "24|NULL", "25|77", "26|NULL",
                                        "27|NULL", "28|NULL", "29|" + no}));
    EXPECT_EQ(dialogs.texts(), (QStringList{kSoru, kDikkat}));
    EXPECT_EQ(f->Memo1->toPlainText(), "Cari Kodu: C1 İrs.Ref.No: " + no + "\n1 adet satış irsaliyesi eklendi");
    EXPECT_EQ(acilanlar, QStringList{"Satış|-|-|FISNO=:FISNO FISNO=" + no + "|1|form"});
    // BitBtn3 is not pressed again, so the run itself reloads the list and the slips just billed
    // disappear from it.
    EXPECT_EQ(tv4(), QStringList{"26"}); // the slip without materials stays on the list
}

TEST_F(ServisIrsaliyeFormTest, NoSlipToBillWritesNothingAndOpensNothing)
{
    fis(30, "C1", "A");
    // This slip is closed and not billed, yet it gives no waybill. The run still logs a count of
    // 0, but neither the kDikkat notice nor the waybill form follows.
    fis(31, "C1", "K"); // no materials
    malzeme({30, "M1", "AD", 1, 10});
    dialogs.answer(mrYes);
    f->BitBtn2Click();
    EXPECT_EQ(f->Memo1->toPlainText(), "0 adet satış irsaliyesi eklendi");
    EXPECT_EQ(dialogs.texts(), QStringList{kSoru});
    EXPECT_TRUE(acilanlar.isEmpty());
    EXPECT_EQ(count("IRSM") + count("STOKHAR"), 0);
    EXPECT_EQ(isaretler(), (QStringList{"30|NULL", "31|NULL"}));
}

// Each check stops the run before anything is written.
TEST_F(ServisIrsaliyeFormTest, TheQuestionAndTheChecksComeFirst)
{
    fis(40, "C1", "K");
    malzeme({40, "M1", "AD", 1, 10});
    // The cases follow the order of the checks: the question, a date, the period, the customer,
    // then the depot. Each expects only the messages up to the check that stops it, so moving a
    // check in the form can change these lists.
    const struct {
        const char* name;
        int cevap;
        QString kodu, depo;
        QDate tarih;
        QStringList mesajlar;
    } cases[] = {
        {"Hayır", mrNo, "C1", "D1", QDate(2024, 3, 20), {kSoru}},
        {"tarih yok", mrYes, "C1", "D1", QDate(), {kSoru, "İrsaliye tarihi giriniz"}},
        {"dönem dışı", mrYes, "C1", "D1", QDate(2025, 1, 2), {kSoru, "Dönem dışı, işlem yapamazsınız"}},
        {"cari yok", mrYes, "", "D1", QDate(2024, 3, 20), {kSoru, "Cari kod giriniz"}},
        {"bilinmeyen cari", mrYes, "C9", "D1", QDate(2024, 3, 20), {kSoru, "C9\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}},
        {"bilinmeyen depo", mrYes, "C1", "D9", QDate(2024, 3, 20), {kSoru, "D9\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        f->edtBayi->setText(c.kodu);
        f->edtDepo->setText(c.depo);
        f->aIrsTar->setDate(c.tarih);
        dialogs.answer(c.cevap);
        // This second answer is for the "Yeni Kayıt?" prompt of an unknown code. Cases that stop
        // earlier do not use it, so dropAnswers() clears it before it can answer a question of the
        // next case.
        dialogs.answer(mrNo); // no new card
        f->BitBtn2Click();
        dialogs.dropAnswers();
        EXPECT_EQ(dialogs.texts(), c.mesajlar);
        EXPECT_EQ(count("IRSM") + count("STOKHAR"), 0);
        // A run stopped by a check logs nothing at all, unlike a completed run without waybills,
        // which logs a count of 0.
        EXPECT_TRUE(f->Memo1->toPlainText().isEmpty());
    }
    // A blank depot takes STK_DEPO, which must exist too.
    param("STK_DEPO", "D7");
    // D7 is not among the depots, and it appears in the expected message although the field is
    // blank. That shows the default was taken before the depot was looked up.
    f->edtBayi->setText("C1");
    f->edtDepo->setText("");
    f->aIrsTar->setDate(QDate(2024, 3, 20));
    dialogs.clear();
    dialogs.answer(mrYes);
    dialogs.answer(mrNo);
    f->BitBtn2Click();
    dialogs.dropAnswers();
    EXPECT_EQ(dialogs.texts(), (QStringList{kSoru, "D7\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}));
    EXPECT_EQ(count("IRSM"), 0);
}

TEST_F(ServisIrsaliyeFormTest, AFailedWaybillIsToldAndLeavesItsSlipsOffered)
{
    fis(50, "C1", "K");
    malzeme({50, "M1", "AD", 1, 10});
    malzeme({50, "BOZUK", "AD", 1, 10});
    bozukSatir(true);
    dialogs.answer(mrYes);
    f->BitBtn2Click();
    bozukSatir(false);
    // The two texts are the question and the failure message. The kDikkat notice must not appear,
    // since there is no waybill to open.
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts()[1].startsWith("Cari Kodu: C1\r\nİrsaliye oluşturulamadı.\r\n"))
        << dialogs.texts()[1].toStdString();
    EXPECT_EQ(f->Memo1->toPlainText(), "0 adet satış irsaliyesi eklendi");
    EXPECT_EQ(count("IRSM") + count("STOKHAR"), 0);
    EXPECT_EQ(isaretler(), QStringList{"50|NULL"});
    // The form was built before the slip existed and BitBtn3 is never pressed here, so this list
    // was loaded by the run, even though its waybill failed.
    EXPECT_EQ(tv4(), QStringList{"50"});
    EXPECT_TRUE(acilanlar.isEmpty());
}

// --- The waybill page ------------------------------------------------------------------------------

TEST_F(ServisIrsaliyeFormTest, TheWaybillPageListsSalesWaybillsWithTheirSlips)
{
    fis(60, "C1", "K");
    fis(61, "C1", "K");
    malzeme({60, "M1", "AD", 2, 10});
    malzeme({61, "M2", "AD", 1, 50});
    ASSERT_EQ(calistir("C1").Adet, 1);
    const double no = value("select FISNO from IRSM").toDouble();
    // Two of these three must stay off the list: 900 for its type and 902 for its date. 901
    // belongs to another customer and is listed as long as edtCariKod is blank.
    insert("IRSM", {{"FISNO", 900}, {"FISTURU", "Alış"}, {"KODU", "C1"}, {"TARIH", day(2024, 3, 20)}});
    insert("IRSM", {{"FISNO", 901}, {"FISTURU", "Satış"}, {"KODU", "C2"}, {"TARIH", day(2024, 3, 20)}});
    insert("IRSM", {{"FISNO", 902}, {"FISTURU", "Satış"}, {"KODU", "C1"}, {"TARIH", day(2024, 4, 1)}});
    f->PageControl1->setCurrentIndex(1);
    f->aDateEdit5->setDate(QDate(2024, 3, 1));
    f->aDateEdit6->setDate(QDate(2024, 3, 31));
    f->BitBtn4Click();
    ASSERT_TRUE(f->TV8->data);
    QStringList irs;
    for (int r = 0; r < f->TV8->data->RecordCount(); ++r)
        irs << QString::number(f->TV8->data->rowValue(r, f->TV8->data->FieldByName("FISNO")).toDouble()) + u'|'
                   + f->TV8->data->rowValue(r, f->TV8->data->FieldByName("XFIRMA")).toString();
    EXPECT_EQ(irs, (QStringList{QString::number(no) + "|Birinci Ltd.", "901|İkinci A.Ş."}));
    // The slip grid follows the current row of the waybill grid, so the position is set before TV9
    // is read. The double click further down also opens the waybill of the current row.
    f->TV8->data->First();
    ASSERT_TRUE(f->TV9->data);
    QStringList fisler;
    for (int r = 0; r < f->TV9->data->RecordCount(); ++r)
        fisler << QString::number(f->TV9->data->rowValue(r, f->TV9->data->FieldByName("AFIS")).toDouble()) + u'|'
                      + QString::number(f->TV9->data->rowValue(r, f->TV9->data->FieldByName("XARZTUTARTL")).toDouble());
    // At the item's list price: 2 × 11 and 1 × 60.
    EXPECT_EQ(fisler, (QStringList{"60|22", "61|60"}));
    f->TV8DblClick();
    EXPECT_EQ(acilanlar, QStringList{"Satış|-|-|FISNO=:FISNO FISNO=" + QString::number(no) + "|1|form"});
    // A waybill without slips lists none.
    f->TV8->data->Next();
    EXPECT_EQ(f->TV9->data ? f->TV9->data->RecordCount() : 0, 0);

    f->edtCariKod->setText("C2");
    f->BitBtn4Click();
    EXPECT_EQ(f->TV8->data->RecordCount(), 1);
}

TEST_F(ServisIrsaliyeTest, TheDispatchBoardOpensTheFormByItsClassName)
{
    // The form is found by its class name only because the fixture's constructor has called
    // registerServiceForms().
    ASSERT_NE(declaredForm("Tfarz_irsyap3"), nullptr);
    u4FormAc("Tfarz_irsyap3", false);
    auto* f = vx::testing::lastWindow<Tfarz_irsyap3>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Servis Fişi İrsaliye Aktarım");
    EXPECT_EQ(f->size(), QSize(930, 600));
    EXPECT_EQ(f->PageControl1->currentIndex(), 0);
    EXPECT_EQ(f->PageControl1->tabText(0), "Onaylanan Servis Fişlerinden İrsaliye Oluştur");
    EXPECT_EQ(f->PageControl1->tabText(1), "Servis İrsaliyeleri ve Bağlı Servis Fişleri");
    EXPECT_EQ(f->aIrsTar->date(), session().OturumTarihi.date());
    EXPECT_EQ(f->edtDepo->text(), "D1");
    EXPECT_EQ(f->edtBayi->XlFilter, "(CKP<>'Y' and CKP<>'P')");
    EXPECT_TRUE(f->testAttribute(Qt::WA_DeleteOnClose));
    dialogs.clear();
    f->BitBtn3Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Cari kod giriniz"});
    // With WA_DeleteOnClose the closed form is destroyed through a deferred delete event. No event
    // loop runs here, so the event is sent by hand; without that the pointer would still be set.
    QPointer<Tfarz_irsyap3> p = f;
    f->BitBtn1->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
}

// --- Two runs at once ---------------------------------------------------------------------------------

// The child: runs the waybills of C1 once told to start. Run only by the test below.
TEST(ServisIrsaliyeCocuk, DISABLED_Calisir)
{
    // The child is a process of its own and opens its own connection from the environment. The
    // prefix must equal the one the parent gives to ChildWorkstations.
    const ConnectionInfo ci = vx::testing::connectionFromEnvironment("VX_IRS");
    Database baglanti(ci);
    baglanti.open();
    vx::testing::SessionScope scope(baglanti, QStringLiteral("99"), QDate(2024, 3, 15));
    oturumuHazirla();
    vx::testing::ScriptedDialogHost host;
    ServisIrsaliyeAktarimi a(baglanti);
    // Connection, session and transfer object are prepared before the ready signal, so that after
    // the common start only the run itself remains and the two children overlap as closely as
    // possible.
    vx::testing::sayReady(kHazir);
    vx::testing::waitForStart(qEnvironmentVariable("VX_IRS_BASLA"));
    const ServisIrsaliyeSonucu r = a.calistir({{QStringLiteral("C1"), QDate(), QDate()}, QDate(2024, 3, 20), "D1"});
    // Sends the count and the errors as one line, "1|" for a clean success. Line breaks inside
    // messages are replaced because the result has to stay on a single line.
    vx::testing::sayResult(kSonuc, QString::number(r.Adet) + u'|' + r.Hatalar.join(u' ').replace("\r\n", " "));
}

TEST_F(ServisIrsaliyeTest, TwoRunsForOneCustomerAtOnceGiveOneWaybill)
{
    // Twenty slips with one M1 and one M2 each merge into two lines of 20. Their amounts are 20 ×
    // 10 = 200 and 20 × 50 = 1000, hence the ARATUTAR of 1200 at the end.
    for (double a = 1; a <= 20; ++a) {
        fis(a, "C1", "K");
        malzeme({a, "M1", "AD", 1, 10});
        malzeme({a, "M2", "AD", 1, 50});
    }
    // The second argument names the child test in text form. Renaming that test without changing
    // it here would leave the children with nothing to run.
    vx::testing::ChildWorkstations w("VX_IRS", "ServisIrsaliyeCocuk.DISABLED_Calisir", kHazir, kSonuc);
    w.start(firm.info(), {});
    w.start(firm.info(), {});
    const QStringList r = w.runTogether();
    ASSERT_EQ(r.size(), 2);
    // One wrote it; the other found nothing left to bill, or was rolled back at a slip marked meanwhile.
    EXPECT_EQ(QStringList(r).filter(QRegularExpression("^1\\|$")).size(), 1) << r.join(" || ").toStdString();
    for (const QString& s : r) {
        if (!s.startsWith("1|")) { EXPECT_TRUE(s == "0|" || s.contains("başka bir irsaliyeye aktarılmış")) << s.toStdString(); }
    }
    ASSERT_EQ(count("IRSM"), 1);
    const QString no = value("select FISNO from IRSM").toString();
    // Exactly two lines of 20 prove that the losing run left no lines behind and that no slip was
    // counted twice.
    EXPECT_EQ(rows("select IFISNO, MIKTAR from STOKHAR order by REFNO"), (QStringList{no + "|20", no + "|20"}));
    EXPECT_EQ(value("select count(*) from ARZ where IREFNO=:N", {{"N", no.toDouble()}}).toInt(), 20);
    EXPECT_EQ(value("select ARATUTAR from IRSM").toDouble(), 1200);
}
