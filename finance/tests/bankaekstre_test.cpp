/*
 * Checks the bank account statement from its figures up to its printed page. The fixture books six
 * movements around the turn of the year, so that a range starting in 2024 has a balance to carry
 * in. One test calls the calculation directly, the next prints from the bank card through the
 * modal dialog, and the last sends keys to the dialog. All three rest on the same carried balance
 * of 800.
 */
#include "finance/bankaekstre.h"
#include "finance/banka.h"
#include "finance/tests/moneydocsfixture.h"

#include "core/dataset/dataset.h"
#include "core/ui/dialoghost.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "reporting/registerforms.h"
#include "reporting/tests/pdftext.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

class BankaEkstreTest : public vx::testing::MoneyDocsTest {
protected:
    // For B1, 1000 - 200 = 800 lies before 2024, and 500 - 300 - 20.5 brings it to 979.5 by the
    // end of that year. The sixth movement is on B2 and must not show in a statement of B1.
    BankaEkstreTest()
    {
        registerReportingForms();
        firm.createTables({"SERVIS"});
        insert("SERVIS", {{"FIRMAADI", "Vorta Ticaret"}});
        movement(1, day(2023, 12, 20), "B", 1000, "37", "Açılış");
        movement(2, day(2023, 12, 28), "A", 200, "32", "Çekilen");
        movement(3, day(2024, 3, 1), "B", 500, "31", "Yatan");
        movement(4, day(2024, 3, 10), "A", 300, "36", "Ödeme", "C1");
        movement(5, day(2024, 3, 12), "A", 20.5, "39", "Masraf");
        movement(6, day(2024, 3, 2), "B", 99, "31", "Başka banka", "", "B2");
    }
    // "B" adds to the balance and "A" takes from it. The amount goes into both TUTAR and TUTARTL,
    // since these rows are in TL.
    void movement(double no, const QDateTime& t, const char* ba, double tutar, const char* kind, const char* text,
                  const char* kodu = "", const char* bkodu = "B1")
    {
        insert("BANKAH", {{"BREFNO", no}, {"BKODU", bkodu}, {"TARIH", t}, {"BA", ba}, {"TUTAR", tutar}, {"TUTARTL", tutar},
                          {"DOVKOD", "TL"}, {"ISLEMTUR", kind}, {"KA", "B"}, {"ACIKLAMA", text}, {"KODU", kodu},
                          {"EVRAK", QString("E-%1").arg(no)}});
    }
    static BankaEkstreSorgu sorgu(const QDate& ilk, const QDate& son)
    {
        // The end runs to the last second of the day, so movements with a time on that day still
        // fall in the range.
        return {.BKodu = "B1", .Ilk = QDateTime(ilk, QTime(0, 0)), .Son = QDateTime(son, QTime(23, 59, 59))};
    }
};

TEST_F(BankaEkstreTest, TheStatementCarriesTheBalanceAndRunsIt)
{
    // Takes the three movements of 2024 on top of the carried 800.
    const BankaEkstresi e = bankaEkstresiHazirla(db(), sorgu(QDate(2024, 1, 1), QDate(2024, 12, 31)));
    EXPECT_DOUBLE_EQ(e.Devir, 800);
    EXPECT_DOUBLE_EQ(e.SonBakiye, 979.5);
    QStringList got;
    DataSet& d = *e.Satirlar;
    for (d.First(); !d.Eof(); d.Next())
        got << QStringList{d.FieldByName("EVRAK").asString(), d.FieldByName("XISLEM").asString(),
                           d.FieldByName("ACIKLAMA").asString(), d.FieldByName("BORC").asString(),
                           d.FieldByName("ALACAK").asString(), d.FieldByName("BAKIYE").asString()}
                   .join('|');
    // The balance runs from the carried amount: 800 + 500 = 1300, then 1000, then 979.5. The
    // description is the movement's text, a space and the name of its account, so a movement
    // without an account ends in a space.
    EXPECT_EQ(got, (QStringList{"E-3|B.ya yatırılan|Yatan |500|0|1300", "E-4|Gönd.Havale|Ödeme Anadolu|0|300|1000",
                                "E-5|B.Masrafları|Masraf |0|20.5|979.5"}));
    const RaporYazdirIstegi r = bankaEkstreIstegi(e, "Vorta Ticaret");
    QStringList names;
    for (const RaporParametre& p : r.Parametreler) names << p.Ad + "=" + p.Deger.toString();
    EXPECT_TRUE(names.contains("devtop=800"));
    EXPECT_TRUE(names.contains("muskod=(TL) B1,  Ziraat"));
    EXPECT_TRUE(names.contains("Memo1=Vorta Ticaret"));

    // Before the first movement: nothing carried, no rows, the account named from none.
    const BankaEkstresi bos = bankaEkstresiHazirla(db(), sorgu(QDate(2023, 1, 1), QDate(2023, 6, 30)));
    EXPECT_DOUBLE_EQ(bos.Devir, 0);
    EXPECT_TRUE(bos.Satirlar->IsEmpty());
    // A range with no rows names the account from its last row before it.
    const BankaEkstresi sonra = bankaEkstresiHazirla(db(), sorgu(QDate(2025, 1, 1), QDate(2025, 6, 30)));
    // The carried balance now covers all five movements of B1: 800 + 500 - 300 - 20.5.
    EXPECT_DOUBLE_EQ(sonra.Devir, 979.5);
    EXPECT_EQ(sonra.BAdi, "Ziraat");
    // An account range keeps the rows of accounts in it only.
    BankaEkstreSorgu s = sorgu(QDate(2024, 1, 1), QDate(2024, 12, 31));
    // Only the payment of 10 March carries the account C1; the other movements have an empty KODU.
    s.KoduIlk = "C1";
    EXPECT_EQ(bankaEkstresiHazirla(db(), s).Satirlar->RecordCount(), 1);
}

TEST_F(BankaEkstreTest, TheStatementDialogPrintsFromTheBankCard)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("ekstre.pdf");
    auto print = vx::testing::printIntoPdf(pdf);
    QString bankShown;
    QDate from, to;
    // The handler runs while the dialog is up. It reads the proposed criteria before it presses
    // Tamam, and if no dialog is found bankShown stays empty and the check below fails.
    dialogs.onModal("Tfbankaekstre", [&] {
        Tfbankaekstre* d = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<Tfbankaekstre*>(w)) d = c;
        if (!d) return 0;
        bankShown = d->edtBanka->text();
        from = d->edtTarih1->date();
        to = d->edtTarih2->date();
        d->btnTamam->click();
        return 0;
    });
    Tfbanka* card = bankaAc("B", false, false, QString(), QString(), QString());
    ASSERT_TRUE(card);
    card->qry->Locate("BKODU", "B1");
    runGuarded([&] { card->DBGrid1DblClick(); });
    ASSERT_TRUE(card->mBankaEkstre);
    EXPECT_EQ(card->mBankaEkstre->shortcut(), QKeySequence(Qt::Key_F5));
    card->mBankaEkstre->trigger();
    // The card goes before the checks, so a failed one cannot leave it open.
    delete card;
    EXPECT_EQ(bankShown, "B1");
    // The dialog is expected to propose the whole of 2024 without any input.
    EXPECT_EQ(from, QDate(2024, 1, 1));
    EXPECT_EQ(to, QDate(2024, 12, 31));
    // The lines are compared as read back from the PDF, where the two spaces after "B1," in the
    // report's parameter show as one. In the total line the credits are 300 + 20.50, and the
    // 979.50 also includes the carried 800.
    const QString text = vx::testing::pdfLines(pdf).join('\n');
    // The running balance from the carried one, each kind's label, the totals.
    for (const char* s : {"Vorta Ticaret", "BANKA HESAP EKSTRESİ", "(TL) B1, Ziraat", "Devir : 800,00",
                          "B.ya yatırılan Yatan 500,00 0,00 1.300,00", "Gönd.Havale Ödeme Anadolu 0,00 300,00 1.000,00",
                          "Masraf 0,00 20,50 979,50", "Toplam 500,00 320,50 979,50"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Başka banka"));
    // Printing through the dialog must raise no message.
    EXPECT_EQ(dialogs.texts(), QStringList{});
}

// Enter prints the statement of the criteria; Esc cancels the dialog.
TEST_F(BankaEkstreTest, EnterPrintsAndEscCancels)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("ekstre.pdf");
    auto print = vx::testing::printIntoPdf(pdf);
    Tfbankaekstre d;
    // Fills the criteria for B1; the dialog is not run modally, so the keys can be sent to it
    // directly.
    d.FormShow("B1");
    QSignalSpy cancelled(&d, &QDialog::rejected);
    QTest::keyClick(&d, Qt::Key_Return);
    const QString text = vx::testing::pdfLines(pdf).join('\n');
    EXPECT_TRUE(text.contains("Devir : 800,00")) << text.toStdString();
    // Enter must print without rejecting the dialog, so that the one signal counted at the end
    // comes from Esc.
    EXPECT_EQ(cancelled.count(), 0);
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(cancelled.count(), 1);
}

} // namespace
