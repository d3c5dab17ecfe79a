// The stock comparison: document lines beside the stock balance and the reservations, the
// query range, the sort column, the printed report and the Excel file, on the engine of the run.
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/tests/xlsxread.h"
#include "framework/unboundedits.h"
#include "framework/xlsxdump.h"
#include "quotations/stokteklist.h"
#include "quotations/tests/teklifdeneme.h"
#include "reporting/tests/pdftext.h"
#include "reporting/u4export.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

class StokTeklist : public TeklifFormTest {
public:
    StokTeklist()
    {
        firm.createTables({"SIPM", "SIPH", "STOKHAR"});
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_STOKTEKLIST','R_STOKTEKLIF_KARSILASTIR')");
        insert("SERVIS", {{"FIRMAADI", "Vorta Deneme A.Ş."}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "İkinci"}});
        insert("KART", {{"KODU", "C3"}, {"FIRMA", "Üçüncü"}});
        // 701 of C2 and 703 of C3 after 700, 702 a purchase quotation.
        baslik(701, "Verilen", "C2", day(2024, 3, 5));
        satir(7011, 701, "S2", 3, 20);
        baslik(702, "Alınan", "C1", day(2024, 3, 6));
        satir(7021, 702, "S1", 7, 5);
        db().exec("update TEKHAR set FISTURU='Alınan' where FISNO=702");
        baslik(703, "Verilen", "C3", day(2024, 3, 7));
        satir(7031, 703, "S1", 1, 9);
        db().exec("update TEKHAR set TARIH=:T where FISNO=:F", {{"T", day(2024, 3, 5)}, {"F", 701}});
        db().exec("update TEKHAR set TARIH=:T where FISNO=:F", {{"T", day(2024, 3, 7)}, {"F", 703}});
        // S1: 100 in, 30 out; S2: 5 boxes of 12 in.
        hareket(1, "S1", "G", 100, 1);
        hareket(2, "S1", "C", 30, 1);
        hareket(3, "S2", "G", 5, 12);
        // Reserved: open lines of both kinds count, a closed one and one without KAPALI not.
        siparis(1, "Alınan", "S1", 10, 4, "E", "H");
        siparis(2, "Verilen", "S1", 3, QVariant(), "E", "H");
        siparis(3, "Alınan", "S1", 50, 0, "E", "E");
        siparis(4, "Alınan", "S1", 60, 0, "E", QVariant());
        siparis(5, "Alınan", "S2", 8, 0, "H", "H");
    }
    ~StokTeklist() override { delete rapor.data(); }

    void baslik(double no, const char* tur, const char* kodu, const QDateTime& tarih)
    {
        insert("TEKLIF", {{"FISNO", no}, {"FISTURU", tur}, {"EVRAKNO", QStringLiteral("TK-%1").arg(no)}, {"KODU", kodu},
                          {"TARIH", tarih}, {"DOVKOD", "TL"}});
    }
    void hareket(double no, const char* stok, const char* gc, double miktar, double carpan)
    {
        insert("STOKHAR", {{"REFNO", no}, {"STOKKOD", stok}, {"GC", gc}, {"MIKTAR", miktar}, {"BCARPAN", carpan},
                           {"FISNO", 0}, {"TARIH", day(2024, 2, 1)}});
    }
    void siparis(double no, const char* tur, const char* stok, double miktar, const QVariant& teslim, const char* rezerve,
                 const QVariant& kapali)
    {
        insert("SIPM", {{"SIPNO", no}, {"FISTURU", tur}, {"KODU", "C1"}, {"EVRAKNO", QStringLiteral("S-%1").arg(no)}});
        insert("SIPH", {{"SIPHNO", no * 10}, {"SIPNO", no}, {"FISTURU", tur}, {"STOKKOD", stok}, {"MIKTAR", miktar},
                        {"TESLIMEDILEN", teslim}, {"REZERVE", rezerve}, {"KAPALI", kapali}, {"TARIH", day(2024, 3, 1)},
                        {"KODU", "C1"}});
    }
    void ac(const QString& kaynak, const QString& tur, double no)
    {
        rapor = stokteklistAc(kaynak, tur, no);
        ASSERT_TRUE(rapor);
    }
    // The listed rows: the fields asked, in the in-memory table's order.
    QStringList liste(const char* alanlar)
    {
        QStringList out;
        DataSet& t = rapor->temp;
        const QStringList a = QString::fromLatin1(alanlar).split(u',');
        for (int r = 0; r < t.RecordCount(); ++r) {
            QStringList c;
            for (const QString& f : a) {
                const QVariant v = t.rowValue(r, t.FieldByName(f));
                c << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
            }
            out << c.join(u'|');
        }
        return out;
    }
    QPointer<Tfstokteklist> rapor;
};

// Opened for one document it lists that document's lines at once; after "Geri" the next
// listing takes the query fields alone, every quotation of the kind.
TEST_F(StokTeklist, OneDocumentFirstThenTheKindsRangeAfterGeri)
{
    ac("T", "Verilen", 700);
    EXPECT_TRUE(rapor->listede());
    EXPECT_EQ(rapor->tbCikis->text(), "Geri");
    EXPECT_TRUE(rapor->tbRapor1->isEnabled());
    EXPECT_TRUE(rapor->tbRapor2->isEnabled());
    EXPECT_FALSE(rapor->tbListe->isEnabled());
    // By stock code; the package's component is a line of the quotation too.
    EXPECT_EQ(liste("STOKKOD,FISNO,XSTOKBAKIYE,XREZERVE"),
              (QStringList{"PK|700|0|0", "S1|700|70|9", "S1|700|70|9", "S2|700|60|0"}));
    EXPECT_EQ(rapor->lblKayitSayisi->text(), "Kayıt Sayısı: 4");
    EXPECT_EQ(rapor->indfields->currentIndex(), -1);
    EXPECT_EQ(rapor->indfields->count(), rapor->cxGrid1->gridDef().columns.size());

    rapor->tbCikis->click();
    EXPECT_FALSE(rapor->listede());
    EXPECT_EQ(rapor->tbCikis->text(), "Çıkış");
    EXPECT_FALSE(rapor->tbRapor1->isEnabled());
    EXPECT_TRUE(rapor->tbListe->isEnabled());
    EXPECT_EQ(rapor->BelgeNo, 0);
    rapor->tbListe->click();
    EXPECT_EQ(liste("FISNO").size(), 6);
    EXPECT_EQ(liste("FISNO").filter("702").size(), 0) << "the purchase quotation is of the other kind";

    // Dates: from and to, each day whole.
    rapor->tbCikis->click();
    rapor->edtTarih1->setDate(QDate(2024, 3, 5));
    rapor->edtTarih2->setDate(QDate(2024, 3, 5));
    rapor->tbListe->click();
    EXPECT_EQ(liste("STOKKOD,FISNO"), QStringList{"S2|701"});
}

// One document and the kind's range read the same balance and reservation of a stock, its
// movements and order lines under a code of either case counted too.
TEST_F(StokTeklist, OneDocumentAndTheRangeReadTheSameSumsWhateverTheCodesCase)
{
    hareket(4, "s1", "G", 5, 1);
    hareket(5, "s2", "C", 2, 6);
    hareket(6, "S9", "G", 40, 1);
    siparis(6, "Alınan", "s2", 4, 1, "E", "H");
    const auto toplamlar = [this] {
        QStringList t = liste("STOKKOD,XSTOKBAKIYE,XREZERVE");
        t.removeDuplicates();
        return t;
    };
    const QStringList beklenen{"PK|0|0", "S1|75|9", "S2|48|3"};
    ac("T", "Verilen", 700);
    EXPECT_EQ(toplamlar(), beklenen);
    rapor->tbCikis->click();
    rapor->tbListe->click();
    EXPECT_EQ(liste("FISNO").size(), 6);
    EXPECT_EQ(toplamlar(), beklenen);
}

// A bound left blank: from the given code to "ZZZZZZZZZZZZZZZ", or from the empty code.
TEST_F(StokTeklist, OneSidedAccountBounds)
{
    const struct {
        const char* kod1;
        const char* kod2;
        QStringList belgeler;
    } durumlar[] = {{"C2", "", {"701", "703"}}, {"", "C2", {"700", "701"}}, {"C2", "C2", {"701"}}, {"", "", {"700", "701", "703"}}};
    ac("T", "Verilen", 0);
    EXPECT_FALSE(rapor->listede());
    for (const auto& d : durumlar) {
        SCOPED_TRACE(QStringLiteral("%1..%2").arg(d.kod1, d.kod2).toStdString());
        rapor->edtKod1->setText(d.kod1);
        rapor->edtKod2->setText(d.kod2);
        rapor->tbListe->click();
        QStringList belgeler = liste("FISNO");
        belgeler.removeDuplicates();
        belgeler.sort();
        EXPECT_EQ(belgeler, d.belgeler);
        rapor->tbCikis->click();
    }
}

// An order line and a quotation line of the same stock read the same balance and
// reservation; the order form's caller lists the order's lines.
TEST_F(StokTeklist, OrderLinesReadTheSameBalancesAsQuotationLines)
{
    ac("S", "Alınan", 1);
    EXPECT_EQ(liste("STOKKOD,SIPNO,EVRAKNO,XSTOKBAKIYE,XREZERVE"), QStringList{"S1|1|S-1|70|9"});
    delete rapor.data();
    ac("T", "Alınan", 702);
    EXPECT_EQ(liste("STOKKOD,FISNO,EVRAKNO,XSTOKBAKIYE,XREZERVE"), QStringList{"S1|702|TK-702|70|9"});
}

// The chosen column moves to the front in the index colour and sorts the rows; the print
// groups by it with the group's quantity.
TEST_F(StokTeklist, TheSortColumnGoesFirstAndThePrintGroupsByIt)
{
    ac("T", "Verilen", 0);
    rapor->tbListe->click();
    const int kodu = rapor->indfields->findData(QStringLiteral("KODU"));
    ASSERT_GE(kodu, 0);
    rapor->indfieldsSelect(kodu);
    EXPECT_EQ(rapor->ilkAlan(), "KODU");
    EXPECT_EQ(rapor->cxGrid1->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
              colorOfRef(session().TemaRenkleri.LISTEINDEX));
    EXPECT_EQ(liste("KODU"), (QStringList{"C1", "C1", "C1", "C1", "C2", "C3"}));

    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("karsilastir.pdf");
    RaporYazdirIstegi gorulen;
    auto undo = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) { gorulen = r; });
    rapor->tbRapor1Click();
    EXPECT_EQ(gorulen.RaporAdi, "stokteklif_karsilastir");
    const QStringList satirlar = vx::testing::pdfLines(pdf);
    const QString metin = satirlar.join(u'\n');
    EXPECT_TRUE(metin.contains("Stok Karşılaştırma Listesi")) << metin.toStdString();
    EXPECT_TRUE(metin.contains("Vorta Deneme A.Ş.")) << metin.toStdString();
    EXPECT_TRUE(metin.contains("Listelenen Kayıt : 6")) << metin.toStdString();
    // One group a customer, in order, each with its quantity.
    QStringList gruplar;
    for (const QString& l : satirlar)
        if (l.startsWith("M.Kodu :")) gruplar << l;
    EXPECT_EQ(gruplar, (QStringList{"M.Kodu : C1", "M.Kodu : C2", "M.Kodu : C3"}));
    const int c1 = satirlar.indexOf("M.Kodu : C1"), c2 = satirlar.indexOf("M.Kodu : C2");
    ASSERT_GE(c2, c1 + 5);
    EXPECT_EQ(satirlar[c2 - 1], "15") << "C1's quantities 10 + 1 + 2 + 2";
}

// Any column of the list sorts the rows by its values in their own type: dates and
// quantities too, not as texts.
TEST_F(StokTeklist, DatesAndQuantitiesSortByTheirValues)
{
    db().exec("update TEKHAR set MIKTAR=12 where REFNO=7031");
    db().exec("update TEKHAR set TARIH=:T where REFNO=7002", {{"T", day(2024, 3, 6)}});
    ac("T", "Verilen", 0);
    rapor->tbListe->click();
    const struct {
        const char* alan;
        QStringList sira;
    } durumlar[] = {{"TARIH", {"700", "700", "700", "701", "700", "703"}}, {"MIKTAR", {"700", "700", "700", "701", "700", "703"}}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.alan);
        const int i = rapor->indfields->findData(QString::fromLatin1(d.alan));
        ASSERT_GE(i, 0);
        rapor->indfieldsSelect(i);
        EXPECT_EQ(rapor->ilkAlan(), d.alan);
        EXPECT_EQ(liste("FISNO"), d.sira) << liste(d.alan).join(" ").toStdString();
    }
}

// A column the list's layout gains shows its values, and a field only the print design
// names is printed.
TEST_F(StokTeklist, ColumnsTheLayoutOrThePrintDesignAddAreListedAndPrinted)
{
    insert("YRAPHARM", {{"RAPHARNO", 78013}, {"PRJKOD", "Vortanix5"}, {"RKODU", "L_STOKTEKLIST"}, {"RAPNO", "01"},
                        {"SECTIP", "C"}, {"SECDIZ", "L"}, {"SADI", "Döviz"}, {"TIP", "V"}, {"SAHA", "DOVKOD"}, {"BOY", 50}});
    const QString saha = value("SELECT SAHA FROM YRAPHARM WHERE RKODU='R_STOKTEKLIF_KARSILASTIR' AND SADI='Deger3'").toString();
    ASSERT_TRUE(saha.contains("field=SATICIKOD"));
    db().exec("UPDATE YRAPHARM SET SAHA=:S WHERE RKODU='R_STOKTEKLIF_KARSILASTIR' AND SADI='Deger3'",
              {{"S", QString(saha).replace("field=SATICIKOD", "field=MD")}});
    ac("T", "Verilen", 0);
    rapor->tbListe->click();
    EXPECT_GE(rapor->cxGrid1->columnOf(QStringLiteral("DOVKOD")), 0);
    EXPECT_EQ(liste("DOVKOD"), QStringList(6, QStringLiteral("TL")));

    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("karsilastir.pdf");
    auto undo = vx::testing::printIntoPdf(pdf, [](const RaporYazdirIstegi&) {});
    rapor->tbRapor1Click();
    // Stock code, the line's "M" where the seller was, the account: on each of the six lines.
    const QStringList satirlar = vx::testing::pdfLines(pdf);
    EXPECT_EQ(satirlar.filter(QRegularExpression(QStringLiteral("^(PK|S1|S2) M C[123] "))).size(), 6)
        << satirlar.join(" / ").toStdString();
}

// Without the Excel right its message and nothing exported.
TEST_F(StokTeklist, ExcelNeedsItsRight)
{
    int disari = 0;
    auto excel = formSeams().ExcelAktar.scoped([&](DataSet*, DataGrid*) { ++disari; });
    // A user other than the administrator, whose rights are all given.
    struct Kullanici {
        QString once = session().KullaniciKodu;
        Kullanici() { session().KullaniciKodu = QStringLiteral("7"); }
        ~Kullanici() { session().KullaniciKodu = once; }
    } kullanici;
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_YTK"}, {"YETKIKODU", "YTK_EXCEL"}, {"YETKI", "H"}});
    ac("T", "Verilen", 700);
    rapor->tbRapor2->click();
    EXPECT_EQ(disari, 0);
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
    db().exec("DELETE FROM YETKIH");
    rapor->tbRapor2->click();
    EXPECT_EQ(disari, 1);
}

TEST_F(StokTeklist, ExcelWritesTheGridsColumnsOfTheListedRows)
{
    QTemporaryDir tmp;
    auto excel = formSeams().ExcelAktar.scoped([](DataSet* d, DataGrid* g) { ExcelAktar(d, g); });
    QStringList acilan;
    auto ac2 = xlsxOpenSeam().scoped([&](const QString& p) { acilan << p; });
    ac("T", "Verilen", 700);
    dialogs.onModal("SaveDialog1", [&] {
        auto* d = rapor->window()->findChild<QFileDialog*>("SaveDialog1");
        if (!d) return int(QDialog::Rejected);
        d->selectFile(tmp.filePath("karsilastir"));
        return int(QDialog::Accepted);
    });
    rapor->tbRapor2->click();
    ASSERT_EQ(acilan, QStringList{tmp.filePath("karsilastir.xlsx")}) << dialogs.texts().join(" | ").toStdString();
    const auto x = vx::testing::readXlsx(acilan.first());
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(QStringList({x.text("A1"), x.text("B1"), x.text("J1")}), QStringList({"Stok Kodu", "Cinsi", "Stok Miktarı"}));
    EXPECT_EQ(QStringList({x.text("A2"), x.text("A3"), x.text("A5")}), QStringList({"PK", "S1", "S2"}));
    EXPECT_EQ(x.text("J3"), "70");
    EXPECT_FALSE(x.cells.contains("A6"));
}

} // namespace
