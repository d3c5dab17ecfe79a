// The waybill list: its accounts, waybills and lines by the filters, the request handed to the
// report engine and the printed list read back from its PDF.
#include "framework/formregistry.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "reporting/tests/pdftext.h"
#include "stockdocs/irsanaliz.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <ostream>

// The test library finds this through the namespace of QString, the global one, so it must stay
// outside the unnamed namespace below. It makes failed comparisons show readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;
using vx::testing::day;

namespace {

// Sets up five waybills around March 2024 and helpers that write them and read a dataset back as
// text. The tests go from the data object through its print request to the form and the PDF, all
// on these same rows, so a changed amount or date affects several expectations.
class IrsListe : public vx::testing::BusinessTest {
public:
    IrsListe() : BusinessTest({"IRSM", "KART", "STOKHAR", "STOK", "YRAPHAR", "YRAPHARM", "SERVIS"})
    {
        scope.user("99");
        session().TutarOndalik = 2;
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Alıcı Ltd"}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "Satıcı AŞ"}});
        insert("KART", {{"KODU", "C3"}, {"FIRMA", "Geç Gelen"}});
        insert("STOK", {{"STOKKOD", "S1"}, {"CINSI", "Vida"}});
        insert("STOK", {{"STOKKOD", "S2"}, {"CINSI", "Somun"}});
        // C1 has two sales, C2 a purchase and a consignment, C3 one sale. 604 is dated 14:30 on
        // the last day of March to test the end of the range, 605 falls in April, and neither of
        // them has lines.
        irs(601, "Satış", "C", "C1", "S-1", day(2024, 3, 1), 100, 18);
        irs(602, "Alış", "G", "C2", "A-1", day(2024, 3, 2), 200, 36);
        irs(603, "Satış", "C", "C1", "S-2", day(2024, 3, 10), 50, 9);
        irs(604, "Satış", "C", "C3", "S-3", QDateTime(QDate(2024, 3, 31), QTime(14, 30)), 10, 1.8);
        irs(605, "Konsinye çıkış", "C", "C2", "K-1", day(2024, 4, 5), 70, 12.6);
        satir(6011, 601, "S1", 2, 50);
        satir(6021, 602, "S2", 4, 50);
        satir(6031, 603, "S1", 1, 50);
    }
    // The total is always subtotal plus VAT, stored unsigned even for a purchase: 200 + 36 = 236
    // for 602. The minus sign seen in the list comes from the list's own data.
    void irs(double fisno, const char* tur, const char* gc, const char* kodu, const char* evrak, const QDateTime& t,
             double ara, double kdv)
    {
        insert("IRSM", {{"FISNO", fisno}, {"FISTURU", tur}, {"GC", gc}, {"KODU", kodu}, {"EVRAKNO", evrak}, {"TARIH", t},
                        {"ARATUTAR", ara}, {"KDVTOP", kdv}, {"GENTOP", ara + kdv}, {"FKDV", 18}, {"DOVKOD", "TL"},
                        {"ACIKLAMA", QStringLiteral("not ") + evrak}});
    }
    void satir(double refno, double ifisno, const char* stok, double miktar, double fiyat)
    {
        insert("STOKHAR", {{"REFNO", refno}, {"IFISNO", ifisno}, {"STOKKOD", stok}, {"MIKTAR", miktar}, {"FIYAT", fiyat},
                           {"TUTARTL", miktar * fiyat}, {"ACIKLAMA", "satır"}});
    }
    // Reads the rows by index, so the dataset's cursor stays put; moving it would change the
    // dependent waybills and lines under test. Whatever is not text is shown as a number, so date
    // fields cannot be listed with it.
    static QStringList sutun(DataSet& d, const QStringList& alanlar)
    {
        QStringList out;
        for (int r = 0; r < d.rowsAtHand(); ++r) {
            QStringList h;
            for (const QString& a : alanlar) {
                const QVariant v = d.rowValue(r, d.FieldByName(a));
                h << (v.userType() == QMetaType::QString ? v.toString() : QString::number(v.toDouble()));
            }
            out << h.join(u'|');
        }
        return out;
    }
};

TEST_F(IrsListe, AccountsOnceWaybillsSignedAndSplitIntoPurchaseAndSalesAndTheLinesOfTheCurrentOne)
{
    IrsAnalizVerisi v(db());
    v.doldur({QDate(2024, 3, 1), QDate(2024, 3, 31), QString(), QString(), true});
    // C1 appears once although two of its waybills fall in the range.
    EXPECT_EQ(sutun(v.hesaplar, {"KODU", "FIRMA"}), QStringList({"C1|Alıcı Ltd", "C2|Satıcı AŞ", "C3|Geç Gelen"}));
    const QStringList alanlar{"FISNO", "EVRAKNO", "FIRMA", "ALISFAT", "SATISFAT", "ARATUTAR", "GENTOP", "KDVTOP"};
    EXPECT_EQ(sutun(v.irsaliyeler, alanlar),
              QStringList({"601|S-1|Alıcı Ltd|0|100|100|118|18", "603|S-2|Alıcı Ltd|0|50|50|59|9"}));
    EXPECT_EQ(sutun(v.satirlar, {"STOKKOD", "CINSI", "MIKTAR", "TUTARTL"}), QStringList{"S1|Vida|2|100"});
    // Moving to waybill 603 must bring its line without another call to doldur.
    v.irsaliyeler.Next();
    EXPECT_EQ(sutun(v.satirlar, {"STOKKOD", "CINSI", "MIKTAR", "TUTARTL"}), QStringList{"S1|Vida|1|50"});
    v.hesaplar.Next();
    // Moving the account changes both levels below it. The purchase stands positive in ALISFAT and
    // negative in subtotal and total, while its VAT stays 36.
    EXPECT_EQ(sutun(v.irsaliyeler, alanlar), QStringList{"602|A-1|Satıcı AŞ|200|0|-200|-236|36"});
    EXPECT_EQ(sutun(v.satirlar, {"STOKKOD", "MIKTAR"}), QStringList{"S2|4"});
    // Amounts take the shared display format.
    EXPECT_FALSE(v.irsaliyeler.FieldByName("GENTOP").DisplayFormat.isEmpty());
}

TEST_F(IrsListe, TheFiltersAndTheDateRangeChooseTheWaybills)
{
    // A missing date counts as 30.12.1899 once the other one is given. A from-date alone so makes
    // an empty range, while up to 2 March finds 601 and 602. With no date at all the range is not
    // applied, and the April waybill appears too. Blanks around an account code are ignored, and a
    // quote is compared as plain text.
    const struct {
        const char* ad;
        IrsAnalizFiltre f;
        QStringList hesaplar;
    } kCases[] = {
        {"no filter", {}, {"C1", "C2", "C3"}},
        {"from-date only: the range ends at 30.12.1899", {QDate(2024, 3, 1), QDate(), "", "", false}, {}},
        {"to-date only", {QDate(), QDate(2024, 3, 2), "", "", false}, {"C1", "C2"}},
        {"late on the to-date", {QDate(2024, 3, 11), QDate(2024, 3, 31), "", "", false}, {"C3"}},
        {"account", {QDate(), QDate(), " C2 ", "", false}, {"C2"}},
        {"kind", {QDate(2024, 3, 1), QDate(2024, 4, 30), "", "Konsinye çıkış", false}, {"C2"}},
        {"kind and range", {QDate(2024, 3, 1), QDate(2024, 3, 31), "", "Alış", false}, {"C2"}},
        {"quote in a value", {QDate(), QDate(), "C1' or '1'='1", "", false}, {}},
    };
    for (const auto& c : kCases) {
        IrsAnalizVerisi v(db());
        v.doldur(c.f);
        EXPECT_EQ(sutun(v.hesaplar, {"KODU"}), c.hesaplar) << c.ad;
    }
    // Within a range a waybill of the account outside it is not listed.
    IrsAnalizVerisi v(db());
    // C2 also has 605 in April, which must stay out even though the account itself is listed.
    v.doldur({QDate(2024, 3, 1), QDate(2024, 3, 31), "C2", "", false});
    EXPECT_EQ(sutun(v.irsaliyeler, {"FISNO"}), QStringList{"602"});
}

TEST_F(IrsListe, TheRequestCarriesTheDesignTheDatasetsTheDetailFlagAndTheRangeText)
{
    IrsAnalizVerisi v(db());
    const struct {
        IrsAnalizFiltre f;
        const char *detay, *aralik;
    } kCases[] = {
        {{QDate(2024, 3, 1), QDate(2024, 3, 31), "", "", true}, "E", "Tarih Aralığı : 01.03.2024 / 31.03.2024"},
        {{QDate(), QDate(2024, 3, 10), "", "", false}, "H", "Tarih Aralığı : 30.12.1899 / 10.03.2024"},
    };
    for (const auto& c : kCases) {
        v.doldur(c.f);
        // The request points to the datasets inside v, so v has to outlive it, and a later doldur
        // changes what it shows.
        const RaporYazdirIstegi r = v.istek(c.f, nullptr);
        EXPECT_EQ(r.DizaynKodu, "irs_irslistesi");
        ASSERT_EQ(r.Veriler.size(), 3);
        EXPECT_EQ(r.Veriler[0].Ad, "frxDB1");
        EXPECT_EQ(r.Veriler[0].Veri, &v.hesaplar);
        EXPECT_EQ(r.Veriler[1].Veri, &v.irsaliyeler);
        EXPECT_EQ(r.Veriler[2].Veri, &v.satirlar);
        ASSERT_EQ(r.Parametreler.size(), 2);
        EXPECT_EQ(r.Parametreler[0].Ad, "detay");
        EXPECT_EQ(r.Parametreler[0].Deger.toString(), c.detay);
        EXPECT_EQ(r.Parametreler[1].Deger.toString(), QString::fromUtf8(c.aralik));
    }
}

TEST_F(IrsListe, ThePrintedListShowsEachAccountItsWaybillsSumsAndLinesWhenAsked)
{
    // The list is printed with the delivered design, so a change to that design can break the
    // lines expected below.
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='irs_irslistesi'");
    // QPointer turns null when the form is deleted, which the last check relies on.
    QPointer<TfIrsAnaliz> f = IrsAnalizAc(QString());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "İrsaliye Listesi");
    QStringList cinsler;
    for (int i = 0; i < f->cmbCinsi->count(); ++i) cinsler << f->cmbCinsi->itemText(i);
    EXPECT_EQ(cinsler, QStringList({"", "Alış", "Satış", "Konsinye giriş", "Konsinye çıkış", "İade alınan", "İade verilen"}));
    f->edtTarih1->setDate(QDate(2024, 3, 1));
    f->edtTarih2->setDate(QDate(2024, 3, 31));
    // The same form prints with and without lines, so the second round also shows that no detail
    // is left over from the first.
    for (const bool detay : {true, false}) {
        SCOPED_TRACE(detay);
        f->chkDetay->setChecked(detay);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("irs.pdf");
        {
            // Printing goes into the PDF only while this guard lives; the block ends it before the
            // file is read.
            auto yazici = vx::testing::printIntoPdf(pdf);
            f->btnListe->click();
        }
        const QStringList satirlar = vx::testing::pdfLines(pdf);
        const QString metin = satirlar.join(u'\n');
        ASSERT_TRUE(metin.contains("İRSALİYE LİSTESİ")) << metin.toStdString();
        EXPECT_TRUE(metin.contains("Tarih Aralığı : 01.03.2024 / 31.03.2024"));
        for (const char* s : {"Cari Kodu : C1 Alıcı Ltd", "Cari Kodu : C2 Satıcı AŞ", "Cari Kodu : C3 Geç Gelen"})
            EXPECT_EQ(satirlar.filter(QString::fromUtf8(s)).size(), 1) << s;
        // A sale under sales, a purchase under purchases and negative in the total.
        EXPECT_EQ(satirlar.filter("S-1").value(0), "01.03.2024 S-1 Satış 18,00 0,00 100,00 118,00 not S-1");
        EXPECT_EQ(satirlar.filter("A-1").value(0), "02.03.2024 A-1 Alış 36,00 200,00 0,00 -236,00 not A-1");
        EXPECT_TRUE(metin.contains("S-3")); // late on the to-date
        EXPECT_FALSE(metin.contains("K-1"));
        // Each account's sums: KDV, purchases, sales, total.
        EXPECT_TRUE(satirlar.contains("Toplam : 27,00 0,00 150,00 177,00")) << metin.toStdString();
        EXPECT_TRUE(satirlar.contains("Toplam : 36,00 200,00 0,00 -236,00"));
        // Waybills 601, 602 and 603 have a line each and 604 has none, so three headings. Vida is
        // on 601 and 603, Somun on 602.
        EXPECT_EQ(satirlar.filter("Stok Kod").size(), detay ? 3 : 0); // not over a waybill without lines
        EXPECT_EQ(satirlar.filter("Vida").size(), detay ? 2 : 0);
        EXPECT_EQ(satirlar.filter("Somun").size(), detay ? 1 : 0);
    }
    f->close();
    // The closed form is deleted later through the event queue; sending that event here makes it
    // happen before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
}

TEST_F(IrsListe, EnterListsEscClosesAndTheAccountCardOpensItForItsAccount)
{
    // Has to come before the form can be opened by its name.
    declareIrsAnaliz();
    QList<RaporYazdirIstegi> istenen;
    // Catches the request in place of the print, so one keypress can be counted as one request.
    auto yazici = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) { istenen << r; });
    openDeclaredForm("TfIrsAnaliz", {.kod = "C2"});
    TfIrsAnaliz* f = nullptr;
    // The form is looked up among the open windows, since the opening call's result is not used.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<TfIrsAnaliz*>(w)) f = x;
    ASSERT_TRUE(f);
    QPointer<TfIrsAnaliz> izle = f;
    EXPECT_EQ(f->edtCariKodu->text(), "C2");
    QTest::keyClick(f, Qt::Key_Return);
    ASSERT_EQ(istenen.size(), 1);
    // The count is of accounts: C2 alone. It is read before Escape, because the request points to
    // datasets that go away with the form.
    EXPECT_EQ(istenen[0].Veriler[0].Veri->RecordCount(), 1);
    QTest::keyClick(f, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(izle);
}

} // namespace
