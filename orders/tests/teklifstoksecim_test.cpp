// The product picker and the order form's "Ürün Seçimi", on the engine of the run.
#include "core/db/schema.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/formseams.h"
#include "orders/registerforms.h"
#include "orders/siparis.h"
#include "orders/teklifstoksecim.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

using namespace vx;
using vx::testing::day;

// Lets googletest print a QString as quoted text when a comparison fails. It stays outside the
// unnamed namespace below because googletest finds PrintTo by argument-dependent lookup, in the
// namespace of QString itself.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Each test starts from a new fixture with four cards and the stored order 500. Tests either drive
// a picker directly or open the order and reach the picker through its menu action.
class StokSecim : public vx::testing::BusinessTest {
public:
    StokSecim()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "OKOD", "KART",
                        "KARTADRES", "STOK", "STOKBIRIM", "STOKF", "STOKRAF", "STOKBARKOD", "DEPO", "DOVIZ", "KUR",
                        "PERS", "TEKPROJE", "TEKNIKT", "ARZ", "SIPM", "SIPH", "SIPTAKIPH", "STOKHAR", "STKFIS",
                        "BELGE", "NOTYAZ", "RENK", "SERVIS", "GORUSMELER", "CARIHAR"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0099','0100','0101','0102','0104')");
        vx::testing::copyDeliveredRows(
            db(), "YRAPHARM", "RKODU IN ('L_SIPM','L_SIPDET','L_GORUSMELER','L_STOKSIPARIS','L_STOKTEKLIF')");
        const auto sysdef = vx::testing::openSysdef();
        for (const char* t : {"SIPM", "SIPH"}) createTable(db(), revisionSchema(readTableSchema(*sysdef, t)));
        scope.user("99");
        session().DovizKodlari[0] = QStringLiteral("TL");
        session().TutarOndalik = 2;
        registerOrdersForms();
        param("KDV", "18");
        insert("DOVIZ", {{"DOVKOD", "TL"}, {"DOVADI", "Türk Lirası"}});
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Deneme Ltd"}});
        // The cards are chosen for their groups: BAĞLANTI holds two cards under A and one under B,
        // ELEKTRİK one under A. OK2 is not given, so the third group level is the empty one.
        const struct {
            const char *kod, *cinsi, *grup, *ok1, *birim;
        } stoklar[] = {{"VIDA-10", "Vida 10", "BAĞLANTI", "A", "ADET"}, {"VIDA-12", "Vida 12", "BAĞLANTI", "A", "KUTU"},
                       {"SOMUN", "Somun", "BAĞLANTI", "B", "ADET"},     {"KABLO", "Kablo", "ELEKTRİK", "A", "METRE"}};
        for (const auto& s : stoklar)
            insert("STOK", {{"STOKKOD", s.kod}, {"CINSI", s.cinsi}, {"SGRUP1", s.grup}, {"OK1", s.ok1}, {"BIRIM", s.birim},
                            {"KDV", 18}, {"SATFIYAT", 10}, {"SATPCNS", "TL"}});
        // Order 500 gets no SIPH lines, so the lines and totals the tests find later come from the
        // picker.
        insert("SIPM", {{"SIPNO", 500}, {"FISTURU", "Alınan"}, {"EVRAKNO", "SE-1"}, {"KODU", "C1"},
                        {"TARIH", day(2024, 3, 1)}, {"KAPALI", "H"}, {"SIPONAY", "Sevkedilebilir"}, {"DOVKOD", "TL"},
                        {"GENTOP", 0}});
    }
    // Closes an order form that a test left open, before the base class is torn down. If the form
    // is already gone the pointer is null and the delete does nothing.
    ~StokSecim() override { delete form.data(); }
    using BusinessTest::db;

    // Opens order 500 and leaves it in edit state, ready to take lines. A failed ASSERT here
    // returns from this method but does not stop the calling test; the message lists the dialogs
    // shown so far.
    void siparisAc500()
    {
        form = siparisAc(false, false, false, 500, QString(), nullptr, 0, QString(), false);
        ASSERT_TRUE(form);
        if (form->sipm.State() != DataSetState::Edit) form->btnedit->click();
        ASSERT_EQ(form->sipm.State(), DataSetState::Edit) << dialogs.texts().join(" | ").toStdString();
    }
    // One text per order line in data set order: code, quantity, unit and description, such as
    // "KABLO|12.5|METRE|Kablo".
    QStringList satirlar()
    {
        QStringList out;
        DataSet& s = form->siph;
        for (int r = 0; r < s.RecordCount(); ++r)
            out << s.rowValue(r, s.FieldByName("STOKKOD")).toString() + u'|'
                       + s.rowValue(r, s.FieldByName("MIKTAR")).toString() + u'|'
                       + s.rowValue(r, s.FieldByName("BIRIM")).toString() + u'|'
                       + s.rowValue(r, s.FieldByName("ACIKLAMA")).toString();
        return out;
    }
    // A QPointer, so it turns null by itself if the form is destroyed elsewhere.
    QPointer<Tfsiparis> form;
};

TEST_F(StokSecim, TheListShowsEveryCardGroupedWithItsCountAndTheOrdersLayout)
{
    TfTeklifStokSecim p;
    Tfsiparis belge;
    // An order form as BelgeFormu gives the list L_STOKSIPARIS. The second picker below leaves it
    // unset and gets L_STOKTEKLIF.
    p.BelgeFormu = &belge;
    p.FormShow();
    EXPECT_EQ(p.windowTitle(), "Ürün Seçim Ekranı");
    EXPECT_EQ(p.ListeKodu, "L_STOKSIPARIS");
    EXPECT_EQ(p.lblKayitSayisi->text(), "Kayıt Sayısı : 4");
    EXPECT_EQ(p.cxGrid1->groupField(), "SGRUP1");
    EXPECT_EQ(p.cxGrid1->gridDef().columns.first().fieldName, "TMIKTAR");
    QStringList sira;
    for (int r = 0; r < p.stok.RecordCount(); ++r) sira << p.stok.rowValue(r, p.stok.FieldByName("STOKKOD")).toString();
    // Groups come before codes: SOMUN sorts ahead of VIDA-10 by code, yet follows it because its
    // OK1 is B and theirs is A.
    EXPECT_EQ(sira, (QStringList{"VIDA-10", "VIDA-12", "SOMUN", "KABLO"}));
    // "Stok Kod ara": the first code that begins with the text, case ignored.
    p.edtAraChange("vida");
    EXPECT_EQ(p.stok.FieldByName("STOKKOD").asString(), "VIDA-10");
    // A text that no code begins with leaves the cursor on the card found before.
    p.edtAraChange("yok");
    EXPECT_EQ(p.stok.FieldByName("STOKKOD").asString(), "VIDA-10");
    // Another caller: the quotation's layout.
    TfTeklifStokSecim t;
    t.FormShow();
    EXPECT_EQ(t.ListeKodu, "L_STOKTEKLIF");
}

TEST_F(StokSecim, TheToolBarIsPaintedInTheThemesGradient)
{
    // A reference, so both colours are written into the session itself, before the picker is
    // built.
    TemaRenk& t = session().TemaRenkleri;
    t.BILGIGIRIS1 = 0x0000FF; // COLORREF red
    t.BILGIGIRIS2 = 0xFF0000; // blue
    TfTeklifStokSecim p;
    p.resize(900, 600);
    p.FormShow();
    p.show();
    QApplication::processEvents();
    auto* bar = p.findChild<QWidget*>("ToolBar1");
    ASSERT_TRUE(bar);
    const QImage img = bar->grab().toImage();
    // Compares by the summed channel differences, as an edge pixel of a gradient need not be the
    // pure end colour. A pixel of 250, 5, 3 is 13 away from red and passes.
    const auto yakin = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 30;
    };
    EXPECT_TRUE(yakin(img.pixelColor(0, 0), Qt::red)) << img.pixelColor(0, 0).name().toStdString();
    EXPECT_TRUE(yakin(img.pixelColor(img.width() - 1, 0), Qt::blue)) << img.pixelColor(img.width() - 1, 0).name().toStdString();
}

TEST_F(StokSecim, ACodeTypedTwiceKeepsTheLastQuantityAndNoTableIsMade)
{
    // Taken before the picker exists, so that the comparison at the end would show a table made by
    // it. CalismaTablosu is just a name here, with no database table behind it.
    const QStringList tablolar = db().tableNames();
    TfTeklifStokSecim p;
    p.FormShow();
    ASSERT_TRUE(p.stok.Locate("STOKKOD", "SOMUN"));
    // Typed on the grid: the editor opens over the row.
    p.cxGrid1->view()->setFocus();
    // The event carries the text "5" as well as the key, and the editor is expected to open with
    // that digit already in it.
    QKeyEvent bes(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QApplication::sendEvent(p.cxGrid1->view(), &bes);
    auto* ed = p.findChild<QLineEdit*>("edtMiktar");
    ASSERT_TRUE(ed);
    EXPECT_EQ(ed->text(), "5");
    // Sent by hand in place of Enter or a change of focus; this is the step after which the typed
    // number counts as the card's quantity.
    emit ed->editingFinished();
    EXPECT_EQ(p.Miktar("SOMUN"), 5);
    // A second write replaces the first: 5 and then 3 leave one record holding 3, not two records
    // and not 8.
    p.MiktarYaz("SOMUN", 3);
    EXPECT_EQ(p.miktarlar.RecordCount(), 1);
    EXPECT_EQ(p.Miktar("SOMUN"), 3);
    EXPECT_EQ(p.stok.FieldByName("TMIKTAR").asFloat(), 3);
    EXPECT_EQ(p.stok.FieldByName("STOKKOD").asString(), "SOMUN"); // the row stays where it was
    // The grouped list shows the quantity in its group: BAĞLANTI › A › (boş) holds VIDA-10 and
    // VIDA-12, BAĞLANTI › B › (boş) SOMUN.
    QAbstractItemModel* g = p.cxGrid1->groupView()->model();
    const QModelIndex baglanti = g->index(0, 0);
    ASSERT_EQ(g->rowCount(baglanti), 2);
    EXPECT_TRUE(g->data(g->index(1, 0, baglanti)).toString().startsWith("Özel Kod 1 : B (1 kayıt)"))
        << g->data(g->index(1, 0, baglanti)).toString().toStdString();
    // Two steps below BAĞLANTI: first the OK1 group, then its single empty OK2 group, whose
    // children are the card rows.
    const QModelIndex a = g->index(0, 0, g->index(0, 0, baglanti));
    const QModelIndex b = g->index(0, 0, g->index(1, 0, baglanti));
    ASSERT_EQ(g->rowCount(a), 2);
    ASSERT_EQ(g->rowCount(b), 1);
    const int miktar = p.cxGrid1->columnOf("TMIKTAR");
    EXPECT_TRUE(g->data(g->index(0, miktar, b)).toString().startsWith(u'3')) << g->data(g->index(0, miktar, b)).toString().toStdString();
    // A card without a quantity shows an empty cell, not 0.
    EXPECT_EQ(g->data(g->index(0, miktar, a)).toString(), QString());
    EXPECT_EQ(db().tableNames(), tablolar);
    EXPECT_FALSE(db().tableExists(p.CalismaTablosu));
}

// Groups by the three levels the list shows; a number typed on a record of the grouped list is
// that card's, wherever the list's cursor stands.
TEST_F(StokSecim, TheGroupedListNestsItsLevelsAndTakesTheTypedRowsCard)
{
    TfTeklifStokSecim p;
    p.FormShow();
    EXPECT_EQ(p.cxGrid1->groupFields(), (QStringList{"SGRUP1", "OK1", "OK2"}));
    EXPECT_EQ(p.lblKayitSayisi->text(), "Kayıt Sayısı : 4");
    // Puts the list's cursor on a card other than the one typed on below. If the number followed
    // that cursor, KABLO would get the 7 and SOMUN nothing.
    ASSERT_TRUE(p.stok.Locate("STOKKOD", "KABLO"));
    QTreeView* tree = p.cxGrid1->groupView();
    QAbstractItemModel* g = tree->model();
    p.GruplariAc(true);
    // ELEKTRİK › A › (boş) › KABLO; BAĞLANTI › B › (boş) › SOMUN.
    const QModelIndex somun = g->index(0, p.cxGrid1->columnOf("STOKKOD"), g->index(0, 0, g->index(1, 0, g->index(0, 0))));
    ASSERT_EQ(somun.data().toString(), "SOMUN");
    EXPECT_TRUE(tree->isExpanded(somun.parent()));
    tree->setFocus();
    // The tree's current row decides which card the key press is for.
    tree->setCurrentIndex(somun);
    QKeyEvent yedi(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QApplication::sendEvent(tree, &yedi);
    auto* ed = p.findChild<QLineEdit*>("edtMiktar");
    ASSERT_TRUE(ed);
    emit ed->editingFinished();
    EXPECT_EQ(p.Miktar("SOMUN"), 7);
    EXPECT_EQ(p.Miktar("KABLO"), 0);
    // On a group row a number opens no editor.
    delete p.findChild<QLineEdit*>("edtMiktar");
    tree->setCurrentIndex(g->index(0, 0));
    QApplication::sendEvent(tree, &yedi);
    // The earlier editor was deleted above, so anything found here would be one opened from the
    // group row.
    EXPECT_EQ(p.findChild<QLineEdit*>("edtMiktar"), nullptr);
    p.GruplariAc(false);
    EXPECT_FALSE(tree->isExpanded(g->index(0, 0)));
}

// Each picker keeps its quantities in its own miktarlar. TmpDelete empties them when it is given
// that picker's own CalismaTablosu, so clearing b leaves KABLO at 7 in a.
TEST_F(StokSecim, TwoPickersOpenAtOnceKeepTheirOwnQuantities)
{
    TfTeklifStokSecim a, b;
    a.FormShow();
    b.FormShow();
    EXPECT_NE(a.CalismaTablosu, b.CalismaTablosu);
    a.MiktarYaz("KABLO", 7);
    b.MiktarYaz("KABLO", 2);
    b.MiktarYaz("SOMUN", 1);
    EXPECT_EQ(a.Miktar("KABLO"), 7);
    EXPECT_EQ(b.Miktar("KABLO"), 2);
    EXPECT_EQ(a.Miktar("SOMUN"), 0);
    a.TmpDelete(b.CalismaTablosu); // another picker's name empties nothing here
    EXPECT_EQ(a.Miktar("KABLO"), 7);
    b.TmpDelete(b.CalismaTablosu);
    EXPECT_EQ(b.miktarlar.RecordCount(), 0);
    EXPECT_EQ(a.Miktar("KABLO"), 7);
}

TEST_F(StokSecim, AktarAddsALinePerQuantityInGroupOrderAndTheTotals)
{
    param("SIPSATACIK", "E");
    siparisAc500();
    // Has to be registered before the trigger, because the handler plays the user while the picker
    // is open. The quantities are written out of list order on purpose: the lines must come out as
    // VIDA-10, SOMUN, KABLO.
    dialogs.onModal("TfTeklifStokSecim", [] {
        fTeklifStokSecim->MiktarYaz("SOMUN", 4);
        fTeklifStokSecim->MiktarYaz("KABLO", 12.5);
        fTeklifStokSecim->MiktarYaz("VIDA-12", 0); // no line
        fTeklifStokSecim->MiktarYaz("VIDA-10", 3);
        fTeklifStokSecim->btnAktar->click();
        return fTeklifStokSecim->result();
    });
    form->UrunSecimi1->trigger();
    EXPECT_EQ(satirlar(), (QStringList{"VIDA-10|3|ADET|Vida 10", "SOMUN|4|ADET|Somun", "KABLO|12.5|METRE|Kablo"}))
        << dialogs.texts().join(" | ").toStdString();
    // 3 + 4 + 12.5 = 19.5 units at 10 TL give 195; the 18 percent KDV is not part of TOPTUTAR.
    EXPECT_EQ(form->sipm.FieldByName("TOPTUTAR").asFloat(), 195);
}

TEST_F(StokSecim, CikisAddsNothing)
{
    siparisAc500();
    dialogs.onModal("TfTeklifStokSecim", [] {
        fTeklifStokSecim->MiktarYaz("SOMUN", 4);
        fTeklifStokSecim->btnCikis->click();
        // Checked inside the handler, while the picker is still open: the click itself drops the 4
        // written for SOMUN.
        EXPECT_EQ(fTeklifStokSecim->miktarlar.RecordCount(), 0);
        return fTeklifStokSecim->result();
    });
    form->UrunSecimi1->trigger();
    EXPECT_EQ(satirlar(), QStringList());
}

TEST_F(StokSecim, TheListDesignNeedsItsRight)
{
    QStringList acilan;
    // Records the four texts passed for the layout screen instead of opening it. lst has to stay
    // in scope until the last click.
    auto lst = formSeams().Tfrapharm_lst.scoped(
        [&](QWidget*, const QString& c, const QString& k, const QString& n, const QString& d) {
            acilan << c + u'|' + k + u'|' + n + u'|' + d;
        });
    TfTeklifStokSecim p;
    p.FormShow();
    // The user changes after the picker is shown, so the refusal below comes from a check made at
    // the click.
    scope.user("7");
    p.btnListeDizayni->click();
    EXPECT_EQ(acilan, QStringList());
    EXPECT_EQ(dialogs.texts(), (QStringList{"Bu bölüm için yetkiniz yok", "Bu bölüm için yetkiniz yok"}));
    // The right takes effect on the next click of the same open picker, without showing it again.
    insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_TNM_LISTDIZ"}, {"YETKI", "E"}});
    p.btnListeDizayni->click();
    // A single entry, as the refused click added none. The layout is L_STOKTEKLIF because this
    // picker has no BelgeFormu.
    EXPECT_EQ(acilan, QStringList{"Ürün Seçim Ekranı Liste Dizaynı|L_STOKTEKLIF|01|L"});
}

} // namespace
