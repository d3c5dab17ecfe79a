#pragma once
#include <QDate>
#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace vx {

class Database;

// Today's rates of the four currencies and the cross rates between dollar and euro.
struct DailyRate {
    bool found = false;
    double ALIS = 0, SATIS = 0;
};
struct DailyRates {
    DailyRate D, E, S, Y;
    // Both dollar and euro rows exist: the cross rates are shown.
    bool crossed = false;
    double dolarEuroAlis = 0, dolarEuroSatis = 0, euroDolarAlis = 0, euroDolarSatis = 0;
};
// A quotient whose divisor is not above 0 counts as 0.
double crossRate(double dividend, double divisor);
DailyRates readDailyRates(Database& db, const QDate& day);
// Downloads the day's rates first when KUR has no dollar row of the day.
DailyRates loadDailyRates(Database& db, const QDate& day);

// "Günlük Kur Bilgileri": the rates of today, read only.
class TFKURR : public QWidget {
    Q_OBJECT
public:
    explicit TFKURR(QWidget* parent = nullptr);

    QLineEdit* Tarih;
    // Buying and selling of "$", "EURO", "S", "Yen", "$/Euro", "Euro/$".
    QLineEdit *DAlis, *DSatis, *EAlis, *ESatis, *SAlis, *SSatis, *YAlis, *YSatis;
    QLineEdit *DEAlis, *DESatis, *EDAlis, *EDSatis;
    QToolButton *btnTamam, *btnCikis;

    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool m_shown = false;
};

} // namespace vx
