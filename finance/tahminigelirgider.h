#pragma once
#include "framework/baseformdbm.h"
#include "framework/formregistry.h"

#include <QDate>
#include <QDialog>
#include <QList>

class QAction;
class QToolButton;

namespace vx {

class Database;
class TaDateEdit;

// "Tahmini Gelir" (kind "A") and "Tahmini Gider" (kind "B"): expected amounts that no
// document carries yet, for the cash-flow list.
class Tftahminigelirgider : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit Tftahminigelirgider(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    QString Tur; // "A" or "B"
    QAction* otomatikolustur = nullptr;

    void MasterShow() override;
    void TUTARChange();
    void DOVKODChange();
    void otomatikolusturClick();

protected:
    void dSetNewRecord() override;
    void dSetBeforePost() override;

private:
    bool yerelDoviz() const;
};

// The query dialog first when asked (cancelled: nothing opens), new-record mode, a fixed
// condition and the kind, which adds its own condition.
// `ek` "tur": "B" the expenses, else the incomes.
Tftahminigelirgider* tahminigelirgiderAc(const FormOptions& options = {});

// One estimated row as the automatic creation repeats it.
struct TahminiSatir {
    QString KODU, BA, DOVKOD, ACIKLAMA;
    QDate TARIH;
    double TUTAR = 0, TUTARTL = 0;
};

// The row's date plus 1, 2, ... months (the month's last day where it is shorter), from the
// first on or after `bas` up to `bit`.
QList<QDate> tahminiTarihler(const QDate& satirTarihi, const QDate& bas, const QDate& bit);
// Inserts the repeated rows in one transaction; the number written.
int tahminiSatirlariYaz(Database& db, const TahminiSatir& satir, const QList<QDate>& tarihler);

// "Otomatik Gelir/Gider oluştur": the months to repeat a row in.
class Tftahminigelirgideroto : public QDialog {
    Q_OBJECT
public:
    explicit Tftahminigelirgideroto(QWidget* parent = nullptr);

    TahminiSatir satir;
    TaDateEdit *Baslangic, *Bitis;
    QToolButton *ToolButton3, *ToolButton2;

    void FormShow();
    void ToolButton3Click();
    void ToolButton2Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

void tahminigelirgiderotoAc(const QString& Kodu, const QString& Tur, const QString& DovKod, const QDate& Tarih,
                            const QString& Aciklama, double Tutar, double TutarTL);

// The dialog while it is up.
extern Tftahminigelirgideroto* ftahminigelirgideroto;

void declareTahminigelirgider();

} // namespace vx
