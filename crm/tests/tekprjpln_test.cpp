// The workforce planning grid through its handlers, on the engine of the run: the watch
// window, the open projects with their ratios, the plan read into the day columns and the
// changed cells written back.
#include "crm/tests/projefirmasi.h"

#include "core/u4genel.h"
#include "crm/tekprjpln.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/unboundedits.h"

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QProgressBar>
#include <QToolButton>

using namespace vx;
using namespace vxtest_proje;

namespace {

class Planlama : public ProjeFirmasi {
public:
    Planlama()
    {
        proje(1, "Açık", "H", 90);
        proje(2, "Kapalı", "E", 10);
        proje(3, "Tahminsiz", "H", 0);
        saat(1, 1, 45);
        saat(2, 3, 5);
        plan(1, day(2024, 3, 15), 2);
        plan(1, day(2024, 3, 16), 3);
        plan(3, day(2024, 3, 17), 1);
        plan(1, day(2024, 4, 30), 4); // outside the first window
        insert("CALGUN", {{"TARIH", day(2024, 3, 16)}, {"ISGUN", "E"}});
    }
    ~Planlama() override { vx::testing::deleteWindows<TfTekprjpln>(); }
    TfTekprjpln* ac(const QString& kosul = QString())
    {
        auto ekran = queryScreenSeam().scoped([&](const QString&, const QString&, QString& where, QString&) {
            where = kosul;
            return true;
        });
        return TekprjplnAc();
    }
    static int hucre(TfTekprjpln* f, double prj, const QDate& d)
    {
        DataSet& v = *f->veri();
        for (int r = 0; r < v.RecordCount(); ++r)
            if (v.rowValue(r, v.FieldByName("PRJNO")).toDouble() == prj)
                return v.rowValue(r, v.FieldByName(planGunAlani(d))).toInt();
        return -1;
    }
    static void yaz(TfTekprjpln* f, double prj, const QDate& d, int miktar)
    {
        DataSet& v = *f->veri();
        ASSERT_TRUE(v.Locate("PRJNO", prj));
        v.Edit();
        v.FieldByName(planGunAlani(d)).setValue(miktar);
        v.Post();
    }
    QStringList planlar() { return rows("SELECT PRJNO, MIKTAR FROM TEKPRJPLN ORDER BY PRJNO, TARIH"); }
};

TEST_F(Planlama, OpenProjectsWithTheirRatiosAndThePlanOfTheWindow)
{
    TfTekprjpln* f = ac();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Proje İşgücü Planlama");
    EXPECT_EQ(f->aDateEdit1->date(), QDate(2024, 3, 15));
    EXPECT_EQ(f->aDateEdit2->date(), QDate(2024, 3, 30));
    DataSet& v = *f->veri();
    ASSERT_EQ(v.RecordCount(), 2); // the closed project is left out
    EXPECT_EQ(hucre(f, 1, QDate(2024, 3, 15)), 2);
    EXPECT_EQ(hucre(f, 1, QDate(2024, 3, 16)), 3);
    EXPECT_EQ(hucre(f, 1, QDate(2024, 3, 17)), 0);
    EXPECT_EQ(hucre(f, 3, QDate(2024, 3, 17)), 1);
    EXPECT_EQ(f->cxGrid2->gridDef().columns.size(), 16);
    EXPECT_EQ(f->cxGrid2->gridDef().columns[0].caption, "15.03.2024 Cuma");
    EXPECT_EQ(f->cxGrid2->gridDef().columns[1].caption, "16.03.2024 Cumartesi");
    // Both lines of every day's caption fit in its column in the header's bold font.
    QFont kalin = f->cxGrid2->view()->horizontalHeader()->font();
    kalin.setBold(true);
    const QFontMetrics fm(kalin);
    const QList<GridColumnDef>& gunler = f->cxGrid2->gridDef().columns;
    for (int i = 0; i < gunler.size(); ++i)
        for (const QString& parca : gunler[i].caption.split(u' '))
            EXPECT_LT(fm.horizontalAdvance(parca), f->cxGrid2->view()->horizontalHeader()->sectionSize(i)) << parca.toStdString();
    // The day captions wrap over two lines; the fixed columns' header is as high.
    EXPECT_TRUE(f->cxGrid2->model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::TextWordWrap);
    EXPECT_FALSE(f->cxGrid1->model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::TextWordWrap);
    const int iki = 2 * f->fontMetrics().lineSpacing();
    EXPECT_GE(f->cxGrid2->view()->horizontalHeader()->sizeHint().height(), iki);
    EXPECT_EQ(f->cxGrid1->view()->horizontalHeader()->minimumHeight(),
              f->cxGrid2->view()->horizontalHeader()->minimumHeight());
    // Hours 45 of 90 and 9 person-days (81 hours of 90, the day outside the window too); an
    // estimate of 0 gives ratio 0.
    const struct {
        double prj;
        double tc, pc, sure;
    } oranlar[] = {{1, 50, 90, 45}, {3, 0, 0, 5}};
    for (const auto& o : oranlar) {
        ASSERT_TRUE(v.Locate("PRJNO", o.prj));
        EXPECT_DOUBLE_EQ(v.FieldByName("XPRJTCORAN").asFloat(), o.tc) << o.prj;
        EXPECT_DOUBLE_EQ(v.FieldByName("XPRJPCORAN").asFloat(), o.pc) << o.prj;
        EXPECT_DOUBLE_EQ(v.FieldByName("XPRJCALSURE").asFloat(), o.sure) << o.prj;
    }
    ASSERT_TRUE(v.Locate("PRJNO", 1));
    EXPECT_EQ(f->pbCalisma->value(), 50);
    EXPECT_EQ(f->pbPlan->value(), 90);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << texts().toStdString();

    // A closed project stays out even when the condition names it.
    delete f;
    f = ac(QStringLiteral("PRJNO=2"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->veri()->RecordCount(), 0);
}

TEST_F(Planlama, TheWatchWindowIsAtMost121Days)
{
    TfTekprjpln* f = ac();
    ASSERT_TRUE(f);
    const QDate bas(2024, 3, 1);
    const struct {
        QDate bit;
        int kolon;
        const char* metin;
    } cases[] = {{bas, 1, nullptr},
                 {bas.addDays(120), 121, nullptr},
                 {bas.addDays(121), 121, "İzleme aralığı gün sayısı en fazla 120 olabilir"},
                 {bas.addDays(-1), 121, "İzleme aralığı giriniz"},
                 {QDate(), 121, "İzleme aralığı giriniz"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bit.toString().toStdString());
        dialogs.clear();
        f->aDateEdit1->setDate(bas);
        f->aDateEdit2->setDate(c.bit);
        EXPECT_EQ(f->sorgula(), c.metin == nullptr);
        EXPECT_EQ(dialogs.texts(), c.metin ? QStringList{QString::fromUtf8(c.metin)} : QStringList());
        // A refused window leaves the grid as it was.
        EXPECT_EQ(f->cxGrid2->gridDef().columns.size(), c.kolon);
    }
}

// Only changed cells are written, in one go: a new row only above 0, an existing row also
// with 0; a cell nobody touched keeps what another user stored meanwhile.
TEST_F(Planlama, SavingWritesNewChangedAndClearedCells)
{
    TfTekprjpln* f = ac();
    ASSERT_TRUE(f);
    yaz(f, 1, QDate(2024, 3, 15), 0); // cleared: the row stays with 0
    yaz(f, 1, QDate(2024, 3, 16), 5); // changed
    yaz(f, 1, QDate(2024, 3, 20), 4); // new
    yaz(f, 3, QDate(2024, 3, 18), 0); // 0 without a row: nothing
    // Another user changes a cell this grid leaves alone.
    db().exec("UPDATE TEKPRJPLN SET MIKTAR=7 WHERE PRJNO=3");
    EXPECT_TRUE(f->Degisti);
    EXPECT_EQ(f->degisenHucreler().size(), 3);
    f->btnKaydet->click();
    EXPECT_FALSE(f->Degisti);
    EXPECT_EQ(planlar(), (QStringList{"1|0", "1|5", "1|4", "1|4", "3|7"}));
    // Nothing changed since: a second save writes nothing.
    EXPECT_TRUE(f->degisenHucreler().isEmpty());
    // The grid read again shows what was stored.
    ASSERT_TRUE(f->sorgula());
    EXPECT_EQ(hucre(f, 1, QDate(2024, 3, 16)), 5);
    EXPECT_EQ(hucre(f, 1, QDate(2024, 3, 20)), 4);
    EXPECT_EQ(hucre(f, 3, QDate(2024, 3, 17)), 7);
}

TEST_F(Planlama, AChangedGridAsksBeforeItQueriesOrCloses)
{
    TfTekprjpln* f = ac();
    ASSERT_TRUE(f);
    yaz(f, 3, QDate(2024, 3, 19), 2);
    dialogs.answer(mrNo);
    f->btnUygula->click();
    EXPECT_EQ(dialogs.lastText(), "Değişiklikleri kaydedecekmisiniz");
    EXPECT_EQ(dialogs.lastCaption(), "Dikkat");
    EXPECT_EQ(value("SELECT COUNT(*) FROM TEKPRJPLN WHERE PRJNO=3").toInt(), 1);
    EXPECT_EQ(hucre(f, 3, QDate(2024, 3, 19)), 0); // the plan typed is lost
    // Moving to another row counts as a change; "Çıkış" asks and saves on yes.
    yaz(f, 3, QDate(2024, 3, 19), 2);
    f->veri()->First();
    dialogs.clear();
    dialogs.answer(mrYes);
    QPointer<TfTekprjpln> p = f;
    f->btnCikis->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Değişiklikleri kaydedecekmisiniz"});
    EXPECT_EQ(value("SELECT MIKTAR FROM TEKPRJPLN WHERE PRJNO=3 AND TARIH=:T", {{"T", day(2024, 3, 19)}}).toInt(), 2);
}

// Two users save the same project and day on two connections: one row, the later value.
TEST_F(Planlama, TwoUsersSavingTheSameDayLeaveOneRowWithTheLaterValue)
{
    auto ikinci = firm.connect();
    planKaydet(db(), {{1, QDate(2024, 3, 21), 3}});
    planKaydet(*ikinci, {{1, QDate(2024, 3, 21), 6}});
    EXPECT_EQ(rows("SELECT MIKTAR FROM TEKPRJPLN WHERE PRJNO=1 AND TARIH=:T", {{"T", day(2024, 3, 21)}}),
              QStringList{"6"});
    planKaydet(*ikinci, {{1, QDate(2024, 3, 21), 0}});
    planKaydet(db(), {{1, QDate(2024, 3, 22), 0}});
    EXPECT_EQ(rows("SELECT MIKTAR FROM TEKPRJPLN WHERE PRJNO=1 AND TARIH>=:T ORDER BY TARIH", {{"T", day(2024, 3, 21)}}),
              (QStringList{"0", "4"}));
}

} // namespace
