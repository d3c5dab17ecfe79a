#pragma once
#include "ledger/mhdefterortak.h"

#include <memory>

class QCheckBox;
class QLineEdit;

namespace vx {

class Database;

inline constexpr auto kKebirDefteriDizayn = "R_DEFTERI_KEBIR";
inline constexpr auto kKasaDefteriDizayn = "R_MUH_KASA_DEFTER";

// The general ledger book from one ordered pass: every main account (frxDBDataset1, with
// BAKBORC, BAKAL before the first day) and the lines of the accounts below it in the range
// (frxDBDataset2, type "55" out), each with its main account's head, its amounts and the
// running balance as printed ("B"/"A"), the account's and the book's totals; a main
// account without lines gets one row without a line.
struct KebirDefteri {
    std::unique_ptr<DataSet> qryHes, qryFis;
};
KebirDefteri kebirDefteriOku(Database& db, const QDate& bas, const QDate& bit);

// The cash book: the day rows of the accounts in scope (frxDBDataset1, BAKB, BAKA before the
// day) and their lines (frxDBDataset2) with the running balance ("(B)"/"(A)"); without any
// day row, the one balance row of the code (Detay false). Unknown code: Bulunamadi.
struct KasaDefteri {
    std::unique_ptr<DataSet> qryHes, qryFis;
    bool Detay = false;
    bool Bulunamadi = false;
};
KasaDefteri kasaDefteriOku(Database& db, const QString& kod, const QDate& bas, const QDate& bit);

// "Defter-i Kebir".
class TfmhKebirDefteri_Sorgu : public TfmhDefterSorgu {
    Q_OBJECT
public:
    explicit TfmhKebirDefteri_Sorgu(QWidget* parent = nullptr);
    ~TfmhKebirDefteri_Sorgu() override;
    QCheckBox* ChkRapSayfa;
    void BitBtn1Click() override;
    const KebirDefteri& veri() const { return m_veri; }

private:
    KebirDefteri m_veri;
};

// "Kasa Defteri".
class TfmhKasaDefteri_Sorgu : public TfmhDefterSorgu {
    Q_OBJECT
public:
    explicit TfmhKasaDefteri_Sorgu(QWidget* parent = nullptr);
    ~TfmhKasaDefteri_Sorgu() override;
    QLineEdit* Edit1;
    QCheckBox* ChkRapSayfa;
    void FormShow() override;
    void BitBtn1Click() override;
    void Edit1ButtonClick();
    const KasaDefteri& veri() const { return m_veri; }

private:
    KasaDefteri m_veri;
};

void mhKebirDefteri_SorguAc();
// Shown modally and freed.
void mhKasaDefteri_SorguAc();

} // namespace vx
