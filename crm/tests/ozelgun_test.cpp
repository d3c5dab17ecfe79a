// The contacts' special days on the engine of the run: ranges within a month, across a month
// end and across the year end, the six kinds, and the SMS and mail hand-overs.
#include "crm/tests/crmraporfirmasi.h"

#include "crm/kartyetkili_ogun_list.h"
#include "framework/datagrid.h"
#include "framework/formseams.h"
#include "framework/formregistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace vx;
using namespace vxtest_crmrapor;

namespace {

// Checks which contacts the special-days query finds for a range of days, and how the list window
// passes its result on to SMS, mail and print. The constructor enters six contacts whose dates
// fall inside or outside the tested ranges. liste() runs the query directly for the range cases,
// while ac() opens the real window for the tests that work it by keys and mouse. The SMS, mail and
// print targets are replaced by handlers that record what they are given, so nothing is sent or
// printed.
class OzelGunler : public CrmRaporFirmasi {
public:
    OzelGunler()
    {
        kisi("Y1", "Ayla Kaya", {{"DOGTAR", day(1980, 3, 10)}, {"CEPTEL", "5321112233"}, {"EMAIL", "ayla@ornek.com"}});
        kisi("Y2", "Berk Can", {{"DOGTAR", day(1975, 4, 3)}, {"EMAIL", "berk@ornek.com"}, {"EMAIL2", "berk@ev.com"}});
        kisi("Y3", "Cem Işık", {{"DOGTAR", day(1990, 12, 25)}, {"CEPTEL", "5334445566"}});
        kisi("Y4", "Deniz Öz", {{"DOGTAR", day(1985, 1, 5)}, {"EMAIL2", "deniz@ornek.com"}});
        kisi("Y5", "Ece Tan", {{"DOGTAR", day(1970, 7, 7)}, {"EVLENMETAR", day(2000, 3, 28)}});
        // Two dates of different kinds, 27 March and 1 April, so one range can match this contact
        // twice. The first has a time of 08:00, to show that a time of day does not push it out of
        // a one-day range.
        kisi("Y6", "Fırat Ün", {{"COCUKDOGTAR3", QDateTime(QDate(2010, 3, 27), QTime(8, 0))}, {"ESDOGTAR", day(1981, 4, 1)}});
        // Shares 10 March with Y1 but is entered with type "K" instead of "Y"; it must stay out of
        // every result.
        kart("K1", "Müşteri", "K", {{"DOGTAR", day(1980, 3, 10)}});
    }
    ~OzelGunler() override { vx::testing::deleteWindows<TfKartYetkili_Ogun_List>(); }
    void kisi(const char* kodu, const char* ad, const Params& p) { kart(kodu, ad, "Y", p); }
    QStringList liste(const QList<OzelGun>& t, const QDate& a, const QDate& b)
    {
        DataSet d;
        loadRows(d, db(), ozelGunSorgusu(db(), t, a, b));
        QStringList k = sutun(d, "KODU");
        // Sorted so that the cases compare which contacts are found, not the order the query
        // returns them in.
        k.sort();
        return k;
    }
    TfKartYetkili_Ogun_List* ac()
    {
        TfKartYetkili_Ogun_List* f = KartYetkili_Ogun_ListAc();
        f->show();
        // The window is made active so that the edits can take the focus and the key events that
        // follow.
        QApplication::setActiveWindow(f);
        return f;
    }
    // Replaces the text through real key events instead of setText(), so the edit's own key
    // handling takes part. The cursor goes back to the start before typing.
    static void yaz(QLineEdit* e, const char* metin)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        e->setCursorPosition(0);
        QTest::keyClicks(e, QString::fromLatin1(metin));
    }
};

TEST_F(OzelGunler, AContactMatchesWhenTheMonthAndDayLieInTheRange)
{
    using enum OzelGun;
    const QList<OzelGun> dogum{DogumGunu};
    const QList<OzelGun> hepsi{DogumGunu, Evlilik, EsDogum, Cocuk1, Cocuk2, Cocuk3};
    // Only day and month count: the stored years run from 1970 to 2010 against ranges in 2024.
    // From 25 March to 5 April, birthdays give Y2 (3 April); with every kind, Y5 (wedding on 28
    // March) and Y6 join, Y6 once despite two matching dates. The year-end case has an end earlier
    // than its start, 20 December to 10 January, and finds 25 December and 5 January. With no kind
    // chosen the result is empty even over a whole year.
    const struct {
        const char* name;
        QList<OzelGun> turler;
        QDate bas, bit;
        QStringList kodlar;
    } cases[] = {
        {"March", dogum, QDate(2024, 3, 1), QDate(2024, 3, 31), {"Y1"}},
        {"across a month end", dogum, QDate(2024, 3, 25), QDate(2024, 4, 5), {"Y2"}},
        {"across a month end, every kind", hepsi, QDate(2024, 3, 25), QDate(2024, 4, 5), {"Y2", "Y5", "Y6"}},
        {"across the year end", dogum, QDate(2024, 12, 20), QDate(2024, 1, 10), {"Y3", "Y4"}},
        {"one day", dogum, QDate(2024, 3, 10), QDate(2024, 3, 10), {"Y1"}},
        {"no kind ticked", {}, QDate(2024, 1, 1), QDate(2024, 12, 31), {}},
        {"the wedding alone", {Evlilik}, QDate(2024, 3, 1), QDate(2024, 3, 31), {"Y5"}},
        {"the third child, stored with a time", {Cocuk3}, QDate(2024, 3, 27), QDate(2024, 3, 27), {"Y6"}},
    };
    for (const auto& c : cases) EXPECT_EQ(liste(c.turler, c.bas, c.bit), c.kodlar) << c.name;
}

TEST_F(OzelGunler, TheWindowIsWorkedByKeysAndHandsTheListOver)
{
    TfKartYetkili_Ogun_List* f = ac();
    EXPECT_EQ(f->windowTitle(), "Kişi Özel Günler Listesi");
    EXPECT_EQ(f->aDateEdit1->text(), "01/03");
    EXPECT_EQ(f->aDateEdit2->text(), "15/03");
    EXPECT_TRUE(f->chkDogum->isChecked());
    EXPECT_FALSE(f->chkEvlilik->isChecked());
    // Which buttons are enabled follows the page: hand-overs wait for a list, while the design
    // button works only before one.
    EXPECT_FALSE(f->tbSms->isEnabled());
    EXPECT_TRUE(f->tbDizayn->isEnabled());

    yaz(f->aDateEdit1, "20/12");
    yaz(f->aDateEdit2, "10/01");
    // Return in the second edit runs the list. The edits carry no year, so 20/12 to 10/01 wraps
    // over the year end and finds Y3 and Y4.
    QTest::keyClick(f->aDateEdit2, Qt::Key_Return);
    ASSERT_TRUE(f->listeSayfasinda()) << texts().toStdString();
    QStringList kodlar = sutun(f->sonuc, "KODU");
    kodlar.sort();
    EXPECT_EQ(kodlar, (QStringList{"Y3", "Y4"}));
    EXPECT_EQ(f->lblKayit->text(), "Kayıt Sayısı : 2");
    for (QToolButton* b : {f->tbRapor1, f->tbExcel2, f->tbMail, f->tbSms}) EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    EXPECT_FALSE(f->tbDizayn->isEnabled());
    EXPECT_FALSE(f->tbListe->isEnabled());

    // Back, the wedding box ticked by the mouse, an empty edit taken as the working date.
    QTest::keyClick(f->cxGrid1, Qt::Key_Escape);
    EXPECT_TRUE(f->tbDizayn->isEnabled());
    EXPECT_FALSE(f->tbMail->isEnabled());
    // Clicks near the left edge, where the box is drawn; the default click position is the
    // widget's centre, which may lie beyond the label.
    QTest::mouseClick(f->chkEvlilik, Qt::LeftButton, {}, QPoint(4, f->chkEvlilik->height() / 2));
    EXPECT_TRUE(f->chkEvlilik->isChecked());
    yaz(f->aDateEdit1, "01/03");
    f->aDateEdit2->clear();
    QTest::mouseClick(f->tbListe, Qt::LeftButton);
    kodlar = sutun(f->sonuc, "KODU");
    kodlar.sort();
    // The empty end becomes 15 March, so Y5's wedding on the 28th stays out although its box is
    // ticked.
    EXPECT_EQ(kodlar, (QStringList{"Y1"})) << "1 to 15 March";

    yaz(f->aDateEdit2, "05/04");
    // Escape returns to the first page, which enables the list button again; a click on a disabled
    // button would do nothing.
    QTest::keyClick(f->cxGrid1, Qt::Key_Escape);
    QTest::mouseClick(f->tbListe, Qt::LeftButton);
    kodlar = sutun(f->sonuc, "KODU");
    kodlar.sort();
    // From 1 March to 5 April, Y1 and Y2 match by birthday and Y5 by wedding. Y6 has dates in the
    // range too, but of kinds that are not ticked.
    EXPECT_EQ(kodlar, (QStringList{"Y1", "Y2", "Y5"}));

    // SMS: one recipient per contact with a mobile number, in list order.
    QStringList sms;
    QString kartTip;
    {
        // Stands in for the SMS window until the block ends. The lists run in parallel, so entry i
        // of each belongs to the same recipient.
        ScopedFormOpener s(QStringLiteral("Tfsendsms"), [&](const FormOptions& o) -> QWidget* {
            const QStringList k = o.ek.value("Kodlar").toStringList();
            const QStringList a = o.ek.value("Adlar").toStringList();
            const QStringList n = o.ek.value("Numaralar").toStringList();
            const QString t = o.ek.value("KartTip").toString();
            QWidget* sahip = o.owner;
            for (int i = 0; i < k.size(); ++i) sms << k[i] + u'|' + a[i] + u'|' + n[i];
            kartTip = t;
            EXPECT_EQ(sahip, f);
            return nullptr;
        });
        QTest::mouseClick(f->tbSms, Qt::LeftButton);
    }
    // Of the three listed contacts only Y1 has a CEPTEL; Y2 and Y5 are left out without a message.
    EXPECT_EQ(sms, QStringList{"Y1|Ayla Kaya|5321112233"});
    EXPECT_EQ(kartTip, "K");

    // Mail: one recipient per address, EMAIL before EMAIL2; no subject, no body.
    QStringList mail;
    {
        ScopedFormOpener m(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
                const QStringList k = o.ek.value("Kodlar").toStringList();
                const QStringList a = o.ek.value("Adlar").toStringList();
                const QStringList e = o.ek.value("Adresler").toStringList();
                const QString konu = o.ek.value("Konu").toString();
                const QString govde = o.ek.value("Govde").toString();
                for (int i = 0; i < k.size(); ++i) mail << k[i] + u'|' + a[i] + u'|' + e[i];
                EXPECT_TRUE(konu.isEmpty());
                EXPECT_TRUE(govde.isEmpty());
                return nullptr;
        });
        QTest::mouseClick(f->tbMail, Qt::LeftButton);
    }
    // Y2 appears twice for its two addresses and Y5, with none, not at all. Both sides are sorted,
    // so the comparison is about the recipients and not their order.
    QStringList beklenen{"Y1|Ayla Kaya|ayla@ornek.com", "Y2|Berk Can|berk@ornek.com", "Y2|Berk Can|berk@ev.com"};
    QStringList sirali = mail;
    sirali.sort();
    beklenen.sort();
    EXPECT_EQ(sirali, beklenen);
    EXPECT_EQ(dialogs.texts(), QStringList{});

    // The printed list's title carries the working date.
    QString baslik;
    {
        auto y = formSeams().DBGridYazdir.scoped([&](DataGrid*, const QString& t, const QString&) { baslik = t; });
        f->tbRapor1->click();
    }
    EXPECT_EQ(baslik, "Kişi Özel Günler Listesi     15.03.2024");

    QPointer<TfKartYetkili_Ogun_List> kalan(f);
    // The first Escape leaves the list page, the second closes the window. Its deletion is
    // deferred, so the posted events are sent by hand before the QPointer can turn null.
    QTest::keyClick(f->cxGrid1, Qt::Key_Escape);
    QTest::keyClick(f, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kalan.isNull());
}

// A layout without the columns a hand-over needs refuses it with its text; a day that is
// not one is refused before the query.
TEST_F(OzelGunler, HandOversNeedTheirColumnsAndDaysMustBeDays)
{
    TfKartYetkili_Ogun_List* f = ac();
    // The list has to be run first, because the SMS and mail buttons are disabled until then.
    f->tbListe->click();
    GridDef sekil;
    for (const char* a : {"KODU", "FIRMA"}) sekil.columns << GridColumnDef{.caption = QLatin1String(a), .fieldName = QLatin1String(a)};
    // The new layout keeps KODU and FIRMA but has no CEPTEL, EMAIL or EMAIL2, so both hand-overs
    // must refuse.
    f->cxGrid1->setGridDef(sekil);
    ScopedFormOpener s(QStringLiteral("Tfsendsms"), [](const FormOptions&) -> QWidget* {
        ADD_FAILURE() << "the composer opened";
        return nullptr;
    });
    f->tbSms->click();
    f->tbMail->click();
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Listede \"KODU\", \"FIRMA\" veya \"CEPTEL\" alanı olmadığı için bu işlem gerçekleştirilemiyor",
                           "Listede \"KODU\", \"EMAIL\" veya \"EMAIL2\" alanı olmadığı için bu işlem gerçekleştirilemiyor"}));

    dialogs.clear();
    // On the list page this button goes back instead of closing the window, so the edits and the
    // list button can be used again.
    f->tbCikis->click();
    yaz(f->aDateEdit1, "31/02");
    f->tbListe->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"\"31/02\" geçerli bir tarih değil"});
    // The refused day leaves the window on its first page.
    EXPECT_FALSE(f->listeSayfasinda());
}

} // namespace
