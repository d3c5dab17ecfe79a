#pragma once
#include "core/db/database.h"

#include <QDialog>
#include <QString>
#include <QVariantMap>

#include <vector>

class QKeyEvent;
class QLineEdit;
class QToolButton;

namespace vx {

class MuhasebeFisi;
class TaCalcEdit;

// A voucher of another firm database of the same server, read to be mirrored.
struct DevirFisi {
    QVariantMap baslik;              // its MHFISM row, by upper-case column name
    std::vector<QVariantMap> satirlar; // its MHFISH rows, by SATIRNO
};

// Why a voucher cannot be read (the message the user sees), or empty when it was.
struct DevirFisiSonucu {
    QString red;
    DevirFisi fis;
};

// The connection to the firm database `Ad` beside the current one: on PostgreSQL the named
// database of the same server with the program's login for it; on SQLite the firm file of
// that name in the same folder, read only. DbError for a name that may not leave the folder
// or a firm file that is not there.
ConnectionInfo devirBaglantisi(const ConnectionInfo& Simdiki, const QString& Ad);

// Reads voucher `FisNo` of the firm database `Ad`, with the refusals in their order. The
// second connection is closed whatever happens.
DevirFisiSonucu devirFisiOku(const ConnectionInfo& Simdiki, const QString& Ad, double FisNo);

// Writes the voucher into the new voucher on screen: the header's date, currency and
// swapped totals, one line per source line with the sides swapped, the line rules off.
void acilisFisiYaz(MuhasebeFisi& Fis, const DevirFisi& Kaynak);

// "Açılış Fişi Oluşturma": the closing voucher of another firm mirrored as the opening
// voucher being entered.
class Tfmhacilisfisolusturma : public QDialog {
    Q_OBJECT
public:
    Tfmhacilisfisolusturma(MuhasebeFisi& Fis, double FisNo, QWidget* parent = nullptr);

    MuhasebeFisi& Fis;
    double FisNo; // the voucher being entered
    QLineEdit* Edit1;       // "Devir Firması"
    TaCalcEdit* aCalcEdit2; // "Devir Firması Kapanış Fiş Ref.No"
    QToolButton* ToolButton2; // "Tamam"
    QToolButton* ToolButton4; // "Çıkış"

    void FormShow();
    void ToolButton2Click();
    void ToolButton4Click();
    bool FormKeyPress(QKeyEvent* e);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

void mhacilisfisolusturmaAc(MuhasebeFisi& Fis, double FisNo);

} // namespace vx
