/*
 * Keeps a calendar table with one row per day, where ISGUN "E" marks a day off. Free functions add
 * a year, delete a year and count working days and days off per month, each by a single statement;
 * the form runs them for a year the user types and then reads its data set again. The grid and the
 * month calendar follow each other through the current row: scrolling selects the date, and
 * clicking a date looks for its row. The report takes its year from the current row as well.
 */
#include "fieldteams/gunhes.h"

#include "framework/formregistry.h"
#include "framework/plainform.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "framework/datagrid.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/reportform.h"
#include "framework/u4menu.h"
#include "framework/u4pencere.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// Midnight on the first of a month. The statements below use it for half-open year ranges, so that
// 31 December counts whole, whatever time of day a row carries.
QDateTime gunBasi(int yil, int ay = 1)
{
    return QDateTime(QDate(yil, ay, 1), QTime(0, 0));
}

} // namespace

// Adds only the days that have no row yet, so running it twice for a year neither doubles days nor
// resets marks the user has changed.
int gunhesYilEkle(Database& db, int yil)
{
    const Dialect& d = db.dialect();
    const QDate ilk(yil, 1, 1);
    const int gunSayisi = ilk.daysInYear();
    // The SQL expression for "1 January plus n days". It serves as the inserted date and as the
    // lower end of the test for an existing row; one day more gives the upper end.
    const QString gun = d.addDays(d.typedParam(QStringLiteral(":BAS"), u'D'), QStringLiteral("gunler.n"));
    // The weekday comes from the offset of 1 January (Qt: Monday 1 .. Sunday 7), so no
    // engine's weekday function is needed: (offset + n) mod 7 is 5 on Saturday, 6 on Sunday.
    const QString sql =
        QStringLiteral("INSERT INTO CALGUN (TARIH, ISGUN) "
                       "WITH RECURSIVE gunler(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM gunler WHERE n < :SON) "
                       "SELECT %1, CASE WHEN (gunler.n + :HAFTA) % 7 >= 5 THEN 'E' ELSE '' END FROM gunler "
                       "WHERE NOT EXISTS (SELECT 1 FROM CALGUN C WHERE C.TARIH >= %1 AND C.TARIH < %2)")
            .arg(gun, d.addDays(gun, QStringLiteral("1")));
    Transaction t(db);
    // SON is the last offset, not the number of days: 364 for a year of 365, as n starts at 0. In
    // 2025, 1 January is a Wednesday, so HAFTA is 2 and n = 3 gives 5, which marks Saturday 4
    // January.
    const int eklenen = db.exec(sql, {{QStringLiteral("BAS"), gunBasi(yil)},
                                 {QStringLiteral("SON"), gunSayisi - 1},
                                 {QStringLiteral("HAFTA"), ilk.dayOfWeek() - 1}});
    t.commit();
    return eklenen;
}

// Removes the whole year, including days marked by hand. The upper end is 1 January of the next
// year and is itself excluded.
int gunhesYilSil(Database& db, int yil)
{
    Transaction t(db);
    const int silinen = db.exec(QStringLiteral("DELETE FROM CALGUN WHERE TARIH >= :BAS AND TARIH < :SON"),
                                {{QStringLiteral("BAS"), gunBasi(yil)}, {QStringLiteral("SON"), gunBasi(yil + 1)}});
    t.commit();
    return silinen;
}

int GunhesSayim::istop() const
{
    int t = 0;
    for (int v : is) t += v;
    return t;
}

int GunhesSayim::tatiltop() const
{
    int t = 0;
    for (int v : tatil) t += v;
    return t;
}

// Reads both counts of a month from one row: with 31 days of which 8 are marked, tatil becomes 8
// and is becomes 23. Only days that have a row are counted, so a year entered in part gives
// smaller totals.
GunhesSayim gunhesSay(Database& db, int yil)
{
    const Dialect& d = db.dialect();
    // One grouped count for both kinds; a row not marked "E" is a working day, as every
    // reader of the calendar takes it.
    Query q(db, QStringLiteral("SELECT %1 AS AY, COUNT(*) AS CNT, "
                               "SUM(CASE WHEN ISGUN = 'E' THEN 1 ELSE 0 END) AS TATIL FROM CALGUN "
                               "WHERE TARIH >= :BAS AND TARIH < :SON GROUP BY %1 ORDER BY %1")
                    .arg(d.monthOf(QStringLiteral("TARIH"))));
    q.bind({{QStringLiteral("BAS"), gunBasi(yil)}, {QStringLiteral("SON"), gunBasi(yil + 1)}});
    q.exec();
    GunhesSayim s;
    while (q.next()) {
        const int ay = q.value(0).toInt();
        // Guards the array index below, which is the month less one.
        if (ay < 1 || ay > 12) continue;
        const int tatil = q.value(2).toInt();
        s.tatil[ay - 1] = tatil;
        s.is[ay - 1] = q.value(1).toInt() - tatil;
    }
    return s;
}

// The names is1 to is12, tatil1 to tatil12, istop, tatiltop and yil are what the report design can
// refer to; renaming one here breaks a design that uses it.
QList<RaporParametre> gunhesParametreleri(int yil, const GunhesSayim& s)
{
    QList<RaporParametre> p;
    for (int ay = 1; ay <= 12; ++ay) p.append({QStringLiteral("is%1").arg(ay), s.is[ay - 1]});
    for (int ay = 1; ay <= 12; ++ay) p.append({QStringLiteral("tatil%1").arg(ay), s.tatil[ay - 1]});
    p.append({QStringLiteral("istop"), s.istop()});
    p.append({QStringLiteral("tatiltop"), s.tatiltop()});
    p.append({QStringLiteral("yil"), yil});
    return p;
}

Tfgunhes::Tfgunhes(QWidget* parent) : TfBaseForm(parent), CALGUN(&dbDeri().connection(), QStringLiteral("CALGUN"))
{
    setObjectName(QStringLiteral("fgunhes"));
    setWindowTitle(QStringLiteral("Çalışılmayan günler"));
    // The form deletes itself when closed, so it must be created with new, as declareGunhes does.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(520, 360);

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(bar, this,
                  {ReportButton::own("btnYilEkle", QStringLiteral("Yıl &Ekle"), QStyle::SP_FileDialogNewFolder,
                                     [this] { YilEkleClick(); })
                       .into(&btnYilEkle),
                   ReportButton::own("btnYilSil", QStringLiteral("Yıl &Sil"), QStyle::SP_TrashIcon, [this] { YilSilClick(); })
                       .into(&btnYilSil),
                   ReportButton::own("btnRapor", QStringLiteral("Rapor"), QStyle::SP_FileDialogDetailedView,
                                     [this] { RaporClick(); })
                       .into(&btnRapor),
                   ReportButton::own("btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton,
                                     [this] { closeForm(*this); })
                       .into(&btnCikis)});

    auto* panel = new QWidget(this);
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(2, 2, 2, 2);
    DBGrid1 = new DataGrid(panel);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->groupPanel()->hide(); // a plain grid of days: no grouping
    MonthCalendar1 = new QCalendarWidget(panel);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    MonthCalendar1->setFirstDayOfWeek(Qt::Monday);
    MonthCalendar1->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    h->addWidget(DBGrid1, 0);
    h->addWidget(MonthCalendar1, 1, Qt::AlignTop);
    DBGrid1->setFixedWidth(170);
    stackBarOverPanel(*this, bar, panel);

    // The colour depends on ISGUN in the row's own values, so a day off shows white on red even
    // when the layout has no column for it.
    DBGrid1->setRowColorHook([](const RowValues& r) -> std::optional<RowColors> {
        if (r.value(QStringLiteral("ISGUN")).toString() == QLatin1String("E")) return RowColors{Qt::red, Qt::white};
        return std::nullopt;
    });
    // Date order lets the grid run in step with the calendar.
    CALGUN.OrderBy = QStringLiteral("TARIH");
    CALGUN.Windowed = true; // decades of days: read a page at a time
    CALGUN.AfterScroll = [this](DataSet&) { CALGUNAfterScroll(); };

    connect(DBGrid1, &DataGrid::activated, this, guarded([this] { DBGrid1DblClick(); }));
    connect(MonthCalendar1, &QCalendarWidget::clicked, this, guarded([this](QDate d) { MonthCalendar1Click(d); }));
    // Qt sends activated for a double click and also for Enter, so a day can be switched from the
    // keyboard too.
    connect(MonthCalendar1, &QCalendarWidget::activated, this, guarded([this](QDate d) { MonthCalendar1DblClick(d); }));
}

// The grid is deleted with the child widgets, after the member CALGUN is gone, so it must drop the
// data set here.
Tfgunhes::~Tfgunhes()
{
    DBGrid1->setDataSet(nullptr);
}

// The base runs at each showing, but the set-up below it only once. The fields and the grid layout
// have to be in place before the table is opened and attached.
void Tfgunhes::FormShow()
{
    TfBaseForm::FormShow();
    if (m_acildi) return;
    m_acildi = true;
    setListColour(*MonthCalendar1);
    // No mark on today: the calendar shows the day it is set to, nothing more.
    MonthCalendar1->setDateTextFormat(QDate::currentDate(), QTextCharFormat());
    u4FormDiziEkle(&Tfgunhes::staticMetaObject);
    if (CALGUN.fieldCount() == 0) u4AlanlariYap(QStringLiteral("CALGUN"), CALGUN);
    GridDef shape;
    GridColumnDef c;
    c.caption = QStringLiteral("Tarih");
    c.fieldName = c.source = QStringLiteral("TARIH");
    c.typeCode = QStringLiteral("D");
    c.width = 120;
    QString baslik, saha;
    u4ListeSahaYap(&shape, QStringLiteral("L_CALGUN"), baslik, saha);
    // Without a stored layout the grid still shows one column, the date.
    if (shape.columns.isEmpty()) shape.columns << c;
    DBGrid1->setGridDef(shape);
    CALGUN.Open();
    DBGrid1->setDataSet(&CALGUN);
    const QDate bugun = QDate::currentDate();
    MonthCalendar1->setSelectedDate(bugun);
    CALGUN.Locate(QStringLiteral("TARIH"), QDateTime(bugun, QTime(0, 0)));
}

// Selecting a date in code does not emit clicked, so this does not lead back into
// MonthCalendar1Click.
void Tfgunhes::CALGUNAfterScroll()
{
    if (CALGUN.IsEmpty()) return;
    const QDate d = CALGUN.FieldByName(QStringLiteral("TARIH")).asDateTime().date();
    if (d.isValid()) MonthCalendar1->setSelectedDate(d);
}

void Tfgunhes::MonthCalendar1Click(const QDate& gun)
{
    CALGUN.Locate(QStringLiteral("TARIH"), QDateTime(gun, QTime(0, 0)));
}

// Switches the current day between "E" and an empty value and posts at once, so there is no
// separate saving step.
void Tfgunhes::DBGrid1DblClick()
{
    if (CALGUN.IsEmpty()) return;
    Field& isgun = CALGUN.FieldByName(QStringLiteral("ISGUN"));
    const bool tatil = isgun.asString() == QLatin1String("E");
    CALGUN.Edit();
    isgun.setValue(tatil ? QString() : QStringLiteral("E"));
    CALGUN.Post();
}

// Switches the day only if the current row is that very date. A date with no row in the table is
// thus ignored, and some other day is not changed in its place.
void Tfgunhes::MonthCalendar1DblClick(const QDate& gun)
{
    if (CALGUN.IsEmpty() || CALGUN.FieldByName(QStringLiteral("TARIH")).asDateTime().date() != gun) return;
    DBGrid1DblClick();
}

// Offers the current year. An empty answer ends quietly, a wrong one with a message; yil may be
// used only when the result is true.
bool Tfgunhes::yilSor(int& yil)
{
    QString deger = QString::number(QDate::currentDate().year()), sonuc;
    u4InputBox(QStringLiteral("Yıl giriniz"), QStringLiteral("Yıl:"), deger, false, false, sonuc);
    if (sonuc.isEmpty()) return false;
    bool ok = false;
    yil = sonuc.trimmed().toInt(&ok);
    // QDate covers any year but 0; a four-digit year is what a calendar is made of.
    if (!ok || yil < 1 || yil > 9999) {
        u4Mesaj(QStringLiteral("Yanlış bilgi"), QStringLiteral("Uyarı"), 2);
        return false;
    }
    return true;
}

// Shared path of adding and deleting, which differ only in the function passed in. That function
// writes with its own SQL and not through CALGUN, so the data set must be refreshed before its
// rows are right again.
void Tfgunhes::yilIslemi(int (*islem)(Database&, int))
{
    int yil = 0;
    if (!yilSor(yil)) return;
    islem(*CALGUN.Connection, yil);
    CALGUN.Refresh();
    CALGUN.First();
}

void Tfgunhes::YilEkleClick()
{
    yilIslemi(gunhesYilEkle);
}

void Tfgunhes::YilSilClick()
{
    yilIslemi(gunhesYilSil);
}

void Tfgunhes::RaporClick()
{
    // The report covers the year of the row the user stands on; an empty table falls back to the
    // current year.
    const int yil = CALGUN.IsEmpty() ? QDate::currentDate().year()
                                     : CALGUN.FieldByName(QStringLiteral("TARIH")).asDateTime().date().year();
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("Çalışılmayan günler");
    r.DizaynKodu = QStringLiteral("gunhesap");
    r.Parametreler = gunhesParametreleri(yil, gunhesSay(*CALGUN.Connection, yil));
    r.Owner = this;
    raporYazdirSeam()(r);
}

// Ctrl+Delete is swallowed before the base class sees it. Escape closes through closeForm, as the
// "Çıkış" button does.
void Tfgunhes::keyPressEvent(QKeyEvent* e)
{
    // Rows go only by the year: Ctrl+Delete deletes nothing.
    if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier)) return;
    if (e->key() == Qt::Key_Escape) {
        guarded([this] { closeForm(*this); })();
        return;
    }
    TfBaseForm::keyPressEvent(e);
}

// Registers a factory under the class name; the form is created only when the factory is called.
void declareGunhes()
{
    declareForm({.formClass = QStringLiteral("Tfgunhes")}, [] { return new Tfgunhes; });
}

} // namespace vx
