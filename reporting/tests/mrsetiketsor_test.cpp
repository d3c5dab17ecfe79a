/*
 * Checks label printing and the warehouse stock report from the dialog through to the text of a
 * finished PDF. The label tests share a fixture that points the session's settings folder at a
 * temporary directory, holds five accounts, and drives the modal dialog through open(), with
 * list() diverting the print request into a PDF. Two of them bypass the dialog and call the
 * settings reader and the design adjustment directly. The warehouse test books a few stock
 * movements, prints them through the delivered layout and then follows the Return key to the
 * preview.
 */
#include "reporting/mrsetiketsor.h"

#include "admin/sordepodurum.h"
#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/session.h"
#include "reporting/reportengine.h"
#include "reporting/tests/pdftext.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vx;

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Gives an empty array for a file that cannot be opened as well as for an empty one, so a
// comparison with expected bytes simply fails in both cases.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Five accounts with the label fields, the delivered label design, a settings folder.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        firm.createTables({"PARL", "YRAPHARM", "YRAPHAR"});
        vx::testing::copyDeliveredRows(firm.db(), "YRAPHARM", "RKODU='cari_etiket'");
        scope = std::make_unique<vx::testing::SessionScope>(firm.db());
        // The dialog and etiketAyarlariOku look for their settings files in this folder. It is new
        // for each test, so the defaults apply until a test saves or writes a file.
        session().SistemKlasoru = dir.path();
        for (const char* f : {"KODU", "FIRMA", "YETKILI", "ADRES", "SEMT", "SEHIR", "POSKODU", "TELEFON"})
            accounts.addField(QLatin1String(f), u'V', 60);
        accounts.Open();
        for (int i = 1; i <= 5; ++i)
            accounts.appendRow({QStringLiteral("K%1").arg(i), QStringLiteral("Firma%1").arg(i), QStringLiteral("Yetkili%1").arg(i),
                                QStringLiteral("Adres%1").arg(i), QStringLiteral("Semt%1").arg(i), QStringLiteral("Şehir%1").arg(i),
                                QStringLiteral("3400%1").arg(i), QStringLiteral("0216 000 00 0%1").arg(i)});
        accounts.First();
    }

    // Opens the dialog; `inside` runs while it is shown, then it closes.
    void open(DataSet* rows, const QString& kind, const std::function<void(Tfmrsetiketsor&)>& inside)
    {
        // The handler must be registered before mrsetiketsorAc runs, because the host calls it
        // while the dialog is modal. The global fmrsetiketsor is dereferenced only in there, when
        // a dialog exists.
        host.onModal("Tfmrsetiketsor", [&] {
            inside(*fmrsetiketsor);
            return int(mrCancel);
        });
        mrsetiketsorAc(rows, kind);
    }

    // "Liste" with the preview's request printed into a PDF instead.
    QString list(Tfmrsetiketsor& f)
    {
        const QString file = dir.filePath(QStringLiteral("etiket.pdf"));
        // Removes the PDF of an earlier call, so that finding the file afterwards proves that this
        // very click printed. The refusal tests depend on that.
        QFile::remove(file);
        // The redirect is held by this local, so it covers the click and ends with the method. Its
        // callback also checks that the button asks for a preview and not for another kind of
        // output.
        auto capture = vx::testing::printIntoPdf(file, [](const RaporYazdirIstegi& r) { EXPECT_EQ(r.Cikti, RaporCikti::Onizleme); });
        f.btnListe->click();
        return file;
    }

    // Members are destroyed in reverse order: the host and the accounts go first, then the session
    // scope, and only then the firm whose database the scope was made on.
    QTemporaryDir dir;
    vx::testing::TempFirm firm;
    std::unique_ptr<vx::testing::SessionScope> scope;
    MemDataSet accounts;
    vx::testing::ScriptedDialogHost host;
};

TEST_F(LabelTest, SettingsAreWrittenAndReadBackExactlyPerKind)
{
    open(&accounts, "KART", [&](Tfmrsetiketsor& f) {
        EXPECT_EQ(f.windowTitle(), "Etiket Basımı");
        EXPECT_EQ(f.ayarlar().Degerler, EtiketAyarlari().Degerler) << "no file: the defaults";
        f.Edit10->setText("210");
        f.Edit8->setText("99,5"); // the label width, with the decimal comma
        f.Edit6->setText("3");
        f.btnKaydet->click();
    });
    EXPECT_EQ(host.texts(), QStringList{"Kayıt Tamam"});
    EXPECT_EQ(fileBytes(dir.filePath("KARTEtiket_Cari.txt")),
              "210\r\n300\r\n20\r\n10\r\n10\r\n20\r\n3\r\n10\r\n99,5\r\n40\r\n0\r\ncari_etiket.fr3\r\n");
    open(&accounts, "KART", [&](Tfmrsetiketsor& f) {
        EXPECT_EQ(f.Edit10->text(), "210");
        EXPECT_EQ(f.Edit8->text(), "99,5");
        EXPECT_EQ(f.Edit6->text(), "3");
    });
    // Another kind has its own file.
    open(&accounts, "STOK", [&](Tfmrsetiketsor& f) { EXPECT_EQ(f.Edit8->text(), "90"); });
    // Opening and closing the dialog must not create a file; only btnKaydet writes one.
    EXPECT_FALSE(QFile::exists(dir.filePath("STOKEtiket_Cari.txt")));
}

TEST_F(LabelTest, AShortSettingsFileKeepsTheRemainingDefaults)
{
    // The first case stops after three values, so positions four to twelve come from the defaults.
    // The second has eleven values and a blank twelfth line, which counts as not given and yields
    // cari_etiket.fr3. Both LF and CRLF line ends are read.
    struct Case {
        QByteArray file;
        QStringList expected;
    } cases[] = {
        {"150\n250\n5\n", {"150", "250", "5", "10", "10", "20", "2", "10", "90", "40", "0", "cari_etiket.fr3"}},
        {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n\r\n",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "cari_etiket.fr3"}},
        {"", {"200", "300", "20", "10", "10", "20", "2", "10", "90", "40", "0", "cari_etiket.fr3"}},
    };
    for (const Case& c : cases) {
        QFile f(dir.filePath("CARIEtiket_Cari.txt"));
        // Truncating drops the text of the previous case, which could otherwise survive behind a
        // shorter one. The close below flushes the bytes before the reader opens the same file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.file);
        f.close();
        const EtiketAyarlari a = etiketAyarlariOku("CARI");
        EXPECT_EQ(QStringList(a.Degerler.begin(), a.Degerler.end()), c.expected) << c.file.toStdString();
    }
}

TEST_F(LabelTest, ListPrintsTheLabelGridOnTheSettingsPaper)
{
    open(&accounts, "KART", [&](Tfmrsetiketsor& f) {
        const QString pdf = list(f);
        // A point is 1/72 inch, so 200 mm is 200 / 25.4 × 72 = 566.9 and 300 mm is 850.4, shown
        // rounded.
        EXPECT_EQ(vx::testing::pdfPageSize(pdf), "567 x 850 pts") << "200 x 300 mm";
        const QStringList text = vx::testing::pdfLines(pdf);
        // Two labels across, then the next row of labels.
        EXPECT_EQ(text.value(0), "Firma1 Firma2");
        EXPECT_EQ(text.value(1), "Yetkili1 Yetkili2");
        EXPECT_EQ(text.value(3), "Semt1 Şehir1 Semt2 Şehir2");
        EXPECT_EQ(text.value(4), "34001 0216 000 00 01 34002 0216 000 00 02");
        EXPECT_EQ(text.value(5), "Firma3 Firma4");
        EXPECT_TRUE(text.contains("Firma5"));
    });
    EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join('\n').toStdString();
}

TEST_F(LabelTest, TheDesignTakesTheLabelGeometry)
{
    const RaporDizayni base = raporDizayniOku(firm.db(), "cari_etiket");
    ASSERT_FALSE(base.Bantlar.isEmpty());
    EtiketAyarlari a;
    // Degerler keeps the order of the lines in the settings file, counted from 0, and holds text.
    // Positions not set here stay at their defaults.
    a.Degerler[6] = "3";
    a.Degerler[7] = "5";    // column gap × 4
    a.Degerler[8] = "50,7"; // label width
    a.Degerler[9] = "30";
    a.Degerler[10] = "2";
    const RaporDizayni d = etiketDizayni(base, a, accounts);
    const RaporBant& b = *d.bant("MasterData1");
    EXPECT_EQ(b.Sutun, 3);
    EXPECT_EQ(b.SutunArasi, 20);
    EXPECT_EQ(b.SutunGenislik, 192); // 50.7 × 3.7795
    EXPECT_EQ(b.H, 121);             // (30 + 2) × 3.7795
    // Wider texts end at the label's right edge (its whole millimetres); narrower ones stay.
    EXPECT_EQ(d.nesne("Memo1")->W, 189 - 8);
    EXPECT_EQ(d.nesne("Memo4")->W, 160);
    EXPECT_EQ(d.nesne("Memo5")->W, 162);
    const RaporNesne& frame = *d.nesne("Shape1");
    EXPECT_EQ(frame.W, 192);
    // The frame covers the label without the row gap: 30 × 3.7795 = 113.4 gives 113, while the
    // band's 121 includes the 2 mm gap.
    EXPECT_EQ(frame.H, 113);
    EXPECT_FALSE(frame.Yazdirilir);
    EXPECT_EQ(d.Sayfa.Genislik, 200);
    EXPECT_EQ(d.Sayfa.Sag, 20);
}

TEST_F(LabelTest, BadValuesMissingFieldsAndNoRowsAreRefused)
{
    // A pointer to member picks the edit for each case, so one loop can spoil a different field
    // every time. The dialog is reopened per case and btnKaydet is not clicked, so a bad value
    // does not reach the next case.
    struct Case {
        QLineEdit* Tfmrsetiketsor::*edit;
        QString value;
        QString message;
    } cases[] = {
        {&Tfmrsetiketsor::Edit8, "0", "Etiket genişliği sıfırdan büyük olmalıdır."},
        {&Tfmrsetiketsor::Edit9, "-40", "Etiket yüksekliği sıfırdan büyük olmalıdır."},
        {&Tfmrsetiketsor::Edit6, "0", "Yan yana etiket sayısı sıfırdan büyük olmalıdır."},
        {&Tfmrsetiketsor::Edit4, "-1", "Sayfanın Sol Boşluğu eksi olamaz."},
        {&Tfmrsetiketsor::Edit1, "30x", "Sayfanın Yüksekliği: '30x' geçerli bir sayı değil."},
        {&Tfmrsetiketsor::Edit12, "yok.fr3", "\"yok.fr3\" etiket dizaynı bulunamadı: yok adlı rapor dizaynı yok."},
    };
    for (const Case& c : cases) {
        host.clear();
        open(&accounts, "KART", [&](Tfmrsetiketsor& f) {
            (f.*c.edit)->setText(c.value);
            EXPECT_FALSE(QFile::exists(list(f)));
        });
        EXPECT_EQ(host.texts(), QStringList{c.message});
    }

    host.clear();
    MemDataSet partial;
    for (const char* f : {"FIRMA", "YETKILI", "ADRES", "SEMT", "SEHIR", "POSKODU"}) partial.addField(QLatin1String(f), u'V', 60);
    partial.Open();
    // The row is needed to get past the check for an empty list; only then can the missing TELEFON
    // field be reported.
    partial.appendRow({"F", "Y", "A", "S", "Ş", "P"});
    open(&partial, "KART", [&](Tfmrsetiketsor& f) { EXPECT_FALSE(QFile::exists(list(f))); });
    EXPECT_EQ(host.texts(), QStringList{"TELEFON alanı tanımlı değil"});

    host.clear();
    MemDataSet empty;
    empty.addField("FIRMA", u'V', 10);
    empty.Open();
    // These calls bypass open() because no dialog should appear. A data set without rows and a
    // null pointer must end in the same warning.
    mrsetiketsorAc(&empty, "KART");
    mrsetiketsorAc(nullptr, "KART");
    EXPECT_EQ(host.texts(), (QStringList{"Listelenecek kayıt bulunamadı", "Listelenecek kayıt bulunamadı"}));
    EXPECT_EQ(host.lastCaption(), "Uyarı");
}

QDateTime at(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// The warehouse stock report through its delivered layout: two depots, three items.
class WarehouseReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        firm.createTables({"DEPO", "STOK", "STOKHAR", "PARL", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "YSAHA"});
        vx::testing::copyDeliveredRows(firm.db(), "YRAPHARM", "RKODU IN ('L_SORDEPODURUM', 'R_STOKDEPODURUM')");
        Database& db = firm.db();
        db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')");
        db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D2', 'Şube')");
        db.exec("INSERT INTO STOK (STOKKOD, CINSI) VALUES ('S1', 'Vida')");
        db.exec("INSERT INTO STOK (STOKKOD, CINSI) VALUES ('S2', 'Somun')");
        // GC decides the column: "G" counts as incoming and "C" as outgoing. For S1 in D1 that is
        // 10 in and 3 out, a balance of 7; S1 in D2 is kept apart with its own 5.
        const struct {
            int refno;
            const char *depo, *stok, *gc;
            double miktar;
        } moves[] = {{1, "D1", "S1", "G", 10}, {2, "D1", "S1", "C", 3}, {3, "D1", "S2", "G", 1250}, {4, "D2", "S1", "G", 5}};
        // Every movement carries KAL-7 as a marker. The layout's hidden band would print it, so
        // its absence from the PDF proves that the band was left out.
        for (const auto& m : moves)
            db.exec("INSERT INTO STOKHAR (REFNO, DEPOKOD, STOKKOD, GC, MIKTAR, BCARPAN, TARIH, KALITEKOD)"
                    " VALUES (:R, :D, :S, :G, :M, 1, :T, 'KAL-7')",
                    {{"R", m.refno}, {"D", m.depo}, {"S", m.stok}, {"G", m.gc}, {"M", m.miktar}, {"T", at(2024, 1, 10)}});
    }
    // The window must go before the firm member closes its database. The QPointer turns null if
    // the window is already gone, and deleting null does nothing.
    void TearDown() override { delete form.data(); }

    QTemporaryDir dir;
    vx::testing::TempFirm firm;
    QPointer<Tfsordepodurum> form;
};

TEST_F(WarehouseReportTest, PrintsThroughItsDeliveredLayoutWithoutTheHiddenBand)
{
    vx::testing::SessionScope scope(firm.db());
    vx::testing::ScriptedDialogHost host;
    form = sordepodurumAc(QString());
    const QString pdf = dir.filePath("depo.pdf");
    {
        // The braces end the PDF redirect before the second half of the test, which needs the real
        // raporYazdir in the seam to get a preview.
        auto engine = vx::testing::printIntoPdf(pdf);
        form->ToolButton7->click();
    }
    ASSERT_TRUE(host.texts().isEmpty()) << host.texts().join('\n').toStdString();
    const QStringList text = vx::testing::pdfLines(pdf);
    ASSERT_GE(text.size(), 8) << text.join('\n').toStdString();
    EXPECT_TRUE(text.value(0).startsWith("Depo Bakiye Listesi Sayfa No : 1"));
    EXPECT_TRUE(text.value(1).contains(QDate::currentDate().toString("dd.MM.yyyy") + " / "));
    EXPECT_EQ(text.value(2), "Depo Kodu : D1 / Merkez");
    EXPECT_EQ(text.value(3), "Stok Kod Stok Adı Gir. Miktar Çık. Miktar Bakiye");
    EXPECT_EQ(text.value(4), "S1 Vida 10,00 3,00 7,00");
    EXPECT_EQ(text.value(5), "S2 Somun 1.250,00 0,00 1.250,00");
    EXPECT_EQ(text.value(6), "Depo Kodu : D2 / Şube");
    // Each depot starts with its own heading lines, so D2's single item comes two lines after its
    // "Depo Kodu" line. The closing count of 3 is the number of item rows over both depots.
    EXPECT_EQ(text.value(8), "S1 Vida 5,00 0,00 5,00");
    EXPECT_EQ(text.value(9), "Listelenen Kayıt : 3");
    EXPECT_EQ(text.size(), 10);
    const QString all = text.join('\n');
    EXPECT_FALSE(all.contains("KAL-7")) << "the movement band is hidden";
    EXPECT_FALSE(all.contains("Kalite Kod")) << "so is its caption";

    // "&Liste" lists and opens the preview.
    auto engine = raporYazdirSeam().scoped(raporYazdir);
    QStringList shown;
    host.onModal("RaporOnizleme", [&] {
        shown << "önizleme";
        return int(mrOk);
    });
    QTest::keyClick(form, Qt::Key_Return);
    EXPECT_EQ(shown, QStringList{"önizleme"});
}

} // namespace
