#pragma once
#include "core/raporyazdir.h"
#include "ledger/babsislem.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;

namespace vx {

class BilgiGirisBar;
class QueryDataSet;
class TaComboEdit;
class TaDateEdit;

// The figures of a letter as the report prints them: counts and amounts with thousands
// separators and the money decimals.
struct MutabakatMetinleri {
    QString bsadet, bsktutar, bstutar, baadet, baktutar, batutar;
};
MutabakatMetinleri mutabakatMetinleri(const MutabakatRakamlari& r, int ondalik);

// "Mutabakat Formu": the BA/BS reconciliation letter of one account and a date range, shown
// as a preview or mailed as a PDF.
class Tfmhmutabakatformu : public QDialog {
    Q_OBJECT
public:
    explicit Tfmhmutabakatformu(QWidget* parent = nullptr);
    ~Tfmhmutabakatformu() override;

    BilgiGirisBar* ToolBar1;
    TaComboEdit* Edtkart; // "C.K. Kodu"
    TaDateEdit *aDateEdit1, *aDateEdit2;
    QLabel* Label1;
    QPushButton* BitBtn2; // "&Tamam"
    QPushButton* BitBtn1; // "Mail Gönder"
    QPushButton* BitBtn3; // "Çı&kış"

    void FormShow();
    // Computes the letter; false (after its message) when no account is chosen.
    bool hesapla();
    void BitBtn2Click();
    void BitBtn1Click();
    void BitBtn3Click();
    // The report as the last computation left it.
    const RaporYazdirIstegi& istek() const { return m_istek; }
    const MutabakatRakamlari& rakamlar() const { return m_rakamlar; }
    // The PDF "Mail Gönder" writes.
    static QString mailDosyasi();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void FormKeyPress(QKeyEvent* e);

private:
    std::unique_ptr<QueryDataSet> m_kart, m_firma;
    RaporYazdirIstegi m_istek;
    MutabakatRakamlari m_rakamlar;
    bool m_gosterildi = false;
};

} // namespace vx
