#pragma once
#include "core/queryfilter.h"
#include "framework/reportform.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace vx {

class QueryDataSet;
class TaCalcEdit;
class TaComboEdit;

// What the sales analysis report lists: the target lines of a kind within the bounds given.
struct SatAnalizFiltre {
    QString Tur;
    QString SaticiBas, SaticiSon;
    QString YilBas, YilSon;
    QString UrunGrubu;
    QString UrunBas, UrunSon;
    int AyBas = 0, AySon = 0; // REFNO bounds; 0 for none
    // From / to bounds of HTUTAR, HKATKI, GTUTAR, GKATKI, FTUTAR, FKATKI, YTUTAR, YKATKI; 0 bounds nothing.
    double Sinir[8][2] = {};
};
// The report's statement with every bound bound. A year that is not a whole number is refused
// with a message.
QueryFilter satAnalizSorgusu(const SatAnalizFiltre& f);
inline constexpr const char* kSatAnalizSayilari[] = {"HTUTAR", "HKATKI", "GTUTAR", "GKATKI",
                                                       "FTUTAR", "FKATKI", "YTUTAR", "YKATKI"};

// "Satış Analizi Raporu": the target lines of one kind, filtered and printed through the layout
// "R_SATANALIZ".
class Tfsatanalizsor : public ReportForm {
    Q_OBJECT
public:
    explicit Tfsatanalizsor(QWidget* parent = nullptr);
    ~Tfsatanalizsor() override;

    QString Tur;
    QToolButton* ToolButton3; // "Liste"
    QToolButton* ToolButton4; // "Çıkış"
    TaComboEdit *Edit1, *Edit2;   // salesperson from / to
    QLineEdit *Edit3, *Edit4;     // year from / to
    TaComboEdit* Edit5;           // product group
    TaComboEdit *Edit6, *Edit7;   // product from / to
    QComboBox *ComboBox1, *ComboBox2; // month line from / to
    TaCalcEdit* Sinirlar[8][2];
    // The captions of the target, actual, difference and achievement ranges.
    QLabel *Label6, *Label8, *Label10, *Label12;
    QLabel *lblUrun, *lblUrunGrubu;

    QueryDataSet* sorgu() const { return m_sorgu.get(); }
    SatAnalizFiltre filtre() const;

    void MasterShow();
    void ToolButton3Click();
    void ToolButton4Click();

private:
    std::unique_ptr<QueryDataSet> m_sorgu;
};

inline constexpr auto kSatAnalizRapor = "R_SATANALIZ";
inline constexpr auto kSatAnalizRaporAdi = "satanaliz";

Tfsatanalizsor* satanalizsorAc(const QString& Tur, QWidget* Owner = nullptr);

} // namespace vx
