#pragma once
#include "accounts/cariekstre.h"
#include "core/raporyazdir.h"
#include "framework/reportform.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;

namespace vx {

class DataGrid;
class DataSet;
class MasterDetailLink;
class QueryDataSet;
class TaComboEdit;
class TaDateEdit;

// The datasets and parameters the statement's design prints: the accounts (`rapord`), their
// movements with the running balances (`frxDBDataset1`), the invoice lines of the current
// movement (`frxDBDataset2`) and the firm record (`frxDBFirma`).
class StatementPrint {
public:
    explicit StatementPrint(const StatementResult& r);
    ~StatementPrint();
    RaporYazdirIstegi request() const;
    DataSet& rapord() const { return *m_rapord; }
    DataSet& movements() const { return *m_moves; }
    DataSet& stockLines() const { return *m_lines; }

private:
    std::unique_ptr<DataSet> m_rapord, m_moves, m_lines, m_firma;
    std::unique_ptr<MasterDetailLink> m_link;
    QList<RaporParametre> m_params;
};

// The letters' rows (`qrfx`) as the letter design prints them (`frxDB1`).
std::unique_ptr<DataSet> reconciliationDataSet(const std::vector<ReconciliationLetter>& letters);

// Delivered designs of the statement and the letter.
inline constexpr auto kCariEkstreDizayn = "R_CARIEKSTRE";
inline constexpr auto kMutabakatDizayn = "R_KARTMUTABAKAT";

// "Cari Hesap Ekstre": the movements of an account or a range between two dates with the
// openings, running balances and closing totals per currency; mailed as a PDF; the balance
// reconciliation letters of the range.
class Tfsorcekstre : public ReportDialog {
    Q_OBJECT
public:
    explicit Tfsorcekstre(QWidget* parent = nullptr);
    ~Tfsorcekstre() override;

    QString Kodu; // handed over by the opener; blank from the menu

    QToolButton* btnRapor;
    QToolButton* btnMail;
    QToolButton* btnMutabakat;
    QToolButton* btnCikis;
    TaDateEdit* aDateEdit1;
    TaDateEdit* aDateEdit2;
    TaComboEdit* Edit1;
    TaComboEdit* Edit2;
    TaComboEdit* Edit4;
    TaComboEdit* Edit6;
    TaComboEdit* Edit5;
    QCheckBox* ChkFatDetay;
    QCheckBox* chaciklama;
    QCheckBox* CheckBox1;
    QGroupBox* GroupBox1;
    QLabel* Label3;
    QLabel* Label5;
    TaComboEdit* Edit3;
    QGroupBox* RadioGroup1;
    QRadioButton* rbIslemTarihi;
    QRadioButton* rbBugun;
    QWidget* pnlBakiye;
    QLabel* lblBakiye;
    DataGrid* DBGrid1;
    QueryDataSet* qryBak() const { return m_qryBak.get(); }

    void FormShow();
    void CheckBox1Click();
    StatementOptions options() const;
    // "&Rapor": the statement in the preview.
    void btnRaporClick();
    // "&Mail Gönder": the statement as "ce-1.pdf" in the mail folder, then the composer.
    void btnMailClick();
    // "Mu&tabakat Formu": one letter per account of the range.
    void btnMutabakatClick();

    // The last run (tests read what the design got).
    const StatementResult* sonuc() const { return m_sonuc.get(); }

private:
    void bakiyeGoster();
    std::unique_ptr<StatementResult> m_sonuc;
    std::unique_ptr<QueryDataSet> m_qryBak;
};

// The dialog while it is shown (tests reach it through the dialog host).
extern Tfsorcekstre* fsorcekstre;

// Writes the statement as a PDF with the subject in its document information.
void statementPdf(const StatementResult& r, const QString& file, const QString& subject);

// Opens the statement dialog modally for an account (blank: every account).
void sorcekstreAc(const QString& Kodu);

} // namespace vx
