#pragma once
// "Çalışılmayan günler": the firm's calendar of days off (CALGUN, ISGUN "E"), a year
// generated in one step with its weekends marked, single days marked by double click,
// and a yearly report of working and non-working days per month.
#include "core/raporyazdir.h"
#include "core/dataset/dbdataset.h"
#include "framework/basefrm.h"

#include <QDate>

#include <array>

class QCalendarWidget;
class QToolButton;

namespace vx {

class Database;
class DataGrid;

// Adds the days of the year that have no row yet, Saturdays and Sundays marked "E", in one
// statement; rows already there keep their marks. Returns the rows added.
int gunhesYilEkle(Database& db, int yil);
// Deletes every row of the year in one statement; returns the rows deleted.
int gunhesYilSil(Database& db, int yil);

// Rows of a year per month: unmarked (working days) and marked "E" (days off).
struct GunhesSayim {
    std::array<int, 12> is{};
    std::array<int, 12> tatil{};
    int istop() const;
    int tatiltop() const;
};
GunhesSayim gunhesSay(Database& db, int yil);
// The report's parameters: is1..is12, tatil1..tatil12, istop, tatiltop and yil.
QList<RaporParametre> gunhesParametreleri(int yil, const GunhesSayim& s);

class Tfgunhes : public TfBaseForm {
    Q_OBJECT
public:
    explicit Tfgunhes(QWidget* parent = nullptr);
    ~Tfgunhes() override;

    TableDataSet CALGUN;
    DataGrid* DBGrid1;
    QCalendarWidget* MonthCalendar1;
    QToolButton *btnYilEkle, *btnYilSil, *btnRapor, *btnCikis;

    void FormShow() override;
    // The current row's day on the calendar.
    void CALGUNAfterScroll();
    // A day clicked on the calendar: the grid goes to its row, when it has one.
    void MonthCalendar1Click(const QDate& gun);
    // Flips the current row between "E" and empty, posted at once.
    void DBGrid1DblClick();
    void MonthCalendar1DblClick(const QDate& gun);
    void YilEkleClick();
    void YilSilClick();
    void RaporClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The year the user types: false on cancel or after "Yanlış bilgi".
    bool yilSor(int& yil);
    // Asks the year, runs the year's statement, then the grid from its first row.
    void yilIslemi(int (*islem)(Database&, int));
    bool m_acildi = false;
};

// The form in the class registry for u4FormAc (menu "3110").
void declareGunhes();

} // namespace vx
