/*
 * Drives the withholding-ratio dialog and the sub-total dialog over header records held in memory,
 * and checks the ratio arithmetic on its own. For a modal form the test first queues answers for
 * message boxes and registers a callback, which types into the widgets, clicks a button and hands
 * back the form's result. The opener is called after that, and the assertions then compare its
 * return value, the texts shown and the header's columns and state. The script has to be in place
 * before the opener runs, since the test gets control back once the form is finished.
 */
#include "core/dataset/dataset.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "stockdocs/kdvtevkifat.h"
#include "stockdocs/teklifTutar2.h"
#include "testing/scripteddialoghost.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::ScriptedDialogHost;

namespace {

// A header in memory with the columns the dialogs read and write.
struct Baslik {
    DataSet d;
    // The defaults are chosen for easy splitting: with a VAT total of 180, the ratio 3/10 gives 54
    // and leaves 126.
    Baslik(double kdvtop1 = 180, int fkdv = 18)
    {
        for (const char* ad : {"TAHKDVPAY", "TAHKDVPAYDA", "TEVKDVPAY", "TEVKDVPAYDA", "FKDV"})
            d.addField(QLatin1String(ad), u'I');
        for (const char* ad : {"TAHKDVTUTAR", "TEVKDVTUTAR", "KDVTOP_1", "ARATUTAR", "SISKONTO"})
            d.addField(QLatin1String(ad), u'F');
        d.Open();
        d.Append();
        d.FieldByName("KDVTOP_1").setValue(kdvtop1);
        d.FieldByName("FKDV").setValue(fkdv);
        // A stored amount that no accepted ratio in the tests produces, so a column left alone
        // (11) can be told from one rewritten with 0 or 54.
        d.FieldByName("TAHKDVTUTAR").setValue(11.0);
        // Posting puts the set back in browse, so an edit state found after a dialog must come
        // from that dialog.
        d.Post();
    }
    double f(const char* ad) { return d.FieldByName(QLatin1String(ad)).asFloat(); }
};

// Replaces the text by key events, one per character, so the edit's input handling and textEdited
// run as they do for a user; setText would not emit textEdited.
void yaz(QLineEdit* e, const QString& t)
{
    e->clear();
    e->setFocus();
    QTest::keyClicks(e, t);
}

} // namespace

// The acceptance rules and the shares, without the dialog.
TEST(TevkifatOrani, AcceptanceAndShares)
{
    // Shares are worked on an amount of 180: tah is 180 × pay / payda and tev is the rest, so
    // 12/10 gives 216 and -36. A refused ratio is still calculated, because acceptance and
    // arithmetic are separate functions. A zero denominator is accepted and makes both shares 0
    // whatever the numerator.
    struct Case {
        int pay, payda;
        bool kabul;
        int tevPay, tevPayda;
        double tah, tev;
    } cases[] = {
        {0, 0, true, 0, 0, 0, 0},     {3, 10, true, 7, 10, 54, 126},  {0, 10, false, 10, 10, 0, 180},
        {10, 10, false, 0, 10, 180, 0}, {12, 10, false, -2, 10, 216, -36}, {-1, 10, false, 11, 10, -18, 198},
        {3, -10, false, -13, -10, -54, 234}, {3, 0, true, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pay << "/" << c.payda);
        EXPECT_EQ(tevkifatOraniGecerli(c.pay, c.payda), c.kabul);
        const Tevkifat t = TevkifatHesapla(c.pay, c.payda, 180);
        EXPECT_EQ(t.tevPay, c.tevPay);
        EXPECT_EQ(t.tevPayda, c.tevPayda);
        EXPECT_NEAR(t.tahTutar, c.tah, 1e-9);
        EXPECT_NEAR(t.tevTutar, c.tev, 1e-9);
    }
}

// The dialog: the ratio typed, "Tamam" writes the six columns without posting; a refused
// ratio warns and writes nothing; "Vazgeç" writes nothing.
TEST(KdvTevkifatDialog, RatioTableThroughTheDialog)
{
    // The money decimals are session state, so they are set here instead of being taken from an
    // earlier test.
    session().TutarOndalik = 2;
    struct Case {
        const char *pay, *payda;
        bool kabul;
    } cases[] = {{"0", "0", true},   {"3", "10", true},   {"0", "10", false}, {"10", "10", false},
                 {"12", "10", false}, {"-3", "10", false}, {"3", "-1", false}, {"3", "0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pay << "/" << c.payda);
        // A new header and a new host for each ratio keep written columns and recorded texts from
        // reaching the next row.
        Baslik h;
        ScriptedDialogHost dialogs;
        if (!c.kabul) dialogs.answer(mrOk);
        dialogs.onModal("Tfkdvtevkifat", [&] {
            EXPECT_EQ(fkdvtevkifat->windowTitle(), QStringLiteral("KDV Tevkifatı"));
            EXPECT_EQ(fkdvtevkifat->Label1->text(), QStringLiteral("%18 KDV Tutarı : 180"));
            EXPECT_EQ(fkdvtevkifat->lblTahTutar->text(), QStringLiteral("11")); // the stored value first
            yaz(fkdvtevkifat->edtTahPay, QLatin1String(c.pay));
            yaz(fkdvtevkifat->edtTahPayda, QLatin1String(c.payda));
            if (QByteArray(c.pay) == "3" && QByteArray(c.payda) == "10") {
                // Read before any button is clicked, so the labels have to follow the typing: 3/10
                // of 180 is 54, and the remaining 7/10 is 126.
                EXPECT_EQ(fkdvtevkifat->lblTahTutar->text(), QStringLiteral("54"));
                EXPECT_EQ(fkdvtevkifat->lblTevPay->text(), QStringLiteral("7"));
                EXPECT_EQ(fkdvtevkifat->lblTevPayda->text(), QStringLiteral("10"));
                EXPECT_EQ(fkdvtevkifat->lblTevTutar->text(), QStringLiteral("126"));
            }
            fkdvtevkifat->btnTamam->click();
            if (!c.kabul) {
                // Rejected is also a QDialog's initial result; the check says that btnTamam did
                // not accept the form.
                EXPECT_EQ(fkdvtevkifat->result(), QDialog::Rejected);
                fkdvtevkifat->btnVazgec->click(); // leaves after the warning
            }
            return fkdvtevkifat->result();
        });
        EXPECT_EQ(kdvtevkifatAc(h.d), c.kabul);
        // The whole list is compared, so an accepted ratio must show no text at all.
        EXPECT_EQ(dialogs.texts(), c.kabul ? QStringList() : QStringList{QStringLiteral("Hatalı oran girişi")});
        if (c.kabul) {
            EXPECT_EQ(h.d.State(), DataSetState::Edit); // not posted
            EXPECT_EQ(h.f("TAHKDVPAY"), QByteArray(c.pay).toInt());
            EXPECT_EQ(h.f("TAHKDVPAYDA"), QByteArray(c.payda).toInt());
        } else {
            EXPECT_EQ(h.d.State(), DataSetState::Browse);
            EXPECT_EQ(h.f("TAHKDVPAYDA"), 0);
            EXPECT_EQ(h.f("TAHKDVTUTAR"), 11);
        }
        if (QByteArray(c.pay) == "3" && QByteArray(c.payda) == "10") {
            EXPECT_EQ(h.f("TEVKDVPAY"), 7);
            EXPECT_EQ(h.f("TEVKDVPAYDA"), 10);
            EXPECT_NEAR(h.f("TAHKDVTUTAR"), 54, 1e-9);
            EXPECT_NEAR(h.f("TEVKDVTUTAR"), 126, 1e-9);
        }
        if (QByteArray(c.pay) == "3" && QByteArray(c.payda) == "0") {
            EXPECT_EQ(h.f("TAHKDVPAY"), 3); // stored unchanged
            // The share of 3/0 is zero, and that zero is written over the 11 stored by the
            // constructor.
            EXPECT_EQ(h.f("TAHKDVTUTAR"), 0);
        }
    }
}

// The ratio typed is an acceptable one, so the button alone accounts for the header keeping its 11
// and staying in browse.
TEST(KdvTevkifatDialog, VazgecWritesNothing)
{
    Baslik h;
    ScriptedDialogHost dialogs;
    dialogs.onModal("Tfkdvtevkifat", [&] {
        yaz(fkdvtevkifat->edtTahPay, "3");
        yaz(fkdvtevkifat->edtTahPayda, "10");
        fkdvtevkifat->btnVazgec->click();
        return fkdvtevkifat->result();
    });
    EXPECT_FALSE(kdvtevkifatAc(h.d));
    EXPECT_EQ(h.d.State(), DataSetState::Browse);
    EXPECT_EQ(h.f("TAHKDVPAY"), 0);
    EXPECT_EQ(h.f("TAHKDVTUTAR"), 11);
}

// The dialog hands back current - wanted; 0 is refused and the dialog stays open.
TEST(AraToplamDialog, HandsBackTheDifferenceAndRefusesZero)
{
    session().TutarOndalik = 2;
    ScriptedDialogHost dialogs;
    dialogs.answer(mrOk); // the warning
    // Built and shown directly instead of through the opener, so the test can click, look at the
    // form and type again without a modal callback.
    TfTeklifTutar2 f(1234.56);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Teklif Ara Toplam Değiştir"));
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Teklif Ara Toplamı :  1.234,56"));
    f.show();
    yaz(f.edtTutar, "0");
    f.btnUygula->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Lütfen bir değer giriniz")});
    EXPECT_TRUE(f.isVisible());
    yaz(f.edtTutar, "1200,00");
    // The grouping dot has to come from the typing itself, as nothing has been clicked since.
    EXPECT_EQ(f.edtTutar->text(), QStringLiteral("1.200,00"));
    f.btnUygula->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // 1234.56 - 1200.00 = 34.56; a positive difference means the sub-total has to fall.
    EXPECT_NEAR(f.Fark, 34.56, 1e-9);
}

TEST(AraToplamDialog, CikisChangesNothing)
{
    DataSet lines;
    for (const char* ad : {"MIKTAR", "FIYAT", "DOVKUR", "ISKONTO", "ISKONTO2", "ISKONTO3", "KDV", "TUTAR", "TUTARTL",
                           "INDIRIM", "NETTUTAR", "NETFIYAT", "NETTUTARD", "NETFIYATD", "INDIRIMD"})
        lines.addField(QLatin1String(ad), u'F');
    lines.addField("DOVKOD", u'V', 3);
    lines.Open();
    Baslik h;
    ScriptedDialogHost dialogs;
    dialogs.onModal("TfTeklifTutar2", [&] {
        fTeklifTutar2->btnCikis->click();
        return fTeklifTutar2->result();
    });
    // Leaving by btnCikis returns false, with the header still in browse and SISKONTO at 0, so no
    // discount has been applied.
    EXPECT_FALSE(araToplamDegistirAc(h.d, lines, 18, "04"));
    EXPECT_EQ(h.d.State(), DataSetState::Browse);
    EXPECT_EQ(h.f("SISKONTO"), 0);
}
