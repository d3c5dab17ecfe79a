// The quotation form's outputs, messages, activities and notes: the approval gate, the file
// names and folders, the data handed to each engine, the PDF and the alternative designs
// read back from their files.
#include "quotations/tests/teklifdeneme.h"

#include "core/raporyazdir.h"
#include "core/formoptions.h"
#include "core/worddocument.h"
#include "framework/formregistry.h"
#include "core/u4liste.h"
#include "framework/datagrid.h"
#include "framework/u4coklusecenek.h"
#include "framework/u4listac.h"
#include "framework/tests/notyazici.h"
#include "framework/u4not.h"
#include "framework/xlsxdump.h"
#include "messaging/tests/docxfile.h"
#include "messaging/tests/libreofficetext.h"
#include "messaging/worddokum.h"
#include "quotations/teklifpdf.h"
#include "reporting/belgesec.h"
#include "reporting/formyazdir.h"
#include "reporting/rapordizayn.h"
#include "reporting/reportengine.h"
#include "reporting/tests/dokumdata.h"
#include "reporting/tests/pdftext.h"
#include "stockdocs/belgekomut.h"
#include "testing/formopening.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

using namespace vx;
using vx::testing::day;

namespace {

// Fixture for the quotation form's output tests. It extends the base form's test data with the
// values these outputs read, and gives each test a temporary folder for templates and documents. A
// test first writes its parameters and rows, then opens the form with ac() and triggers menu
// actions. Engines, lists and other forms are replaced by recording lambdas, and modal windows are
// answered by handlers registered in advance. The results are checked from those records, the
// message texts, the BELGE rows and the files on disk.
class TeklifDokum : public TeklifFormTest {
public:
    TeklifDokum()
    {
        firm.createTables({"ALTTEKTANIM", "TEKLIFNOT"});
        // The two addresses differ so that a test can tell which one was taken: EMAIL stands
        // first, and EMAIL2 shows up only when EMAIL is emptied. CEPTEL and FAX come back as the
        // numbers handed to the SMS and fax forms.
        db().exec("update KART set EMAIL='c1@ornek.com', EMAIL2='c1b@ornek.com', CEPTEL='5321112233', "
                  "FAX='2124445566', CKP='M' where KODU='C1'");
        db().exec("update TEKLIF set TEKLIFKONU='Kazan dairesi', REVNO='' where FISNO=700");
        // ACIKLAMA is derived from the stock code, so each line prints a text of its own, such as
        // "Satır S2", which the PDF test looks for.
        db().exec("update TEKHAR set NETTUTAR=TUTAR, ACIKLAMA='Satır ' || STOKKOD");
        insert("SERVIS", {{"FIRMAADI", "Vorta Ltd."}});
    }
    // Writes a file under any path, creating missing parent folders first, and returns the path so
    // that the call can be nested in another one. A failed open is reported with EXPECT, because a
    // fatal ASSERT is only possible in functions returning void.
    QString yaz(const QString& yol, const QByteArray& veri)
    {
        QDir().mkpath(QFileInfo(yol).path());
        QFile f(yol);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(veri);
        return yol;
    }
    // Encodes an 8 by 8 picture of one colour in memory. The buffer writes straight into b, so the
    // bytes are complete once save returns.
    static QByteArray png(const QColor& renk)
    {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(renk);
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        return b;
    }
    // The folders of a firm with the shipped PDF template.
    void klasorler()
    {
        // Only the template folder is created here. The document folder is just named in DOCPATH,
        // so a test that expects a file below it also shows that the output creates the folders it
        // needs.
        docs = dir.filePath("docs");
        sablon = dir.filePath("sablon");
        QDir().mkpath(sablon);
        // QFile::copy refuses to overwrite, so this helper can run only once per test. A failed
        // ASSERT leaves the helper but not the calling test, which would go on without the
        // parameters set below.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VX_SYSDEF_REPORT_DIR "/teklif.fr3"), sablon + "/teklif.fr3"));
        param("DOCPATH", docs);
        param("SABLONPATH", sablon);
        param("TEKLIFPDFSABLON", "teklif.fr3");
        param("DOCFOLDTEKLIF", "Teklif");
    }
    QTemporaryDir dir;
    QString docs, sablon;
};

// The entries stand in the menu in their order with their keys.
TEST_F(TeklifDokum, TheMenuHoldsTheOutputsInOrderWithTheirKeys)
{
    ac();
    QStringList hepsi;
    // Every action is collected, separators included, and a separator would normally add an empty
    // text. The expected list has none, so one placed among these entries would fail the test.
    for (QAction* a : form->ppMenu->actions()) hepsi << a->text();
    const QStringList sira{"Word Dökümü", "Word Dökümü (Grup Bazlı)", "PDF Dökümü", "PDF Dökümü (Alternatif Teklif)",
                           "Excel Dökümü", "Txt Form Dökümü", "Txt Dökümü", "Siparişe Geçiş", "İrsaliye Geçiş",
                           "Fatura Geçiş", "Servis Fişi Geçiş", "Yeni Servis Fişi", "Cari Kart", "Stok Kartı",
                           "Stok Fiyat Bilgi", "Kopyasını Oluştur", "Konuma Göre Ayır", "Yeni Revizyon",
                           "Revizyona Uğramış Teklifler", "Teklif/Stok Karşılaştırma", "Maliyetler", "Ürün Seçimi",
                           "Notlar", "Ödeme Planı", "KDV Tevkifatı", "Ara Toplam Değişim", "Teklif Kalemlerini Sil",
                           "Teklif Detay Kısım  Iskontoları", "Teklif Form Dizayn", "PDF Dizaynı", "Excel Form Dizaynı",
                           "Txt Form Dizaynı"};
    // Only the beginning of the menu is fixed: further entries may follow the listed ones. The
    // texts must match to the letter, including the double space in "Teklif Detay Kısım
    // Iskontoları".
    ASSERT_GE(hepsi.size(), sira.size());
    EXPECT_EQ(hepsi.mid(0, sira.size()), sira);
    const std::pair<QAction*, QKeySequence> tuslar[] = {
        {form->WordDokumu1, QKeySequence(Qt::Key_F12)},         {form->PdfDokumu1, QKeySequence(Qt::Key_F10)},
        {form->PdfAlternatif1, QKeySequence(Qt::SHIFT | Qt::Key_F5)}, {form->ExcelDokumu1, QKeySequence(Qt::Key_F11)},
        {form->TxtFormDokumu1, QKeySequence(Qt::Key_F4)},       {form->CariKart1, QKeySequence(Qt::Key_F5)},
        {form->StokKarti1, QKeySequence(Qt::Key_F8)},           {form->Notlar1, QKeySequence(Qt::ALT | Qt::Key_F1)},
        {form->TeklifFormDizayn1, QKeySequence(Qt::SHIFT | Qt::Key_F4)},
        {form->ExcelFormDizayni1, QKeySequence(Qt::SHIFT | Qt::Key_F11)},
        {form->PdfDizayni1, QKeySequence(Qt::SHIFT | Qt::Key_F10)}};
    for (const auto& [a, tus] : tuslar) EXPECT_EQ(a->shortcut(), tus) << a->text().toStdString();
    EXPECT_TRUE(form->PdfDizayni1->isVisible());
}

// "PDF Dizaynı" opens the layout designer on the PDF template of SABLONPATH; "Kaydet" writes the
// file, which the PDF output then reads.
TEST_F(TeklifDokum, PdfDizayniEditsThePdfTemplateFile)
{
    klasorler();
    ac();
    // The path is cleaned because the designer's status label and the messages show it in that
    // form, and they are compared as whole strings.
    const QString dosya = QDir::cleanPath(sablon + "/teklif.fr3");
    QString baslik, durum;
    QStringList ogeler;
    // The handler runs while the designer is open, and it stays registered for the later triggers.
    // It copies what it sees into locals, because the designer can only be inspected during the
    // modal call.
    dialogs.onModal("fRaporDizayn", [&] {
        TfRaporDizayn& f = *TfRaporDizayn::shown;
        baslik = f.windowTitle();
        durum = f.lblDurum->text();
        ogeler.clear();
        for (const RaporDizaynOgesi& o : f.Ogeler) ogeler << o.Ad;
        // Saved as a file only: no other name, no delivered design.
        auto* bar = qobject_cast<QToolBar*>(f.btnKaydet->parentWidget());
        // The lambda returns an int, so no fatal assertion is possible here. The null check in the
        // loop below keeps a missing toolbar a plain test failure instead of a crash.
        EXPECT_TRUE(bar);
        QStringList dugmeler;
        // Only visible tool buttons count. The cast drops separators, whose widgets are not tool
        // buttons, and isVisible drops the buttons that the designer hides for a template file.
        for (QAction* a : bar ? bar->actions() : QList<QAction*>())
            if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a)); b && a->isVisible()) dugmeler << b->text();
        EXPECT_EQ(dugmeler, (QStringList{"Bant Ekle", "Nesne Ekle", "Sil", "Kaydet", "Çıkış"}));
        // ogeler was filled in the order of Ogeler, so a position in the name list is also the
        // position of the object to select.
        f.sec(int(ogeler.indexOf("Baslik")));
        // The object's text, typed into its row of the property table.
        for (int r = 0; r < f.ozellik->rowCount(); ++r)
            if (f.ozellik->item(r, 0) && f.ozellik->item(r, 0)->text() == QLatin1String("text"))
                f.ozellik->item(r, 1)->setText(QStringLiteral("TEKLİF FORMU"));
        QTest::mouseClick(f.btnKaydet, Qt::LeftButton);
        // The designer is left with Cancel after "Kaydet" was clicked. The change found in the
        // file below therefore comes from the button alone, not from the way the window was
        // closed.
        return int(mrCancel);
    });
    // The form is shown before the key is sent, since Qt fires an action's shortcut only in a
    // visible window. The key goes to a panel of the form, not to the action, so the shortcut's
    // whole path is tested.
    form->show();
    QTest::keyClick(form->GirisPaneli, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(baslik, QStringLiteral("Rapor Dizaynı - TEKLIFPDF"));
    EXPECT_EQ(durum, QStringLiteral("Dosya: ") + dosya);
    EXPECT_TRUE(ogeler.contains("Baslik") && ogeler.contains("Header1")) << ogeler.join(',').toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    // The file holds the change and still reads as the printed quotation.
    QList<RaporDizaynOgesi> okunan;
    QString hata;
    ASSERT_TRUE(tasarimDosyasiOgeleri(dosya, okunan, hata)) << hata.toStdString();
    // Equal sizes are required before indexing: the position of "Baslik" from the designer's list
    // is used on the list read back from the file.
    ASSERT_EQ(okunan.size(), ogeler.size());
    EXPECT_EQ(okunan[ogeler.indexOf("Baslik")].deger("text"), QStringLiteral("TEKLİF FORMU"));
    RaporDizayni d;
    EXPECT_TRUE(tasarimDosyasiOku(dosya, "TEKLIFPDF", d, hata)) << hata.toStdString();

    // A template that is not there, or lies outside the template folder: a word, no designer.
    yaz(dir.filePath("teklif.fr3"), "SECTIP\tSADI\tSAHA\n");
    // A file was just written at the place "../teklif.fr3" points to, so the second refusal comes
    // from the location and not from a missing file. The messages differ too: a name inside the
    // folder is shown with its full path, one outside just as the parameter gives it.
    const std::pair<const char*, QString> eksikler[] = {{"yok.fr3", QDir::cleanPath(sablon) + "/yok.fr3 dosyası bulunamadı"},
                                                       {"../teklif.fr3", "../teklif.fr3 dosyası bulunamadı"}};
    for (const auto& [ad, mesaj] : eksikler) {
        param("TEKLIFPDFSABLON", ad);
        dialogs.clear();
        // The designer's handler would fill baslik again, so a title still empty after the trigger
        // proves that no designer was opened.
        baslik.clear();
        form->PdfDizayni1->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{mesaj});
        EXPECT_TRUE(baslik.isEmpty());
    }
}

// A rejected quotation gives "Teklif onaylanmamış" and nothing more on every output; the
// alternative PDF and the activity buttons do not ask.
TEST_F(TeklifDokum, OnlyARejectedQuotationIsStoppedAndNotTheAlternativePdfOrTheActivities)
{
    // One counter serves all the replaced engines and the mail form. It is set to zero before each
    // action, so its value tells whether that action got as far as handing over its data, and
    // whether it did so once.
    int cagri = 0;
    auto w = WordDokumAlSeam().scoped([&](DataSet*, DataSet*, DataSet*, const QString&, const QString&, const QString&,
                                          const QVariant&, double, QWidget*, const NamedDataSetList*, const QString&,
                                          bool, const QString&) { ++cagri; });
    auto e = belgeExcelDokumSeam().scoped([&](const QString&, const QString&, DataSet*, DataSet*, DataSet*,
                                              const QString&, const QString&, const QString&, double, double,
                                              const PrintOwner*, const QString&) { ++cagri; });
    auto y = belgeFormYazdirSeam().scoped([&](const QString&, const QString&, DataSet*, DataSet*, DataSet*,
                                              const QString&, const QString&, const PrintOwner*, const QString&,
                                              int) { ++cagri; });
    auto l = rapharmMaslisSeam().scoped([&](const RaporListesiArgs&) { ++cagri; });
    // Returning nullptr means that no mail window is built; the request itself is what counts.
    ScopedFormOpener m(QStringLiteral("Tfmailsend"), [&](const FormOptions&) -> QWidget* {
        ++cagri;
        return nullptr;
    });
    // The choice of alternative designs is recorded and then cancelled, so the alternative PDF
    // gets as far as its question and prints nothing.
    QStringList secenekler;
    dialogs.onModal("Tfu4CokluSecenek", [&] {
        secenekler << "sorulan";
        return int(QDialog::Rejected);
    });
    insert("ALTTEKTANIM", {{"REFNO", 1}, {"SIRANO", 1}, {"BASLIK", "A"}, {"DOSYAADI", "alternatif1.fr3"}, {"RESIM", "H"}});
    insert("ALTTEKTANIM", {{"REFNO", 2}, {"SIRANO", 2}, {"BASLIK", "B"}, {"DOSYAADI", "alternatif1.fr3"}, {"RESIM", "E"}});
    // An approved quotation and one without any approval code behave alike. Only the text
    // "Onaylanmadı" closes the gate. The form is opened anew for each value, after the row was
    // changed.
    for (const char* onay : {"Onaylanmadı", "Onaylandı", ""}) {
        SCOPED_TRACE(onay);
        db().exec("update TEKLIF set ONAYKODU=:O where FISNO=700", {{"O", QString::fromUtf8(onay)}});
        ac();
        for (QAction* a : {form->TxtFormDokumu1, form->TeklifFormDizayn1, form->ExcelDokumu1, form->ExcelFormDizayni1,
                           form->WordDokumu1, form->WordGrup1, form->TxtFormDizayni1}) {
            cagri = 0;
            // Clearing drops the recorded texts but keeps the registered handlers: the design
            // choice is still answered after it, in each round.
            dialogs.clear();
            a->trigger();
            const bool red = QString::fromUtf8(onay) == "Onaylanmadı";
            EXPECT_EQ(cagri, red ? 0 : 1) << a->text().toStdString();
            EXPECT_EQ(dialogs.texts(), red ? QStringList{"Teklif onaylanmamış"} : QStringList()) << a->text().toStdString();
        }
        // No gate: the alternative designs are offered, the composer opens.
        secenekler.clear();
        cagri = 0;
        form->PdfAlternatif1->trigger();
        form->btnAktiviteMail->click();
        // One question comes from the alternative PDF and one call from the mail button. The
        // counter stays at 1 because the cancelled choice reaches no engine.
        EXPECT_EQ(secenekler.size(), 1);
        EXPECT_EQ(cagri, 1);
    }
}

// One naming case: the values of TEKDOCFMT, TEKDOCFMTREV and the quotation's REVNO, then the base
// names expected from Excel and from Word.
struct AdCase {
    const char *bicim, *rev, *revno, *excel, *word;
};

// The base names by TEKDOCFMT: the subject only for Excel, the revision only for Word under
// TEKDOCFMTREV; the address is the contact's, else the account's first, else its second.
TEST_F(TeklifDokum, TheFileNamesFollowTheParametersAndTheAddressTheRecipientRule)
{
    QStringList adlar;
    // The name, the number and the address are joined into one string per call, with a prefix for
    // the engine, so a single comparison covers the values and the order of the calls.
    auto w = WordDokumAlSeam().scoped([&](DataSet*, DataSet*, DataSet*, const QString&, const QString&, const QString& ad,
                                          const QVariant& no, double, QWidget*, const NamedDataSetList*, const QString&,
                                          bool, const QString& mail) {
        adlar << "W|" + ad + u'|' + no.toString() + u'|' + mail;
    });
    auto e = belgeExcelDokumSeam().scoped([&](const QString& rkodu, const QString&, DataSet*, DataSet*, DataSet*,
                                              const QString&, const QString&, const QString& ad, double no, double,
                                              const PrintOwner*, const QString& mail) {
        adlar << "X|" + rkodu + u'|' + ad + u'|' + QString::number(no) + u'|' + mail;
    });
    // With "KODU+EVRAKNO", "E" and revision 2, Excel gets C1 and TK-1 joined as "C1TK-1", while
    // Word appends the revision: "C1TK-1_2". With "TEKLIFKONU" Excel takes the subject and Word
    // falls back to the account code C1. An empty format also gives C1, and an empty revision adds
    // no underscore even under "E".
    const AdCase cases[] = {{"EVRAKNO", "H", "2", "TK-1", "TK-1"},
                            {"TEKLIFKONU", "H", "", "Kazan dairesi", "C1"},
                            {"KODU+EVRAKNO", "E", "2", "C1TK-1", "C1TK-1_2"},
                            {"", "E", "", "C1", "C1"},
                            {"KODU", "E", "3", "C1", "C1_3"}};
    for (const AdCase& c : cases) {
        SCOPED_TRACE(std::string(c.bicim) + "/" + c.revno);
        param("TEKDOCFMT", c.bicim);
        param("TEKDOCFMTREV", c.rev);
        db().exec("update TEKLIF set REVNO=:R where FISNO=700", {{"R", QString::fromUtf8(c.revno)}});
        ac();
        adlar.clear();
        form->ExcelDokumu1->trigger();
        form->WordDokumu1->trigger();
        EXPECT_EQ(adlar, QStringList({QStringLiteral("X|F_TEKXLS|%1|700|c1@ornek.com").arg(QString::fromUtf8(c.excel)),
                                      QStringLiteral("W|%1|700|c1@ornek.com").arg(QString::fromUtf8(c.word))}));
    }
    // The recipient: the contact, then EMAIL, then EMAIL2.
    insert("KART", {{"KODU", "Y1"}, {"USTKODU", "C1"}, {"FIRMA", "Yetkili"}, {"EMAIL", "yetkili@ornek.com"}});
    // Each case takes away one more source. Y1 has an address and wins over the account. Without a
    // contact, EMAIL is used. With EMAIL emptied as well, EMAIL2 from the fixture remains.
    const struct {
        const char *gorusulen, *email, *beklenen;
    } aliciler[] = {{"Y1", "c1@ornek.com", "yetkili@ornek.com"}, {"", "c1@ornek.com", "c1@ornek.com"}, {"", "", "c1b@ornek.com"}};
    param("TEKDOCFMT", "");
    for (const auto& a : aliciler) {
        db().exec("update TEKLIF set GORUSULEN=:G where FISNO=700", {{"G", QString::fromUtf8(a.gorusulen)}});
        db().exec("update KART set EMAIL=:E where KODU='C1'", {{"E", QString::fromUtf8(a.email)}});
        ac();
        EXPECT_EQ(form->aliciAdresi(), QString::fromUtf8(a.beklenen));
    }
}

// The Word outputs name their datasets: the open packages' items, the sections with their
// lines and the sums per section and currency.
TEST_F(TeklifDokum, TheWordDatasetsHoldTheItemsOfThePackagesAndTheSections)
{
    insert("OKOD", {{"FALAN", "TEKHARGRUP"}, {"OKOD", "A"}, {"ACIKLAMA", "Malzeme"}});
    insert("OKOD", {{"FALAN", "TEKHARGRUP"}, {"OKOD", "B"}, {"ACIKLAMA", "İşçilik"}});
    db().exec("update STOK set SAPKODU='SAP-' || STOKKOD");
    // The first line goes into section B and the later two into A, so the expected order, A before
    // B, can only come from the section code and not from the line numbers.
    db().exec("update TEKHAR set TEKGRUP='B' where REFNO=7001");
    db().exec("update TEKHAR set TEKGRUP='A' where REFNO in (7002,7003)");
    QStringList gorulen;
    auto w = WordDokumAlSeam().scoped([&](DataSet*, DataSet*, DataSet*, const QString&, const QString&, const QString&,
                                          const QVariant&, double, QWidget*, const NamedDataSetList* ek, const QString&,
                                          bool, const QString&) {
        // The datasets are read inside the call, while the output keeps them open. A fatal
        // assertion is possible here because the lambda returns nothing.
        ASSERT_TRUE(ek);
        for (const auto& [ad, d] : *ek) {
            gorulen << ad;
            // Only the three composed datasets are listed with their rows. For the others the
            // empty field list leaves just the name, which is enough to check that they are handed
            // over and in which order.
            const QStringList alanlar =
                ad == "TekharAcikPaket" ? QStringList{"STOKKOD", "CINSI", "SAPKOD", "BIRIM", "MIKTAR", "NETFIYAT", "NETTUTAR"}
                : ad == "tekhargrp2"    ? QStringList{"TEKGRUP", "TEKGRUPACIK", "DOVKOD", "DOVADI", "XTUTARTL", "XNETTUTAR"}
                : ad == "tekhargrp"     ? QStringList{"STOKACIK", "STOKKOD", "MD", "REFNO", "FISNO", "FISTURU"}
                                        : QStringList();
            if (alanlar.isEmpty()) continue;
            for (int r = 0; r < d->RecordCount(); ++r) {
                QStringList c;
                for (const QString& a : alanlar) c << d->rowValue(r, d->FieldByName(a)).toString();
                gorulen << "  " + c.join(u'|');
            }
        }
    });
    ac();
    form->WordDokumu1->trigger();
    // The price is the sum divided by the quantity: 1050 / 12 = 87.5 for S1 and 100 / 2 = 50 for
    // S2. SAPKOD joins the SAP code and the item's name, and the package PK has no row of its own.
    EXPECT_EQ(gorulen, QStringList({"teklif", "tekhar", "kart", "TekharAcikPaket",
                                    "  S1|Vida|SAP-S1 - Vida|ADET|12|87.5|1050", "  S2|Somun|SAP-S2 - Somun|ADET|2|50|100"}));
    // The dataset of package items is open only for the length of the output, so it must be closed
    // again once the action returns.
    EXPECT_FALSE(form->TekharAcikPaket.Active());
    gorulen.clear();
    form->WordGrup1->trigger();
    // A section starts with a heading row that has the description, no stock code and REFNO 0; its
    // lines follow with an empty description. In tekhargrp2 section A sums 7002 and 7003 to 500,
    // and B holds the 1000 of 7001. Both sums are equal because the fixture sets NETTUTAR to TUTAR
    // and the currency is TL.
    EXPECT_EQ(gorulen, QStringList({"teklif", "tekhar", "kart", "tekhargrp", "  Malzeme||M|0|700|Verilen", "  |PK|M|7002|700|Verilen",
                                    "  |S2|M|7003|700|Verilen", "  İşçilik||M|0|700|Verilen", "  |S1|M|7001|700|Verilen",
                                    "tekhargrp2", "  A|Malzeme|TL|Türk Lirası|500|500", "  B|İşçilik|TL|Türk Lirası|1000|1000"}));
}

// "Txt Dökümü" writes the number, the date and the account into the file's name.
TEST_F(TeklifDokum, TheTextFileIsNamedByNumberDateAndAccount)
{
    // The text output needs its report definition in the database, so the delivered F_TEKTXT row
    // is copied in before the form is opened.
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='F_TEKTXT'");
    param("TEKTXTPATH", dir.path());
    ac();
    form->TxtDokumu1->trigger();
    // The name is FISNO, the date as year, month and day without separators, and the account code:
    // 700, 1 March 2024 and C1.
    QFile f(dir.filePath("700_20240301_C1.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dialogs.texts().join(" | ").toStdString() << " "
                                             << QDir(dir.path()).entryList().join(",").toStdString();
    // Latin-1 maps every byte to a character, so the read cannot fail. The texts searched for are
    // plain ASCII and do not depend on how the file encodes Turkish letters.
    const QString metin = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(metin.contains("TK-1")) << metin.toStdString();
    EXPECT_TRUE(metin.contains("S1")) << metin.toStdString();
    EXPECT_TRUE(metin.contains("S2")) << metin.toStdString();
}

// "PDF Dökümü": the shipped template printed into the quotation folder (the user's folder, no
// group folder without a group code), registered, then mailed with the file; the refusals
// leave no file.
TEST_F(TeklifDokum, ThePdfIsPrintedIntoTheComposedFolderAndMailed)
{
    klasorler();
    param("TEKPATHGRUP", "E");
    param("TEKPATHUSER", "E");
    // The real printing function is placed behind the seam, because this test reads the finished
    // PDF from disk.
    auto motor = raporYazdirSeam().scoped(&raporYazdir);
    QStringList postalar;
    // The request is flattened into one string: codes, names, addresses, subject, quotation number
    // and attached file. No mail window is built.
    ScopedFormOpener m(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
        const QStringList k = o.ek.value("Kodlar").toStringList();
        const QStringList a = o.ek.value("Adlar").toStringList();
        const QStringList ad = o.ek.value("Adresler").toStringList();
        const QString konu = o.ek.value("Konu").toString();
        const double tek = o.ek.value("TeklifNo").toDouble();
        const QString ek = o.ek.value("EkDosya").toString();
        postalar << QStringList{k.join(','), a.join(','), ad.join(','), konu, QString::number(tek), ek}.join(u'|');
        return nullptr;
    });
    // The document dialog is driven through its own methods: FormShow prepares it, the button's
    // handler acts, and the dialog's own result is returned, so the output continues as after a
    // real click.
    dialogs.onModal("Tfbelgesec", [] {
        fbelgesec->FormShow();
        fbelgesec->ToolButton3Click();
        return fbelgesec->result();
    });
    QStringList yollar;
    // The open choice window is found among the top-level widgets. Setting Secilen and returning
    // Accepted stands for a click on "M", the choice that leads to the mail form here.
    dialogs.onModal("Tfu4CokluSecenek", [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Tfu4CokluSecenek*>(w)) {
                yollar << d->windowTitle();
                d->Secilen = "M";
            }
        return int(QDialog::Accepted);
    });
    ac();
    form->PdfDokumu1->trigger();
    // The path is made of DOCPATH, the folder of DOCFOLDTEKLIF, the user number 99 and the file
    // name. TEKPATHGRUP is "E" already, but the user has no KULLAN row yet, so no group folder is
    // put in.
    const QString pdf = docs + "/Teklif/99/C1_Teklif.pdf";
    ASSERT_TRUE(QFileInfo::exists(pdf)) << dialogs.texts().join(" | ").toStdString();
    const QString metin = vx::testing::pdfText(pdf);
    for (const char* s : {"TEKLİF", "TK-1", "Kazan dairesi", "S1", "PK", "S2", "Satır S2"})
        EXPECT_TRUE(metin.contains(QString::fromUtf8(s))) << s << "\n" << metin.toStdString();
    EXPECT_EQ(yollar, QStringList{"Döküm Yolunu Seçiniz"});
    EXPECT_EQ(postalar, QStringList{"C1|Deneme Ltd|c1@ornek.com|Kazan dairesi|700|" + pdf});
    // BELGE keeps the bare file name, without the folders.
    EXPECT_EQ(rows("select DOCNAME from BELGE where TEKLIFNO=700"), QStringList{"C1_Teklif.pdf"});

    // A user with a group code gets the group folder before the user folder.
    insert("KULLAN", {{"KNO", "99"}, {"ADI", "Test"}, {"GRUPKOD", "SATIS"}});
    postalar.clear();
    // The form is not opened again. The user's group and the parameters changed from here on take
    // effect at the next trigger, so the output has to read them each time instead of keeping them
    // from the opening.
    form->PdfDokumu1->trigger();
    EXPECT_TRUE(QFileInfo::exists(docs + "/Teklif/SATIS/99/C1_Teklif.pdf")) << dialogs.texts().join(" | ").toStdString();

    // The overwrite question declined: the file stays as it was.
    param("TEKPATHGRUP", "H");
    param("TEKPATHUSER", "H");
    // With both folder parameters off, the PDF goes straight into "Teklif". The file planted there
    // has a known content, so any write to it would be noticed.
    yaz(docs + "/Teklif/C1_Teklif.pdf", "eski");
    dialogs.clear();
    dialogs.answer(mrNo);
    form->PdfDokumu1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Belirtilen dosya mevcut. Üzerine yazmak istediğinize emin misiniz?"});
    QFile eski(docs + "/Teklif/C1_Teklif.pdf");
    ASSERT_TRUE(eski.open(QIODevice::ReadOnly));
    EXPECT_EQ(eski.readAll(), QByteArray("eski"));

    // A missing template, an empty document folder.
    param("TEKLIFPDFSABLON", "yok.fr3");
    // The planted PDF is still in its place, yet only the template's message appears: the template
    // is checked before the overwrite question is asked.
    dialogs.clear();
    form->PdfDokumu1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{QDir::cleanPath(sablon) + "/yok.fr3 dosyası bulunamadı"});
    param("TEKLIFPDFSABLON", "teklif.fr3");
    param("DOCPATH", "");
    dialogs.clear();
    postalar.clear();
    form->PdfDokumu1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Parametrelerdeki belgelerin saklanacağı alan belirtilmemiş"});
    EXPECT_TRUE(postalar.isEmpty());

    // Unsaved changes: nothing until saved.
    param("DOCPATH", docs);
    // DOCPATH is valid again, so the refusal can only come from the pending change. It also comes
    // before the overwrite question, since the old PDF still exists.
    duzenle();
    form->teklif.FieldByName("TEKLIFKONU").setValue("Değişti");
    dialogs.clear();
    form->PdfDokumu1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
}

// "PDF Dökümü (Alternatif Teklif)": every quotation of the document number through the chosen
// design; the product pictures only under RESIM "E" and only from inside DOCPATH.
TEST_F(TeklifDokum, TheAlternativePdfPrintsEveryQuotationOfTheNumberWithPicturesByTheDesign)
{
    klasorler();
    // Quotations 701 and 702 share the number TK-1 with 700 and must be printed with it. 703 has
    // TK-9 and must stay out.
    teklif(701, "Verilen", "TK-1");
    satir(7011, 701, "S2", 3, 60);
    teklif(702, "Verilen", "TK-1");
    satir(7021, 702, "S1", 1, 90);
    teklif(703, "Verilen", "TK-9");
    satir(7031, 703, "S2", 1, 1);
    db().exec("update TEKHAR set ACIKLAMA='Özellik ' || STOKKOD");
    // Each quotation gets its own number as GENTOP, so values from different quotations can be
    // told apart.
    db().exec("update TEKLIF set GENTOP=FISNO");
    insert("BELGE", {{"DOCNO", 1}, {"STOKKOD", "S1"}, {"DOCNAME", "vida.jpg"}, {"DOCSPECFOLD", "Stok"}});
    insert("BELGE", {{"DOCNO", 2}, {"STOKKOD", "S2"}, {"DOCNAME", "somun.jpg"}, {"DOCSPECFOLD", "../../disari"}});
    yaz(docs + "/Stok/vida.jpg", png(Qt::red));
    yaz(dir.filePath("disari/somun.jpg"), png(Qt::blue));
    yaz(sablon + "/ust.png", png(Qt::green));
    param("USTBILGIPICTURE", "ust.png");
    param("ALTBILGIPICTURE", "../../alt.png");
    // The first two rows name the same design file, so a difference in the number of pictures can
    // only come from RESIM. The third row names a file above the report folder.
    insert("ALTTEKTANIM", {{"REFNO", 1}, {"SIRANO", 1}, {"BASLIK", "Resimli"}, {"DOSYAADI", "alternatif1.fr3"}, {"RESIM", "E"}});
    insert("ALTTEKTANIM", {{"REFNO", 2}, {"SIRANO", 2}, {"BASLIK", "Resimsiz"}, {"DOSYAADI", "alternatif1.fr3"}, {"RESIM", "H"}});
    insert("ALTTEKTANIM", {{"REFNO", 3}, {"SIRANO", 3}, {"BASLIK", "Dışarıda"}, {"DOSYAADI", "../teklif.fr3"}, {"RESIM", "H"}});
    // The alternative designs are read from the report folder, which is set here to the shipped
    // one; the header picture comes from the template folder instead.
    auto klasor = raporKlasoruSeam().scoped([] { return QStringLiteral(VX_SYSDEF_REPORT_DIR); });
    QString secim;
    QStringList basliklar;
    // The handler is registered once and reads secim by reference, so the test picks another
    // design just by changing that variable before the next trigger.
    dialogs.onModal("Tfu4CokluSecenek", [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Tfu4CokluSecenek*>(w)) {
                basliklar.clear();
                for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) basliklar << b->text();
                d->Secilen = secim;
            }
        return int(QDialog::Accepted);
    });
    int resimler = 0;
    QString metin;
    // The replacement runs the report engine itself: it counts the picture items on the built
    // pages and then writes a PDF for the text check. The names and the order of the datasets are
    // checked first, since the designs address them by name.
    auto motor = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        ASSERT_TRUE(r.Dizayn);
        QStringList adlar;
        for (const RaporVeri& v : r.Veriler) adlar << v.Ad;
        EXPECT_EQ(adlar, QStringList({"frxDBteklif", "frxDBkart", "frxDBresimsiz", "frxDBresim"}));
        ReportEngine e(*r.Dizayn, r.Veriler, r.Parametreler);
        // The pages exist only after build, so it has to come before the counting and the writing.
        e.build();
        resimler = 0;
        for (const ReportPage& p : e.pages())
            for (const ReportItem& it : p.items)
                if (it.kind == ReportItem::Image) ++resimler;
        const QString pdf = dir.filePath("alt.pdf");
        e.writePdf(pdf);
        metin = vx::testing::pdfText(pdf);
    });
    ac();
    secim = "1";
    form->PdfAlternatif1->trigger();
    EXPECT_TRUE(basliklar.contains("Resimli") && basliklar.contains("Resimsiz")) << basliklar.join(",").toStdString();
    // simplified turns line breaks and runs of blanks from the PDF's text into single blanks, so a
    // phrase is found even when the extraction splits it.
    for (const char* s : {"Teklif : 700", "Teklif : 701", "Teklif : 702", "Deneme Ltd", "Özellik S1", "Özellik S2"})
        EXPECT_TRUE(metin.simplified().contains(QString::fromUtf8(s))) << s << "\n" << metin.toStdString();
    EXPECT_FALSE(metin.contains("703"));
    // The quotations must follow each other by number; the first place each number appears in the
    // text shows the order.
    EXPECT_LT(metin.indexOf("700"), metin.indexOf("701"));
    EXPECT_LT(metin.indexOf("701"), metin.indexOf("702"));
    // The header picture, and the pictures of S1's two lines; S2's lies outside DOCPATH and the
    // footer outside the template folder.
    EXPECT_EQ(resimler, 1 + 2);
    secim = "2";
    form->PdfAlternatif1->trigger();
    EXPECT_EQ(resimler, 1);
    // A design outside the report folder is refused.
    secim = "3";
    // The replaced engine fills metin on each print, so a text still empty after the trigger shows
    // that the engine was not reached.
    metin.clear();
    dialogs.clear();
    form->PdfAlternatif1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"../teklif.fr3 dosyası bulunamadı"});
    EXPECT_TRUE(metin.isEmpty());
}

// The shipped design files are read into designs with the datasets the outputs offer.
TEST_F(TeklifDokum, TheShippedDesignFilesReadIntoDesigns)
{
    // Each file is paired with a dataset that at least one of its bands must be bound to. A design
    // that reads without error but has lost its data bands would fail here.
    const struct {
        const char *dosya, *veri;
    } cases[] = {{"teklif.fr3", "frxDBtekhar"}, {"alternatif1.fr3", "frxDBresimsiz"}};
    for (const auto& c : cases) {
        RaporDizayni d;
        QString hata;
        ASSERT_TRUE(tasarimDosyasiOku(QStringLiteral(VX_SYSDEF_REPORT_DIR "/") + c.dosya, "X", d, hata)) << hata.toStdString();
        bool var = false;
        for (const RaporBant& b : d.Bantlar) var = var || b.Veri == QLatin1String(c.veri);
        EXPECT_TRUE(var) << c.dosya;
    }
    RaporDizayni d;
    QString hata;
    // The heading row is in order but the single object row is not enough for a design. The reader
    // must return false and give a reason, since callers show that text.
    const QString bozuk = yaz(dir.filePath("bozuk.fr3"), "SECTIP\tSADI\tSAHA\nO\tX\tband\n");
    EXPECT_FALSE(tasarimDosyasiOku(bozuk, "X", d, hata));
    EXPECT_FALSE(hata.isEmpty());
    EXPECT_FALSE(tasarimDosyasiOku(dir.filePath("yok.fr3"), "X", d, hata));
}

// The cards, the note, the activities and the stored texts work on the quotation.
TEST_F(TeklifDokum, CardsNoteActivitiesAndTextsWorkOnTheQuotation)
{
    // All the replaced forms write into this one list, so the final comparison also checks the
    // order in which they were opened.
    QStringList acilan;
    ScopedFormOpener kart(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        acilan << QStringLiteral("KART|%1|%2|%3|%4")
                      .arg(o.ek.value("kartTipi").toString(), vx::testing::boundFilter(o))
                      .arg(o.liste == "1")
                      .arg(o.owner == form.data());
        return nullptr;
    });
    ScopedFormOpener stok("Tfstokbilgi", [&](const FormOptions& o) -> QWidget* {
        const QString kod = o.kod;
        acilan << "STOK|" + kod;
        return nullptr;
    });
    ScopedFormOpener akt(QStringLiteral("Tfgorusmeler"), [&](const FormOptions& o) -> QWidget* {
        const bool yeni = o.yeni;
        const QString filtre = vx::testing::boundFilter(o);
        const double tek = o.ek.value("TeklifNo").toDouble();
        const QString liste = o.liste;
        const QString kod = o.kod;
        acilan << QStringList{"AKT", QString::number(yeni), filtre, QString::number(tek), liste, kod}.join(u'|');
        return nullptr;
    });
    using vx::testing::OpeningRecorder;
    const OpeningRecorder sms("Tfsendsms", acilan, "SMS", {"Kodlar", "Adlar", "Numaralar", "KartTip", "TeklifNo"});
    const OpeningRecorder faks("Tfsendfax", acilan, "FAX", {"Kodlar", "Adlar", "Numaralar", "KartTip", "TeklifNo"});
    const OpeningRecorder mail("Tfmailsend", acilan, "MAIL", {"Kodlar", "Adlar", "Adresler", "Konu", "KartTipi", "TeklifNo"});
    ac();
    // The stock card follows the current line. Moving to the last one makes it open S2 instead of
    // the first line's S1.
    form->tekhar.Last();
    form->CariKart1->trigger();
    EXPECT_EQ(form->SonFisNo, 700);
    form->StokKarti1->trigger();
    form->btnYeniAktivite->click();
    form->btnAktiviteMail->click();
    form->btnAktiviteSms->click();
    form->btnAktiviteFaks->click();
    // The activity is added while the form is open, so its dataset must be refreshed before the
    // grid has a row to activate.
    insert("GORUSMELER", {{"GORUSNO", 41}, {"TEKLIFNO", 700}, {"KODU", "C1"}, {"TARIH", day(2024, 3, 2)}});
    form->gorusmeler_refresh();
    emit form->grdAktivite->activated();
    // A new activity comes with the flag 1, no filter and the account code. Activating a row opens
    // the existing one, with the flag 0 and a filter on GORUSNO 41. Both carry the quotation
    // number 700, as do the mail, SMS and fax requests.
    EXPECT_EQ(acilan,
              QStringList({"KART|M|KODU=:KODU [C1]|1|1", "STOK|S2", "AKT|1||700||C1",
                           "MAIL|C1|Deneme Ltd|c1@ornek.com|Kazan dairesi|K|700", "SMS|C1|Deneme Ltd|5321112233|K|700",
                           "FAX|C1|Deneme Ltd|2124445566|K|700", "AKT|0|GORUSNO=:GORUSNO [41]|700|1|C1"}));

    QStringList notlar;
    vx::testing::notuYazipKaydet(dialogs, QStringLiteral("Teklif notu"), notlar);
    // isHidden reads the widget's own flag. isVisible would also depend on the form being on
    // screen, and this test does not show it.
    EXPECT_TRUE(form->imgNot->isHidden());
    form->Notlar1->trigger();
    EXPECT_EQ(notlar, QStringList{"Teklif|C1|TEKLIF~700"});
    EXPECT_FALSE(form->imgNot->isHidden());

    insert("TEKLIFNOT", {{"YAZIKODU", "N1"}, {"YAZI", "Fiyatlar 30 gün geçerlidir"}});
    param("U4LISTTIP", "Standart");
    // The list hands back the key of the chosen row, not its text. The form has to look up N1 in
    // TEKLIFNOT itself and put the row's YAZI into TEKLIFACIK, which the last check reads.
    auto liste = klasikListeSeam().scoped([&](const ListeAcIstegi& r, Database&, QString& sonuc) {
        sonuc = r.Table == "TEKLIFNOT" ? QStringLiteral("N1") : QString();
        return true;
    });
    form->btnAciklamaListesi->click();
    EXPECT_EQ(form->teklif.FieldByName("TEKLIFACIK").asString(), "Fiyatlar 30 gün geçerlidir");
}

// The Word output of a quotation: its template addresses the open packages' items by name; the
// written document read back through LibreOffice.
TEST_F(TeklifDokum, TheWordDocumentListsTheItemsOfTheOpenPackages)
{
    klasorler();
    param("TEKDOCSABLON", "teklif.docx");
    param("TEKDOCFMT", "EVRAKNO");
    using namespace vx::testing;
    // The template uses both ways of addressing a field: a bookmark for a single value and texts
    // in a table row for repeated ones. Each name is the dataset, two underscores and the field.
    // The one row of placeholders must grow into a row per item.
    writeDocx(sablon + "/teklif.docx",
              wPara(wRun("Teklif: ") + wBookmark(1, "teklif__EVRAKNO", wRun("x")))
                  + wTable({{wPara(wRun("Kod")), wPara(wRun("Miktar")), wPara(wRun("Net"))},
                            {wPara(wRun("TekharAcikPaket__STOKKOD")), wPara(wRun("TekharAcikPaket__MIKTAR")),
                             wPara(wRun("TekharAcikPaket__NETTUTAR"))}}));
    // The real Word output runs here, unlike in the tests above that only record its arguments.
    auto word = WordDokumAlSeam().scoped(&WordDokumAl);
    QStringList acilan;
    // The finished document's path is caught instead of being opened in a program, and it is the
    // path that is read back below.
    auto goster = xlsxOpenSeam().scoped([&](const QString& yol) { acilan << yol; });
    chooseDocument(dialogs, QString(), "E");
    dialogs.onModal("Tfbelgesec", [] {
        fbelgesec->FormShow();
        fbelgesec->ToolButton3Click();
        return fbelgesec->result();
    });
    ac();
    form->WordDokumu1->trigger();
    // A fatal check, because the next lines use the first entry of the list.
    ASSERT_EQ(acilan.size(), 1) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(QFileInfo(acilan[0]).fileName(), "TK-1.docx");
    // Collapsing the blanks puts the cells of a table row next to each other, so code, quantity
    // and sum can be matched as one text such as "S1 12 1050".
    const QString metin = libreOfficeText(acilan[0], dir).simplified();
    EXPECT_TRUE(metin.contains("Teklif: TK-1")) << metin.toStdString();
    // S1 with its package's two, S2 with its package's four; the package itself not.
    for (const char* s : {"S1 12 1050", "S2 2 100"}) EXPECT_TRUE(metin.contains(QString::fromUtf8(s))) << s << "\n" << metin.toStdString();
    EXPECT_FALSE(metin.contains("PK")) << metin.toStdString();
    EXPECT_EQ(rows("select DOCNAME from BELGE where TEKLIFNO=700"), QStringList{"TK-1.docx"});
}

} // namespace
