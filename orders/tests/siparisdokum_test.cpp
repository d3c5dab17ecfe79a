// The order form's outputs, messages, activities, notes and picked texts: what each command
// hands to the output engines, composers and lists behind it, and what lands in the order.
#include "core/db/schema.h"
#include "core/dmderi.h"
#include "core/worddocument.h"
#include "framework/formregistry.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/u4liste.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/u4listac.h"
#include "framework/tests/notyazici.h"
#include "framework/u4not.h"
#include "framework/xlsxdump.h"
#include "messaging/tests/docxfile.h"
#include "messaging/tests/libreofficetext.h"
#include "messaging/worddokum.h"
#include "orders/belgecikti.h"
#include "orders/registerforms.h"
#include "orders/siparis.h"
#include "reporting/belgesec.h"
#include "reporting/formyazdir.h"
#include "reporting/tests/dokumdata.h"
#include "reporting/tests/libreofficecsv.h"
#include "stockdocs/belgekomut.h"
#include "stockdocs/teklifTutar2.h"
#include "testing/formopening.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include <xlsxwriter.h>

using namespace vx;
using vx::testing::day;

// Drives the order form command by command and compares what it hands on with expected text. The
// fixture fills a test database with one account, two items and order 500, and its helpers add
// further orders and lines, open an order and put it into edit. Recorders take the place of output
// engines, lists and composers; they flatten the arguments they receive into strings joined by
// "|", so one comparison checks the values and their order. The recorders must be in place before
// the command is triggered, and table changes must be made before the order is opened again. The
// last two tests let real workbooks and documents be written and read them back through
// LibreOffice.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Shared starting point of the tests. It owns the open form and offers the row builders; expected
// strings further down repeat the values set here, so changing a seed value means changing those
// strings too.
class SiparisDokum : public vx::testing::BusinessTest {
public:
    // The list names the tables the tests read or write. Parameters and session values are set
    // before a test body runs, so a form opened by a test finds them in place.
    SiparisDokum()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "OKOD", "KART",
                        "KARTADRES", "STOK", "STOKBIRIM", "STOKF", "STOKRAF", "STOKBARKOD", "DEPO", "DOVIZ", "KUR",
                        "PERS", "TEKPROJE", "TEKNIKT", "ARZ", "SIPM", "SIPH", "SIPTAKIPH", "STOKHAR", "STKFIS",
                        "BELGE", "NOTYAZ", "RENK", "SERVIS", "GORUSMELER", "CARIHAR", "TEKLIFNOT"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0099','0100','0101','0102','0104')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_SIPM','L_SIPDET','L_GORUSMELER')");
        const auto sysdef = vx::testing::openSysdef();
        // The two order tables are created here from the schema read out of the system definition,
        // passed through revisionSchema(), and must exist before siparis() and satir() insert into
        // them.
        for (const char* t : {"SIPM", "SIPH"}) createTable(db(), revisionSchema(readTableSchema(*sysdef, t)));
        scope.user("99");
        session().DovizKodlari[0] = QStringLiteral("TL");
        session().DovizKodlari[1] = QStringLiteral("USD");
        session().TutarOndalik = 2;
        session().MiktarOndalik = 2;
        registerOrdersForms();
        param("KDV", "18");
        param("U4LISTTIP", "Standart");
        insert("DOVIZ", {{"DOVKOD", "TL"}, {"DOVADI", "Türk Lirası"}});
        // The contact fields differ in content so the message test can tell which one a composer
        // was given: CEPTEL for Sms, EMAIL for mail, FAX for fax.
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Deneme Ltd"}, {"EMAIL", "c1@ornek.com"}, {"CEPTEL", "5321112233"},
                        {"FAX", "2124445566"}});
        // N1 and U1 exist so the carrier and user cards open on codes other than the order's
        // account C1; siparis() writes them into NAKLFIRMA and KULLANICI.
        insert("KART", {{"KODU", "N1"}, {"FIRMA", "Nakliyeci"}});
        insert("KART", {{"KODU", "U1"}, {"FIRMA", "Kullanıcı Firma"}});
        // P1 is the code siparis() writes into SIPALAN, and EMAIL1 is the address the Word and
        // Excel outputs are expected to carry.
        insert("PERS", {{"PKODU", "P1"}, {"ADSOYAD", "Ayşe Yılmaz"}, {"EMAIL1", "ayse@vorta.com"}});
        // The blanks around the name are deliberate: the Sms text is expected to hold it trimmed.
        insert("SERVIS", {{"FIRMAADI", "  Vorta Ltd.  "}});
        // Each description column holds a different text, so the test of the picked texts can see
        // which column a source number reads.
        insert("STOK", {{"STOKKOD", "S1"}, {"CINSI", "Vida"}, {"BIRIM", "ADET"}, {"KDV", 18}, {"SATFIYAT", 100},
                        {"SATPCNS", "TL"}, {"ACIKLAMA", "Kısa vida"}, {"STOKDETAY", "Paslanmaz uzun vida"},
                        {"CINSI2", "Vida 2"}});
        insert("STOK", {{"STOKKOD", "S2"}, {"CINSI", "Somun"}, {"BIRIM", "ADET"}, {"KDV", 18}, {"SATFIYAT", 10},
                        {"SATPCNS", "TL"}});
        siparis(500, "Alınan", "SE-1");
        // The two lines come to 10 x 100 = 1000 and 4 x 10 = 40, the amounts the Excel test reads
        // back.
        satir(5001, 500, "S1", 10, 100);
        satir(5002, 500, "S2", 4, 10);
    }
    // Runs before the base class is torn down, so the form goes while the fixture's base is still
    // there. A test that opened no form leaves the pointer null, and deleting null does nothing.
    ~SiparisDokum() override { delete form.data(); }
    using BusinessTest::db;
    using BusinessTest::param;

    // Inserts one order header straight into the table; only number, kind and document number
    // vary. GENTOP is 0 while GENTOPC is 1234.5, so the payment plan test shows which total is
    // passed on. The blanks around ACIKLAMA test the trimming in the Sms text.
    void siparis(double no, const char* tur, const char* evrak)
    {
        insert("SIPM", {{"SIPNO", no}, {"FISTURU", tur}, {"EVRAKNO", evrak}, {"KODU", "C1"}, {"TARIH", day(2024, 3, 1)},
                        {"TERMINTAR", day(2024, 3, 20)}, {"KAPALI", "H"}, {"SIPONAY", "Sevkedilebilir"},
                        {"DOVKOD", "TL"}, {"GENTOP", 0}, {"GENTOPC", 1234.5}, {"ACIKLAMA", " Mart siparişi "},
                        {"SIPALAN", "P1"}, {"NAKLFIRMA", "N1"}, {"KULLANICI", "U1"}, {"FATNO", "F-77"}});
    }
    // Inserts one line whose amounts are quantity times price, with a rate of 1 and equal TUTAR
    // and TUTARTL in any currency. SIRANO repeats the line number, so lines added with rising
    // numbers keep that order. FISTURU is "Alınan" here whatever the kind of the header. The
    // number also goes into ACIKLAMA, as in "satır 5001", which identifies the line in the Excel
    // output.
    void satir(double no, double sipno, const char* stok, double miktar, double fiyat, const char* birim = "ADET",
               const char* dov = "TL")
    {
        insert("SIPH", {{"SIPHNO", no}, {"SIPNO", sipno}, {"SIRANO", no}, {"STOKKOD", stok}, {"MIKTAR", miktar},
                        {"BIRIM", birim}, {"FIYAT", fiyat}, {"DOVKOD", dov}, {"DOVKUR", 1}, {"KDV", 18},
                        {"KDVDAH", "H"}, {"DURUM", "S"}, {"KAPALI", "H"}, {"REZERVE", "H"}, {"TESLIMEDILEN", 0},
                        {"VERILEN", 0}, {"TUTAR", miktar * fiyat}, {"TUTARTL", miktar * fiyat},
                        {"NETFIYATD", fiyat}, {"NETTUTARD", miktar * fiyat}, {"FISTURU", "Alınan"}, {"KODU", "C1"},
                        {"TARIH", day(2024, 3, 1)}, {"ACIKLAMA", QStringLiteral("satır %1").arg(no)}});
    }
    // The order alone, in browse mode.
    void ac(double no = 500)
    {
        // A test may open several orders in turn; the former form is removed first so that only
        // the one under test stays open.
        delete form.data();
        form = siparisAc(false, false, false, no, QString(), nullptr, 0, QString(), false);
        ASSERT_TRUE(form);
        // If the form comes up in edit, cancelling brings it back to browse, so tests start from
        // the same state either way.
        if (form->sipm.State() == DataSetState::Edit) form->btncancel->click();
    }
    // Clicks the edit button only when the header is not in edit yet, so calling it twice does no
    // harm. If the state is not reached, the texts of the dialogs that came up are printed with
    // the failure.
    void duzenle()
    {
        if (form->sipm.State() != DataSetState::Edit) form->btnedit->click();
        ASSERT_EQ(form->sipm.State(), DataSetState::Edit) << dialogs.texts().join(" | ").toStdString();
    }
    // Guarded pointer: it turns null when the form is destroyed by other means, which keeps the
    // deletes in ac() and the destructor from hitting a dead object.
    QPointer<Tfsiparis> form;
};

// Every command stands in the menu in its order, with its key; the merged Excel only on a
// given order, the sub-total change only under its sub-right.
TEST_F(SiparisDokum, TheMenuHoldsTheCommandsInOrderWithTheirKeys)
{
    // The order of the entries is part of the expectation. An empty key sequence means the command
    // has no shortcut.
    const std::pair<const char*, QKeySequence> beklenen[] = {
        {"Word Dökümü", QKeySequence(Qt::Key_F12)},
        {"Excel Dökümü", QKeySequence(Qt::Key_F11)},
        {"Sipariş Yazdır", QKeySequence(Qt::Key_F4)},
        {"Verilen Sipariş Oluştur", QKeySequence()},
        {"Kopyasını Oluştur", QKeySequence(Qt::Key_F3)},
        {"İrsaliye Geçiş", QKeySequence(Qt::SHIFT | Qt::Key_F7)},
        {"Fatura Geçiş", QKeySequence(Qt::Key_F7)},
        {"Servis Fişi Geçiş", QKeySequence()},
        {"Cari Kart", QKeySequence(Qt::Key_F5)},
        {"Nakl.Firma Kartı", QKeySequence(Qt::CTRL | Qt::Key_F5)},
        {"Kullanıcı Kartı", QKeySequence(Qt::SHIFT | Qt::Key_F5)},
        {"Stok Kart", QKeySequence(Qt::Key_F8)},
        {"Stok Fiyat Bilgi", QKeySequence(Qt::SHIFT | Qt::Key_F8)},
        {"Raf Kodu Bakiye", QKeySequence(Qt::ALT | Qt::Key_R)},
        {"Notlar", QKeySequence(Qt::ALT | Qt::Key_F1)},
        {"Sipariş Teslimat", QKeySequence(Qt::Key_F9)},
        {"Hepsini Teslim Et", QKeySequence(Qt::ALT | Qt::Key_E)},
        {"Hepsini Rezerve Et", QKeySequence()},
        {"Ara Toplam Değişim", QKeySequence()},
        {"KDV Tevkifatı", QKeySequence(Qt::CTRL | Qt::Key_F12)},
        {"Ödeme Planı", QKeySequence(Qt::SHIFT | Qt::Key_F9)},
        {"Ürün Seçimi", QKeySequence()},
        {"Sms", QKeySequence(Qt::ALT | Qt::Key_S)},
        {"Sipariş/Stok Karşılaştırma", QKeySequence()},
        {"Sip.Dizayn", QKeySequence(Qt::SHIFT | Qt::Key_F4)},
        {"Excel Form Dizaynı", QKeySequence(Qt::SHIFT | Qt::Key_F11)},
        {"Barkod Girişi", QKeySequence(Qt::CTRL | Qt::Key_B)},
    };
    ac();
    QStringList gorunen;
    QHash<QString, QKeySequence> tuslar;
    // Hidden actions and separators are left out, so the collected texts can be compared position
    // by position with the table.
    for (QAction* a : form->ppMenu->actions())
        if (a->isVisible() && !a->isSeparator()) gorunen << a->text(), tuslar.insert(a->text(), a->shortcut());
    QStringList sira;
    for (const auto& [baslik, tus] : beklenen) {
        sira << QString::fromUtf8(baslik);
        // A text missing from the hash yields an empty key, which would match a command without
        // shortcut; the comparison of the order below is what catches a missing command.
        EXPECT_EQ(tuslar.value(QString::fromUtf8(baslik)), tus) << baslik;
    }
    // The record history and screen design of the base form may follow.
    ASSERT_GE(gorunen.size(), sira.size());
    // Only the leading part is compared, as long as the table, so entries after it are allowed but
    // none before or between.
    EXPECT_EQ(gorunen.mid(0, sira.size()), sira);
    EXPECT_FALSE(form->KodBirlestir1->isVisible());

    siparis(510, "Verilen", "SV-1");
    ac(510);
    EXPECT_TRUE(form->KodBirlestir1->isVisible());
    // Separators are kept in this list, unlike above, so the index check also requires that
    // nothing, not even a separator, stands between the plain Excel entry and the merged one.
    const QStringList menu = [&] {
        QStringList m;
        for (QAction* a : form->ppMenu->actions())
            if (a->isVisible()) m << a->text();
        return m;
    }();
    EXPECT_EQ(menu.indexOf("Excel Dökümü (Kod Birleştir)"), menu.indexOf("Excel Dökümü") + 1);
    // On a given order the command to create a given order is hidden, and indexOf() returns -1.
    EXPECT_EQ(menu.indexOf("Verilen Sipariş Oluştur"), -1);
}

// One file name case: the SIPDOCFMT value, the document number stored in the order, and the name
// expected without an extension.
struct DosyaAdi {
    const char *bicim, *evrak, *ad;
};

// The Word, Excel and printed outputs get the order, its lines, the account, the file name by
// SIPDOCFMT and the preparer's address; a number with folder parts stays a plain name.
TEST_F(SiparisDokum, TheOutputsGetTheOrderTheFileNameByTheParameterAndThePreparersAddress)
{
    // One list per kind of output, so a command that reached the wrong engine would show up as an
    // extra or missing entry.
    QStringList word, excel, yazdir;
    // The recorder writes 1 or 0 for each pointer, telling whether it received the form's own data
    // set and not a copy. It reads the form member at the time of the call, so it stays right
    // although ac() replaces the form in each case.
    auto w = WordDokumAlSeam().scoped([&](DataSet* m, DataSet* d, DataSet* c, const QString& key, const QString& kod,
                                          const QString& ad, const QVariant& no, double, QWidget* sahip,
                                          const NamedDataSetList*, const QString&, bool, const QString& mail) {
        word << QStringList{QString::number(m == &form->sipm), QString::number(d == &form->siph),
                            QString::number(c == &form->kart), key, kod, ad, no.toString(),
                            QString::number(sahip == form.data()), mail}
                    .join(u'|');
    });
    // Here the lines come before the header in the argument list, the reverse of the Word call,
    // and the report code comes first.
    auto e = belgeExcelDokumSeam().scoped([&](const QString& rkodu, const QString&, DataSet* d, DataSet* m, DataSet*,
                                              const QString& key, const QString& kod, const QString& ad, double no,
                                              double, const PrintOwner* o, const QString& mail) {
        excel << QStringList{rkodu, QString::number(d == &form->siph), QString::number(m == &form->sipm), key, kod, ad,
                             QString::number(no), QString::number(o && o->form == form.data()), mail}
                     .join(u'|');
    });
    auto y = belgeFormYazdirSeam().scoped([&](const QString& rkodu, const QString&, DataSet* d, DataSet* m, DataSet* c,
                                              const QString& key, const QString& kod, const PrintOwner* o,
                                              const QString&, int) {
        yazdir << QStringList{rkodu, QString::number(d == &form->siph), QString::number(m == &form->sipm),
                              QString::number(c == &form->kart), key, kod, QString::number(o && o->form == form.data())}
                      .join(u'|');
    });
    // With an empty format the name falls back to the account code. In the last two cases each
    // slash, backslash and colon turns into a blank and each double dot into a single one:
    // "2024/../../etc" gives "2024 . . etc", and "C1" joined with "..\A:1" gives "C1. A 1".
    const DosyaAdi cases[] = {{"EVRAKNO", "SE-1", "SE-1"},
                              {"KODU+EVRAKNO", "SE-1", "C1SE-1"},
                              {"", "SE-1", "C1"},
                              {"EVRAKNO", "2024/../../etc", "2024 . . etc"},
                              {"KODU+EVRAKNO", "..\\A:1", "C1. A 1"}};
    for (const DosyaAdi& c : cases) {
        SCOPED_TRACE(c.bicim + std::string("/") + c.evrak);
        param("SIPDOCFMT", c.bicim);
        // Changed in the table before ac(), because the form has to load the order with the new
        // number.
        db().exec("update SIPM set EVRAKNO=:E where SIPNO=500", {{"E", QString::fromUtf8(c.evrak)}});
        ac();
        word.clear();
        excel.clear();
        form->WordDokumu1->trigger();
        form->ExcelDokumu1->trigger();
        const QString ad = QString::fromUtf8(c.ad);
        // Checks the expected name itself, so a case added to the table cannot ask for a name with
        // folder parts. The comparisons below then carry this over to the names really passed.
        EXPECT_FALSE(ad.contains(u'/') || ad.contains(u'\\') || ad.contains(QLatin1String("..")));
        EXPECT_EQ(word, QStringList{"1|1|1|KODU|C1|" + ad + "|500|1|ayse@vorta.com"});
        EXPECT_EQ(excel, QStringList{"F_SIPXLS|1|1|KODU|C1|" + ad + "|500|1|ayse@vorta.com"});
    }
    // Uses the form left open by the last case. The printed output takes no file name, so its
    // expectation does not depend on the format or the changed number.
    form->SiparisYazdir1->trigger();
    EXPECT_EQ(yazdir, QStringList{"F_SIP1|1|1|1|KODU|C1|1"});
}

// One source line for the merge. Item, price, unit and currency together decide which lines belong
// together; the quantity is what gets summed.
struct BirlesikSatir {
    const char* stok;
    double miktar, fiyat;
    const char *birim, *dov;
};

// Lines of the same item, price, unit and currency become one row with their sums; any
// other price, unit or currency stays a row of its own.
TEST_F(SiparisDokum, TheMergedExcelSumsTheLinesOfOneItemPriceUnitAndCurrency)
{
    siparis(510, "Verilen", "SV-1");
    // The first and third line agree in all four values and should merge. Each of the last three
    // differs from them in just one: price 12, unit "KUTU", currency "USD".
    const BirlesikSatir satirlar[] = {{"S1", 10, 10, "ADET", "TL"}, {"S2", 3, 5, "ADET", "TL"}, {"S1", 15, 10, "ADET", "TL"},
                                      {"S1", 2, 12, "ADET", "TL"},  {"S1", 1, 10, "KUTU", "TL"}, {"S1", 4, 10, "ADET", "USD"}};
    double no = 5101;
    // Numbers run from 5101 to 5106 in table order, so the SIPHNO in the result tells which source
    // line a row came from.
    for (const BirlesikSatir& s : satirlar) satir(no++, 510, s.stok, s.miktar, s.fiyat, s.birim, s.dov);
    QStringList rows;
    // The recorder reads the rows during the call and keeps them as text, so the checks after the
    // trigger do not need the merged data set any more.
    auto e = belgeExcelDokumSeam().scoped([&](const QString& rkodu, const QString&, DataSet* d, DataSet*, DataSet*,
                                              const QString&, const QString&, const QString&, double, double,
                                              const PrintOwner* o, const QString&) {
        rows << rkodu;
        // The owner's lines are the merged rows.
        for (const auto& [ad, set] : o->dataSets)
            if (ad == "SIPH") rows << QString::number(set == d);
        for (int r = 0; r < d->RecordCount(); ++r) {
            QStringList c;
            for (const char* a : {"STOKKOD", "MIKTAR", "FIYAT", "BIRIM", "DOVKOD", "TUTAR", "TUTARTL", "SIPHNO"})
                c << d->rowValue(r, d->FieldByName(a)).toString();
            rows << c.join(u'|');
        }
    });
    ac(510);
    form->KodBirlestir1->trigger();
    EXPECT_EQ(rows, QStringList({"F_SIPXLS", "1", "S1|25|10|ADET|TL|250|250|5103", "S2|3|5|ADET|TL|15|15|5102",
                                 "S1|2|12|ADET|TL|24|24|5104", "S1|1|10|KUTU|TL|10|10|5105",
                                 "S1|4|10|ADET|USD|40|40|5106"}));
    // The lines themselves are untouched.
    EXPECT_EQ(form->siph.RecordCount(), 6);
}

// The price pick offers purchase prices on a given order and sale prices on any other kind,
// each under its sub-right; a choice writes price and currency into the line.
TEST_F(SiparisDokum, ThePricePickFollowsTheKindAndTheRight)
{
    // One price of each kind for the same item, differing in amount and currency, so a mix-up of
    // the two shows in both fields of the line.
    insert("STOKF", {{"STOKFNO", 91}, {"STOKKOD", "S1"}, {"FCINS", "S"}, {"FIYAT", 77}, {"DOVKOD", "USD"}});
    insert("STOKF", {{"STOKFNO", 92}, {"STOKKOD", "S1"}, {"FCINS", "A"}, {"FIYAT", 41}, {"DOVKOD", "TL"}});
    QStringList istenen;
    QString secim;
    // Takes the place of the pick list: it notes what was asked for and answers with the key in
    // secim, which each case sets before the command runs.
    auto liste = klasikListeSeam().scoped([&](const ListeAcIstegi& r, Database&, QString& sonuc) {
        istenen << r.Table + u'|' + r.Filter + u'|' + r.KeyField;
        sonuc = secim;
        return true;
    });
    // secilen is the STOKFNO the list answers with, filtre the condition it must have been asked
    // with, hak the sub-right that is refused in the second half; price and currency are what must
    // end up in the line.
    const struct {
        double no;
        const char *tur, *secilen, *filtre, *hak;
        double fiyat;
        const char* dov;
    } cases[] = {{510, "Verilen", "92", "STOKKOD=:STOKKOD and FCINS='A'", "STOK_AFIYAT", 41, "TL"},
                 {520, "Konsinye verilen", "91", "STOKKOD=:STOKKOD and FCINS='S'", "STOK_SFIYAT", 77, "USD"},
                 {500, "Alınan", "91", "STOKKOD=:STOKKOD and FCINS='S'", "STOK_SFIYAT", 77, "USD"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tur);
        // Order 500 and its lines come from the fixture. The other two are created here with one
        // line each, numbered 5101 and 5201.
        if (c.no != 500) {
            siparis(c.no, c.tur, "X");
            satir(c.no * 10 + 1, c.no, "S1", 1, 10);
        }
        // The previous round ended as user 7, so the user has to be set back before the order is
        // opened.
        scope.user("99");
        istenen.clear();
        secim = QString::fromLatin1(c.secilen);
        ac(c.no);
        duzenle();
        form->siph.First();
        form->StokFiyatBilgi1->trigger();
        // The size of the list matters too: one trigger must open the pick list exactly once.
        EXPECT_EQ(istenen, QStringList{QStringLiteral("STOKF|%1|STOKFNO").arg(c.filtre)});
        EXPECT_EQ(form->siph.FieldByName("FIYAT").asFloat(), c.fiyat);
        EXPECT_EQ(form->siph.FieldByName("DOVKOD").asString(), c.dov);
        // Drops the picked price and ends the edit before the second half starts.
        form->btncancel->click();
        // Without the sub-right nothing opens and nothing is said.
        scope.user("7");
        // The form stays the one opened under user 99; only the user and this row change before
        // the next trigger.
        insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_STOK_KARTLARI"}, {"YETKIKODU", c.hak}, {"YETKI", "H"}});
        istenen.clear();
        // Clears what earlier steps left, so the check for silence covers this trigger alone.
        dialogs.clear();
        form->StokFiyatBilgi1->trigger();
        EXPECT_TRUE(istenen.isEmpty());
        EXPECT_TRUE(dialogs.texts().isEmpty());
        // The row must go before the next round: two cases share STOK_SFIYAT, and each round is to
        // start with only its own refusal.
        db().exec("delete from YETKIH where KNO='7'");
    }
}

// "Sms": the order as text to the account's mobile number; the activity page's buttons open
// their composers and the activity form on the order and its account.
TEST_F(SiparisDokum, TheMessagesAndActivitiesGoToTheAccountWithTheOrderAsLink)
{
    QStringList acilan;
    // Stands in for the Sms form. It flattens the options into one line and returns no widget, so
    // the test records the request without a composer coming up.
    ScopedFormOpener sms(QStringLiteral("Tfsendsms"), [&](const FormOptions& o) -> QWidget* {
        const QStringList k = o.ek.value("Kodlar").toStringList();
        const QStringList a = o.ek.value("Adlar").toStringList();
        const QStringList n = o.ek.value("Numaralar").toStringList();
        const QString tip = o.ek.value("KartTip").toString();
        const QString metin = o.ek.value("Mesaj").toString();
        const double tek = o.ek.value("TeklifNo").toDouble();
        const double sip = o.ek.value("SipNo").toDouble();
        acilan << QStringList{"SMS", k.join(','), a.join(','), n.join(','), tip, metin, QString::number(tek),
                              QString::number(sip)}
                      .join(u'|');
        return nullptr;
    });
    ScopedFormOpener mail(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
        const QStringList k = o.ek.value("Kodlar").toStringList();
        const QStringList a = o.ek.value("Adlar").toStringList();
        const QStringList ad = o.ek.value("Adresler").toStringList();
        const QString konu = o.ek.value("Konu").toString();
        const QString tip = o.ek.value("KartTipi").toString();
        const double sip = o.ek.value("SipNo").toDouble();
        acilan << QStringList{"MAIL", k.join(','), a.join(','), ad.join(','), konu, tip, QString::number(sip)}.join(u'|');
        return nullptr;
    });
    ScopedFormOpener faks(QStringLiteral("Tfsendfax"), [&](const FormOptions& o) -> QWidget* {
        const QStringList k = o.ek.value("Kodlar").toStringList();
        const QStringList a = o.ek.value("Adlar").toStringList();
        const QStringList n = o.ek.value("Numaralar").toStringList();
        const QString tip = o.ek.value("KartTip").toString();
        const double sip = o.ek.value("SipNo").toDouble();
        acilan << QStringList{"FAX", k.join(','), a.join(','), n.join(','), tip, QString::number(sip)}.join(u'|');
        return nullptr;
    });
    // Besides the values it records whether a new record was asked for, the filter with its bound
    // value, and whether the order form is the owner.
    ScopedFormOpener akt(QStringLiteral("Tfgorusmeler"), [&](const FormOptions& o) -> QWidget* {
        const bool yeni = o.yeni;
        const QString filtre = vx::testing::boundFilter(o);
        QWidget* sahip = o.owner;
        const double sip = o.ek.value("SipNo").toDouble();
        const QString liste = o.liste;
        const QString kod = o.kod;
        acilan << QStringList{"AKT", QString::number(yeni), filtre, QString::number(sahip == form.data()),
                              QString::number(sip), liste, kod}
                      .join(u'|');
        return nullptr;
    });
    ac();
    form->Sms1->trigger();
    form->btnAktiviteSms->click();
    form->btnAktiviteMail->click();
    form->btnAktiviteFaks->click();
    form->btnYeniAktivite->click();
    // The grid's double click only with rows.
    emit form->grdAktivite->activated();
    // The row goes straight into the table, so the form's activity list knows nothing of it until
    // gorusmeler_refresh() is called.
    insert("GORUSMELER", {{"GORUSNO", 31}, {"SIPNO", 500}, {"KODU", "C1"}, {"TARIH", day(2024, 3, 2)}});
    form->gorusmeler_refresh();
    emit form->grdAktivite->activated();
    // The menu command brings the order text with "item,quantity" per line, while the activity
    // button opens the same composer with an empty text. The first double click, made without
    // rows, left no entry: "AKT|1" is the button for a new activity and "AKT|0" the double click
    // on number 31.
    EXPECT_EQ(acilan, QStringList({"SMS|C1|Deneme Ltd|5321112233|K|/SIPARIS/Vorta Ltd./Not:Mart siparişi/S1,10/S2,4|0|500",
                                   "SMS|C1|Deneme Ltd|5321112233|K||0|500",
                                   "MAIL|C1|Deneme Ltd|c1@ornek.com|C1-Sipariş|K|500",
                                   "FAX|C1|Deneme Ltd|2124445566|K|500", "AKT|1||1|500||C1",
                                   "AKT|0|GORUSNO=:GORUSNO [31]|1|500|1|C1"}));
    // Without a description the text has no note part.
    db().exec("update SIPM set ACIKLAMA='  ' where SIPNO=500");
    ac();
    EXPECT_EQ(form->smsMetni(), "/SIPARIS/Vorta Ltd./S1,10/S2,4");
}

// "Notlar" does nothing on an order not yet saved; on a saved one it opens the note of
// "SIPARIS~" and the number, and the marker shows once a note is there.
TEST_F(SiparisDokum, TheNoteOpensOnlyOnASavedOrderAndTheMarkerFollowsIt)
{
    QStringList notlar;
    // Set up before any trigger, so a note opened by mistake on the unsaved order would be
    // recorded as well.
    vx::testing::notuYazipKaydet(dialogs, QStringLiteral("Teslimde arayın"), notlar);
    // Opened directly and not through ac(), because a new order in insert state is needed here;
    // the state is asserted before the command is tried.
    form = siparisAc(true, false, false, 0, QStringLiteral("C1"), nullptr, 0, QStringLiteral("Alınan"), false);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->sipm.State(), DataSetState::Insert);
    form->Notlar1->trigger();
    EXPECT_TRUE(notlar.isEmpty());
    form->btncancel->click();
    ac();
    // isHidden() looks at the widget's own flag. isVisible() would also depend on the form and
    // every parent being shown.
    EXPECT_TRUE(form->imgNot->isHidden());
    form->Notlar1->trigger();
    EXPECT_EQ(notlar, QStringList{"Sipariş|C1|SIPARIS~500"});
    EXPECT_FALSE(form->imgNot->isHidden());
}

// The sub-total change: 900 wanted on a sub-total of 1000 raises the discount by 100.
TEST_F(SiparisDokum, TheSubTotalChangeRaisesTheDiscountByTheDifference)
{
    // The lines now give 10 x 90 + 10 x 10 = 1000. Their stored TUTAR values still come from
    // satir() and add up to 1040, so a sub-total of 1000 must come from quantity and price.
    db().exec("update SIPH set MIKTAR=10, FIYAT=90 where SIPHNO=5001");
    db().exec("update SIPH set MIKTAR=10, FIYAT=10 where SIPHNO=5002");
    ac();
    duzenle();
    // Starting from a discount of zero makes the difference of 100 the whole discount afterwards.
    form->sipm.FieldByName("SISKONTO").setValue(0);
    form->sipHesapla();
    ASSERT_DOUBLE_EQ(form->sipm.FieldByName("ARATUTAR").asFloat(), 1000);
    // Registered before the trigger, because the command waits in the modal dialog until this
    // handler has filled in the amount and applied it. The global dialog pointer is used only
    // here, while the dialog is open.
    dialogs.onModal("TfTeklifTutar2", [&] {
        fTeklifTutar2->edtTutar->setText("900");
        fTeklifTutar2->btnUygula->click();
        return fTeklifTutar2->result();
    });
    form->AraToplamDegisim1->trigger();
    // 1000 - 900 = 100 goes into the discount, and the sub-total follows as 1000 - 100 = 900.
    EXPECT_DOUBLE_EQ(form->sipm.FieldByName("SISKONTO").asFloat(), 100);
    EXPECT_DOUBLE_EQ(form->sipm.FieldByName("ARATUTAR").asFloat(), 900);
}

// The cards, lists and dialogs open on the order's account, line and number.
TEST_F(SiparisDokum, TheCardsListsAndDialogsOpenOnTheOrdersAccountLineAndNumber)
{
    QStringList acilan;
    // Account, carrier and user cards share this form, so the bound KODU value in the filter is
    // what tells the three apart.
    ScopedFormOpener kart(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        acilan << "KART|" + o.ek.value("kartTipi").toString() + u'|' + vx::testing::boundFilter(o) + u'|'
                      + QString::number(o.liste == "1");
        return nullptr;
    });
    ScopedFormOpener stok("Tfstokbilgi", [&](const FormOptions& o) -> QWidget* {
        const QString kod = o.kod;
        acilan << "STOK|" + kod;
        return nullptr;
    });
    ScopedFormOpener plan(QStringLiteral("Tfodemepln2"), [&](const FormOptions& o) -> QWidget* {
        const QVariantMap& e = o.ek;
        acilan << QStringList{"PLAN",
                              QString::number(o.yeni),
                              e.value("BagAlan").toString(),
                              QString::number(e.value("BagNo").toDouble()),
                              QString::number(e.value("Tutar").toDouble()),
                              o.kod,
                              e.value("FisTuru").toString(),
                              e.value("EvrakNo").toString(),
                              e.value("Tarih").toDateTime().date().toString(Qt::ISODate)}
                      .join(u'|');
        return nullptr;
    });
    // Records the call to the design list. The output type and file name show whether it was
    // called for the printed form or for Excel.
    auto liste = rapharmMaslisSeam().scoped([&](const RaporListesiArgs& a) {
        acilan << QStringList{"DIZAYN", a.RKodu, a.SecDiz, QString::number(a.CiktiTipi), a.DosyaAdi, a.EvrakNo,
                              QString::number(a.DetayData == &form->siph)}
                      .join(u'|');
    });
    ScopedFormOpener karsi("Tfstokteklist", [&](const FormOptions& o) -> QWidget* {
        acilan << "KARSI|" + o.ek.value("Kaynak").toString() + u'|' + o.tur + u'|' + QString::number(o.no);
        return nullptr;
    });
    const ScopedFormOpener barkod("Tffatbarkodgirisi", [&](const FormOptions& o) -> QWidget* {
        acilan << QStringLiteral("BARKOD|%1|%2|%3|%4").arg(o.owner == form.data()).arg(optionDataset(o, "Lines") == &form->siph)
                      .arg(optionDataset(o, "Header") == &form->sipm).arg(o.tur);
        return nullptr;
    });
    param("SIPDOCFMT", "EVRAKNO");
    ac();
    // Moves to the second line, so the stock card must open on S2; opening on S1 would mean the
    // current line was ignored.
    form->siph.Last();
    // The actions run in this order, and the expected list follows it entry by entry.
    for (QAction* a : {form->CariKart1, form->NaklFirmaKarti1, form->KullaniciKarti1, form->StokKart1, form->OdemePlani1,
                       form->SipDizayn1, form->ExcelFormDizayni1, form->StokKarsilastirma1, form->BarkodGirisi1})
        a->trigger();
    // The plan gets 1234.5 from GENTOPC, the invoice number F-77 instead of the order's SE-1, and
    // the kind "Satış" although the order is "Alınan". The printed design has output type 0 and
    // neither file name nor number; the Excel design has type 1 with both.
    EXPECT_EQ(acilan,
              QStringList({"KART|K|KODU=:KODU [C1]|1", "KART|K|KODU=:KODU [N1]|1", "KART|K|KODU=:KODU [U1]|1",
                           "STOK|S2", "PLAN|1|SIPNO|500|1234.5|C1|Satış|F-77|2024-03-01", "DIZAYN|F_SIP1|F|0|||1",
                           "DIZAYN|F_SIPXLS|F|1|SE-1|500|1", "KARSI|S|Alınan|500", "BARKOD|1|1|1|99"}));
    // The payment plan does nothing on a new order.
    acilan.clear();
    // A new order in the same form; the recorder is still active, so an opened plan would be seen.
    form->btnyeni->click();
    form->OdemePlani1->trigger();
    EXPECT_TRUE(acilan.isEmpty());
}

// Texts picked from the lists go into the header; the stock texts and the editor into the
// line's long description.
TEST_F(SiparisDokum, PickedTextsGoIntoTheOrderAndTheLine)
{
    insert("TEKLIFNOT", {{"YAZIKODU", "N1"}, {"YAZI", "Teslimde imza alınır"}});
    insert("OKOD", {{"FALAN", "TEKACIK3"}, {"OKOD", "A3"}, {"ACIKLAMA", "Fiyatlara KDV dahil değildir"}});
    QStringList istenen;
    // The two lists answer differently: for TEKLIFNOT the key N1 comes back and the form has to
    // fetch the text itself, for OKOD the returned field is already the text.
    auto liste = klasikListeSeam().scoped([&](const ListeAcIstegi& r, Database&, QString& sonuc) {
        istenen << r.Table + u'|' + r.Filter + u'|' + r.ReturnFields;
        sonuc = r.Table == "TEKLIFNOT" ? QStringLiteral("N1") : QStringLiteral("Fiyatlara KDV dahil değildir");
        return true;
    });
    QStringList editor;
    const ScopedFormOpener re("Tfteklif_RichEdit", [&](const FormOptions& o) -> QWidget* {
        editor << QStringLiteral("%1|%2|%3")
                      .arg(optionDataset(o, "Veri") == &form->siph)
                      .arg(o.ek.value("AlanAdi").toString())
                      .arg(o.ek.value("MemoModu").toBool());
        return nullptr;
    });
    ac();
    form->btnAciklamaListesi->click();
    // The form was in browse; picking a text has to put the header into edit by itself.
    EXPECT_EQ(form->sipm.State(), DataSetState::Edit);
    EXPECT_EQ(form->sipm.FieldByName("SIPACIK").asString(), "Teslimde imza alınır");
    // The number selects both the target field and the list: 3 leads to TEKACIK3 and to the filter
    // FALAN='TEKACIK3'.
    form->TekAcikClick(3);
    EXPECT_EQ(form->sipm.FieldByName("TEKACIK3").asString(), "Fiyatlara KDV dahil değildir");
    EXPECT_EQ(istenen, QStringList({"TEKLIFNOT||", "OKOD|FALAN='TEKACIK3'|ACIKLAMA"}));

    form->siph.First();
    // Sources 0 to 3 read CINSI, ACIKLAMA, STOKDETAY and CINSI2 of item S1. Each pick replaces the
    // text before it; source 4 has no text in S1, so "Vida 2" gives way to an empty value.
    const struct {
        int kaynak;
        const char* metin;
    } metinler[] = {{0, "Vida"}, {1, "Kısa vida"}, {2, "Paslanmaz uzun vida"}, {3, "Vida 2"}, {4, ""}};
    for (const auto& m : metinler) {
        form->StokAciklamaEkle(m.kaynak);
        EXPECT_EQ(form->siph.FieldByName("STOKACIK").asString(), QString::fromUtf8(m.metin)) << m.kaynak;
    }
    // The menu of the button holds the six texts.
    QStringList basliklar;
    for (QAction* a : form->btnAciklamaEkle->menu()->actions()) basliklar << a->text();
    EXPECT_EQ(basliklar, QStringList({"Stok adı ekle", "Kısa açıklama ekle", "Uzun açıklama ekle", "Stok adı 2 ekle",
                                      "Kısa açıklama 2 ekle", "Uzun açıklama 2 ekle"}));
    // A line without an item takes nothing.
    form->siph.FieldByName("STOKACIK").setValue("el ile");
    // The item is removed after the text is set by hand, so a pick that went through would show as
    // a changed text.
    form->siph.FieldByName("STOKKOD").setValue(QString());
    form->StokAciklamaEkle(0);
    EXPECT_EQ(form->siph.FieldByName("STOKACIK").asString(), "el ile");
    form->btnAciklamaEditor->click();
    EXPECT_EQ(editor, QStringList{"1|STOKACIK|0"});
}

// The long-description editor opens over a clicked STOKACIK cell with its geometry and
// "Kapat" writes the text into the line.
TEST_F(SiparisDokum, TheLongDescriptionEditorOpensOverTheCellAndKapatWritesTheLine)
{
    ac();
    duzenle();
    // The form must really be shown and its events handled: the cell rectangle measured below and
    // isVisible() depend on it.
    form->show();
    QApplication::processEvents();
    DataGrid& g = *form->DBGrid2;
    const int c = g.columnOf("STOKACIK");
    ASSERT_GE(c, 0);
    const QModelIndex hucre = g.view()->model()->index(0, c);
    // The current cell is set to the first column while the click signal names the STOKACIK cell,
    // so the editor has to go by the clicked cell.
    g.view()->setCurrentIndex(g.view()->model()->index(0, 0));
    emit g.view()->clicked(hucre);
    ASSERT_TRUE(form->pnlStokAcik->isVisible());
    // The panel's height depends on the row's height. With a row of 24 the panel is 124 high, the
    // text field 99 and the button 20, which leaves 5 over.
    const int satir = g.view()->visualRect(hucre).height();
    EXPECT_EQ(form->pnlStokAcik->width(), 230);
    EXPECT_EQ(form->pnlStokAcik->height(), satir + 100);
    EXPECT_EQ(form->reStokAcik->height(), satir + 75);
    EXPECT_EQ(form->btnStokAcikKapat->height(), 20);
    EXPECT_EQ(form->btnStokAcikKapat->text(), "Kapat");
    form->reStokAcik->setPlainText("Montaj dahil");
    // setPlainText() leaves the document marked as unmodified, whereas typing marks it as changed,
    // so the mark is set by hand.
    form->reStokAcik->document()->setModified(true); // as typed
    form->btnStokAcikKapat->click();
    EXPECT_FALSE(form->pnlStokAcik->isVisible());
    form->siph.First();
    EXPECT_EQ(form->siph.FieldByName("STOKACIK").asString(), "Montaj dahil");
    // Browse state shows that the line was posted and not just filled in.
    EXPECT_EQ(form->siph.State(), DataSetState::Browse);
}

// The Excel output of an order is a workbook LibreOffice reads: the header cells and one row a line.
TEST_F(SiparisDokum, TheExcelOutputIsAWorkbookWithTheOrderAndItsLines)
{
    // The fixture copies only three other report codes, so the field rows of the Excel report are
    // added for this test.
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='F_SIPXLS'");
    QTemporaryDir dir;
    const QString sablonlar = dir.filePath("sablon");
    QDir().mkpath(sablonlar);
    param("DOCPATH", dir.filePath("docs"));
    param("SABLONPATH", sablonlar);
    param("SIPXLSSABLON", "siparis.xlsx");
    param("SIPDOCFMT", "KODU+EVRAKNO");
    {
        // Writes a template with a single empty sheet. workbook_close() saves the file and frees
        // the workbook, so the pointer must not be used after it, and the file is complete before
        // the form needs it.
        lxw_workbook* wb = workbook_new((sablonlar + "/siparis.xlsx").toUtf8().constData());
        ASSERT_TRUE(wb);
        workbook_add_worksheet(wb, "Sipariş");
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    QStringList acilan;
    // Catches the path of the finished file in place of opening it; the path is then used to read
    // the workbook back.
    auto goster = xlsxOpenSeam().scoped([&](const QString& yol) { acilan << yol; });
    vx::testing::chooseDocument(dialogs, QString(), "E");
    // Plays the user in the document dialog by calling its handlers directly, FormShow() before
    // the button's handler, and hands the dialog's result back to the waiting command.
    dialogs.onModal("Tfbelgesec", [] {
        fbelgesec->FormShow();
        fbelgesec->ToolButton3Click();
        return fbelgesec->result();
    });
    ac();
    form->ExcelDokumu1->trigger();
    ASSERT_EQ(acilan.size(), 1) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(QFileInfo(acilan[0]).fileName(), "C1SE-1.xlsx");
    const QList<QStringList> csv = libreOfficeCsv(acilan[0], dir);
    // Rows up to index 7 are read below; stopping here on a short sheet avoids reading past the
    // end of the list.
    ASSERT_GE(csv.size(), 8);
    EXPECT_EQ(csv[0].value(0).trimmed(), "Vorta Ltd.");
    EXPECT_EQ(csv[2].value(1), "SE-1");
    EXPECT_EQ(csv[3].value(1), "C1");
    EXPECT_EQ(csv[3].value(2), "Deneme Ltd");
    // The line description comes from satir(), and the last cell is 10 x 100 = 1000. The second
    // item follows in the next row with 4 x 10 = 40.
    EXPECT_EQ(csv[6].mid(0, 6), QStringList({"S1", "satır 5001", "10", "ADET", "100", "1000"}));
    EXPECT_EQ(csv[7].mid(0, 6), QStringList({"S2", "satır 5002", "4", "ADET", "10", "40"}));
    // The output is also recorded in BELGE, once and under the same file name.
    EXPECT_EQ(rows("SELECT DOCNAME FROM BELGE"), QStringList{"C1SE-1.xlsx"});
}

// The Word output of an order: the template's bookmarks and line table filled from the order,
// its account and its lines, read back through LibreOffice.
TEST_F(SiparisDokum, TheWordDocumentHoldsTheOrderItsAccountAndItsLines)
{
    QTemporaryDir dir;
    const QString sablonlar = dir.filePath("sablon");
    QDir().mkpath(sablonlar);
    param("DOCPATH", dir.filePath("docs"));
    param("SABLONPATH", sablonlar);
    param("SIPDOCSABLON", "siparis.docx");
    param("SIPDOCFMT", "EVRAKNO");
    using namespace vx::testing;
    // The two bookmarks and the cells of the second table row name their source as data set,
    // double underscore, field. "x" and "y" are fillers that the values replace; the row with the
    // SIPH names has to appear once for each order line.
    writeDocx(sablonlar + "/siparis.docx",
              wPara(wRun("Sipariş: ") + wBookmark(1, "SIPM__EVRAKNO", wRun("x")))
                  + wPara(wRun("Firma: ") + wBookmark(2, "KART__FIRMA", wRun("y")))
                  + wTable({{wPara(wRun("Kod")), wPara(wRun("Miktar"))},
                            {wPara(wRun("SIPH__STOKKOD")), wPara(wRun("SIPH__MIKTAR"))}}));
    // Puts the real Word engine behind the seam, so the command writes an actual document and not
    // just a record of its arguments.
    auto word = WordDokumAlSeam().scoped(&WordDokumAl);
    QStringList acilan;
    // The Word path is caught through the same seam as the Excel path, so no program is started to
    // show the document.
    auto goster = xlsxOpenSeam().scoped([&](const QString& yol) { acilan << yol; });
    chooseDocument(dialogs, QString(), "E");
    dialogs.onModal("Tfbelgesec", [] {
        fbelgesec->FormShow();
        fbelgesec->ToolButton3Click();
        return fbelgesec->result();
    });
    ac();
    form->WordDokumu1->trigger();
    ASSERT_EQ(acilan.size(), 1) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(QFileInfo(acilan[0]).fileName(), "SE-1.docx");
    // simplified() turns each run of white space into one blank, so neighbouring table cells can
    // be searched as "S1 10" however the text export separates them.
    const QString metin = libreOfficeText(acilan[0], dir).simplified();
    for (const char* s : {"Sipariş: SE-1", "Firma: Deneme Ltd", "S1 10", "S2 4"})
        EXPECT_TRUE(metin.contains(QString::fromUtf8(s))) << s << "\n" << metin.toStdString();
    // The condition on SIPNO shows that the stored document is linked to the order it was made
    // from.
    EXPECT_EQ(rows("SELECT DOCNAME FROM BELGE WHERE SIPNO=500"), QStringList{"SE-1.docx"});
}

} // namespace
