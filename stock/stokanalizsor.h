#pragma once
#include "stock/stokanalizformu.h"

#include <QDate>

namespace vx {

class TaComboEdit;
class TaDateEdit;

// The filters of the movement analysis. A range is used when either end is filled: from
// as typed, to as typed or "ZZZZZZZZZZZZZZZ" when blank.
struct StokAnalizSuzgeci {
    QString depo{}, raf{};
    QString stokKod1{}, stokKod2{}, ok1a{}, ok1b{}, ok2a{}, ok2b{}, harOzel1{}, harOzel2{}, grup1{}, grup2{}, sevk1{}, sevk2{};
    QString kartTipi{}, doviz{};
    QString cari1{}, cari2{}, cariOzel1{}, cariOzel2{}, cariOzel3{};
    QDate tarih1{}, tarih2{}; // both used when either is set (an unset one is 30.12.1899); the to-date whole
    // The account card is joined for the account filters; lines without one then drop out.
    bool cariSuzgeci() const;
};

// One row per sales or purchase invoice line with the in/out splits of quantity (base units),
// amount, discount and amount with VAT, ordered by STOKKOD.
StockReportSql stokAnalizSorgusu(const StokAnalizSuzgeci& s);

// The fields handed to the cube: name, caption, role, start area, summary kind.
struct StokAnalizAlani {
    const char* alan;
    const char* baslik;
    int rol, yer, ozet;
};
extern const StokAnalizAlani kStokAnalizAlanlari[13];
// The rows of the filters read for the cube.
void stokAnalizOku(DataSet& d, Database& db, const StokAnalizSuzgeci& s);

// "Stok Hareket Analiz".
class TfstokAnalizSor : public StockQueryForm {
    Q_OBJECT
public:
    explicit TfstokAnalizSor(QWidget* parent = nullptr);
    ~TfstokAnalizSor() override;

    TaComboEdit *edDepo, *edRaf, *edStok1, *edStok2, *edOk1a, *edOk1b, *edOk2a, *edOk2b, *edHar1, *edHar2, *edGrup1,
        *edGrup2, *edSevk1, *edSevk2, *edKartTipi, *edDoviz, *edCari1, *edCari2, *edCariOz1, *edCariOz2, *edCariOz3;
    TaDateEdit *edTarih1, *edTarih2;
    DataSet* sorgu() const { return m_sorgu.get(); }

    void MasterShow();
    StokAnalizSuzgeci suzgec() const;
    void ToolButton3Click() override;

private:
    std::unique_ptr<DataSet> m_sorgu;
};

TfstokAnalizSor* stokAnalizSorAc();

} // namespace vx
