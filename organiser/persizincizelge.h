#pragma once
#include "core/dataset/dataset.h"
#include "framework/reportform.h"
#include "organiser/persizinhesap.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QToolButton;

namespace vx {

class QueryPanel;
class TaComboEdit;
class TaDateEdit;

// The filters of the leave chart and of the accrual: the year's date picker (1 January of
// the session year), personnel code from and to and the special code.
class PersIzinSuzgecFormu : public ReportForm {
    Q_OBJECT
public:
    PersIzinSuzgecFormu(QWidget* parent, const char* name, const QString& caption, const QString& tamam);

    TaDateEdit* Tarih;
    TaComboEdit *edPKodu1, *edPKodu2, *edOK1;
    QToolButton *btnTamam, *btnCikis;

    virtual PersIzinSuzgeci suzgec() const;
    virtual void btnTamamClick() = 0;
    void btnCikisClick();

protected:
    QueryPanel* panel;
};

// "Personel İzin Kullanım Çizelgesi": per person the year's accepted leave, printed from the
// design "pers_izin_cizelge", with or without the rows.
class Tfpers_izin_cizelge : public PersIzinSuzgecFormu {
    Q_OBJECT
public:
    explicit Tfpers_izin_cizelge(QWidget* parent = nullptr);

    QComboBox* cbAktif; // "Evet", "Hayır ", "Tümü"
    QCheckBox* cbDetay; // "Detay"
    DataSet Kisiler, Satirlar;

    PersIzinSuzgeci suzgec() const override;
    void btnTamamClick() override; // "     Tamam       "
};

// "İzin Tahakkuk Oluşturma Ekranı": the year's entitlement rows of the filtered persons.
class Tfizin_tahakkuk : public PersIzinSuzgecFormu {
    Q_OBJECT
public:
    explicit Tfizin_tahakkuk(QWidget* parent = nullptr);
    void btnTamamClick() override; // "Tahakkuk Oluştur"
};

// The two modal forms by class name.
void declarePersIzinFormlari();

} // namespace vx
