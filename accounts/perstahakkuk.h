#pragma once
#include <QDate>
#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;

namespace vx {

class Database;
class TaDateEdit;

// The days of the month `date` falls in that an employee is paid (every month counts as 30
// days), or none when the employee left before that month. `start` and `leave` may be
// invalid (not set).
std::optional<int> salaryDays(const QDate& date, const QDate& start, const QDate& leave);

// The salary accruals already posted for the month of `date` (rows of an earlier run).
int salaryAccrualsOfMonth(Database& db, const QDate& date);

// Posts one credit movement of the month's salary to the account of every active employee
// with an account code and a salary, in one transaction; the number of movements.
int accrueSalaries(Database& db, const QDate& date);

// "Tahakkuk Oluşturma Ekranı": the monthly salary accrual into the personnel accounts.
class TfPers_Tahakkuk : public QWidget {
    Q_OBJECT
public:
    explicit TfPers_Tahakkuk(QWidget* parent = nullptr);

    TaDateEdit* Tarih;
    QLabel* lblAciklama;
    QToolButton* btnTahakkuk; // "Tahakkuk Oluştur"
    QToolButton* btnCikis;    // "Çıkış"

    void mastershow();
    void btnTahakkukClick();
    void btnCikisClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Opens the accrual form as an MDI child.
void pers_tahakkukAc();

} // namespace vx
