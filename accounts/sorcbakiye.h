#pragma once
#include "accounts/sorgupaneli.h"
#include "core/raporyazdir.h"

#include "framework/reportform.h"

#include <memory>

class QToolButton;

namespace vx {

class DataSet;

// "Cari Bakiye Listesi": one row per account and currency of the net movements
// (`frxDBDataset1`), the accounts kept by the side, the minimum and "Bakiyesiz" on their
// local-currency balance; the totals per session currency and in local currency
// (`frxDBToplam`, one row).
class CurrencyBalances {
public:
    CurrencyBalances(Database& db, const BalanceQuery& q);
    ~CurrencyBalances();
    DataSet& rows() const { return *m_rows; }
    DataSet& totals() const { return *m_totals; }
    // The delivered design "R_CARIBAKIYE" with the datasets and the column captions.
    RaporYazdirIstegi request() const;

private:
    std::unique_ptr<DataSet> m_rows, m_totals;
};

inline constexpr auto kCariBakiyeDizayn = "R_CARIBAKIYE";

// "Cari Bakiye (Dövizli)": the balance query panel with "&Liste" and "Çı&kış".
class Tfsorcbakiye : public ReportForm {
    Q_OBJECT
public:
    explicit Tfsorcbakiye(QWidget* parent = nullptr);

    BalanceQueryPanel* Panel;
    QToolButton* btnListe;
    QToolButton* btnCikis;

    void FormShow();
    // "&Liste": the balances previewed.
    void btnListeClick();
    void btnCikisClick();
};

} // namespace vx
