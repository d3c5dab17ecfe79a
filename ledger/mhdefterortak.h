#pragma once
#include "framework/reportform.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QHash>

#include <functional>
#include <vector>

class QGridLayout;
class QLineEdit;
class QToolButton;

namespace vx {

class BilgiGirisBar;
class DataSet;
class Database;
class TaDateEdit;

// The chart's names and main accounts and the voucher types' names, read once for a book
// instead of being joined to each of its lines. Codes match as the columns compare them
// (case-insensitive).
class DefterKodlari {
public:
    struct Hesap {
        QString adi, ana, ust;
    };
    explicit DefterKodlari(Database& db);
    // The chart's row of a code; null when the chart has none.
    const Hesap* hesap(const QString& kod) const;
    // The name of a voucher type; empty when unknown.
    QString fisKod(const QString& tur) const;

private:
    QHash<QString, Hesap> m_hesaplar;
    QHash<QString, QString> m_katli; // case-folded code -> code
    QHash<QString, QString> m_fisTipleri;
};

// The books' default range: the year of the working date.
QDate defterYilBasi();
QDate defterYilSonu();
// Range ends as bound: the first day from its midnight, the last day whole (before the next midnight).
QDateTime defterBas(const QDate& d);
QDateTime defterBitis(const QDate& d);

// The fields of a printed voucher line of the subsidiary ledger and the cash book:
// HESAPKODU, HESAPADI, EVRAKNO, TARIH, FISKOD, ACIKLAMA, DOVKOD, BORC, ALACAK, BORCTL, ALACAKTL.
void defterHatAlanlari(DataSet& d);

// An amount as the books print it (",0.00": "1.234,50").
QString defterTutarMetni(double v);

// An amount with the books' balance suffix: positive with `borc`, negative negated with
// `alacak`, "0,00" at zero.
QString defterBakiyeMetni(double bakiye, const QString& borc, const QString& alacak);

// The ledger books' query dialog: a tool bar with "Ta&mam" and "Çıkış", the date range
// and the dialog's own fields below it. Enter prints, Esc closes.
class TfmhDefterSorgu : public ReportDialog {
    Q_OBJECT
public:
    TfmhDefterSorgu(const QString& name, const QString& caption, QWidget* parent = nullptr);

    BilgiGirisBar* ToolBar1;
    QToolButton* BitBtn1; // "Ta&mam"
    QToolButton* BitBtn2; // "Çıkış"
    TaDateEdit* aDateEdit1;
    TaDateEdit* aDateEdit2;

    // Defaults, button images and the form colour.
    virtual void FormShow();
    virtual void BitBtn1Click() = 0;
    void BitBtn2Click();
    // The range read from the edits; a missing or reversed range is refused with a message.
    void tarihler(QDate& bas, QDate& bit) const;

protected:
    // A captioned row of the dialog's own fields.
    void satir(const QString& caption, QWidget* w);
    // One or two edits with their lookup buttons ("..." and F6), side by side.
    QWidget* aramaCifti(QLineEdit* a, const char* adA, std::function<void()> aramaA, QLineEdit* b = nullptr,
                        const char* adB = nullptr, std::function<void()> aramaB = {});
    // The lookup on the table from the edit's text; the chosen code goes into the edit.
    void arama(QLineEdit* e, const QString& table, const QString& filter, const QString& key);
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    QGridLayout* m_alanlar;
    int m_satir = 0;
    bool m_gosterildi = false;
    QHash<QObject*, std::function<void()>> m_aramalar;
};

// Shows a book dialog as a window of the main window; it frees itself when closed.
void defterPenceresiAc(TfmhDefterSorgu* f, QWidget* owner);

} // namespace vx

namespace vx {

struct RaporDizayni;

// The page each record of a report's master band lands on (1 the first), as the report
// engine lays the design out: page header and column header on every page, the title on
// the first, the header over the records and again on each page they go on to, a group
// header before each record that starts a group (grupBasi), the page footers at the
// bottom. Figures that the page bands print (page numbers, carried-forward totals) are
// set from it into the records.
std::vector<int> defterSayfalari(const RaporDizayni& dizayn, const std::vector<bool>& grupBasi);

} // namespace vx
