// The waybill form's commands: where each stands, its rights and kind rule, and what it hands
// to the outputs, dialogs and lists behind it.
#include "framework/formregistry.h"
#include "testing/formopening.h"
#include "framework/formregistry.h"
#include "core/u4liste.h"
#include "framework/dblookupedit.h"
#include "framework/tests/xlsxread.h"
#include "framework/u4listac.h"
#include "framework/xlsxdump.h"
#include "reporting/formyazdir.h"
#include "reporting/printsor.h"
#include "reporting/tests/dokumdata.h"
#include "stock/serinotakip.h"
#include "stockdocs/belgekomut.h"
#include "stockdocs/kdvtevkifat.h"
#include "stockdocs/stokkonsinye.h"
#include "stockdocs/teklifTutar2.h"
#include "stockdocs/tests/irsaliyebelgesi.h"
#include "framework/formregistry.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

using namespace vx;
using vx::testing::day;

namespace {

using namespace vxtest_irsaliye;

// Returns the first open top-level window of the type, or nullptr. The commands open their windows
// themselves, so a test has no other pointer to them.
template <class F>
F* acikForm()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<F*>(w)) return f;
    return nullptr;
}

// Adds to the waybill fixture an ordering card for waybill 500 and the removal of the windows that
// the commands leave open. Most tests open the waybill with irsAc, trigger an action and look at
// what a seam, a form opener or the dialog host caught in place of the real window.
class IrsaliyeKomut : public IrsaliyeBelgesi {
public:
    // P7 differs from the waybill's account C1, so a test can tell whether the mail address comes
    // from the ordering card or from the account.
    IrsaliyeKomut()
    {
        insert("KART", {{"KODU", "P7"}, {"FIRMA", "Siparişi veren"}, {"EMAIL", "siparis@ornek.com"}});
        db().exec("update IRSM set SIPVEREN='P7' where FISNO=500");
    }
    // A window left open would be found by acikForm in a later test. Deleting a widget takes it
    // off the top-level list at once, so each loop ends when none of its type is left.
    ~IrsaliyeKomut() override
    {
        while (auto* f = acikForm<TfStokKonsinye>()) delete f;
        while (auto* f = acikForm<Tfserinotakip>()) delete f;
    }
    QString b(const char* alan) { return irs->irsm.FieldByName(alan).asString(); }
};

TEST_F(IrsaliyeKomut, EachCommandStandsInTheMenuWithItsKey)
{
    irsAc(500);
    const struct {
        // A pointer to member ties the row to the form's own action, so a renamed member fails to
        // compile instead of being missed at run time.
        QAction* Tfirsaliye::*eylem;
        const char *ad, *baslik;
        QKeySequence tus;
    } kCases[] = {
        {&Tfirsaliye::ExcelDokumu1, "ExcelDokumu1", "Excel Dökümü", QKeySequence(Qt::CTRL | Qt::Key_F11)},
        {&Tfirsaliye::IrsaliyeYazdir1, "IrsaliyeYazdir1", "İrsaliye Yazdır", QKeySequence(Qt::Key_F4)},
        {&Tfirsaliye::FaturaGecis1, "FaturaGecis1", "Fatura Geçiş", QKeySequence(Qt::Key_F7)},
        {&Tfirsaliye::CariKart1, "CariKart1", "Cari Kart", QKeySequence(Qt::Key_F5)},
        {&Tfirsaliye::StokKart1, "StokKart1", "Stok Kart", QKeySequence(Qt::Key_F8)},
        {&Tfirsaliye::StokFiyatBilgi1, "StokFiyatBilgi1", "Stok Fiyat Bilgi", QKeySequence(Qt::SHIFT | Qt::Key_F8)},
        {&Tfirsaliye::KdvTevkifati1, "KdvTevkifati1", "KDV Tevkifatı", QKeySequence(Qt::CTRL | Qt::Key_F12)},
        {&Tfirsaliye::Maliyetler1, "Maliyetler1", "Maliyetler", QKeySequence()},
        {&Tfirsaliye::KonsinyeListe1, "KonsinyeListe1", "Konsinye Liste", QKeySequence()},
        {&Tfirsaliye::SeriNoTakip1, "SeriNoTakip1", "Seri No Takip", QKeySequence()},
        {&Tfirsaliye::RafKoduBakiye1, "RafKoduBakiye1", "Raf Kodu Bakiye", QKeySequence(Qt::ALT | Qt::Key_R)},
        {&Tfirsaliye::AraToplamDegisim1, "AraToplamDegisim1", "Ara Toplam Değişim", QKeySequence()},
        {&Tfirsaliye::ExcelFormDizayni1, "ExcelFormDizayni1", "Excel Form Dizaynı", QKeySequence()},
        {&Tfirsaliye::IrsDizayn1, "IrsDizayn1", "İrs.Dizayn", QKeySequence(Qt::SHIFT | Qt::Key_F4)},
        {&Tfirsaliye::BarkodGirisi1, "BarkodGirisi1", "Barkod Girişi", QKeySequence(Qt::CTRL | Qt::Key_B)},
    };
    // Separators are left out, so the positions compared below are those of commands. Other
    // commands may stand between the listed ones without failing the test.
    QStringList menu;
    for (QAction* a : irs->ppMenu->actions())
        if (!a->isSeparator()) menu << a->text();
    // Starting at -1 lets the first command stand at index 0, and makes a missing one fail:
    // indexOf gives -1, which is not greater than -1 or any later position.
    int at = -1;
    for (const auto& c : kCases) {
        QAction* a = irs->*c.eylem;
        ASSERT_TRUE(a) << c.ad;
        EXPECT_EQ(a->objectName(), c.ad);
        EXPECT_EQ(a->text(), QString::fromUtf8(c.baslik));
        EXPECT_EQ(a->shortcut(), c.tus) << c.ad;
        // In the table's order.
        const int yer = int(menu.indexOf(a->text()));
        EXPECT_GT(yer, at) << c.ad;
        at = yer;
    }
}

TEST_F(IrsaliyeKomut, TheWaybillPrintHoldsItsHeaderLinesAndTotals)
{
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='F_IRS1'");
    insert("SERVIS", {{"FIRMAADI", "Vorta Ltd."}});
    // The totals are written straight into the row, so the print is checked against known figures:
    // 130 + 23.4 = 153.4.
    db().exec("update IRSM set ARATUTAR=130, KDVTOP=23.4, GENTOP=153.4 where FISNO=500");
    QStringList govde;
    // Stands in for the mail form: it keeps the message body and returns no window. The whole
    // print can so be read as plain text.
    ScopedFormOpener posta(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
        const QString metin = o.ek.value("Govde").toString();
        govde << metin;
        return nullptr;
    });
    // Answers the print choice with "M", which leads the output to the mail opener above.
    dialogs.onModal("Tfprintsor", [] {
        fprintsor->Secim = "M";
        return int(mrOk);
    });
    irsAc(500);
    // In edit nothing is printed.
    irs->IrsaliyeYazdir1->trigger();
    EXPECT_TRUE(govde.isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz."});
    irs->btncancel->click();
    // The second trigger proves something only if the cancel really ended the edit, hence the
    // assertion before it.
    ASSERT_NE(irs->irsm.State(), DataSetState::Edit);
    irs->IrsaliyeYazdir1->trigger();
    ASSERT_EQ(govde.size(), 1) << dialogs.texts().join(" | ").toStdString();
    const QString& m = govde[0];
    for (const char* beklenen : {"Vorta Ltd.", "SEVK İRSALİYESİ", "İrsaliye No: IRS-1", "İrsaliye Türü: Satış", "S1",
                                 "Yalnız: YÜZELLİÜÇ", "Teslim Eden", "Teslim Alan"})
        EXPECT_TRUE(m.contains(QString::fromUtf8(beklenen))) << beklenen << "\n" << m.toStdString();
    // One row a line, in line order, with its quantity, price and amount.
    QStringList satirlar;
    // A line's row is known by its item code, at the start or between blanks; simplified() removes
    // the column padding. The waybill has two lines of S1, so two rows must remain.
    for (const QString& l : m.split(QStringLiteral("\r\n")))
        if (l.contains(QStringLiteral(" S1 ")) || l.trimmed().startsWith(QStringLiteral("S1"))) satirlar << l.simplified();
    EXPECT_EQ(satirlar.size(), 2) << m.toStdString();
    // The printed total has a decimal comma and two decimals, while the workbook test reads the
    // same amount as 153.4.
    EXPECT_TRUE(m.contains(QStringLiteral("153,40"))) << m.toStdString();
}

TEST_F(IrsaliyeKomut, TheExcelOutputFillsTheWaybillsWorkbookFromItsTemplate)
{
    // The output records its document in BELGE, which is read back at the end of the test.
    firm.createTables({"BELGE"});
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='F_IRSXLS'");
    insert("SERVIS", {{"FIRMAADI", "Vorta Ltd."}});
    db().exec("update IRSM set ARATUTAR=130, KDVTOP=23.4, GENTOP=153.4, ACIKLAMA='Mart sevki' where FISNO=500");
    // Template and output both lie under this directory, which is removed with its contents when
    // the test ends, so the workbook must be read before that.
    QTemporaryDir dir;
    const QString sablonlar = dir.filePath("sablon");
    QDir().mkpath(sablonlar);
    param("DOCPATH", dir.filePath("docs"));
    param("SABLONPATH", sablonlar);
    param("IRSXLSSABLON", "irsaliye.xlsx");
    {
        // The template is an empty sheet, so the texts found later were written by the output and
        // not copied from the template. workbook_close writes the file and frees wb, which must
        // not be used afterwards.
        lxw_workbook* wb = workbook_new((sablonlar + "/irsaliye.xlsx").toUtf8().constData());
        ASSERT_TRUE(wb);
        workbook_add_worksheet(wb, "İrsaliye");
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    QStringList acilan;
    // Catches the path of the finished workbook instead of opening it. The guard has to live until
    // the command has run.
    auto ac = xlsxOpenSeam().scoped([&](const QString& yol) { acilan << yol; });
    // The name given here comes back as the document's name with the extension added:
    // irsaliye-500.xlsx in BELGE.
    vx::testing::chooseDocument(dialogs, "irsaliye-500", "E");
    irsAc(500);
    irs->btncancel->click();
    irs->ExcelDokumu1->trigger();
    ASSERT_EQ(acilan.size(), 1) << dialogs.texts().join(" | ").toStdString();
    const auto x = vx::testing::readXlsx(acilan[0]);
    ASSERT_TRUE(x.ok);
    QStringList hucreler;
    // Cells are flattened to "A1=text", so place and content are checked in one comparison. The
    // figures follow from the lines: 2 × 50 = 100 in F11, 1 × 30 = 30 in F12, and 130 in F14.
    for (auto it = x.cells.cbegin(); it != x.cells.cend(); ++it) hucreler << it.key() + "=" + it.value();
    // The header cells with their captions and the account's title, the column captions, one row
    // a line from row 11, the totals with captions, the amount in words and the signatures below
    // the lines, one row lower for the second line.
    for (const char* h : {"A1=Vorta Ltd.", "A2=SEVK İRSALİYESİ", "A3=Cari Kodu", "B3=C1", "D3=İrsaliye No", "E3=IRS-1",
                          "A4=Ünvan", "B4=Deneme Ltd", "D4=Tarih", "E4=01.03.2024", "D6=İrsaliye Türü", "E6=Satış",
                          "A8=Açıklama", "B8=Mart sevki", "A10=Stok Kodu", "C10=Miktar", "F10=Tutar", "A11=S1", "A12=S1",
                          "C11=2", "C12=1", "E11=50", "E12=30", "F11=100", "F12=30", "E14=Ara Toplam", "F14=130",
                          "E15=KDV Toplam", "F15=23.4", "E16=Genel Toplam", "F16=153.4", "A20=Teslim Eden",
                          "E20=Teslim Alan"})
        EXPECT_TRUE(hucreler.contains(QString::fromUtf8(h))) << h << "\n" << hucreler.join(" ").toStdString();
    // Only the start is compared, which leaves the wording of the fraction open.
    EXPECT_TRUE(x.text("A18").startsWith(QString::fromUtf8("Yalnız: YÜZELLİÜÇ"))) << hucreler.join(" ").toStdString();
    // Row 13 follows the two lines and must not repeat an item.
    EXPECT_FALSE(x.text("A13").startsWith("S1")) << hucreler.join(" ").toStdString();
    EXPECT_EQ(rows("SELECT DOCNAME FROM BELGE"), QStringList{"irsaliye-500.xlsx"});
}

// The seams take the place of the real outputs and turn their arguments into one string for each
// call, so a wrong, swapped or missing argument shows as a text difference.
TEST_F(IrsaliyeKomut, TheOutputsGetTheWaybillItsLinesTheAccountAndTheFileName)
{
    param("IRSDOCFMT", "KODU+EVRAKNO");
    QStringList verilen;
    // Compares addresses: the outputs must get the form's own line, header and account datasets,
    // in that order, not others with equal content.
    const auto veriler = [this](DataSet* d, DataSet* m, DataSet* c) {
        return d == &irs->stokhar && m == &irs->irsm && c == &irs->kart ? QStringLiteral("datasets") : QStringLiteral("other");
    };
    // The last part of the string joins the mail address and whether the owner is this form, so an
    // empty address shows as "||form".
    auto excel = belgeExcelDokumSeam().scoped([&](const QString& kod, const QString& no, DataSet* d, DataSet* m, DataSet* c,
                                                  const QString& anahtar, const QString& cari, const QString& ad,
                                                  double belgeNo, double proje, const PrintOwner* sahip, const QString& mail) {
        verilen << QStringLiteral("excel %1|%2|%3|%4|%5|%6|%7|%8|%9")
                       .arg(kod, no, veriler(d, m, c), anahtar, cari, ad)
                       .arg(belgeNo)
                       .arg(proje)
                       .arg(mail + (sahip && sahip->form == irs.data() ? "|form" : "|other"));
    });
    auto yazdir = belgeFormYazdirSeam().scoped([&](const QString& kod, const QString& no, DataSet* d, DataSet* m, DataSet* c,
                                                   const QString& anahtar, const QString& cari, const PrintOwner* sahip,
                                                   const QString& mod, int boy) {
        verilen << QStringLiteral("print %1|%2|%3|%4|%5|%6|%7|%8")
                       .arg(kod, no, veriler(d, m, c), anahtar, cari, mod)
                       .arg(boy)
                       .arg(sahip && sahip->form == irs.data() ? "form" : "other");
    });
    auto dizayn = rapharmMaslisSeam().scoped([&](const RaporListesiArgs& a) {
        verilen << QStringLiteral("design %1|%2|%3|%4|%5|%6|%7|%8")
                       .arg(a.RKodu, a.SecDiz, veriler(a.DetayData, a.MasterData, a.CariData), a.KeyField, a.CariKod)
                       .arg(a.CiktiTipi)
                       .arg(a.DosyaAdi, a.EvrakNo);
    });
    irsAc(500);
    // The form is still in edit, yet the calls arrive: the refusal seen in the print test lies
    // behind the seam, not in the menu action.
    irs->ExcelDokumu1->trigger();
    irs->IrsaliyeYazdir1->trigger();
    irs->ExcelFormDizayni1->trigger();
    irs->IrsDizayn1->trigger();
    // C1IRS-1 is the account code and document number joined as IRSDOCFMT asks, and 500 is the
    // waybill's number. The design call for the plain print carries neither a file name nor a
    // number.
    EXPECT_EQ(verilen, QStringList({
                           "excel F_IRSXLS||datasets|KODU|C1|C1IRS-1|500|0|siparis@ornek.com|form",
                           "print F_IRS1||datasets|KODU|C1||0|form",
                           "design F_IRSXLS|F|datasets|KODU|C1|1|C1IRS-1|500",
                           "design F_IRS1|F|datasets|KODU|C1|0||",
                       }));
    // Without an ordering card there is no address.
    verilen.clear();
    // The waybill is opened again because the form has already read the old ordering card. The
    // account stays C1, so an address taken from the account card would be noticed.
    db().exec("update IRSM set SIPVEREN='' where FISNO=500");
    irsAc(500);
    irs->ExcelDokumu1->trigger();
    ASSERT_EQ(verilen.size(), 1);
    EXPECT_TRUE(verilen[0].endsWith("|500|0||form")) << verilen[0].toStdString();
}

TEST_F(IrsaliyeKomut, TheExcelFileIsNamedByTheParameter)
{
    // An empty or unknown format falls back to the account code, and an empty result becomes
    // "belge". A slash turns into an underscore while dots stay: with KODU+EVRAKNO, "../A/12"
    // gives C1 followed by ".._A_12".
    const struct {
        const char *bicim, *evrak, *beklenen;
    } kCases[] = {
        {"", "IRS-1", "C1"},
        {"KODU", "IRS-1", "C1"},
        {"EVRAKNO", "IRS-1", "IRS-1"},
        {"KODU+EVRAKNO", "IRS-1", "C1IRS-1"},
        {"BASKA", "IRS-1", "C1"},
        {"EVRAKNO", "A/12", "A_12"},
        {"KODU+EVRAKNO", "../A/12", "C1.._A_12"},
        {"EVRAKNO", "", "belge"},
    };
    for (const auto& c : kCases) {
        // Parameter and row are both changed before the form is opened, so each case is read
        // afresh.
        param("IRSDOCFMT", c.bicim);
        db().exec("update IRSM set EVRAKNO=:E where FISNO=500", {{"E", QString::fromUtf8(c.evrak)}});
        irsAc(500);
        EXPECT_EQ(irs->excelDosyaAdi(), QString::fromUtf8(c.beklenen)) << c.bicim << " " << c.evrak;
    }
    // The delivered parameter names the account code.
    const auto sysdef = vx::testing::openSysdef();
    // Reads the delivered definitions, not the test's database, where the loop has just
    // overwritten the parameter.
    EXPECT_EQ(sysdef->scalar("select PARDATA from PARL where PARKOD='IRSDOCFMT'").toString(), "KODU");
}

TEST_F(IrsaliyeKomut, TheCardsAndListsOpenOnTheWaybillsAccountLineAndNumber)
{
    QStringList acilan;
    // Records what the account card would be opened with and returns no window. boundFilter shows
    // the filter together with its bound value, so the expected text proves that C1 is passed as a
    // parameter and not written into the condition.
    ScopedFormOpener kart(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        acilan << QStringLiteral("cari %1 %2 %3 %4 [%5] %6")
                      .arg(o.ek.value("kartTipi").toString())
                      .arg(o.sorgu)
                      .arg(int(o.yeni))
                      .arg(o.ek.value("ckpFiltre").toBool())
                      .arg(vx::testing::boundFilter(o))
                      .arg(o.liste == "1");
        return nullptr;
    });
    ScopedFormOpener bilgi("Tfstokbilgi", [&](const FormOptions& o) -> QWidget* {
        const QString kod = o.kod;
        acilan << "stok " + kod;
        return nullptr;
    });
    irsAc(500);
    irs->CariKart1->trigger();
    irs->StokKart1->trigger();
    // A new line without an item opens nothing.
    irs->stokhar.Append();
    irs->StokKart1->trigger();
    // The unfinished line is dropped before the lists are opened, so they start from the stored
    // lines.
    irs->stokhar.Cancel();
    // Only one "stok" entry is expected although the command ran twice, since the run on the empty
    // line adds nothing.
    EXPECT_EQ(acilan, QStringList({"cari K 0 0 0 [KODU=:KODU [C1]] 1", "stok S1"}));

    irs->KonsinyeListe1->trigger();
    TfStokKonsinye* k = acikForm<TfStokKonsinye>();
    ASSERT_TRUE(k);
    EXPECT_EQ(k->edtCariKodu->text(), "C1");
    // Only the account is carried over; the item stays empty although the current line has one.
    EXPECT_EQ(k->edtStokKodu->text(), "");
    EXPECT_TRUE(k->sorguSayfasinda());

    irs->SeriNoTakip1->trigger();
    Tfserinotakip* s = acikForm<Tfserinotakip>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->edtCariKodu->text(), "C1");
    // The serial number window gets the document number IRS-1, not the internal number 500.
    EXPECT_EQ(s->edtIrsaliyeNo->text(), "IRS-1");
}

TEST_F(IrsaliyeKomut, PricesArePurchasePricesOnAPurchaseWaybillAndSalePricesElseUnderTheirRights)
{
    param("U4LISTTIP", "Standart");
    // The two prices of S1 differ in kind, amount and currency, so picking the wrong one shows in
    // both fields checked below.
    insert("STOKF", {{"STOKFNO", 91}, {"STOKKOD", "S1"}, {"FCINS", "S"}, {"FIYAT", 77}, {"DOVKOD", "USD"}});
    insert("STOKF", {{"STOKFNO", 92}, {"STOKKOD", "S1"}, {"FCINS", "A"}, {"FIYAT", 41}, {"DOVKOD", "TL"}});
    irsaliye(510, "Alış", "IRS-A", "C1");
    irsSatir(5101, 510, "S1", 1, 10, "Alış");
    QStringList istenen;
    QString secim;
    // The list hands back only the key of the chosen row. The form has to find price and currency
    // by it: "91" must become 77 USD. Returning true means that a row was chosen.
    auto liste = klasikListeSeam().scoped([&](const ListeAcIstegi& r, Database&, QString& sonuc) {
        istenen << r.Table + u'|' + r.Filter + u'|' + r.KeyField;
        sonuc = secim;
        return true;
    });
    const struct {
        double fisno;
        const char* tur;
        const char *secilen, *filtre, *hak;
        double fiyat;
        const char* dov;
    } kCases[] = {
        {500, "Satış", "91", "STOKKOD=:STOKKOD and FCINS='S'", "STOK_SFIYAT", 77, "USD"},
        {510, "Alış", "92", "STOKKOD=:STOKKOD and FCINS='A'", "STOK_AFIYAT", 41, "TL"},
    };
    for (const auto& c : kCases) {
        // The previous round ended as user 7, who lacks the right, so each round starts as user 99
        // again.
        scope.user("99");
        istenen.clear();
        secim = QString::fromLatin1(c.secilen);
        irsAc(c.fisno, QString::fromUtf8(c.tur));
        irs->StokFiyatBilgi1->trigger();
        EXPECT_EQ(istenen, QStringList{QStringLiteral("STOKF|%1|STOKFNO").arg(c.filtre)}) << c.tur;
        // Moves to the first line, the one the price was meant for, before its fields are read.
        irs->stokhar.First();
        EXPECT_EQ(irs->stokhar.FieldByName("FIYAT").asFloat(), c.fiyat) << c.tur;
        EXPECT_EQ(irs->stokhar.FieldByName("DOVKOD").asString(), c.dov) << c.tur;
        // The totals follow the new price.
        EXPECT_NE(irs->irsm.FieldByName("TOPTUTAR").asFloat(), 0) << c.tur;
        // Without the sub-right nothing opens and nothing is said.
        scope.user("7");
        // "H" denies the right. The sale price and the purchase price have a right of their own,
        // so the row names the one that belongs to this kind of waybill.
        insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_STOK_KARTLARI"}, {"YETKIKODU", c.hak}, {"YETKI", "H"}});
        istenen.clear();
        dialogs.clear();
        irs->StokFiyatBilgi1->trigger();
        EXPECT_TRUE(istenen.isEmpty()) << c.tur;
        EXPECT_TRUE(dialogs.texts().isEmpty()) << c.tur;
    }
}

TEST_F(IrsaliyeKomut, CostsOnlyForSalesWaybillsUnderTheSubRightOfTheWaybills)
{
    QStringList acilan;
    // Besides the opening's options, the text tells with a 1 whether the window got the form's own
    // lines.
    const ScopedFormOpener maliyet("Tfstokmaliyet", [&](const FormOptions& o) -> QWidget* {
        acilan << vxtest_stokbelgesi::maliyetAcilisi(o, QString::number(optionDataset(o, "Lines") == &irs->stokhar));
        return nullptr;
    });
    // Goods leave here too, but as a consignment, so the test shows that the kind decides and not
    // the direction.
    irsaliye(520, "Konsinye çıkış", "IRS-K", "C1");
    irsAc(520, "Konsinye çıkış");
    // The refusal is a message that waits for an answer.
    dialogs.answer(mrOk);
    irs->Maliyetler1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Satış işlemi değil"});
    EXPECT_TRUE(acilan.isEmpty());
    irsAc(500);
    irs->Maliyetler1->trigger();
    // The date in the text is the waybill's own, 1 March 2024.
    EXPECT_EQ(acilan, QStringList{"Stok Maliyet|1|1|2024-03-01|0|irsaliye"});
    scope.user("7");
    // The right is looked up under the waybill module, unlike the price rights, which belong to
    // the stock cards.
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_IRSALIYE"}, {"YETKIKODU", "STOK_MALIYETLST"}, {"YETKI", "H"}});
    dialogs.clear();
    irs->Maliyetler1->trigger();
    // Still the one opening from before; the denied command adds none.
    EXPECT_EQ(acilan.size(), 1);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(IrsaliyeKomut, TheSubTotalChangeAddsTheDifferenceToTheDiscountAndIsHiddenWithoutItsRight)
{
    irsAc(500);
    // Starting from a discount of 10 tells adding from replacing: 5 off the subtotal must give 15,
    // not 5.
    bas("SISKONTO", 10.0);
    irs->faturaHesapla();
    const double ara = irs->irsm.FieldByName("ARATUTAR").asFloat();
    const double genel = irs->irsm.FieldByName("GENTOP").asFloat();
    ASSERT_GT(ara, 5);
    dialogs.onModal("TfTeklifTutar2", [&] {
        // The new subtotal is typed without decimals, so the exact comparison below holds only
        // while ara is a whole number. With 120, for example, 115 is typed and the discount grows
        // by 5.
        fTeklifTutar2->edtTutar->setText(QString::number(ara - 5, 'f', 0));
        fTeklifTutar2->btnUygula->click();
        return fTeklifTutar2->result();
    });
    irs->AraToplamDegisim1->trigger();
    EXPECT_DOUBLE_EQ(irs->irsm.FieldByName("SISKONTO").asFloat(), 15);
    EXPECT_DOUBLE_EQ(irs->irsm.FieldByName("ARATUTAR").asFloat(), ara - 5);
    EXPECT_LT(irs->irsm.FieldByName("GENTOP").asFloat(), genel);
    // Cancelled, nothing changes.
    dialogs.onModal("TfTeklifTutar2", [&] {
        fTeklifTutar2->btnCikis->click();
        return fTeklifTutar2->result();
    });
    irs->AraToplamDegisim1->trigger();
    EXPECT_DOUBLE_EQ(irs->irsm.FieldByName("SISKONTO").asFloat(), 15);
    // Ends the edit before the waybill is opened again under another user.
    irs->btncancelClick();

    EXPECT_TRUE(irs->AraToplamDegisim1->isVisible());
    scope.user("7");
    // User 7 has the module but not this one sub-right. The invoicing command must therefore stay
    // visible, which shows that only the one action is hidden.
    insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_IRSALIYE"}, {"YETKI", "E"}});
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_IRSALIYE"}, {"YETKIKODU", "ARATUTAR_DEG"}, {"YETKI", "H"}});
    irsAc(500);
    EXPECT_FALSE(irs->AraToplamDegisim1->isVisible());
    EXPECT_TRUE(irs->FaturaGecis1->isVisible());
}

TEST_F(IrsaliyeKomut, WithholdingOnTheHeaderRecomputesTheTotalsOnlyWhenConfirmed)
{
    irsAc(500);
    // Gives the VAT before withholding, which the share checked below is measured against.
    irs->faturaHesapla();
    const double kdv = irs->irsm.FieldByName("KDVTOP").asFloat();
    ASSERT_GT(kdv, 0);
    dialogs.onModal("Tfkdvtevkifat", [&] {
        // The fields are cleared and then typed into key by key, so the edits handle the input as
        // they would from a user.
        for (const auto& [e, t] : {std::pair{fkdvtevkifat->edtTahPay, "3"}, std::pair{fkdvtevkifat->edtTahPayda, "10"}}) {
            e->clear();
            QTest::keyClicks(e, t);
        }
        fkdvtevkifat->btnTamam->click();
        return fkdvtevkifat->result();
    });
    irs->KdvTevkifati1->trigger();
    EXPECT_EQ(irs->irsm.FieldByName("TAHKDVPAY").asInteger(), 3);
    EXPECT_EQ(irs->irsm.FieldByName("TAHKDVPAYDA").asInteger(), 10);
    // The totals ran again: the withheld share of the VAT is in the header.
    EXPECT_NEAR(irs->irsm.FieldByName("TEVKDVTUTAR").asFloat(), kdv * 7 / 10, 0.01);
    // The 5 is typed but the dialog is left with its cancel button, so the header must keep the 3.
    dialogs.onModal("Tfkdvtevkifat", [&] {
        fkdvtevkifat->edtTahPay->clear();
        QTest::keyClicks(fkdvtevkifat->edtTahPay, "5");
        fkdvtevkifat->btnVazgec->click();
        return fkdvtevkifat->result();
    });
    irs->KdvTevkifati1->trigger();
    EXPECT_EQ(irs->irsm.FieldByName("TAHKDVPAY").asInteger(), 3);
}

TEST_F(IrsaliyeKomut, ShelfBarcodeAndDescriptionListWriteIntoTheLineAndTheHeader)
{
    param("U4LISTTIP", "Standart");
    const auto sysdef = vx::testing::openSysdef();
    // The table of texts is built from the delivered schema, because its row is needed by the
    // description list.
    createTable(db(), readTableSchema(*sysdef, "TEKLIFNOT"));
    insert("TEKLIFNOT", {{"YAZIKODU", "N1"}, {"YAZI", "Teslimde imza alınır"}});
    for (const char* r : {"R-1", "R-3"}) insert("STOKRAF", {{"RAFKODU", r}});
    QStringList istenen;
    // One seam serves both lists and tells them apart by the table asked for: the shelf list
    // answers R-3, the other one N1.
    auto liste = klasikListeSeam().scoped([&](const ListeAcIstegi& r, Database&, QString& sonuc) {
        istenen << r.Table + u'|' + r.Filter + u'|' + r.KeyField + u'|' + r.ReturnFields;
        sonuc = r.Table == "DEPORAFVIEW" ? QStringLiteral("R-3") : QStringLiteral("N1");
        return true;
    });
    QStringList barkod;
    // Records whether the reader gets this form as owner and its own lines and header; three ones
    // mean that all match.
    const ScopedFormOpener okuyucu("Tffatbarkodgirisi", [&](const FormOptions& o) -> QWidget* {
        barkod << QStringLiteral("%1|%2|%3|%4").arg(o.owner == irs.data()).arg(optionDataset(o, "Lines") == &irs->stokhar)
                      .arg(optionDataset(o, "Header") == &irs->irsm).arg(o.tur);
        return nullptr;
    });
    irsAc(500);
    irs->RafKoduBakiye1->trigger();
    irs->btnAciklamaListesi->click();
    irs->BarkodGirisi1->trigger();
    // The button must do the same as the menu command, hence two equal entries.
    irs->btnBarkodGirisi->click();
    // The shelves are limited to the line's item, while the texts are listed without a filter.
    EXPECT_EQ(istenen, QStringList({"DEPORAFVIEW|STOKKOD=:STOKKOD|RAFKODU|RAFKODU", "TEKLIFNOT||YAZIKODU|"}));
    EXPECT_EQ(irs->stokhar.FieldByName("RAFKODU").asString(), "R-3");
    // The list returned the key N1; the header must receive the text stored under it.
    EXPECT_EQ(irs->irsm.FieldByName("FISACIK").asString(), "Teslimde imza alınır");
    EXPECT_EQ(barkod, QStringList({"1|1|1|99", "1|1|1|99"}));
    // A cancelled lookup changes nothing.
    auto vazgec = klasikListeSeam().scoped([&](const ListeAcIstegi&, Database&, QString&) { return false; });
    // R-1 differs from the R-3 chosen before, so a shelf written in spite of the cancel would
    // show.
    irs->stokhar.FieldByName("RAFKODU").setValue("R-1");
    irs->RafKoduBakiye1->trigger();
    EXPECT_EQ(irs->stokhar.FieldByName("RAFKODU").asString(), "R-1");
}

} // namespace
