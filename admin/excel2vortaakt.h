#pragma once
#include "admin/excelaktarim.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QWidget;

namespace vx {

// "Excel -> Vorta Kayıt Aktarım": the two pages over the import engine.
class Tfexcel2vortaakt : public QDialog {
    Q_OBJECT
public:
    explicit Tfexcel2vortaakt(QWidget* parent = nullptr);

    QString Dosya;       // target table
    QString SablonAdi;   // current template name
    AktarimTablosu Tablo;

    QStackedWidget* PageControl1;
    QWidget* TabGiris;
    QWidget* TabAktarim;
    QRadioButton* rbMevcut;
    QRadioButton* rbYeni;
    QComboBox* MevcutSablon;
    QComboBox* YeniSablon;
    QRadioButton* rbSilerek;
    QRadioButton* rbDuzelterek;
    QRadioButton* rbYeniler;
    QToolButton* btnDevam;
    QToolButton* btnCikis;
    QTableWidget* sg1;
    QWidget* pnlIlerleme;
    QProgressBar* ProgressBar1;
    QToolButton* btnYapistir;
    QToolButton* btnSutunEkle;
    QToolButton* btnSutunSil;
    QToolButton* btnSutunDuzelt;
    QToolButton* btnSablonKaydet;
    QToolButton* btnSablonSil;
    QToolButton* btnAktar;
    QToolButton* btnGeri;

    void FormShow();
    void SablonSecimChange();
    void ToolButton3Click(); // "Devam"
    void btnYapistirClick();
    // The paste of a text as the clipboard would give it.
    void Yapistir(const QString& text);
    void btnSutunEkleClick();
    void btnSutunSilClick();
    void btnSutunDuzeltClick();
    void btnSablonKaydetClick();
    void btnSablonSilClick();
    void btnAktarClick();
    AktarimYontemi Yontem() const;

    // The grid and the working table, one from the other.
    void TabloyuGoster();
    void GridiOku();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// "Sütun Düzelt": the field name of a column and, optionally, a value for all its cells.
class Tfexcel2vortaColEdit : public QDialog {
    Q_OBJECT
public:
    Tfexcel2vortaColEdit(const QString& Dosya, QWidget* parent = nullptr);
    QComboBox* edtFldName;
    QCheckBox* cbDegistir;
    QComboBox* edtNewValue;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

void excel2vortaaktAc(const QString& Dosya);

} // namespace vx
