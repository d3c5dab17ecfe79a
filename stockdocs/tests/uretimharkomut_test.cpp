// The stock-document form's commands: order lines, waybill transfer, the waybill summary,
// rates, parcel labels, descriptions, moving lines and the commands' rights and arguments.
#include "core/raporyazdir.h"
#include "core/sistemtablolari.h"
#include "core/dataset/datalink.h"
#include "core/db/schema.h"
#include "framework/formregistry.h"
#include "framework/formregistry.h"
#include "core/u4liste.h"
#include "core/session.h"
#include "framework/datagrid.h"
#include "framework/u4listac.h"
#include "framework/unboundedits.h"
#include "reporting/tests/pdftext.h"
#include "reporting/tests/dokumdata.h"
#include "reporting/tests/xlsxtemplatefile.h"
#include "framework/tests/xlsxread.h"
#include "framework/xlsxdump.h"
#include "framework/fu4list.h"
#include "stockdocs/belgeortak.h"
#include "stockdocs/fathesap.h"
#include "stockdocs/irsaktar.h"
#include "stockdocs/kdvtevkifat.h"
#include "stockdocs/teklifTutar2.h"
#include "stockdocs/stokkolietiket.h"
#include "stockdocs/tests/stokbelgesi.h"
#include "stockdocs/uretimhar_kur.h"
#include "framework/formregistry.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

using namespace vxtest_stokbelgesi;

// The header's field changes, by name.
class AlanKaydi : public DataLink {
public:
    // The recorder hooks itself to the DataSet for its whole life and unhooks in the destructor,
    // so the DataSet must outlive it. As a local in a test it goes before the fixture's form.
    explicit AlanKaydi(DataSet& d) : m_d(d) { d.addLink(this); }
    ~AlanKaydi() override { m_d.removeLink(this); }

    void dataEvent(DataSet&, const DataChange& c) override
    {
        // Events of another kind, or without a field, are skipped. Names are appended for each
        // event, so a field written twice appears twice and the list keeps the order of writing.
        if (c.kind == DataEvent::FieldChanged && c.field) alanlar << c.field->FieldName;
    }
    QStringList alanlar;

private:
    DataSet& m_d;
};

// Fixture for the command tests. It adds item S2 with different texts in CINSI, ACIKLAMA,
// STOKDETAY and CINSI2, so a test can tell which column was copied. S2 also names S1 in STOKKODA1,
// which the alternative item lookup needs. Project 4 and the currencies EUR and GBP are there for
// the order lines and the rate tests.
class Komutlar : public StokBelgesi {
protected:
    Komutlar()
    {
        insert("STOK", {{"STOKKOD", "S2"}, {"CINSI", "Somun"}, {"ACIKLAMA", "Kısa"}, {"STOKDETAY", "Uzun metin"},
                        {"CINSI2", "Nut"}, {"BIRIM", "ADET"}, {"KDV", 18}, {"SATFIYAT", 10}, {"SATPCNS", "TL"},
                        {"GIRPCNS", "TL"}, {"MALPCNS", "TL"}, {"STOKKODA1", "S1"}});
        insert("STOKBIRIM", {{"STOKKOD", "S2"}, {"BIRIM", "ADET"}, {"BCARPAN", 1}});
        insert("TEKPROJE", {{"PRJNO", 4}, {"PRJKOD", "P4"}});
        for (const char* d : {"EUR", "GBP"}) insert("DOVIZ", {{"DOVKOD", d}, {"DOVADI", d}});
    }
    ~Komutlar() override
    {
        // Closes the label and transfer windows that a test may have left open. A derived
        // destructor's body runs before the base fixture's, so they are closed while the base's
        // members still exist.
        windows.close<Tfstokkolietiket>();
        windows.close<Tfirsaktar>();
    }
    // Gives one "STOKKOD:value" text per line in dataset order. Rows are read by number from 0,
    // without First or Next, so a test can call it between commands that depend on the current
    // line. A null value prints as nothing, as in "S1:".
    QStringList satirlar(const char* alan = "MIKTAR")
    {
        QStringList out;
        DataSet& s = form->stokharu;
        for (int r = 0; r < s.rowsAtHand(); ++r)
            out << s.rowValue(r, s.FieldByName("STOKKOD")).toString() + u':'
                       + s.rowValue(r, s.FieldByName(QLatin1String(alan))).toString();
        return out;
    }
    // One order line as the order conversion passes it.
    void siparisSatiri(const QString& anahtar, const char* stok, double miktar, double fiyat, double prjno = 0,
                       const char* depo = "D1", const char* siphno = "7001")
    {
        // The header values are the same on each call, so when several lines are passed in a row a
        // change event on the header after the first call means it was written again.
        const FieldMap baslik{{"TARIH", day(2024, 3, 15)}, {"SIPTAR", day(2024, 3, 10)}, {"FVADE", day(2024, 4, 10)},
                              {"ITARIH", day(2024, 3, 15)}, {"SEVKTAR", day(2024, 3, 12)}, {"EVRAKNO", "SF-1"},
                              {"KODU", "C1"}, {"ADRESKOD", "A1"}, {"SIPVEREN", "Ali"}, {"TAKIPREFNO", "T-9"},
                              {"ACIKLAMA", "Sipariş 5"}, {"PKODU", "P1"}, {"ODEMESEKLI", "Nakit"},
                              {"FISACIK", "Uzun sipariş notu"}, {"FKDV", 18}, {"KKDV", 8}, {"FISKONTO", 2},
                              {"SISKONTO", 5}, {"TAHKDVPAY", 1}, {"TAHKDVPAYDA", 10}, {"TEVKDVPAY", 9},
                              {"TEVKDVPAYDA", 10}, {"SIPNO", "SIP-5"}};
        // BCARPAN and DOVKUR are 1, so quantity and price arrive unscaled. Project, depot and
        // order line number are parameters because the tests vary them from line to line.
        const FieldMap satir{{"STOKKOD", stok},     {"DEPOKOD", depo},    {"BIRIM", "ADET"},      {"DOVKOD", "TL"},
                             {"BCARPAN", 1},        {"MIKTAR", miktar},   {"FIYAT", fiyat},       {"DOVKUR", 1},
                             {"KDV", 18},           {"ISKONTO", 10},      {"ACIKLAMA", "satır notu"},
                             {"KDVDAH", "H"},       {"PRJNO", prjno},     {"STOKACIK", "uzun satır"},
                             {"SIPHNO", siphno}};
        form->SatirEkleFatura(anahtar, {baslik, satir});
    }
};

// --- Order lines ---------------------------------------------------------------------------

TEST_F(Komutlar, OrderLinesWriteTheHeaderOnceAndAppendTheLinesInOrder)
{
    // With the depot parameter blank the new header starts without a depot, so the depot D1 passed
    // with the order has room to be written. The next test sets D2 and expects it to stay.
    param("STK_DEPO", "");
    form = furetimharAc("09", "0050", true, 0, QString(), false, nullptr);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->stkfis.State(), DataSetState::Insert);
    // Attached after the form has opened, so the fields that the new record fills by itself are
    // not recorded, only those that the order lines write.
    AlanKaydi kayit(form->stkfis);
    siparisSatiri("KGFAT", "S1", 3, 50, 0, "D1", "7001");
    // The first call's changes are put aside and the list is cleared. Whatever is recorded after
    // this point comes from the second and third line and has to be nothing.
    const QStringList ilk = kayit.alanlar;
    kayit.alanlar.clear();
    siparisSatiri("KGFAT", "S2", 2, 10, 4, "D1", "7002");
    siparisSatiri("KGFAT", "S1", 1, 50, 0, "D1", "7003");
    EXPECT_FALSE(ilk.contains("FISTURU")); // the new record has the kind's text already
    EXPECT_TRUE(ilk.contains("KODU"));
    EXPECT_TRUE(ilk.contains("EVRAKNO"));
    EXPECT_TRUE(ilk.contains("DEPOKOD")); // blank before: the depot passed
    EXPECT_TRUE(kayit.alanlar.isEmpty()) << kayit.alanlar.join(',').toStdString();
    const auto b = [this](const char* a) { return form->stkfis.FieldByName(QLatin1String(a)).asString(); };
    EXPECT_EQ(b("FISTURU"), "Konsinye giriş");
    EXPECT_EQ(b("EVRAKNO"), "SF-1");
    EXPECT_EQ(b("SIPNO"), "SIP-5");
    EXPECT_EQ(b("KODU"), "C1");
    EXPECT_EQ(b("DEPOKOD"), "D1");
    EXPECT_EQ(b("ODEMESEKLI"), "Nakit");
    EXPECT_EQ(form->stkfis.FieldByName("FVADE").asDateTime(), day(2024, 4, 10));
    EXPECT_EQ(form->stkfis.FieldByName("SIPTAR").asDateTime(), day(2024, 3, 10));
    EXPECT_EQ(form->stkfis.FieldByName("TEVKDVPAYDA").asInteger(), 10);
    EXPECT_EQ(form->stkfis.FieldByName("SISKONTO").asFloat(), 5);
    EXPECT_EQ(form->stkfis.State(), DataSetState::Insert); // for the caller's save
    EXPECT_EQ(satirlar(), (QStringList{"S1:3", "S2:2", "S1:1"}));
    EXPECT_EQ(satirlar("SIPHNO"), (QStringList{"S1:7001", "S2:7002", "S1:7003"}));
    EXPECT_EQ(satirlar("PRJNO"), (QStringList{"S1:", "S2:4", "S1:"})); // project 0 leaves the default
    EXPECT_EQ(satirlar("FIYAT"), (QStringList{"S1:50", "S2:10", "S1:50"}));
    EXPECT_EQ(satirlar("ACIKLAMA"), (QStringList{"S1:satır notu", "S2:satır notu", "S1:satır notu"}));
    EXPECT_EQ(satirlar("STOKACIK"), (QStringList{"S1:uzun satır", "S2:uzun satır", "S1:uzun satır"}));
    // The added lines are already posted in the dataset while the header is still in Insert. The
    // two rows counted in STOKHAR next are those that the fixture wrote.
    EXPECT_EQ(form->stokharu.State(), DataSetState::Browse);
    EXPECT_EQ(count("STOKHAR"), 2); // nothing written before the save
}

// Runs through the six pairs of document kind and conversion key. The depot parameter gives the
// header D2 while the order passes D1: the header keeps D2 and the line still gets D1, so the two
// depots may differ.
TEST_F(Komutlar, EachConversionKeyWritesItsKindAndAHeaderDepotStays)
{
    param("STK_DEPO", "D2");
    const struct {
        const char *kind, *key, *text;
    } cases[] = {{"04", "NSFAT", "Satış"},          {"03", "NAFAT", "Alış"},          {"08", "ISFAT", "İade verilen"},
                 {"07", "IAFAT", "İade alınan"},   {"09", "KGFAT", "Konsinye giriş"}, {"10", "KCFAT", "Konsinye çıkış"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        form = furetimharAc(c.kind, "0050", true, 0, QString(), false, nullptr);
        ASSERT_TRUE(form);
        siparisSatiri(c.key, "S1", 1, 50);
        EXPECT_EQ(form->stkfis.FieldByName("FISTURU").asString(), c.text);
        EXPECT_EQ(form->stkfis.FieldByName("DEPOKOD").asString(), "D2");
        EXPECT_EQ(satirlar("DEPOKOD"), QStringList{"S1:D1"});
        // The insert is cancelled first and the form then deleted, so the next pass opens its own
        // form with a new record and no lines from the pass before.
        form->btncancelClick();
        delete form.data();
    }
}

TEST_F(Komutlar, AnUnknownKeyIsRefusedAndAddsNothing)
{
    form = furetimharAc("04", "0050", true, 0, QString(), false, nullptr);
    ASSERT_TRUE(form);
    // Answers are queued before the call that shows the message. The refusal shows its text first
    // and then throws SilentAbort, so a caller that adds many lines has to expect the exception.
    dialogs.answer(mrOk);
    EXPECT_THROW(siparisSatiri("XXFAT", "S1", 1, 50), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Tanımsız fatura dönüşüm anahtarı: XXFAT"});
    EXPECT_EQ(form->stokharu.rowsAtHand(), 0);
    EXPECT_EQ(form->stkfis.FieldByName("FISTURU").asString(), "Satış");
}

TEST_F(Komutlar, AnOrderTurnedIntoAnInvoiceIsSavedWithItsLines)
{
    form = furetimharAc("04", "0050", true, 0, QString(), false, nullptr);
    ASSERT_TRUE(form);
    siparisSatiri("NSFAT", "S1", 3, 50);
    siparisSatiri("NSFAT", "S2", 2, 10);
    // The totals are worked out here, after the last line and before the save, so the header that
    // is saved belongs to both lines.
    BelgeToplamHesapla(form->stkfis, form->stokharu, form->VarsayilanKdv, form->FisTuruKodu);
    form->btnpostClick();
    ASSERT_EQ(form->stkfis.State(), DataSetState::Browse) << dialogs.texts().join(" | ").toStdString();
    const double fisno = form->stkfis.FieldByName("FISNO").asFloat();
    EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR, SIPHNO FROM STOKHAR WHERE FISNO=:F ORDER BY SIRANO", {{"F", fisno}}),
              (QStringList{"S1|3|7001", "S2|2|7001"}));
    EXPECT_EQ(value("SELECT EVRAKNO FROM STKFIS WHERE FISNO=:F", {{"F", fisno}}).toString(), "SF-1");
}

TEST_F(Komutlar, ARunOfOrderLinesShowsEveryItemNameWhenItEnds)
{
    form = furetimharAc("04", "0050", true, 0, QString(), false, nullptr);
    ASSERT_TRUE(form);
    {
        // The run lasts as long as this object, which is why the calls stand in their own braces.
        // EXPECT_THROW catches the refused line's exception inside the braces, the run ends at the
        // closing brace, and only then are the item names compared.
        const Turetimhar::TopluSatirKapsami toplu(*form);
        siparisSatiri("NSFAT", "S1", 3, 50);
        siparisSatiri("NSFAT", "S2", 2, 10);
        dialogs.answer(mrOk);
        EXPECT_THROW(siparisSatiri("XXFAT", "S1", 1, 50), SilentAbort); // a refused line ends the run early
    }
    EXPECT_EQ(satirlar("STOKADI"), (QStringList{"S1:" + value("SELECT CINSI FROM STOK WHERE STOKKOD='S1'").toString(),
                                                "S2:Somun"}));
    siparisSatiri("NSFAT", "S2", 1, 10); // outside a run each line shows its name at once
    EXPECT_EQ(satirlar("STOKADI").last(), "S2:Somun");
}

// --- Waybills into the invoice ------------------------------------------------------------------

class IrsaliyeAktar : public Komutlar {
protected:
    // Each waybill tests one condition for the account C1 and the kind "Satış": 501 and 506 can be
    // moved, 502 has a header discount of 5, 503 already belongs to invoice 900, 504 is another
    // account's and 505 another kind's. 506 is dated 14:00 so that the end of a date range can be
    // tested within the day. Lines exist for 501 and 506 only.
    IrsaliyeAktar()
    {
        irsaliye(501, "C1", "Satış", "IRS-1", day(2024, 2, 1));
        irsaliye(502, "C1", "Satış", "IRS-2", day(2024, 2, 5), 5);
        irsaliye(503, "C1", "Satış", "IRS-3", day(2024, 2, 6), 0, 900);
        irsaliye(504, "C2", "Satış", "IRS-4", day(2024, 2, 7));
        irsaliye(505, "C1", "Alış", "IRS-5", day(2024, 2, 8));
        irsaliye(506, "C1", "Satış", "IRS-6", day(2024, 4, 1, 14));
        irsSatiri(5011, 501, "S2", 4);
        irsSatiri(5012, 501, "S1", 1);
        irsSatiri(5061, 506, "S2", 1);
    }
    // Hides the day() brought in at the top of the file for this class and the tests built on it,
    // because the waybills need an hour as well.
    static QDateTime day(int y, int m, int d, int h = 0) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }
    void irsaliye(double fisno, const char* kodu, const char* tur, const char* evrak, const QDateTime& t,
                  double iskonto = 0, double fatfisno = 0)
    {
        insert("IRSM", {{"FISNO", fisno}, {"KODU", kodu}, {"FISTURU", tur}, {"EVRAKNO", evrak}, {"TARIH", t},
                        {"FISKONTO", iskonto}, {"FATFISNO", fatfisno}, {"GENTOP", 100}, {"DOVKOD", "TL"}});
    }
    void irsSatiri(double refno, double irs, const char* stok, double miktar)
    {
        // IFISNO ties the line to its waybill and FISNO 0 means it is on no invoice yet. A
        // transfer shows as a change of FISNO. The amount is the quantity times the price of 10,
        // so the two lines of 501 are worth 40 and 10.
        insert("STOKHAR", {{"REFNO", refno}, {"SIRANO", int(refno)}, {"FISNO", 0}, {"IFISNO", irs}, {"REFNOK", 0},
                           {"FISTURU", "Satış"}, {"GC", "C"}, {"STOKKOD", stok}, {"MIKTAR", miktar}, {"BIRIM", "ADET"},
                           {"BCARPAN", 1}, {"FIYAT", 10}, {"DOVKOD", "TL"}, {"DOVKUR", 1}, {"KDV", 18}, {"KAYNAK", "I"},
                           {"TUTAR", miktar * 10}, {"TUTARTL", miktar * 10}, {"TARIH", day(2024, 2, 1)}});
    }
    QStringList listelenen(const QDate& t1 = {}, const QDate& t2 = {})
    {
        DataSet liste;
        // A default QDate is null and leaves that end of the range open, so the helper covers no
        // limit, one limit or both.
        irsaliyeListesiOku(liste, "C1", "Satış", t1, t2);
        QStringList out;
        for (int r = 0; r < liste.rowsAtHand(); ++r)
            out << liste.rowValue(r, liste.FieldByName("EVRAKNO")).toString() + u':'
                       + liste.rowValue(r, liste.FieldByName("TISKONTO")).toString() + u':'
                       + liste.rowValue(r, liste.FieldByName("OKUNDU")).toString();
        // Each text holds the printed number, the discount and the mark. A row nobody has marked
        // yet carries a blank, which is why the expected texts end in ": ".
        return out;
    }
    // Marks the rows of these printed numbers and presses "Aktar".
    void aktar(Tfirsaktar& d, const QStringList& evraklar)
    {
        // irssecim works on the current row, so each waybill is located before it is marked. A
        // failed ASSERT leaves only this helper: the button is then not pressed and the calling
        // test goes on to its own checks.
        for (const QString& e : evraklar) {
            ASSERT_TRUE(d.liste.Locate("EVRAKNO", QVariant(e)));
            d.irssecim();
        }
        d.btnAktar->click();
    }
    // IFISNO stays on a line after its transfer, so this query finds the same three lines before
    // and after and shows which invoice each one belongs to.
    QStringList irsSatirlari() { return rows("SELECT REFNO, FISNO FROM STOKHAR WHERE IFISNO > 0 ORDER BY REFNO"); }
};

TEST_F(IrsaliyeAktar, TheListHoldsTheOpenWaybillsOfTheAccountAndKindWithinTheDates)
{
    // Without dates, three of the six waybills remain. The discounted one is still listed, with
    // its 5 visible; it is refused only when someone tries to mark it.
    EXPECT_EQ(listelenen(), (QStringList{"IRS-1:0: ", "IRS-2:5: ", "IRS-6:0: "}));
    EXPECT_EQ(listelenen(QDate(2024, 2, 2), QDate()), (QStringList{"IRS-2:5: ", "IRS-6:0: "}));
    EXPECT_EQ(listelenen(QDate(), QDate(2024, 2, 5)), (QStringList{"IRS-1:0: ", "IRS-2:5: "}));
    EXPECT_EQ(listelenen(QDate(2024, 4, 1), QDate(2024, 4, 1)), QStringList{"IRS-6:0: "}); // the whole last day
}

TEST_F(IrsaliyeAktar, ABlankAccountOpensNothingAndADiscountedWaybillCannotBeMarked)
{
    dialogs.answer(mrOk);
    // An account made of two spaces counts as blank: the message is shown and no window is made,
    // so a caller must be ready for a null pointer.
    EXPECT_EQ(irsaktarAc("S", "  ", "Satış", 100, nullptr), nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList{"Müşteri kodu boş"});
    QPointer<Tfirsaktar> d = irsaktarAc("S", "C1", "Satış", 100, nullptr);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "İrsaliye Aktar");
    ASSERT_TRUE(d->liste.Locate("EVRAKNO", QVariant("IRS-2")));
    dialogs.answer(mrOk);
    d->irssecim();
    EXPECT_EQ(dialogs.texts().last(), "İrsaliye master iskonto var, aktarım için seçemessiniz");
    EXPECT_EQ(d->liste.FieldByName("OKUNDU").asString(), " ");
    ASSERT_TRUE(d->liste.Locate("EVRAKNO", QVariant("IRS-1")));
    QStringList isaretler;
    // The first press turns the blank into E and later presses switch between E and H. After three
    // presses the row is marked, so secilenler gives 501.
    for (int i = 0; i < 3; ++i) {
        d->irssecim();
        isaretler << d->liste.FieldByName("OKUNDU").asString();
    }
    EXPECT_EQ(isaretler, (QStringList{"E", "H", "E"}));
    EXPECT_EQ(d->secilenler(), QList<double>{501});
    d->btnCikis->click(); // closes without a transfer
    // Pending events run before the check, because d is a QPointer and turns null only once the
    // window is really destroyed.
    QApplication::processEvents();
    EXPECT_FALSE(d);
    EXPECT_EQ(irsSatirlari(), (QStringList{"5011|0", "5012|0", "5061|0"}));
}

TEST_F(IrsaliyeAktar, AktarMovesTheMarkedWaybillsLinesAndLinksThemWithTheSave)
{
    faturaAc();
    // The last argument is the open invoice that receives the lines. The test above passes nullptr
    // there, since it never presses "Aktar".
    Tfirsaktar* d = irsaktarAc("S", "C1", "Satış", 100, form);
    ASSERT_TRUE(d);
    // The transfer also saves the invoice: the form goes back to Browse, and the lines and the
    // waybill's FATFISNO and FATURANO are written in the same step. Waybill 506 was not marked and
    // keeps 0 and NULL.
    aktar(*d, {"IRS-1"});
    EXPECT_EQ(form->stkfis.State(), DataSetState::Browse) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(irsSatirlari(), (QStringList{"5011|100", "5012|100", "5061|0"}));
    EXPECT_EQ(rows("SELECT FISNO, FATFISNO, FATURANO FROM IRSM WHERE FISNO IN (501, 506) ORDER BY FISNO"),
              (QStringList{"501|100|EVR-1", "506|0|NULL"}));
    // The invoice's own two lines and the two of waybill 501.
    EXPECT_EQ(form->stokharu.RecordCount(), 4);
    EXPECT_EQ(form->topluirs.FieldByName("TIRSNO").asString(), "501");
    EXPECT_EQ(form->topluirs.FieldByName("TIRSEVRNO").asString(), "IRS-1");
    EXPECT_EQ(form->topluirs.FieldByName("TIRSTARIH").asString(), "01.02.2024");
    // The totals take the moved lines.
    EXPECT_NEAR(value("SELECT TOPTUTAR FROM STKFIS WHERE FISNO=100").toDouble(), 130 + 50, 1e-6);
}

TEST_F(IrsaliyeAktar, AWaybillInvoicedMeanwhileIsRefusedAndNothingMoves)
{
    faturaAc();
    Tfirsaktar* d = irsaktarAc("S", "C1", "Satış", 100, form);
    ASSERT_TRUE(d);
    // Another user invoices IRS-1 while the list is open.
    db().exec("UPDATE IRSM SET FATFISNO=900, FATURANO='X-9' WHERE FISNO=501");
    // The lines go to invoice 900 together with the waybill's header, as they would after a real
    // transfer. The open list still shows IRS-1 as free, so the state has to be checked again when
    // "Aktar" is pressed.
    db().exec("UPDATE STOKHAR SET FISNO=900 WHERE IFISNO=501");
    // Two answers are needed: one for the message that names the waybill and one for the failed
    // save.
    dialogs.answer(mrOk);
    dialogs.answer(mrOk);
    aktar(*d, {"IRS-1", "IRS-6"});
    EXPECT_EQ(dialogs.texts(), (QStringList{"İrsaliye başka bir faturaya aktarılmış: IRS-1", "Kayıt işlemi tamamlanamadı"}));
    EXPECT_EQ(irsSatirlari(), (QStringList{"5011|900", "5012|900", "5061|0"}));
    EXPECT_EQ(rows("SELECT FISNO, FATFISNO FROM IRSM WHERE FISNO IN (501, 506) ORDER BY FISNO"),
              (QStringList{"501|900", "506|0"}));
    EXPECT_EQ(form->stokharu.RecordCount(), 2); // the invoice's own lines again
    // The form stays in Edit, so the user's other changes to the invoice are not lost by the
    // failed transfer.
    EXPECT_EQ(form->stkfis.State(), DataSetState::Edit);
}

TEST_F(IrsaliyeAktar, ARefusedSaveLeavesEveryLineWhereItWas)
{
    faturaAc();
    // A closed document is refused by the invoice's own save rather than by the transfer. This
    // covers the case where the waybills are fine and the save around them fails: lines, waybill
    // headers and the form's line list must all be as before.
    form->stkfis.FieldByName("KAPALI").setValue("E");
    Tfirsaktar* d = irsaktarAc("S", "C1", "Satış", 100, form);
    ASSERT_TRUE(d);
    dialogs.answer(mrOk);
    dialogs.answer(mrOk);
    aktar(*d, {"IRS-1", "IRS-6"});
    EXPECT_EQ(dialogs.texts().first(), "Fiş kapalıdır");
    EXPECT_EQ(irsSatirlari(), (QStringList{"5011|0", "5012|0", "5061|0"}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM IRSM WHERE COALESCE(FATFISNO,0)<>0").toInt(), 1); // IRS-3 only
    EXPECT_EQ(form->stokharu.RecordCount(), 2);
}

TEST_F(IrsaliyeAktar, TheSummaryWithoutWaybillsAndWithAnOrder)
{
    insert("SIPM", {{"SIPNO", 61}, {"EVRAKNO", "SIP-61"}, {"KODU", "C1"}});
    insert("SIPH", {{"SIPHNO", 6101}, {"SIPNO", 61}, {"STOKKOD", "S1"}});
    // The order is reached from the invoice line through SIPHNO 6101 to the order line and from
    // there through SIPNO 61 to the order's header, whose EVRAKNO is shown. The link is written
    // before the invoice opens, so the summary finds it on opening.
    db().exec("UPDATE STOKHAR SET SIPHNO=6101 WHERE REFNO=1001");
    faturaAc();
    // The summary has one record even when the invoice has no waybill, with blank texts instead of
    // no row, so whatever reads its fields always has a record.
    EXPECT_EQ(form->topluirs.RecordCount(), 1);
    EXPECT_EQ(form->topluirs.FieldByName("TIRSNO").asString(), "");
    EXPECT_EQ(form->topluirs.FieldByName("TIRSEVRNO").asString(), "");
    EXPECT_EQ(form->topluirs.FieldByName("TIRSTARIH").asString(), "");
    EXPECT_EQ(form->topluirs.FieldByName("TSIPEVRNO").asString(), "SIP-61");
}

// --- Rates -----------------------------------------------------------------------------------------

TEST_F(Komutlar, TheRateDialogProposesTodaysRatesAndWritesTheLinesOfEachCurrency)
{
    // The dialog's four boxes follow these four slots. The first slot is the local currency and
    // its box comes up disabled; USD and EUR sit in the second and third.
    session().DovizKodlari[0] = "L";
    session().DovizKodlari[1] = "USD";
    session().DovizKodlari[2] = "EUR";
    session().DovizKodlari[3] = "L";
    for (int i = 0; i < 4; ++i) session().DovizAdlari[i] = QStringLiteral("Döviz %1").arg(i + 1);
    session().DovizTutarOndalik = 4;
    // USD has a rate for the session's date, EUR only one from the day before. Only the rate of
    // the day itself is proposed, so the EUR box shows 0,0000 and not 35.
    insert("KUR", {{"DOVKOD", "USD"}, {"TARIH", session().OturumTarihi}, {"SATIS", 32.5}});
    insert("KUR", {{"DOVKOD", "EUR"}, {"TARIH", session().OturumTarihi.addDays(-1)}, {"SATIS", 35}});
    faturaAc();
    DataSet& s = form->stokharu;
    const char* dov[] = {"USD", "EUR"};
    // setRecNo counts from 1, while the row numbers in satirlar count from 0. Both lines begin
    // with rate 30, so a line that was left alone can be told from one that was written.
    for (int r = 0; r < 2; ++r) {
        s.setRecNo(r + 1);
        s.Edit();
        s.FieldByName("DOVKOD").setValue(dov[r]);
        s.FieldByName("DOVKUR").setValue(30);
        s.Post();
    }
    // The cases share one open invoice and build on each other. After "no" both lines stay at 30.
    // After "yes" with the proposed rates USD becomes 32.5 and EUR keeps 30, because its box holds
    // zero. With 36 typed in, EUR is written as well.
    struct Case {
        bool evet;
        const char* eurKur;
        QStringList kurlar;
    } cases[] = {{false, "", {"S1:30", "S1:30"}}, {true, "", {"S1:32.5", "S1:30"}}, {true, "36", {"S1:32.5", "S1:36"}}};
    for (const Case& c : cases) {
        QStringList gorulen;
        dialogs.answer(c.evet ? mrYes : mrNo);
        dialogs.onModal("Tfuretimhar_kur", [&] {
            Tfuretimhar_kur& d = *furetimhar_kur;
            // The captions and proposed rates are collected before anything is typed. A trailing
            // "!" marks a disabled box.
            for (int i = 0; i < 4; ++i) gorulen << d.lblDoviz[i]->text() + u'=' + d.edKur[i]->text() + (d.edKur[i]->isEnabled() ? "" : "!");
            if (*c.eurKur) d.edKur[2]->setText(c.eurKur);
            d.btnUygula->click();
            // When the question is answered with no, the dialog has not closed itself, so the test
            // presses the exit button to let the modal call return.
            if (!c.evet) d.btnCikis->click();
            return d.result();
        });
        form->KurGuncelle1->trigger();
        EXPECT_EQ(gorulen, (QStringList{"Döviz 1=0,0000!", "Döviz 2=32,5000", "Döviz 3=0,0000", "Döviz 4=0,0000"}));
        EXPECT_EQ(satirlar("DOVKUR"), c.kurlar);
        EXPECT_EQ(dialogs.texts().last(), "Kur güncelleme işlemi yapılacak. Devam ?");
    }
}

TEST_F(Komutlar, KurGuncelleLeavesOtherCurrenciesAndZeroRates)
{
    session().DovizKodlari[2] = "EUR";
    faturaAc();
    DataSet& s = form->stokharu;
    s.First();
    s.Edit();
    s.FieldByName("DOVKOD").setValue("GBP");
    s.FieldByName("DOVKUR").setValue(40);
    s.Post();
    // The four rates follow the session's currency slots. Only the second carries one, 33, and
    // neither line uses that currency: the GBP line keeps 40 and the other keeps 1. The zeros must
    // not be written to lines as a rate.
    form->KurGuncelle(0, 33, 0, 0);
    EXPECT_EQ(satirlar("DOVKUR"), (QStringList{"S1:40", "S1:1"}));
    EXPECT_EQ(form->stkfis.State(), DataSetState::Edit);
    // The command goes through all the lines but puts the user back on the line where it was
    // started.
    EXPECT_EQ(s.RecNo(), 1);
}

// --- Parcel labels -------------------------------------------------------------------------------

TEST_F(Komutlar, ParcelLabelsCountTheParcelsAndPrintTwoAcrossAPage)
{
    // The label's print design is read from YRAPHARM, so its rows have to be in the test database
    // before anything is printed.
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='stokkolietiket'");
    // The copies box is free text. "3" gives three labels numbered 3/1 to 3/3, zero and negative
    // numbers still give one label, and "2,7" is cut to 2, not rounded to 3.
    struct Case {
        const char* kopya;
        QStringList dorduncu;
    } cases[] = {{"3", {"KOLİ SAYISI 3/1", "KOLİ SAYISI 3/2", "KOLİ SAYISI 3/3"}},
                 {"0", {"KOLİ SAYISI 1/1"}},
                 {"-2", {"KOLİ SAYISI 1/1"}},
                 {"2,7", {"KOLİ SAYISI 2/1", "KOLİ SAYISI 2/2"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kopya);
        // The third heading is passed with 120 characters and must come out cut to 100 in the
        // label rows.
        QPointer<Tfstokkolietiket> f = stokkolietiketAc("C1", "Kadıköy/İstanbul", QString(120, u'x'));
        ASSERT_TRUE(f);
        f->edKopya->setText(c.kopya);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("koli.pdf");
        {
            // Printing goes into the PDF only while this object lives. The braces end it before
            // the file is read, so the text is complete by then.
            auto yazici = vx::testing::printIntoPdf(pdf);
            f->btnTamam->click();
        }
        QStringList dorduncu;
        for (int r = 0; r < f->dbbarkod.rowsAtHand(); ++r)
            dorduncu << f->dbbarkod.rowValue(r, f->dbbarkod.FieldByName("baslik4")).toString();
        EXPECT_EQ(dorduncu, c.dorduncu);
        EXPECT_EQ(f->dbbarkod.rowValue(0, f->dbbarkod.FieldByName("baslik3")).toString().size(), 100);
        const QString metin = vx::testing::pdfText(pdf);
        for (const QString& d : c.dorduncu) EXPECT_TRUE(metin.contains(d)) << metin.toStdString();
        EXPECT_TRUE(metin.contains("Kadıköy/İstanbul"));
        f->close();
    }
}

TEST_F(Komutlar, KoliEtiketiTakesTheAddressOrTheDistrictAndCity)
{
    db().exec("UPDATE KART SET SEMT='Kadıköy', SEHIR='İstanbul' WHERE KODU='C1'");
    faturaAc();
    form->KoliEtiketi1->trigger();
    // The menu command returns no pointer to the window it opens, so the window is looked for
    // among the top-level widgets. Hidden ones are passed over, since a closed label window can
    // still exist.
    auto bul = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Tfstokkolietiket*>(w); f && f->isVisible()) return f;
        return static_cast<Tfstokkolietiket*>(nullptr);
    };
    Tfstokkolietiket* f = bul();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->edBaslik1->text(), "C1");
    // The district and the city are joined with a slash. They were written to the account's KART
    // row before the invoice was opened.
    EXPECT_EQ(f->edBaslik2->text(), "Kadıköy/İstanbul");
    EXPECT_EQ(f->edBaslik3->text(), "EVR-1");
    f->close();
}

// --- Descriptions and moving lines ---------------------------------------------------------------

TEST_F(Komutlar, TheDescriptionCommandsCopyTheItemsTextIntoTheLine)
{
    faturaAc();
    // S2 has no second short or long description, so the last two commands must leave the field
    // empty. They run after "Nut" was written, which shows that an empty text replaces the old one
    // and does not leave it standing.
    const struct {
        const char *komut, *metin;
    } cases[] = {{"Stok adı ekle", "Somun"},     {"Kısa açıklama ekle", "Kısa"},   {"Uzun açıklama ekle", "Uzun metin"},
                 {"Stok adı 2 ekle", "Nut"},     {"Kısa açıklama 2 ekle", ""},     {"Uzun açıklama 2 ekle", ""}};
    DataSet& s = form->stokharu;
    s.First();
    s.Edit();
    s.FieldByName("STOKKOD").setValue("S2");
    s.FieldByName("STOKACIK").setValue("eski");
    s.Post();
    ASSERT_EQ(form->pmAciklama->actions().size(), 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.komut);
        QAction* a = nullptr;
        for (QAction* x : form->pmAciklama->actions())
            if (x->text() == QString::fromUtf8(c.komut)) a = x;
        ASSERT_TRUE(a);
        s.First();
        a->trigger();
        EXPECT_EQ(s.FieldByName("STOKACIK").asString(), c.metin);
    }
    // A column outside the six is never read.
    s.FieldByName("STOKACIK").setValue("kalır");
    // SATFIYAT is a real column of STOK with the value 10 for S2, and the other argument carries a
    // second statement after the column name. Neither may change the line's text, and STOK must
    // still hold its two items.
    form->AciklamaEkle("SATFIYAT", "S2");
    form->AciklamaEkle("CINSI; DELETE FROM STOK", "S2");
    EXPECT_EQ(s.FieldByName("STOKACIK").asString(), "kalır");
    EXPECT_EQ(count("STOK"), 2);
}

TEST_F(Komutlar, KayitTasiSwapsTheOrderAndKeepsTheMovedLineCurrent)
{
    faturaAc();
    DataSet& s = form->stokharu;
    s.Append();
    s.FieldByName("STOKKOD").setValue("S2");
    s.FieldByName("MIKTAR").setValue(5);
    s.Post();
    s.Last();
    // The appended line gets its SIRANO from the form, so the value is read here and not assumed.
    const int sira3 = s.FieldByName("SIRANO").asInteger();
    s.First();
    form->KayitTasi(true); // the first up: nothing
    EXPECT_EQ(satirlar(), (QStringList{"S1:2", "S1:1", "S2:5"}));
    s.Last();
    form->KayitTasi(false); // the last down: nothing
    EXPECT_EQ(satirlar(), (QStringList{"S1:2", "S1:1", "S2:5"}));
    form->KayitTasi(true);
    EXPECT_EQ(satirlar(), (QStringList{"S1:2", "S2:5", "S1:1"}));
    EXPECT_EQ(s.RecNo(), 2);
    EXPECT_EQ(s.FieldByName("STOKKOD").asString(), "S2");
    form->KayitTasi(true);
    EXPECT_EQ(satirlar(), (QStringList{"S2:5", "S1:2", "S1:1"}));
    EXPECT_EQ(s.RecNo(), 1);
    // The order numbers stay with the places and the lines exchange them. S2 began with the last
    // number, took 1002 on the first move and 1001 on the second, and the two S1 lines each went
    // one place down. As SIRANO is an ordinary field of the line, the new order survives the save.
    EXPECT_EQ(satirlar("SIRANO"), (QStringList{"S2:1001", "S1:1002", QStringLiteral("S1:%1").arg(sira3)}));
    form->btnpostClick();
    ASSERT_EQ(form->stkfis.State(), DataSetState::Browse) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR FROM STOKHAR WHERE FISNO=100 ORDER BY SIRANO"),
              (QStringList{"S2|5", "S1|2", "S1|1"}));
}

// --- The commands' rights, kinds and arguments ---------------------------------------------------

TEST_F(Komutlar, EkstreNeedsAnAccountAndItsRight)
{
    QStringList acilan;
    // Stands in for the account statement form during this test. It notes the account passed and
    // returns no window, so only the decision to open is tested.
    ScopedFormOpener ekstre(QStringLiteral("Tfsorcekstre"), [&](const FormOptions& o) -> QWidget* {
        acilan << o.kod;
        return nullptr;
    });
    faturaAc();
    form->Ekstre1->trigger();
    EXPECT_EQ(acilan, QStringList{"C1"});
    // With a blank account the command does nothing and shows no message. That is why exactly one
    // message is counted further down, the one for the refused right.
    form->stkfis.FieldByName("KODU").setValue("");
    form->Ekstre1->trigger();
    EXPECT_EQ(acilan, QStringList{"C1"});
    form->stkfis.FieldByName("KODU").setValue("C1");
    // User 7 has no row for M_CARI_EKSTRE and is refused with a message. Once the row with E is
    // added, the same open form lets the command through, so the right is looked up at the time of
    // the command and not kept from the opening.
    scope.user("7");
    dialogs.answer(mrOk);
    form->Ekstre1->trigger();
    EXPECT_EQ(acilan, QStringList{"C1"});
    EXPECT_EQ(dialogs.texts().size(), 1);
    insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_CARI_EKSTRE"}, {"YETKI", "E"}});
    form->Ekstre1->trigger();
    EXPECT_EQ(acilan, (QStringList{"C1", "C1"}));
}

TEST_F(Komutlar, MaliyetlerOnlyForSalesAndWithItsSubRight)
{
    QStringList acilan;
    const ScopedFormOpener maliyet("Tfstokmaliyet", [&](const FormOptions& o) -> QWidget* {
        const DataSet* lines = optionDataset(o, "Lines");
        // A line count of -1 in the text would mean that the command passed no "Lines" dataset at
        // all, which is different from an invoice with no lines.
        acilan << maliyetAcilisi(o, QString::number(lines ? lines->RecordCount() : -1));
        return nullptr;
    });
    belge(200, "Alış", "A-1", "C1");
    form = furetimharAc("03", "0050", false, 200, QString(), false, nullptr);
    ASSERT_TRUE(form);
    dialogs.answer(mrOk);
    form->Maliyetler1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Satış işlemi değil"});
    delete form.data();
    faturaAc();
    form->Maliyetler1->trigger();
    EXPECT_EQ(acilan, QStringList{"Stok Maliyet (C.H.Kodu: C1 Evrak No: EVR-1)|2|1|2024-03-01|0|furetimhar"});
    scope.user("7");
    // The right here is taken away by a row with H, while the statement command above needs a row
    // with E. The refusal is silent: no form opens and the number of messages stays at one.
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_FAT_SATIS"}, {"YETKIKODU", "STOK_MALIYETLST"}, {"YETKI", "H"}});
    form->Maliyetler1->trigger();
    EXPECT_EQ(acilan.size(), 1);
    EXPECT_EQ(dialogs.texts().size(), 1);
}

TEST_F(Komutlar, OdemePlaniOnlyForSavedPurchasesAndSales)
{
    QStringList acilan;
    // Notes every argument passed to the payment plan as one text: that it is a new plan, the
    // linking field and number, the amount, the account, the kind and the document number.
    ScopedFormOpener plan(QStringLiteral("Tfodemepln2"), [&](const FormOptions& o) -> QWidget* {
        const QVariantMap& e = o.ek;
        acilan << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                      .arg(o.yeni)
                      .arg(o.sorgu)
                      .arg(o.filtre, e.value("BagAlan").toString())
                      .arg(e.value("BagNo").toDouble())
                      .arg(e.value("Tutar").toDouble())
                      .arg(o.kod, e.value("FisTuru").toString(), e.value("EvrakNo").toString());
        return nullptr;
    });
    faturaAc();
    // The amount passed on is the one in the open record, 236, though it has not been saved. The
    // plan follows what the user sees on the form.
    form->stkfis.FieldByName("GENTOPC").setValue(236.0);
    form->OdemePlani1->trigger();
    EXPECT_EQ(acilan, QStringList{"1|0||FATNO|100|236|C1|Satış|EVR-1"});
    form->btncancelClick();
    delete form.data();
    form = furetimharAc("04", "0050", true, 0, QString(), false, nullptr);
    ASSERT_TRUE(form);
    form->OdemePlani1->trigger(); // a new invoice: nothing
    EXPECT_EQ(acilan.size(), 1);
    delete form.data();
    // A saved document of another kind. The number alone would be enough to link a plan to it, so
    // it is the kind that stops the command.
    belge(201, "Depo Transfer", "T-1", "");
    form = furetimharAc("14", "0048", false, 201, QString(), false, nullptr);
    ASSERT_TRUE(form);
    form->OdemePlani1->trigger();
    EXPECT_EQ(acilan.size(), 1);
}

TEST_F(Komutlar, StokKartAndBarkodGirisiOpenOnTheLineAndTheDocument)
{
    QStringList acilan;
    ScopedFormOpener bilgi("Tfstokbilgi", [&](const FormOptions& o) -> QWidget* {
        const QString kod = o.kod, gizle = o.ek.value("KartGizle").toString();
        acilan << kod + u'|' + gizle;
        return nullptr;
    });
    const ScopedFormOpener barkod("Tffatbarkodgirisi", [&](const FormOptions& o) -> QWidget* {
        // The barcode form works on the invoice's own datasets. The first three values compare
        // addresses and must be 1: the owner is this form, and the lines and the header are its
        // datasets themselves, not copies.
        acilan << QStringLiteral("%1|%2|%3|%4").arg(o.owner == form.data()).arg(optionDataset(o, "Lines") == &form->stokharu)
                      .arg(optionDataset(o, "Header") == &form->stkfis).arg(o.tur);
        return nullptr;
    });
    faturaAc();
    form->StokKart1->trigger();
    form->BarkodGirisi1->trigger();
    // The button and the menu command must open the form with the same arguments.
    form->btnBarkodGirisi->click();
    EXPECT_EQ(acilan, (QStringList{"S1|", "1|1|1|04", "1|1|1|04"}));
    EXPECT_EQ(form->BarkodGirisi1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    EXPECT_EQ(form->StokKart1->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(form->Ekstre1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F5));
    EXPECT_EQ(form->KdvTevkifati1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F12));
}

TEST_F(Komutlar, PricePickerOffersTheKindsPricesUnderItsSubRight)
{
    // With this setting the lookup goes through the classic list, which the tests can replace. The
    // replacement needs no window and returns the key of the chosen row directly.
    param("U4LISTTIP", "Standart");
    insert("STOKF", {{"STOKFNO", 91}, {"STOKKOD", "S1"}, {"FCINS", "S"}, {"FIYAT", 77}, {"DOVKOD", "USD"}});
    QStringList istenen;
    auto liste = klasikListeSeam().scoped([&](const ListeAcIstegi& r, Database&, QString& sonuc) {
        istenen << r.Table + u'|' + r.Filter + u'|' + r.KeyField;
        // Only the key, STOKFNO 91, comes back from the list. The command itself then fetches the
        // price row, and it has to write the currency together with the price: 77 without USD
        // would be read in the line's old currency.
        sonuc = QStringLiteral("91");
        return true;
    });
    faturaAc();
    form->StokFiyatBilgi1->trigger();
    EXPECT_EQ(istenen, QStringList{"STOKF|STOKKOD=:STOKKOD and FCINS='S'|STOKFNO"});
    form->stokharu.First();
    EXPECT_EQ(form->stokharu.FieldByName("FIYAT").asFloat(), 77);
    EXPECT_EQ(form->stokharu.FieldByName("DOVKOD").asString(), "USD");
    scope.user("7");
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_STOK_KARTLARI"}, {"YETKIKODU", "STOK_SFIYAT"}, {"YETKI", "H"}});
    form->StokFiyatBilgi1->trigger();
    // Without the sub-right the list is not asked for at all, so the count of requests stays at
    // one.
    EXPECT_EQ(istenen.size(), 1);
}

TEST_F(Komutlar, AlternativeItemsAreLookedUpWithTheCodesBound)
{
    param("U4LISTTIP", "Standart");
    QStringList istenen;
    auto liste = klasikListeSeam().scoped([&](const ListeAcIstegi& r, Database& db, QString& sonuc) {
        istenen << r.Table + u'|' + r.Filter;
        // What the lookup would list with those values.
        Query q(db, "SELECT STOKKOD FROM STOK WHERE " + r.Filter + " ORDER BY STOKKOD");
        // The filter is run as a real query with its values taken from the caller's dataset under
        // the same names. A parameter without a matching field, or a filter the database can't
        // read, would therefore fail here.
        for (const char* ad : {"A1", "A2", "A3", "K0"}) q.bind(ad, r.CallerDataSet->FieldByName(ad).value());
        q.exec();
        while (q.next()) istenen << q.text("STOKKOD");
        sonuc = QStringLiteral("S2");
        return true;
    });
    faturaAc();
    form->btnAlternatifStokClick();
    // The first entry is the table with its filter and the others are the items found. Two entries
    // mean that exactly one item was offered, so the line's own item S1 is not among them.
    ASSERT_EQ(istenen.size(), 2) << istenen.join(',').toStdString();
    EXPECT_EQ(istenen[1], "S2"); // S2 names S1 as its alternative
    form->stokharu.First();
    EXPECT_EQ(form->stokharu.FieldByName("STOKKOD").asString(), "S2");
}

} // namespace

namespace {

// --- The lines grid --------------------------------------------------------------------------------

TEST_F(Komutlar, TheFloatingEditorOpensOnTheLongDescriptionAndScrollingClosesIt)
{
    faturaAc();
    form->resize(900, 500);
    // The form is shown at a fixed size because the cell's rectangle and the mouse click below
    // need a grid that has been laid out.
    form->show();
    const int c = form->DBGrid2->columnOf("STOKACIK");
    ASSERT_GE(c, 0);
    QAbstractItemView* v = form->DBGrid2->view();
    const QModelIndex i = form->DBGrid2->model()->index(1, c);
    EXPECT_EQ(i.data(Qt::DisplayRole).toString(), ""); // a picture, no text
    v->setCurrentIndex(i);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
    ASSERT_TRUE(form->pnlStokAcik->isVisible());
    EXPECT_EQ(form->pnlStokAcik->width(), 230);
    EXPECT_EQ(form->pnlStokAcik->height(), v->visualRect(i).height() + 100);
    EXPECT_EQ(form->btnStokAcikTamam->text(), "Kapat");
    form->reStokAcik->setPlainText("kutulu teslim");
    // Text set by the program does not leave the document marked as modified the way typing does,
    // so the flag is set by hand. It tells the form that there is something to write back.
    form->reStokAcik->document()->setModified(true);
    // A scroll bar ignores values outside its range, and either bar may have none at this size.
    // The view is therefore moved sideways, down and back to the first cell, so that at least one
    // of them scrolls.
    v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->value() == 0 ? 1 : 0);
    v->verticalScrollBar()->setValue(v->verticalScrollBar()->maximum());
    form->DBGrid2->view()->scrollTo(form->DBGrid2->model()->index(0, 0));
    QApplication::processEvents();
    EXPECT_FALSE(form->pnlStokAcik->isVisible());
    EXPECT_FALSE(form->StokAcikGoster);
    // Closing by scrolling doesn't drop the text: it is written to the second line, where the
    // editor was opened, and that line is posted.
    EXPECT_EQ(form->stokharu.State(), DataSetState::Browse);
    EXPECT_EQ(form->stokharu.rowValue(1, form->stokharu.FieldByName("STOKACIK")).toString(), "kutulu teslim");
    // "Kapat" posts and hides as well.
    form->StokAcikGoster = true;
    // Scrolling has switched StokAcikGoster off, so it is switched on again and the editor is
    // opened directly on the first line, without a click.
    form->stokAcikAc(form->DBGrid2->model()->index(0, c));
    form->reStokAcik->setPlainText("ilk satır");
    form->reStokAcik->document()->setModified(true);
    form->btnStokAcikTamam->click();
    EXPECT_FALSE(form->pnlStokAcik->isVisible());
    EXPECT_EQ(form->stokharu.rowValue(0, form->stokharu.FieldByName("STOKACIK")).toString(), "ilk satır");
}

TEST(GuvenliDosyaAdi, TheExcelFileNameStaysABaseNameInItsFolder)
{
    // Separators, control characters and characters that file names can't hold each become one
    // underscore, then leading dots and outer blanks go. "../../etc/x" turns into ".._.._etc_x"
    // and so into "_.._etc_x". The eight characters after "C1-" give eight underscores. If nothing
    // is left, as with "..", the name is "belge".
    const struct {
        const char *ad, *beklenen;
    } cases[] = {{"C1-EVR-1", "C1-EVR-1"},    {"../../etc/x", "_.._etc_x"}, {"C1-A/B\\C:D", "C1-A_B_C_D"},
                 {"..", "belge"},             {" .gizli ", "gizli"},         {"C1-\x01\t*?<>|\"", "C1-________"},
                 {"-", "-"},                  {"", "belge"}};
    for (const auto& c : cases) EXPECT_EQ(safeBaseName(QString::fromUtf8(c.ad)), QString::fromUtf8(c.beklenen)) << c.ad;
}

} // namespace

// --- Outputs and the line lookups ---------------------------------------------------------------

TEST_F(Komutlar, ExcelDokumuWritesTheSavedInvoiceIntoItsTemplate)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString docs = dir.filePath("docs"), templates = dir.filePath("sablon");
    // Only the template folder is made here. The document folder does not exist yet, and the
    // output is still expected to appear in it.
    QDir().mkpath(templates);
    param("DOCPATH", docs);
    param("SABLONPATH", templates);
    param("FATXLSSABLON", "fatura.xlsx");
    ASSERT_TRUE(vx::testing::writeQuotationTemplate(templates + "/fatura.xlsx"));
    firm.createTables({"BELGE"});
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='F_XLSFAT1'");
    insert("SERVIS", {{"FIRMAADI", "Vorta Ltd."}});
    // The slash in the document number must be replaced in the proposed file name but stay as it
    // is in the cell E3 of the sheet.
    db().exec("UPDATE STKFIS SET EVRAKNO='EVR/1' WHERE FISNO=100");
    QStringList opened;
    // Collects the path of the finished workbook instead of starting a program to show it.
    auto open = xlsxOpenSeam().scoped([&](const QString& p) { opened << p; });

    faturaAc();
    dialogs.answer(mrOk);
    form->ExcelDokumu1->trigger(); // the document is open for editing
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz."});
    form->btnpostClick();
    ASSERT_EQ(form->stkfis.State(), DataSetState::Browse) << dialogs.texts().join(" | ").toStdString();

    QString proposed;
    vx::testing::chooseDocument(dialogs, "fatura-100", "E");
    dialogs.onModal("Tfbelgesec", [&proposed] {
        proposed = fbelgesec->Edit1->text();
        fbelgesec->Edit1->setText("fatura-100");
        fbelgesec->FormShow();
        fbelgesec->ToolButton3Click();
        return fbelgesec->result();
    });
    form->ExcelDokumu1->trigger();
    EXPECT_EQ(proposed, "C1-EVR_1"); // account and document number, the slash made safe
    const QString file = docs + "/fatura-100.xlsx";
    ASSERT_TRUE(QFile::exists(file)) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(opened, QStringList{file});
    EXPECT_EQ(rows("SELECT DOCNAME FROM BELGE"), QStringList{"fatura-100.xlsx"});
    const vx::testing::XlsxRead x = vx::testing::readXlsx(file);
    // The two lines fill rows 11 and 12 with 2 x 50 = 100 and 1 x 30 = 30. The subtotal is 130,
    // the tax 130 x 0.18 = 23.4 and the total 153.4. Captions and values are both checked, since
    // they have to move together when lines are inserted above them.
    const QList<std::pair<const char*, const char*>> want = {
        {"A1", "Vorta Ltd."}, {"A2", "FATURA"},       {"A3", "Cari Kodu"},   {"B3", "C1"},
        {"D3", "Fatura No"},  {"E3", "EVR/1"},        {"A10", "Stok Kodu"},  {"F10", "Tutar"},
        {"A11", "S1"},        {"C11", "2"},           {"E11", "50"},         {"F11", "100"},
        {"A12", "S1"},        {"C12", "1"},           {"E12", "30"},         {"F12", "30"},
        {"E14", "Ara Toplam"}, {"F14", "130"},        {"E15", "KDV Toplam"}, {"F15", "23.4"},
        {"E16", "Genel Toplam"}, {"F16", "153.4"}}; // the totals with their captions below the grown lines
    for (const auto& [ref, text] : want) EXPECT_EQ(x.text(QLatin1String(ref)), QString::fromUtf8(text)) << ref;
}

TEST_F(Komutlar, RafKoduBakiyeOffersTheShelvesOfTheLinesItemAndWritesTheOnePicked)
{
    firm.createTables({"YVIEW"});
    // The view's definition is a row of YVIEW, so it is copied before u4ViewlariOlustur creates
    // the views from that table.
    vx::testing::copyDeliveredRows(db(), "YVIEW", "VIEWADI='DEPORAFVIEW'");
    u4ViewlariOlustur(db());
    for (const char* raf : {"R1", "R2"}) insert("STOKRAF", {{"RAFKODU", raf}});
    // Gives the item stock on two shelves of depot D1: the invoice's second line becomes an
    // incoming one on R1, and a line of another document brings 4 to R2. This is done before the
    // invoice opens, so that the form reads the changed line.
    db().exec("UPDATE STOKHAR SET DEPOKOD='D1', RAFKODU='R1', GC='G' WHERE REFNO=1002");
    insert("STOKHAR", {{"REFNO", 1900}, {"FISNO", 900}, {"STOKKOD", "S1"}, {"DEPOKOD", "D1"}, {"RAFKODU", "R2"},
                       {"GC", "G"}, {"MIKTAR", 4}, {"BCARPAN", 1}});
    faturaAc();
    form->stokharu.First();
    QStringList offered;
    // Queues the answer for the next list window. It first notes the shelves that are offered,
    // then cancels when pick is null or chooses that shelf. It has to be called again before each
    // command.
    const auto answer = [&](const char* pick) {
        dialogs.onModal("Tfu4list", [&offered, pick] {
            DataSet& q = fu4list->qry();
            offered.clear();
            for (q.First(); !q.Eof(); q.Next()) offered << q.FieldByName("RAFKODU").asString();
            if (!pick) return int(mrCancel);
            q.Locate("RAFKODU", QString::fromUtf8(pick));
            fu4list->ToolButton3Click();
            return int(mrOk);
        });
    };
    answer(nullptr);
    form->RafKoduBakiye1->trigger();
    EXPECT_TRUE(offered.contains("R1") && offered.contains("R2")) << offered.join(',').toStdString();
    EXPECT_EQ(form->stokharu.FieldByName("RAFKODU").asString(), ""); // cancelled: unchanged
    answer("R2");
    form->RafKoduBakiye1->trigger();
    EXPECT_EQ(form->stokharu.FieldByName("RAFKODU").asString(), "R2");
    form->btnpostClick();
    ASSERT_EQ(form->stkfis.State(), DataSetState::Browse) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(value("SELECT RAFKODU FROM STOKHAR WHERE REFNO=1001").toString(), "R2");
}

// Withholding, a wanted subtotal and a stored description change the open invoice; its save keeps them.
TEST_F(Komutlar, HeaderDialogsOfTheInvoiceChangeWhatItsSaveWrites)
{
    // Types key by key into the focused field, since setText does not emit textEdited and a dialog
    // may react only to real typing. The old content is cleared first, or the new digits would be
    // added to it.
    const auto yaz = [](QLineEdit* e, const QString& t) {
        e->clear();
        e->setFocus();
        QTest::keyClicks(e, t);
    };
    firm.createTables({"TEKLIFNOT"});
    insert("TEKLIFNOT", {{"YAZIKODU", "N1"}, {"YAZI", "Teslim depodan yapılır."}});
    faturaAc();
    // The dialogs below start from the header's totals, so these are worked out first: 130 as the
    // subtotal and the tax that goes with it.
    BelgeToplamHesapla(form->stkfis, form->stokharu, form->VarsayilanKdv, form->FisTuruKodu);
    const auto b = [this](const char* a) { return form->stkfis.FieldByName(QLatin1String(a)).asFloat(); };
    ASSERT_NEAR(b("ARATUTAR"), 130, 1e-9);
    const double kdv = b("KDVTOP");
    // If the tax were zero, both halves checked below would be zero as well and the test would
    // prove nothing.
    ASSERT_GT(kdv, 0);

    dialogs.onModal("Tfkdvtevkifat", [&] {
        yaz(fkdvtevkifat->edtTahPay, "5");
        yaz(fkdvtevkifat->edtTahPayda, "10");
        fkdvtevkifat->btnTamam->click();
        return fkdvtevkifat->result();
    });
    form->KdvTevkifati1->trigger();
    EXPECT_NEAR(b("TAHKDVTUTAR"), kdv / 2, 0.01); // half collected, half withheld
    EXPECT_NEAR(b("TEVKDVTUTAR"), kdv / 2, 0.01);
    // Only the collected share, 5 of 10, was typed. The withheld share is what remains, 10 - 5 =
    // 5.
    EXPECT_EQ(b("TEVKDVPAY"), 5);

    dialogs.onModal("TfTeklifTutar2", [&] {
        // The amount is typed with a decimal comma, as the form shows numbers.
        yaz(fTeklifTutar2->edtTutar, "120,00");
        fTeklifTutar2->btnUygula->click();
        return fTeklifTutar2->result();
    });
    form->AraToplamDegisim1->trigger();
    EXPECT_NEAR(b("ARATUTAR"), 120, 0.01);

    dialogs.onModal("Tfu4list", [] {
        fu4list->qry().Locate("YAZIKODU", QStringLiteral("N1"));
        fu4list->ToolButton3Click();
        return int(mrOk);
    });
    form->btnAciklamaListesi->click();
    EXPECT_EQ(form->stkfis.FieldByName("FISACIK").asString(), "Teslim depodan yapılır.");

    form->btnpostClick();
    ASSERT_EQ(form->stkfis.State(), DataSetState::Browse) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(rows("SELECT TAHKDVPAY, TAHKDVPAYDA, FISACIK FROM STKFIS WHERE FISNO=100"),
              QStringList{"5|10|Teslim depodan yapılır."});
    // The lines alone would give 130 again. The stored 120 shows that the save keeps the wanted
    // subtotal and does not work it out back to the old one.
    EXPECT_NEAR(value("SELECT ARATUTAR FROM STKFIS WHERE FISNO=100").toDouble(), 120, 0.01);
}

// The design list of the Excel output and the serials of a line get what they work on.
TEST_F(Komutlar, ExcelDizaynAndTheSerialButtonOpenOnTheInvoice)
{
    QStringList acilan;
    // Replaces the window with the design list and notes its arguments. The last two values show
    // that the form itself is the owner and how many lines are handed over, with -1 if none were
    // passed.
    auto liste = rapharmMaslisSeam().scoped([&](const RaporListesiArgs& a) {
        acilan << QStringLiteral("%1|%2|%3|%4|%5|%6")
                      .arg(a.RKodu, a.SecDiz, a.KeyField, a.CariKod)
                      .arg(a.Owner == form.data())
                      .arg(a.DetayData ? a.DetayData->RecordCount() : -1);
    });
    faturaAc();
    form->ExcelDizayn1->trigger();
    EXPECT_EQ(acilan, QStringList{"F_XLSFAT1|F|KODU|C1|1|2"});

    form->stokharu.First();
    // The header's depot is changed after the lines were loaded, so the line still has its old
    // one. The serial window works with the line's depot, so the line must have taken over D2
    // before the window opens.
    form->stkfis.FieldByName("DEPOKOD").setValue("D2");
    QString satir;
    // The line is read while the serial window is open, because what counts is its state at that
    // moment. The window is then rejected, so no serials are entered.
    dialogs.onModal("Tftopluserino", [&] {
        DataSet& s = form->stokharu;
        satir = QStringLiteral("%1|%2|%3|%4")
                    .arg(s.FieldByName("REFNO").asInteger())
                    .arg(s.FieldByName("GC").asString(), s.FieldByName("DEPOKOD").asString())
                    .arg(s.State() == DataSetState::Browse);
        return int(QDialog::Rejected);
    });
    form->btnSeriNoClick();
    EXPECT_EQ(satir, "1001|C|D2|1"); // the header's direction and depot, the line posted first
}
