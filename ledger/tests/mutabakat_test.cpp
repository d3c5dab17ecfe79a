/*
 * Tests the reconciliation letter, which tells an account the number and amounts of its sales and
 * purchase invoices for a period. Each test stores documents, opens the dialog on an account and
 * then either computes directly or presses a button. The figures travel from hesapla() into the
 * parameters of the report request, and from there into the preview or into a PDF that goes to the
 * mail composer. The print engine and the composer are replaced through scoped hooks, which the
 * tests set before they trigger the dialog.
 */
#include "ledger/mhmutabakatformu.h"
#include "ledger/tests/babsfixture.h"

#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "reporting/tests/pdftext.h"
#include "framework/formregistry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace vx;
using vx::testing::BabsBelge;

namespace {

class Mutabakat : public vx::testing::BabsTest {
protected:
    // Points the mail folder into the test's own temporary directory. Members are constructed
    // before this body runs, so temp already has its path. No test creates the "mail" subfolder
    // itself.
    Mutabakat() { session().MailTempKlasoru = temp.path() + "/mail"; }
    // Calls FormShow() by hand because the dialog is never shown on screen, and fills in the
    // account afterwards, as a user would.
    std::unique_ptr<Tfmhmutabakatformu> dialog(const QString& kodu)
    {
        auto d = std::make_unique<Tfmhmutabakatformu>();
        d->FormShow();
        d->Edtkart->setText(kodu);
        return d;
    }
    QTemporaryDir temp;
};

TEST_F(Mutabakat, EachSideOnlyAboveTheLimitWithVat)
{
    // A document is given as account, number, date, kind, amount before VAT and amount with VAT.
    // The limit is 5000 and applies to the sum of a side, not to a single document: two sales of
    // 5000 make 10000 and count. The sum must be above the limit, so exactly 5000 gives zeros.
    // Returns taken join the purchases (5900 + 1180 = 7080), and returns given join the sales
    // (5310 + 590 = 5900). The last day counts up to its end: 31 March 23:00 is in, 1 April 00:00
    // is out.
    struct Case {
        const char* what;
        QList<BabsBelge> belgeler;
        QStringList figures; // bsadet, bsktutar, bstutar, baadet, baktutar, batutar
    } cases[] = {
        {"sales of 10,000 with VAT shown, purchases of 3,000 are all 0",
         {{"C1", "F_1", at(3, 2), "Satış", 4237.29, 5000}, {"C1", "F_2", at(3, 20), "Satış", 4237.29, 5000},
          {"C1", "F_3", at(3, 21), "Alış", 2542.37, 3000}},
         {"2,00", "8.474,58", "10.000,00", "0,00", "0,00", "0,00"}},
        {"returns add to their side: taken with purchases, given with sales",
         {{"C1", "F_1", at(3, 2), "Alış", 5000, 5900}, {"C1", "F_2", at(3, 3), "İade Alınan", 1000, 1180},
          {"C1", "F_3", at(3, 4), "Satış", 4500, 5310}, {"C1", "F_4", at(3, 5), "İade Verilen", 500, 590}},
         {"2,00", "5.000,00", "5.900,00", "2,00", "6.000,00", "7.080,00"}},
        {"just above with VAT, below before it: figures in the letter",
         {{"C1", "F_1", at(3, 2), "Satış", 4300, 5074}},
         {"1,00", "4.300,00", "5.074,00", "0,00", "0,00", "0,00"}},
        {"exactly the limit with VAT is no figure",
         {{"C1", "F_1", at(3, 2), "Satış", 4237.29, 5000}},
         {"0,00", "0,00", "0,00", "0,00", "0,00", "0,00"}},
        {"unnumbered documents, other series, other accounts and other months count nowhere",
         {{"C1", "F_1", at(3, 31, 23, 0), "Satış", 6000, 7080}, {"C1", "", at(3, 2), "Satış", 9000, 9000},
          {"C1", QVariant(), at(3, 2), "Satış", 9000, 9000}, {"C1", "G_1", at(3, 2), "Satış", 9000, 9000},
          {"C2", "F_2", at(3, 2), "Satış", 9000, 9000}, {"C1", "F_3", at(4, 1, 0, 0), "Satış", 9000, 9000}},
         {"1,00", "6.000,00", "7.080,00", "0,00", "0,00", "0,00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected figures cover this case's documents alone, although the cases reuse numbers
        // such as F_1, so documents() has to replace what the previous case stored.
        documents(c.belgeler);
        auto d = dialog("C1");
        ASSERT_TRUE(d->hesapla());
        QStringList got;
        // The outer loop fixes the order of the figures, whatever order the request has them in. A
        // missing parameter makes the list shorter, and the comparison fails.
        for (const char* p : {"bsadet", "bsktutar", "bstutar", "baadet", "baktutar", "batutar"})
            for (const RaporParametre& r : d->istek().Parametreler)
                if (r.Ad == QLatin1String(p)) got << r.Deger.toString();
        EXPECT_EQ(got, c.figures);
    }
}

TEST_F(Mutabakat, TheFormComparesBeforeVatTheLetterWithIt)
{
    documents({{"C1", "F_1", at(3, 2), "Satış", 4300, 5074}});
    // The same sale falls on different sides of the limit of 5000. The form compares 4300 before
    // VAT, so the sale gets no line of its own and goes into the total for the others. The letter
    // compares 5074 with VAT, so it reports the sale.
    const BabsSonuc form =
        babsVeriAl(db(), {babsFisTurleri("BS"), QDate(2024, 3, 1), QDate(2024, 3, 31), "F_"}, QString(), 5000);
    EXPECT_TRUE(form.satirlar.isEmpty());
    EXPECT_EQ(form.digerMalVeHizTop, 4300);
    const MutabakatRakamlari letter = mutabakatHesapla(db(), "C1", QDate(2024, 3, 1), QDate(2024, 3, 31), "F_", 5000);
    EXPECT_EQ(letter.satis.adet, 1);
    EXPECT_EQ(letter.satis.kdvDahil, 5074);
}

TEST_F(Mutabakat, TheDialogOpensOnTheWorkingMonthWithItsHint)
{
    auto d = dialog(QString());
    EXPECT_EQ(d->windowTitle(), "Mutabakat Formu");
    EXPECT_EQ(d->aDateEdit1->date(), QDate(2024, 3, 1));
    EXPECT_EQ(d->aDateEdit2->date(), QDate(2024, 3, 31));
    EXPECT_EQ(d->Label1->text(), QString::fromUtf8("Hesaplamaların doğru olması için;\nfaturadaki evrak numarası dolu "
                                                   "olmalıdır\nve parametre ile belirlenen karakter ile başlamalıdır."));
    EXPECT_EQ(d->BitBtn2->text(), "&Tamam");
    EXPECT_EQ(d->BitBtn1->text(), "Mail Gönder");
    EXPECT_EQ(d->BitBtn3->text(), "Çı&kış");
    // Being the default button, this one answers Enter in the dialog.
    EXPECT_TRUE(d->BitBtn2->isDefault());
    EXPECT_EQ(d->Edtkart->XlTable, "KART");
    EXPECT_EQ(d->Edtkart->XlFilter, "CKP='K'");
}

TEST_F(Mutabakat, NoAccountComputesPrintsAndSendsNothing)
{
    // Counts calls to the print engine and the composer. Both must stay at zero, since the message
    // alone could appear and the work still go on.
    int printed = 0, mailed = 0;
    auto engine = raporYazdirSeam().scoped([&](const RaporYazdirIstegi&) { ++printed; });
    ScopedFormOpener mail(QStringLiteral("Tfmailsend"), [&](const FormOptions&) -> QWidget* {
        ++mailed;
        return nullptr;
    });
    // An account made only of blanks must be treated like none at all.
    auto d = dialog("   ");
    for (QPushButton* b : {d->BitBtn2, d->BitBtn1}) {
        SCOPED_TRACE(b->text().toStdString());
        // Cleared for each button, so that the second one has to raise the message itself.
        dialogs.clear();
        b->click();
        EXPECT_EQ(dialogs.texts(), QStringList{"Cari Kod Seçiniz."});
    }
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(mailed, 0);
    EXPECT_FALSE(QFileInfo::exists(Tfmhmutabakatformu::mailDosyasi()));
}

TEST_F(Mutabakat, ThePreviewShowsTheLetterWithItsFigures)
{
    // The two sales add up to 12.345,60 before VAT and 14.567,81 with it. The purchase of 7080 is
    // also above the limit, so both sides of the letter carry figures.
    documents({{"C1", "F_1", at(3, 2), "Satış", 10000, 11800}, {"C1", "F_2", at(3, 3), "Satış", 2345.6, 2767.81},
               {"C1", "F_3", at(3, 4), "Alış", 6000, 7080}});
    const QString pdf = temp.filePath("onizleme.pdf");
    QList<RaporYazdirIstegi> requests;
    auto engine = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) { requests << r; });
    auto d = dialog("C1");
    // Enter reaching the form computes and previews as "&Tamam" does.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(d.get(), &enter);
    // Exactly one request: Enter must not reach both the form's own handling and the default
    // button.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].Cikti, RaporCikti::Onizleme);
    EXPECT_EQ(requests[0].DizaynKodu, "R_MUTABAKATFORMU");
    const QStringList text = vx::testing::pdfLines(pdf);
    const QString all = text.join(u'\n');
    for (const char* want :
         {"Sayın ;", "Bir Ltd.", "Adres: Cad. 1", "Moda / İSTANBUL", "Email :c1@ornek.com", "Vergi No :123 456 78 90",
          "Konu : Ba / Bs Raporları Hakkında",
          "01.03.2024-31.03.2024 tarihleri arasında yapmış olduğumuz alışlar ve satışlar ile ilgili fatura adet",
          "ve tutarları aşağıdaki gibidir. Mutabakatınızın tarafımıza bildirilmesini rica ederiz.",
          "Satışlarımız (Bs)", "Ftr Adedi : 2,00", "Ftr Tutarı (KDV Hariç) : 12.345,60",
          "Ftr Tutarı (KDV Dahil) : 14.567,81", "Alışlarımız (Ba)", "Ftr Tutarı (KDV Dahil) : 7.080,00",
          "Saygılarımızla", "Vorta Yazılım", "Mutabıkız / Mutabık Değiliz", "Kaşe / İmza", "Tel: 2165551234",
          "Fax : 2165551235", "Mail : info@vorta.com.tr",
          "Not : Mutabık değil isek raporları gösteren bir ekstrenin tarafımıza fakslamanızı rica ederiz."})
        EXPECT_TRUE(all.contains(QString::fromUtf8(want))) << want << "\n" << all.toStdString();
}

TEST_F(Mutabakat, MailWritesThePdfAndHandsItToTheComposer)
{
    documents({{"C1", "F_1", at(3, 2), "Satış", 10000, 11800}});
    // Passes the request on to the real printing, because the checks below read the PDF that it
    // writes.
    auto engine = raporYazdirSeam().scoped([](const RaporYazdirIstegi& r) { raporYazdir(r); });
    QStringList composed;
    // Takes the composer's place and flattens its options into eleven strings, in the order the
    // comparison below expects. Returning null means that no window is opened.
    ScopedFormOpener mail(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
            const QStringList kodlar = o.ek.value("Kodlar").toStringList();
            const QStringList adlar = o.ek.value("Adlar").toStringList();
            const QStringList adresler = o.ek.value("Adresler").toStringList();
            const QString hesap = o.ek.value("Gonderen").toString();
            const QString konu = o.ek.value("Konu").toString();
            const QString kartTipi = o.ek.value("KartTipi").toString();
            const QString govde = o.ek.value("Govde").toString();
            QWidget* sahip = o.owner;
            const QString html = o.ek.value("HtmlDosya").toString();
            const QString ek = o.ek.value("EkDosya").toString();
            const bool hemen = o.ek.value("Hemen").toBool();
            composed << kodlar.join(',') << adlar.join(',') << adresler.join(',') << hesap << konu << kartTipi << govde
                     << html << ek << QString::number(hemen) << QString::number(sahip != nullptr);
            return nullptr;
    });
    auto d = dialog("C1");
    d->BitBtn1->click();
    const QString pdf = temp.path() + "/mail/mutabakat-1.pdf";
    // The last two entries are flags: "0" says that the mail is not to be sent at once, and "1"
    // that the composer was given an owner window.
    EXPECT_EQ(composed, (QStringList{"C1", "C1", "c1@ornek.com", "", "Vorta Yazılım- Mutabakat Forumu", "K", "", "",
                                     pdf, "0", "1"}));
    // Mailing must not accept the dialog.
    EXPECT_EQ(d->result(), QDialog::Rejected);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(vx::testing::pdfText(pdf).contains("11.800,00"));
    // The document title is the same text as the mail's subject.
    EXPECT_EQ(vx::testing::pdfInfo(pdf, "Title"), "Vorta Yazılım- Mutabakat Forumu");
    EXPECT_TRUE(vx::testing::pdfInfo(pdf, "Author").isEmpty());
    EXPECT_TRUE(vx::testing::pdfInfo(pdf, "Creator").isEmpty());

    // The next letter writes over the same file; an account without e-mail still opens the composer.
    documents({{"C2", "F_1", at(3, 2), "Satış", 20000, 23600}});
    composed.clear();
    auto d2 = dialog("C2");
    d2->BitBtn1->click();
    // Only the recipient entries matter here: code, name and address.
    EXPECT_EQ(composed.mid(0, 3), (QStringList{"C2", "C2", ""}));
    // One file in the folder shows that the second letter took the first one's name rather than a
    // new one. The figures below show that its content was replaced too.
    EXPECT_EQ(QDir(temp.path() + "/mail").entryList(QDir::Files), QStringList{"mutabakat-1.pdf"});
    const QString text = vx::testing::pdfText(pdf);
    EXPECT_TRUE(text.contains("23.600,00"));
    EXPECT_FALSE(text.contains("11.800,00"));
}

} // namespace
