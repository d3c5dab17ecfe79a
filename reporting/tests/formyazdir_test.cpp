/*
 * Prints one invoice through FormYazdir and checks what reaches the preview, the mail form, a
 * print command and a PDF. The fixture stores the layout as YRAPHAR rows, one for the page
 * settings and one per cell, and supplies the lines, header and accounts as in-memory datasets.
 * Tests queue dialog answers in the order printing will need them, then call print or previewPages
 * with a mode: E for the preview, M for mail, Y for the printer, empty to ask. Some also check
 * that the account dataset gets its position and open state back.
 */
#include "reporting/formyazdir.h"

#include "core/dataset/dbdataset.h"
#include "core/installsettings.h"
#include "core/tests/businessfixture.h"
#include "reporting/ekryaz.h"
#include "reporting/fbasadrsor.h"
#include "reporting/formyazici.h"
#include "reporting/printsor.h"
#include "reporting/tests/pdftext.h"
#include "framework/formregistry.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;

namespace {

// An invoice of three lines on pages of two, with header, detail, carry-over, discount and
// footer cells; its account among two in a dataset of the form.
class FormYazdirTest : public vx::testing::BusinessTest {
protected:
    FormYazdirTest() : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "SERVIS", "KART"}) {}

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Settings go to a file in the temporary directory, so the setPrinting call in one test
        // does not touch a real configuration.
        InstallSettings::setPath(dir.filePath(QStringLiteral("vx5.conf")));
        session().GenelKlasor = dir.filePath(QStringLiteral("S_GENEL"));
        insert("SERVIS", {{"FIRMAADI", "Vorta Ltd."}});

        // Page length 20 and two detail lines per page, so the three lines below split as 2 + 1.
        header("F_FAT1", 20, 2);
        cell("", "STKFIS", "'Fatura '+FISNO", 1, 1);
        cell("", "KARTADR", "FIRMA+' / '+SEHIR", 2, 1);
        cell("", "servis", "FIRMAADI", 2, 60);
        // Detail cells give the row of the first line; the second prints one row lower, at 6.
        // DETSIRA counts within the page, so ST-3 is number 1 on page two.
        cell("H", "GECFAT", "DETSIRA", 5, 1, 2);
        cell("H", "GECFAT", "STOKKOD", 5, 4, 8);
        cell("H", "GECFAT", "TUTARTL", 5, 13, 10, 2);
        // The N cells carry the running total over a page break: 100 + 200 = 300 prints at row 15
        // of page one and again at row 4 of page two. Page one has no upper figure and the last
        // page no lower one.
        cell("N", "", "NAKLI_USTYEKUN", 4, 1, 30, 2);
        cell("N", "", "NAKLI_ALTYEKUN", 15, 1, 30, 2);
        // ISKY gives a discount's rate and ISKT its amount, worked out per page. On page one the
        // first is 10% of 100 and 200, so 30,00; the second is 5% of the 180 left of ST-2, so
        // 9,00. Page two's line has no discount, which leaves a bare percent sign.
        cell("", "", "'%'+ISKY(1)", 12, 1);
        cell("", "", "ISKT(1)", 12, 10, 10, 2);
        cell("", "", "'%'+ISKY(2)", 13, 1);
        cell("", "", "ISKT(2)", 13, 10, 10, 2);
        // Prints on the last page only. The number is padded to 10 places, adding four blanks
        // after the text's own one.
        cell("S", "STKFIS", "'Toplam: '+GENTOPC", 10, 1, 10, 2);

        lines.addField(QStringLiteral("STOKKOD"), u'V', 30);
        lines.addField(QStringLiteral("TUTARTL"), u'F');
        lines.addField(QStringLiteral("ISKONTO"), u'F');
        lines.addField(QStringLiteral("ISKONTO2"), u'F');
        lines.addField(QStringLiteral("ISKONTO3"), u'F');
        lines.Open();
        lines.appendRow({QStringLiteral("ST-1"), 100.0, 10.0, 0.0, 0.0});
        lines.appendRow({QStringLiteral("ST-2"), 200.0, 10.0, 5.0, 0.0});
        lines.appendRow({QStringLiteral("ST-3"), 50.0, 0.0, 0.0, 0.0});
        // Starting from the last row gives the later RecNo check its meaning: printing has to go
        // back to the first line by itself.
        lines.Last();

        head.addField(QStringLiteral("FISNO"), u'V', 20);
        head.addField(QStringLiteral("KODU"), u'V', 20);
        head.addField(QStringLiteral("GENTOPC"), u'F');
        head.Open();
        // 341 is simply the stored value; the lines net of discount come to 350 - 30 - 9 = 311, so
        // a total recomputed from them would show up.
        head.appendRow({QStringLiteral("A-17"), QStringLiteral("K2"), 341.0});

        for (const char* f : {"KODU", "FIRMA", "ADRES", "SEMT", "SEHIR", "VDAIRE", "VNUMARA"})
            accounts.addField(QLatin1String(f), u'V', 60);
        accounts.Open();
        accounts.appendRow({"K1", "Birinci A.Ş.", "Adres 1", "Kadıköy", "İSTANBUL", "Kadıköy", "111"});
        accounts.appendRow({"K2", "Özgür İnşaat", "Çamlıca Mah.", "Üsküdar", "İSTANBUL", "Üsküdar", "222"});
        // The cursor rests on K1 while print asks for K2, so a position that is not restored is
        // visible afterwards.
        accounts.First();
        owner.dataSets = {{QStringLiteral("STKFIS"), &head}, {QStringLiteral("KART"), &accounts}};
    }
    void TearDown() override
    {
        // Both point into the temporary directory, which goes away with this fixture, so they are
        // cleared before the next test.
        InstallSettings::setPath(QString());
        session().GenelKlasor.clear();
    }

    // SECTIP M marks the row with the page settings; cell rows leave it empty. The counter is
    // shared with cell() so that RAPHARNO stays unique. With yaztip D the pages go to the print
    // command, with W to the printer named, for which one test gives a PDF path.
    void header(const char* code, int xheight, int xwidth, const char* yaztip = "D", const char* printerName = "")
    {
        insert("YRAPHAR", {{"RAPHARNO", ++no}, {"RKODU", code}, {"RAPNO", "01"}, {"SECTIP", "M"}, {"SECDIZ", "F"},
                           {"DEFRAP", "E"}, {"SADI", "Fatura"}, {"XTOP", 0}, {"XLEFT", 0}, {"XHEIGHT", xheight},
                           {"XWIDTH", xwidth}, {"YCINS", "D"}, {"YAZTIP", yaztip}, {"YAZPRNNAME", printerName},
                           {"YAZFONTNAME", "DejaVu Sans Mono"}, {"YAZFONTSIZE", 7}});
    }
    // yatay is the row and dikey the column, both counted from 1. A boy of 0 leaves the text at
    // its full length, and getdec sets the decimals.
    void cell(const char* doktip, const char* dosya, const char* saha, int yatay, int dikey, int boy = 0, int getdec = 0,
              const char* code = "F_FAT1")
    {
        insert("YRAPHAR", {{"RAPHARNO", ++no}, {"RKODU", code}, {"RAPNO", "01"}, {"SECTIP", ""}, {"SECDIZ", "F"},
                           {"DOSYA", dosya}, {"SAHA", QString::fromUtf8(saha)}, {"YATAY", yatay}, {"DIKEY", dikey},
                           {"BOY", boy}, {"DOKTIP", doktip}, {"GETDEC", getdec}});
    }
    void print(const QString& mode, const QString& code = QStringLiteral("F_FAT1"))
    {
        // The account code goes in as k2 while the row holds K2, so finding the account relies on
        // a match that ignores case.
        FormYazdir(code, QString(), &lines, &head, &accounts, QStringLiteral("KODU"), QStringLiteral("k2"), &owner, mode, 0);
    }
    // The pages as the preview shows them, trailing blanks cut.
    QList<QStringList> previewPages(const QString& mode = QStringLiteral("E"))
    {
        QList<QStringList> pages;
        // This one handler serves the preview of each page in turn, so pages collects them in
        // print order.
        dialogs.onModal("Tfekryaz", [&] {
            QStringList shown;
            for (const QString& l : fekryaz->Memo1->toPlainText().split(u'\n')) {
                EXPECT_EQ(l.size(), 132);
                shown << QString(l).replace(QRegularExpression(QStringLiteral(" +$")), QString());
            }
            pages << shown;
            return int(mrOk);
        });
        print(mode);
        return pages;
    }

    QTemporaryDir dir;
    MemDataSet lines, head, accounts;
    PrintOwner owner;
    int no = 0;
};

struct Text {
    int row, column;
    const char* text;
};

// A page of 20 lines with these texts, as the preview shows it (trailing blanks cut).
QStringList pageOf(std::initializer_list<Text> texts)
{
    TFormYazici p;
    // Has to equal the XHEIGHT passed to header(), or the expected page differs from the printed
    // one in its number of lines.
    p.SayfaBoyu = 20;
    for (const Text& t : texts) p.Yaz(t.row, t.column, QString::fromUtf8(t.text));
    QStringList lines;
    p.SatirlariAl(lines, true);
    return lines;
}

QStringList page1()
{
    // One text may cover neighbouring cells: " 1 ST-1" joins the two-wide number at column 1 and
    // the code at column 4.
    return pageOf({{1, 1, "Fatura A-17"},
                                   {2, 1, "Özgür İnşaat / İSTANBUL"},
                                   {2, 60, "Vorta Ltd."},
                                   {5, 1, " 1 ST-1"},
                                   {5, 13, "    100,00"},
                                   {6, 1, " 2 ST-2"},
                                   {6, 13, "    200,00"},
                                   {12, 1, "%10"},
                                   {12, 10, "30,00"},
                                   {13, 1, "%5"},
                                   {13, 10, "9,00"},
                                   {15, 1, "ARA TOPLAM   :          300,00"}});
}
QStringList page2()
{
    return pageOf({{1, 1, "Fatura A-17"},
                                   {2, 1, "Özgür İnşaat / İSTANBUL"},
                                   {2, 60, "Vorta Ltd."},
                                   {4, 1, "NAKLİ YEKÜN  :          300,00"},
                                   {5, 1, " 1 ST-3"},
                                   {5, 13, "     50,00"},
                                   {10, 1, "Toplam:     341,00"},
                                   {12, 1, "%"},
                                   {13, 1, "%"}});
}

} // namespace

TEST_F(FormYazdirTest, ScreenShowsEachPageWithItsCells)
{
    dialogs.answer(mrOk); // the question before page 2
    const QList<QStringList> pages = previewPages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0], page1());
    EXPECT_EQ(pages[1], page2());
    EXPECT_EQ(dialogs.texts(), QStringList{"Yazıcı yeni döküm için hazır olduğunda tamama basınız"});
    // The account is back at its record, the lines at their first one, the address closed.
    EXPECT_EQ(accounts.FieldByName("KODU").asString(), "K1");
    EXPECT_EQ(lines.RecNo(), 1);
    EXPECT_FALSE(dbDeri().kartAdr().Active());
    EXPECT_FALSE(dbDeri().servis().Active());
}

TEST_F(FormYazdirTest, MailModeHandsOneTrimmedBodyPerPage)
{
    QStringList bodies;
    QList<QStringList> recipients;
    ScopedFormOpener undo(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
        recipients << (o.ek.value("Kodlar").toStringList() + o.ek.value("Adlar").toStringList()
                       + o.ek.value("Adresler").toStringList());
        EXPECT_TRUE(o.ek.value("Konu").toString().isEmpty());
        EXPECT_TRUE(o.ek.value("EkDosya").toString().isEmpty());
        bodies << o.ek.value("Govde").toString();
        return nullptr;
    });
    dialogs.answer(mrOk);
    print(QStringLiteral("M"));
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_EQ(recipients[0], QStringList({"", "", ""}));
    EXPECT_TRUE(bodies[0].startsWith(QStringLiteral("Fatura A-17\r\nÖzgür İnşaat / İSTANBUL")));
    EXPECT_TRUE(bodies[1].contains(QStringLiteral("\r\nNAKLİ YEKÜN  :          300,00\r\n")));
    EXPECT_FALSE(bodies[0].contains(QStringLiteral(" \r\n")));
    // Twenty lines, each ended, blank ones included; a body joined without a final break would
    // count 19.
    EXPECT_EQ(bodies[0].count(QStringLiteral("\r\n")), 20);
    EXPECT_EQ(dialogs.texts(), QStringList{"Yazıcı yeni döküm için hazır olduğunda tamama basınız"});
}

TEST_F(FormYazdirTest, AskedPrinterModeSendsPagesToThePrintCommandInTheOrderOfItsMessages)
{
    const QString script = dir.filePath(QStringLiteral("yazdir.sh"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script appends the file named by its last argument, so both pages end up in one copy
    // whether they come in one call or several.
    f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do last=\"$a\"; done\ncat \"$last\" >> \"%1/copy.bin\"\n")
                .arg(dir.path())
                .toUtf8());
    // Closing comes before the run: it flushes the text, and Linux refuses to execute a file still
    // open for writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    InstallSettings::setPrinting(script, QString(), QString());

    dialogs.onModal("Tfprintsor", [] {
        fprintsor->btnYazici->click();
        return int(mrOk);
    });
    dialogs.answer(mrYes); // Yazıcı hazır mı?
    dialogs.answer(mrOk);  // page 2
    dialogs.answer(mrOk);  // done
    print(QString());
    EXPECT_EQ(dialogs.texts(), QStringList({"Yazıcı hazır mı?", "Yazıcı yeni döküm için hazır olduğunda tamama basınız",
                                            "Döküm tamamlanmıştır"}));
    QFile copy(dir.filePath(QStringLiteral("copy.bin")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QByteArray bytes = copy.readAll();
    // Two pages of 20 lines, each opening with condensed print and its length.
    EXPECT_EQ(bytes.count("\r\n"), 40);
    // The control codes take the place of the title's first letters.
    EXPECT_EQ(bytes.left(13), QByteArray("\x0f" "atu\x1b" "C\x14" "A-17\r\n"));
    EXPECT_TRUE(bytes.contains(yaziciBaytlari(QStringLiteral("Özgür İnşaat / İSTANBUL"))));
    EXPECT_TRUE(bytes.contains(yaziciBaytlari(QStringLiteral("NAKLİ YEKÜN  :          300,00"))));

    // A mode the caller gives prints without asking and without the closing word.
    dialogs.clear();
    dialogs.answer(mrOk);
    print(QStringLiteral("Y"));
    EXPECT_EQ(dialogs.texts(), QStringList{"Yazıcı yeni döküm için hazır olduğunda tamama basınız"});
}

TEST_F(FormYazdirTest, PrinterOfTheWindowsRouteIsAPdfThatReadsBack)
{
    // Only the settings row goes; the cells have an empty SECTIP and stay. The new row sets XWIDTH
    // to 0, which lifts the limit of two lines, so all three share one page, ST-3 is numbered 3
    // and no page question needs an answer.
    db().exec("DELETE FROM YRAPHAR WHERE SECTIP='M'");
    const QString pdf = dir.filePath(QStringLiteral("fatura.pdf"));
    header("F_FAT1", 20, 0, "W", pdf.toUtf8().constData());
    print(QStringLiteral("Y"));
    // The reader's spacing is its own: words compared with single blanks.
    const QString text = vx::testing::pdfText(pdf).simplified();
    for (const char* expected : {"Fatura A-17", "Özgür İnşaat / İSTANBUL Vorta Ltd.", "1 ST-1 100,00", "2 ST-2 200,00",
                                 "3 ST-3 50,00", "Toplam: 341,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_FALSE(text.contains(QStringLiteral("ARA TOPLAM"))); // one page: no carry-over
}

TEST_F(FormYazdirTest, RefusalsPrintNothing)
{
    // Four attempts leave three messages, because closing the printer dialog is silent. The mail
    // counter shows that neither refused mail run got as far as opening its form.
    int mails = 0;
    ScopedFormOpener undo(QStringLiteral("Tfmailsend"), [&](const FormOptions&) -> QWidget* {
        ++mails;
        return nullptr;
    });
    // A header being edited.
    head.Edit();
    print(QStringLiteral("M"));
    // Back to browse state, or the attempts below would stop at the same message.
    head.Cancel();
    // No layout for the code, and the dialog closed without a choice.
    print(QStringLiteral("M"), QStringLiteral("F_YOK"));
    dialogs.onModal("Tfprintsor", [] { return int(mrCancel); });
    print(QString());
    // "Yazıcı hazır mı?" answered no.
    dialogs.onModal("Tfprintsor", [] {
        fprintsor->btnYazici->click();
        return int(mrOk);
    });
    dialogs.answer(mrNo);
    print(QString());
    EXPECT_EQ(dialogs.texts(), QStringList({"Önce kaydetmelisiniz.", "Mevcut dizayn yok", "Yazıcı hazır mı?"}));
    EXPECT_EQ(mails, 0);
    EXPECT_EQ(accounts.FieldByName("KODU").asString(), "K1");
}

TEST_F(FormYazdirTest, PageLengthOutsideThePageIsRefusedBeforePageOne)
{
    int mails = 0;
    ScopedFormOpener undo(QStringLiteral("Tfmailsend"), [&](const FormOptions&) -> QWidget* {
        ++mails;
        return nullptr;
    });
    // A page length of 0 leaves no valid row, and the exception has to come before a mail form
    // opens or a question is asked.
    db().exec("UPDATE YRAPHAR SET XHEIGHT=0 WHERE SECTIP='M'");
    try {
        print(QStringLiteral("M"));
        ADD_FAILURE() << "printed";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Yazıcı için hatalı satır ve/veya sütun bilgisi girildi.");
    }
    EXPECT_EQ(mails, 0);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // The account stays as it was found: closed when it was closed.
    accounts.Close();
    // This attempt starts from a closed account: the cleanup has to run while the exception
    // unwinds and leave it closed again.
    EXPECT_THROW(print(QStringLiteral("M")), std::runtime_error);
    EXPECT_FALSE(accounts.Active());
    EXPECT_FALSE(dbDeri().kartAdr().Active());
}

TEST_F(FormYazdirTest, ChangedAddressPrintsWhileTheAccountKeepsItsOwn)
{
    param("FATADRSOR", "E");
    dialogs.answer(mrYes); // Adres değişikliği yapacak mısınız?
    dialogs.onModal("Tffbasadrsor", [] {
        ffbasadrsor->edtFIRMA->setText(QStringLiteral("Özgür İnşaat Şube"));
        ffbasadrsor->edtSEHIR->setText(QStringLiteral("ANKARA"));
        ffbasadrsor->btnTamamClick();
        return int(mrOk);
    });
    dialogs.answer(mrOk);
    const QList<QStringList> pages = previewPages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0][1].startsWith(QStringLiteral("Özgür İnşaat Şube / ANKARA")));
    EXPECT_EQ(dialogs.texts().first(), QStringLiteral("Adres değişikliği yapacak mısınız?"));
    // Printing put the cursor back on its earlier record, so K2 has to be found before its fields
    // are read.
    accounts.Locate("KODU", "K2");
    EXPECT_EQ(accounts.FieldByName("FIRMA").asString(), "Özgür İnşaat");
    EXPECT_EQ(accounts.FieldByName("SEHIR").asString(), "İSTANBUL");

    // Cancelled, the account's own values print.
    dialogs.clear();
    // The parameter is still set, so the question comes up again and needs its answer queued anew
    // after the clear.
    dialogs.answer(mrYes);
    dialogs.onModal("Tffbasadrsor", [] {
        ffbasadrsor->edtFIRMA->setText(QStringLiteral("Değişmeyecek"));
        return int(mrCancel);
    });
    dialogs.answer(mrOk);
    const QList<QStringList> again = previewPages();
    EXPECT_TRUE(again[0][1].startsWith(QStringLiteral("Özgür İnşaat / İSTANBUL")));
}
