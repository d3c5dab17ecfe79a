#pragma once
#include "ledger/mhdefterortak.h"

#include <memory>

class QComboBox;

namespace vx {

class Database;
class TaCalcEdit;
struct RaporDizayni;

inline constexpr auto kYevmiyeDefteriDizayn = "R_MUH_YEVMIYE_DEFTER";
inline constexpr auto kYevmiyeDefteriRapor = "muh_yevmiye_defter";

struct YevmiyeSecim {
    QDate Bas, Bit;
    bool UstHesap = true;
    bool FisNo = false;
    bool Tarih = true;
    int Sayfa = 1; // 1 when 0 or less
};

// The journal's datasets, read in one ordered pass over the lines of the range: the
// entries (one row per voucher, type "55" out, by date then voucher number) and their
// lines in print order, with the main-account summary rows ("ANA" = "X") in the
// "Üst hesap" mode. Each line row also carries what the page bands print: its entry's
// head, the page it falls on (SAYFA, counted from the first page number) and the totals
// carried to the page it starts (DEVBORC, DEVALACAK: the carried-forward amounts plus
// every counted line before it). The first row's TOPBORC, TOPALACAK hold the grand
// totals the last page footer prints; every other row's, its DEV values.
struct YevmiyeDefteri {
    std::unique_ptr<DataSet> qryHes, qryFis;
    double BakBorc = 0, BakAlacak = 0;
};
YevmiyeDefteri yevmiyeDefteriOku(Database& db, const YevmiyeSecim& s, const RaporDizayni& dizayn);

// "Yevmiye Defteri".
class TfmhYevmiyeDefteri_Sorgu : public TfmhDefterSorgu {
    Q_OBJECT
public:
    explicit TfmhYevmiyeDefteri_Sorgu(QWidget* parent = nullptr);
    ~TfmhYevmiyeDefteri_Sorgu() override;

    QComboBox* ComboBox1; // "Üst hesap basılacak mı?"
    QComboBox* ComboBox2; // "Fiş No basılacak mı?"
    QComboBox* ComboBox3; // "Tarih basılacak mı?"
    TaCalcEdit* aCalcEdit1; // "Hangi Sayfadan Başlayacak?"

    void FormShow() override;
    void BitBtn1Click() override;
    YevmiyeSecim secim() const;
    const YevmiyeDefteri& veri() const { return m_veri; }

private:
    YevmiyeDefteri m_veri;
};

void mhYevmiyeDefteri_SorguAc();

} // namespace vx
