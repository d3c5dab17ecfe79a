// Order and production tracking: the list of customer-order lines with what was produced
// and delivered, the depot breakdown, one mark at a time, the view, "Aktar" into a work order.
#include "stock/tests/uretimplanfixture.h"

#include "framework/formregistry.h"
#include "framework/datagrid.h"
#include "framework/formseams.h"

#include <QStatusBar>
#include <QToolButton>

using namespace vxtest_uretim;

namespace {

// Loads a fixed set of order lines, movements and work orders, and checks how the tracking window
// adds them up, marks a line and hands it to a work order. The constructor fills the tables on top
// of the base fixture; the helpers turn datasets into text that can be compared with the expected
// rows k11 to k14. Window tests go through ac, which registers a handler for the modal window and
// then opens it, so their checks run while the window is up. The listing test calls the data
// functions directly, without a window.
class Siph2uretTest : public UretimPlanTest {
public:
    Siph2uretTest()
    {
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Müşteri A.Ş."}});
        siparis(11, 1, "Alınan", "P", 10);
        hareket("P", "G", 9, "URT", 11, "Üretimden Giriş");
        hareket("P", "C", 4, "URT", 11, "Satış");
        hareket("P", "G", 1, "ANA", 11, "Üretimden Giriş");
        hareket("P", "C", 3, "ANA", 11, "Depo Transfer");
        siparis(12, 1, "Alınan", "P", 10, "K");
        hareket("P", "C", 10, "URT", 12, "Satış");
        siparis(13, 2, "Alınan", "K1", 5);
        siparis(14, 2, "Alınan", "K1", 2, "E");
        siparis(15, 3, "Verilen", "K1", 7);
        insert("EMIR", {{"UREFNO", 7}, {"SIPHNO", 11}, {"TARIH", day(2024, 3, 5)}, {"STOKKOD", "P"}, {"MIKTAR", 4}});
        insert("EMIR", {{"UREFNO", 5}, {"SIPHNO", 11}, {"TARIH", day(2024, 3, 10)}, {"BITTARIH", day(2024, 3, 20)},
                        {"STOKKOD", "P"}, {"MIKTAR", 6}});
    }
    // The null test comes first, because a null number would otherwise print as 0 and could not be
    // told from a real zero. Doubles use the short form, so 10.0 becomes "10".
    static QString metin(const QVariant& v)
    {
        if (v.isNull()) return QString();
        if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
            return v.toDate().toString("dd.MM.yyyy");
        if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 12);
        return v.toString();
    }
    // Rows are read by index in the dataset's present order, so a comparison checks the sorting as
    // well as the values. The column order here fixes the layout of k11 to k14.
    static QStringList satirlar(const DataSet& d)
    {
        QStringList out;
        for (int r = 0; r < d.RecordCount(); ++r) {
            QStringList s;
            for (const char* a : {"SECILDI", "SIPHNO", "KODU", "FIRMA", "STOKKOD", "CINSI", "MIKTAR", "URETMIK",
                                  "TESLIMMIK", "KALAN", "KAPALI", "UREFNO", "UREBITTAR", "TARIH", "SIPMEVRAKNO",
                                  "SIPMACIKLAMA"})
                s << metin(d.rowValue(r, d.FieldByName(a)));
            out << s.join(u'|');
        }
        return out;
    }
    // Gives the SIPHNO of each row whose SECILDI is E, so a test can check both which lines are
    // marked and how many.
    static QStringList isaretler(const DataSet& d)
    {
        QStringList out;
        for (int r = 0; r < d.RecordCount(); ++r)
            if (d.rowValue(r, d.FieldByName("SECILDI")).toString() == "E")
                out << metin(d.rowValue(r, d.FieldByName("SIPHNO")));
        return out;
    }
    // Runs the window as the opener shows it; `icinde` works in it while it is shown.
    int ac(bool secim, QWidget* sahip, std::function<int(Tfsiph2uret&)> icinde)
    {
        // The handler has to be registered before the opener is called, since the modal window
        // runs inside that call. The window is reached through the global fsiph2uret, and what
        // icinde returns is handed back as the dialog's result.
        dialogs.onModal("Tfsiph2uret", [icinde] { return icinde(*fsiph2uret); });
        return siph2uretAc(secim, 0, sahip);
    }
    // A failed ASSERT returns from this helper but not from the test that called it; the test goes
    // on with the record where it was.
    static void git(Tfsiph2uret& f, double siphno) { ASSERT_TRUE(f.liste.Locate("SIPHNO", siphno)); }
};

// After the names come ordered 10, produced 5, delivered 4 and remaining 10 - 4 = 6. The transfer
// of 3 out of ANA does not count as delivered. UREBITTAR is expected as 10.03.2024, which is the
// TARIH of work order 5 and not its BITTARIH.
const QString k11 = "H|11|C1|Müşteri A.Ş.|P|Ürün P|10|5|4|6|H|5|10.03.2024|02.03.2024|S-1|Sipariş 1";
// Ten were sold with no production entry, so the depot balance is -10 and produced is 0, while
// remaining is 10 - 10 = 0. KAPALI K keeps the line in the open list, unlike E in k14.
const QString k12 = "H|12|C1|Müşteri A.Ş.|P|Ürün P|10|0|10|0|K|||02.03.2024|S-1|Sipariş 1";
const QString k13 = "H|13|C1|Müşteri A.Ş.|K1|Ürün K1|5|0|0|5|H|||02.03.2024|S-2|Sipariş 2";
const QString k14 = "H|14|C1|Müşteri A.Ş.|K1|Ürün K1|2|0|0|2|E|||02.03.2024|S-2|Sipariş 2";

} // namespace

TEST_F(Siph2uretTest, TheListShowsWhatWasProducedAndDeliveredPerLine)
{
    // The same dataset is filled twice. The exact comparison after the second fill shows that the
    // rows are replaced and not added to the first three.
    DataSet d;
    siparisUretimListesiDoldur(db(), d, false);
    EXPECT_EQ(satirlar(d), (QStringList{k11, k12, k13}));
    siparisUretimListesiDoldur(db(), d, true);
    EXPECT_EQ(satirlar(d), (QStringList{k11, k12, k13, k14}));
    // The produced quantity counts the depots with a positive balance; the breakdown shows both.
    QStringList depolar;
    for (const DepoUretimi& x : siparisDepoDagilimi(db(), 11, "P"))
        depolar << x.DEPOKOD + u'|' + x.DEPOADI + u'|' + metin(x.URETMIK);
    // The negative depot appears here with -2 although it does not lower the produced figure of 5
    // in the list.
    EXPECT_EQ(depolar, (QStringList{"ANA|Depo ANA|-2", "URT|Depo URT|5"}));
    // A line whose depots net to 0 shows none.
    EXPECT_TRUE(siparisDepoDagilimi(db(), 13, "K1").isEmpty());
}

TEST_F(Siph2uretTest, ThePickerMarksOneOpenLineAtATime)
{
    // The steps depend on each other: a mark left by one is the starting state of the next.
    ac(true, nullptr, [](Tfsiph2uret& f) {
        EXPECT_EQ(f.windowTitle(), "Sipariş/Üretim Takibi");
        EXPECT_EQ(f.StatusBar1->currentMessage(), "Üretim sipariş takibi sipariş kalem bazında yapılmaktadır");
        EXPECT_FALSE(f.tbAktar->isHidden());
        EXPECT_FALSE(f.tbKapali->isHidden());
        // columnOf gives -1 for a column the grid does not have, so the two colour columns must be
        // absent and KALAN present.
        EXPECT_EQ(f.cxGrid1->columnOf("RENKKOD"), -1);
        EXPECT_EQ(f.cxGrid1->columnOf("RENKADI"), -1);
        EXPECT_GE(f.cxGrid1->columnOf("KALAN"), 0);
        // The first line's depots under the list; moving re-reads them.
        EXPECT_EQ(f.depolar.RecordCount(), 2);
        git(f, 13);
        EXPECT_EQ(f.depolar.RecordCount(), 0);
        git(f, 11);
        f.SiparisSec();
        EXPECT_EQ(isaretler(f.liste), QStringList{"11"});
        // Marking must leave the cursor on the same record, and the marked row turns red.
        EXPECT_EQ(f.liste.RecNo(), 1);
        EXPECT_EQ(f.cxGrid1->rowColors(0)->text, QColor(Qt::red));
        git(f, 13);
        f.SiparisSec();
        EXPECT_EQ(isaretler(f.liste), QStringList{"11"}) << "a second mark";
        git(f, 11);
        f.SiparisSec();
        // A second call on the marked line clears it, so the list is free for the checks that
        // follow.
        EXPECT_TRUE(isaretler(f.liste).isEmpty());
        git(f, 12);
        f.SiparisSec();
        EXPECT_TRUE(isaretler(f.liste).isEmpty()) << "nothing left to deliver";
        git(f, 13);
        f.SiparisSec();
        EXPECT_EQ(isaretler(f.liste), QStringList{"13"});
        return int(QDialog::Rejected);
    });
}

TEST_F(Siph2uretTest, TheViewNeitherMarksNorHandsOver)
{
    // Opened with secim false, the window hides both buttons, and SiparisSec leaves the line
    // unmarked even when called directly.
    ac(false, nullptr, [](Tfsiph2uret& f) {
        EXPECT_TRUE(f.tbAktar->isHidden());
        EXPECT_TRUE(f.tbKapali->isHidden());
        f.SiparisSec();
        EXPECT_TRUE(isaretler(f.liste).isEmpty());
        return int(QDialog::Rejected);
    });
}

TEST_F(Siph2uretTest, ClosedLinesComeAndGoWithTheButton)
{
    ac(true, nullptr, [](Tfsiph2uret& f) {
        EXPECT_EQ(f.tbKapali->text(), "Kapalı Sip.Liste");
        f.KapaliClick();
        // The caption names the list that the next click leads to, not the one on show. The two
        // trailing blanks are part of the text and count in the comparison.
        EXPECT_EQ(f.tbKapali->text(), "Açık Sip.Liste  ");
        EXPECT_EQ(satirlar(f.liste), (QStringList{k11, k12, k13, k14}));
        f.KapaliClick();
        EXPECT_EQ(f.tbKapali->text(), "Kapalı Sip.Liste");
        EXPECT_EQ(satirlar(f.liste), (QStringList{k11, k12, k13}));
        // A title click sorts, a second one the other way.
        f.cxGrid1->sortBy("KALAN");
        EXPECT_EQ(f.liste.rowValue(0, f.liste.FieldByName("SIPHNO")).toDouble(), 12);
        f.cxGrid1->sortBy("KALAN", true);
        EXPECT_EQ(f.liste.rowValue(0, f.liste.FieldByName("SIPHNO")).toDouble(), 11);
        return int(QDialog::Rejected);
    });
}

TEST_F(Siph2uretTest, TheOrderAndTheListOpenFromTheWindow)
{
    std::vector<std::pair<double, QString>> acilan;
    // Stands in for the order form during the test: it notes the request and returns nullptr, so
    // no real form is opened.
    ScopedFormOpener sip("Tfsiparis", [&](const FormOptions& o) -> QWidget* {
        EXPECT_FALSE(o.yeni);
        acilan.emplace_back(o.no, o.tur);
        return nullptr;
    });
    QString baslik;
    // Starts at -1, so a print call that did not happen cannot be mistaken for an empty list.
    int satir = -1;
    // The replaced print step records the title and row count instead of printing. It holds for as
    // long as the variable liste lives.
    auto liste = formSeams().DBGridYazdir.scoped([&](DataGrid* g, const QString& t, const QString&) {
        baslik = t;
        satir = g->dataSet()->RecordCount();
    });
    ac(false, nullptr, [](Tfsiph2uret& f) {
        git(f, 13);
        f.SiparisFisiClick();
        f.SiparisListeClick();
        return int(QDialog::Rejected);
    });
    ASSERT_EQ(acilan.size(), 1u);
    EXPECT_EQ(acilan[0].first, 2);
    EXPECT_EQ(acilan[0].second, "Alınan");
    EXPECT_EQ(baslik, "Sipariş/Üretim Takibi");
    EXPECT_EQ(satir, 3);
}

TEST_F(Siph2uretTest, AktarFillsTheWorkOrderFromTheMarkedLine)
{
    recete(5, "R5", "K1", {{"K2", 1}});
    insert("EMIR", {{"UREFNO", 30}, {"TARIH", kTarih}, {"RECETEKOD", "R5"}, {"RREFNOM", 5}, {"STOKKOD", "K1"},
                    {"MIKTAR", 1}, {"BIRIM", "ADET"}, {"DEPOKOD", "URT"}, {"URUNCEK", "H"}, {"KULLANISLE", "H"},
                    {"URETISLE", "H"}, {"ALTEMIRISLE", "H"}, {"KAPALI", "H"}});
    Tfemir* e = emirAc(false, false, QString(), QString(), "UREFNO=30", "1", QString());
    ASSERT_TRUE(e);
    // Brings the dataset back to Browse, so the state checks below show what Aktar did and not
    // what opening the form left behind.
    if (e->dSet.State() != DataSetState::Browse) e->dSet.Cancel();
    // Without a mark it only closes.
    EXPECT_EQ(ac(true, e, [](Tfsiph2uret& f) {
                  f.AktarClick();
                  return f.result();
              }),
              int(QDialog::Accepted));
    // Aktar without a mark still ends the dialog as accepted, but must leave the work order
    // unedited and its SIPHNO empty, which reads as 0.
    EXPECT_EQ(e->dSet.State(), DataSetState::Browse);
    EXPECT_EQ(e->dSet.FieldByName("SIPHNO").asFloat(), 0);

    // Clears what the first run recorded, so the check for no messages covers the second run
    // alone. ac registers its handler anew.
    dialogs.clear();
    ac(true, e, [](Tfsiph2uret& f) {
        git(f, 11);
        f.SiparisSec();
        git(f, 13);
        f.AktarClick();
        return f.result();
    });
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    // The values are left in an open edit and not saved, so the user can still cancel them, as the
    // last line of the test does.
    EXPECT_EQ(e->dSet.State(), DataSetState::Edit);
    EXPECT_EQ(e->dSet.FieldByName("SIPHNO").asFloat(), 11);
    EXPECT_EQ(e->dSet.FieldByName("STOKKOD").asString(), "P");
    EXPECT_EQ(e->dSet.FieldByName("BIRIM").asString(), "ADET");
    EXPECT_EQ(e->dSet.FieldByName("KODU").asString(), "C1");
    // The quantity taken over is the remaining 10 - 4 = 6, not the ordered 10.
    EXPECT_EQ(e->dSet.FieldByName("MIKTAR").asFloat(), 6);
    e->dSet.Cancel();
}
