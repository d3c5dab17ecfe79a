#pragma once
#include "core/raporyazdir.h"
#include "framework/reportform.h"

#include <QDialog>
#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace vx {

class DataSet;

// The twelve label settings as typed, in the order of the settings file: paper width and
// height, top, bottom, left and right margins, labels across, gap between label columns,
// label width and height, gap between label rows (millimetres) and the design file name.
struct EtiketAyarlari {
    static constexpr int kSatir = 12;
    std::array<QString, kSatir> Degerler{QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("20"),
                                         QStringLiteral("10"),  QStringLiteral("10"),  QStringLiteral("20"),
                                         QStringLiteral("2"),   QStringLiteral("10"),  QStringLiteral("90"),
                                         QStringLiteral("40"),  QStringLiteral("0"),   QStringLiteral("cari_etiket.fr3")};
    // The captions of the twelve edits, in the same order.
    static const std::array<QString, kSatir>& Etiketler();
};

// The first `Satir` lines of a settings file, fewer when it is shorter; none without it.
QStringList ayarSatirlariOku(const QString& Dosya, int Satir);
// One value a line (CR LF), replacing the file.
void ayarSatirlariYaz(const QString& Dosya, const QStringList& Degerler);

// SistemKlasoru/<kind>Etiket_Cari.txt
QString etiketAyarDosyasi(const QString& EtiketTuru);
// The file's lines over the defaults; reading stops at the first missing line, and a blank
// design name is "cari_etiket.fr3".
EtiketAyarlari etiketAyarlariOku(const QString& EtiketTuru);
// One value a line, replacing the file.
void etiketAyarlariYaz(const QString& EtiketTuru, const EtiketAyarlari& Ayarlar);

// The code of the delivered design a file name names: the name without ".fr3".
QString etiketDizaynKodu(const QString& DosyaAdi);
// The label design with the settings' paper, margins and label grid: the first record band
// takes the labels across and the label's height, wider texts are cut back to the label's
// right edge and a frame becomes the label's outline, shown but not printed. Refuses with a
// message a value that is no number, a size that is zero or less, a negative margin or gap,
// and a field the rows lack ("<field> alanı tanımlı değil").
RaporDizayni etiketDizayni(const RaporDizayni& Dizayn, const EtiketAyarlari& Ayarlar, const DataSet& VeriSeti);

// "Etiket Basımı": the label settings of a list kind, and its labels in the preview.
class Tfmrsetiketsor : public ReportDialog {
    Q_OBJECT
public:
    explicit Tfmrsetiketsor(QWidget* parent = nullptr);

    DataSet* VeriSeti = nullptr;
    QString EtiketTuru;

    QToolButton* btnListe;
    QToolButton* btnDizayn; // the designer on the label design
    QToolButton* btnKaydet;
    QToolButton* btnCikis;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12;
    QLabel* Label13;       // the design the labels print through
    QPlainTextEdit* Memo1; // the note about the designer's copies

    // The edits in the order of the settings file.
    std::array<QLineEdit*, EtiketAyarlari::kSatir> edits() const;
    EtiketAyarlari ayarlar() const;

    void FormShow();
    void ListeClick();
    void KaydetClick();
    // "Etiket Dizaynı": the designer on the design; a copy saved under another name is taken.
    void DizaynClick();

protected:
    void showEvent(QShowEvent* e) override;
};

// The form while it is shown (tests fill it through the dialog host).
extern Tfmrsetiketsor* fmrsetiketsor;

// Opens "Etiket Basımı" for the rows; without rows, "Listelenecek kayıt bulunamadı".
void mrsetiketsorAc(DataSet* Data, const QString& EtiketTuru);

} // namespace vx
