#pragma once
#include "core/raporyazdir.h"
#include "core/dataset/dataset.h"
#include "framework/reportform.h"

#include <QDate>
#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace vx {

class BilgiGirisBar;
class Database;
class TaComboEdit;
class TaDateEdit;

// The query panel's values; a blank one adds no condition.
struct MasrafSorgusu {
    QString Tur = QStringLiteral("Bakiye"); // "Bakiye", "AylikBakiye" or "AylikGrafik"
    QString Kod1, Kod2, DovKod, OzelKod;
    QDate Tarih1, Tarih2; // "Bakiye"
    int Yil = 0;          // the monthly kinds
    bool Detay = true;
    bool aylik() const { return Tur != QLatin1String("Bakiye"); }
};

extern const char* const kMasrafAylar[12]; // OCAK ... ARALIK

// The work table of the cost centres: one row per expense code and firm currency with the
// sums of its own movements and of all its descendants, the rows without an amount removed,
// BAKIYE on the local row of each top-level code; for the monthly kinds the month columns,
// and the grand totals per month (Aylar) and of TUTARTL (Toplam) over the top-level rows.
struct MasrafBakiyeleri {
    std::array<double, 12> Aylar{};
    double Toplam = 0;
};
MasrafBakiyeleri masrafBakiyeleriHazirla(Database& db, const MasrafSorgusu& s, DataSet& tmpdata);

// "Masraf Merkezleri Bakiye Listesi" and its monthly kinds.
class Tfmasrafbaksor : public ReportDialog {
    Q_OBJECT
public:
    explicit Tfmasrafbaksor(QWidget* parent = nullptr);
    ~Tfmasrafbaksor() override;

    QString Tur = QStringLiteral("Bakiye");
    BilgiGirisBar* ToolBar1;
    QToolButton *ToolButton3, *ToolButton4;
    TaComboEdit *MasKod1, *MasKod2, *DovKod, *OzelKod;
    TaDateEdit *Tarih1, *Tarih2;
    QSpinBox* Yil;
    QCheckBox* CheckBox1; // "Detay Rapor"
    QLabel *lblDov, *lblTarih;
    DataSet tmpdata;  // the work table
    DataSet grafik;   // the chart table: MASKOD, AYLAR, TUTAR
    MasrafBakiyeleri toplamlar;

    MasrafSorgusu sorgu() const;
    void FormShow();
    void ToolButton3Click();
    void tmpdataAfterScroll();
    void ToolButton4Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    RaporYazdirIstegi istek();
};

// Keeps the kind for the unit and shows the form modally.
void masrafbaksorAc(const QString& Tur);
// The kind the last masrafbaksorAc kept ("Bakiye" before any).
QString masrafbaksorTuru();

} // namespace vx
