#pragma once
#include "framework/reportform.h"
#include "ledger/mhmalibilanco.h"

#include <QDialog>

class QDateEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace vx {

class TaComboEdit;

// The screen of one statement kind: the template, the months, the report level and, on the
// balance sheet, the past period; "Ta&mam" computes and previews.
class TfmhMaliTabloEkrani : public ReportDialog {
    Q_OBJECT
public:
    TfmhMaliTabloEkrani(const char* name, const QString& Tur, const QString& caption, QWidget* parent);

    const QString Tur;
    QToolButton* btnTamam; // "Ta&mam"
    QToolButton* btnCikis; // "Çıkış"
    TaComboEdit* RaporKodu;
    QPushButton* btnRaporTanimlari;
    QDateEdit* DateEdit1; // start month
    QDateEdit* DateEdit2; // end month
    QSpinBox* RaporSeviyesi;
    TaComboEdit* OncekiDonem = nullptr; // the balance sheet's past period
    MaliTabloRaporu rapor;

    void FormShow();
    void btnTamamClick();
    void btnCikisClick();
    void btnRaporTanimlariClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
};

class TfmhMaliBilanco : public TfmhMaliTabloEkrani {
    Q_OBJECT
public:
    explicit TfmhMaliBilanco(QWidget* parent = nullptr);
};

class TfmhMaliGelir : public TfmhMaliTabloEkrani {
    Q_OBJECT
public:
    explicit TfmhMaliGelir(QWidget* parent = nullptr);
};

class TfmhMaliSatMal : public TfmhMaliTabloEkrani {
    Q_OBJECT
public:
    explicit TfmhMaliSatMal(QWidget* parent = nullptr);
};

// Each shows its screen modally and frees it.
void mhMaliBilancoAc();
void mhMaliGelirAc();
void mhMaliSatMalAc();
// The screen while it is shown (tests reach it through this).
TfmhMaliTabloEkrani* shownMaliTabloEkrani();

} // namespace vx
