#pragma once
#include "core/raporyazdir.h"
#include "framework/reportform.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>

class QToolButton;

namespace vx {

class Database;
class DataSet;
class TaCalcEdit;
class TaComboEdit;
class TaDateEdit;

// The open items of the accounts whose balance is on one side: kind "T" the debit balances
// and their debits (collections), kind "O" the credit balances and their credits (payments).
struct OpenItemOptions {
    QString kind = QStringLiteral("T");
    QDate reportDate;             // the day the due days count from
    QString koduFrom, koduTo;     // account code
    QString ozelkod1;             // the account's special code 1
    QString temsilci;             // the account's representative
    double minimum = 0.01;        // the smallest balance listed
};

// "Ayrıntılı Tahsilat Listesi" or "Ayrıntılı Ödeme Listesi".
QString openItemCaption(const QString& kind);

// The open part of each movement, first in first out: the movements of the other side paid
// the oldest first, so the balance sits in the newest. One row per open item
// (`frxDBDataset1`) with its account, days to the due date, the running total of the
// account's open parts and the account's sum, weighted average days and due date.
class OpenItems {
public:
    OpenItems(Database& db, const OpenItemOptions& o);
    ~OpenItems();
    DataSet& rows() const { return *m_rows; }
    // The delivered design "R_CARI_TAHSILAT" with the caption and the report date.
    RaporYazdirIstegi request() const;

private:
    OpenItemOptions m_options;
    std::unique_ptr<DataSet> m_rows;
};

inline constexpr auto kCariTahsilatDizayn = "R_CARI_TAHSILAT";

// The query dialog of the open items of one kind.
class Tfcari_tah_sor : public ReportDialog {
    Q_OBJECT
public:
    explicit Tfcari_tah_sor(QWidget* parent = nullptr);

    QString Tip = QStringLiteral("T");
    QString Kodu;

    TaDateEdit* edtRaporTar;
    TaComboEdit *Edit1, *Edit2;
    TaComboEdit* edtcokod1;
    TaComboEdit* edtcokod2;
    TaCalcEdit* aCalcEdit1;
    QToolButton* btnListe;
    QToolButton* btnCikis;

    void FormShow();
    OpenItemOptions options() const;
    // "&Liste": the open items previewed.
    void btnListeClick();
};

// The dialog while it is shown.
extern Tfcari_tah_sor* fcari_tah_sor;

// Opens the dialog of kind "T" or "O" for an account (blank: every account), modally.
void cari_tah_sorAc(const QString& Tip, const QString& Kodu);

} // namespace vx
