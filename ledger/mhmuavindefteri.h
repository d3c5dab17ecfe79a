#pragma once
#include "ledger/mhdefterortak.h"

#include <memory>

class QCheckBox;
class QLineEdit;

namespace vx {

class Database;
class TaComboEdit;

inline constexpr auto kMuavinDefteriDizayn = "R_MUH_MUAVIN_DEFTER";
inline constexpr auto kMuavinDefteriTLDizayn = "R_MUH_MUAVIN_DEFTERTL";

// What the subsidiary ledger lists: each bound applies alone when it holds text.
struct MuavinSecim {
    QDate Bas, Bit;
    QString HesapBas, HesapBit, OzelKodBas, OzelKodBit, DovKod;
};

// The subsidiary ledger's datasets from one ordered pass over the lines up to the last day:
// the accounts (frxDBDataset1: every account with a line passing the filters on or before
// the last day; BAKIYE, BAKBORC, BAKAL over all of its lines before the first day, no
// filter, every type) and the lines of the range passing the filters (frxDBDataset2), each
// with its account's head, the running balance (BAKIYEMETNI, suffix "(B)" or "(A)") and the
// account's totals; an account without lines in the range gets one row without a line.
struct MuavinDefteri {
    std::unique_ptr<DataSet> qryHes, qryFis;
};
MuavinDefteri muavinDefteriOku(Database& db, const MuavinSecim& s);

// "Muavin Defteri".
class TfmhMuavinDefteri_Sorgu : public TfmhDefterSorgu {
    Q_OBJECT
public:
    explicit TfmhMuavinDefteri_Sorgu(QWidget* parent = nullptr);
    ~TfmhMuavinDefteri_Sorgu() override;

    QString HesapKodu; // handed by the opener
    QLineEdit* Edit1;  // account from
    QLineEdit* Edit2;  // account to
    QLineEdit* Edit4;  // special code from
    QLineEdit* Edit6;  // special code to
    QLineEdit* Edit5;  // currency
    QCheckBox* ChkRapSayfa;
    QCheckBox* CheckBox1; // "Dövizli"

    void FormShow() override;
    void BitBtn1Click() override;
    void Edit1ButtonClick();
    void Edit2ButtonClick();
    void Edit1Change();
    MuavinSecim secim() const;
    const MuavinDefteri& veri() const { return m_veri; }

private:
    MuavinDefteri m_veri;
};

// The subsidiary ledger for an account (empty from the menu).
TfmhMuavinDefteri_Sorgu* mhMuavinDefteri_SorguAc(const QString& HesapKodu);

} // namespace vx
