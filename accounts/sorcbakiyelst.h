#pragma once
#include "framework/reportform.h"
#include "accounts/sorgupaneli.h"
#include "core/seam.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;

namespace vx {

class DataGrid;
class DataSet;

// "Liste Sıralama": the list by debit balance, largest first, or by account code.
enum class BalanceListOrder { BorcBakiye, CariKodu };

// The local-currency totals and balance of each account of `q`, the balance conditions in a
// HAVING clause, as the in-memory rows of the list (KODU, FIRMA, CEPTEL, TELEFON, TAHRENK,
// TAHACIKLAMA, DEGISTI, ATUTARTL, BTUTARTL, ABAKIYE, BBAKIYE).
void loadBalanceList(Database& db, const BalanceQuery& q, BalanceListOrder order, DataSet& rows);

// The category and note of every row marked "E" written to its card, in one transaction,
// each card locked for the length of it and its revision copy taken. No, with the lock
// message shown and nothing written, when another user holds one of the cards.
bool saveBalanceNotes(Database& db, DataSet& rows);

// The forms the list's rows open; tests put their own in.
struct BalanceListActions {
    BalanceListActions();
    Seam<void(const QString& Kodu)> carihar2;
    Seam<void(const QString& Tip, const QString& Kodu)> cariTahSor;
};
BalanceListActions& balanceListActions();

inline constexpr auto kCariBakiye2Dizayn = "R_CARIBAKIYE2";
inline constexpr auto kCariBakiye3Dizayn = "R_CARIBAKIYE3";

// "Cari Bakiye Listesi": the collection clerk's list of balances with categories and notes.
class Tfsorcbakiyelst : public ReportForm {
    Q_OBJECT
public:
    explicit Tfsorcbakiyelst(QWidget* parent = nullptr);
    ~Tfsorcbakiyelst() override;

    QToolButton *btnListe, *btnRapor, *btnRapor2, *btnExcel, *btnKaydet, *btnCikis;
    QStackedWidget* Pages;
    QWidget *tsSorgu, *tsListe;
    BalanceQueryPanel* Panel;
    QComboBox* ComboBox1;
    DataGrid* cxGrid1;
    QPlainTextEdit* memNot;
    QLineEdit* aramatext;
    QToolButton* btnSonrakiniBul;
    QLabel* lblKayitSayisi;
    QMenu* PopupMenu1;
    QMenu* mnuKategori;
    QToolButton *btnEkstre, *btnNot;
    bool Degisti = false;

    DataSet& rows() const { return *m_rows; }

    void mastershow();
    void btnListeClick();
    void btnCikisClick();
    void btnKaydetClick();
    void btnRaporClick(bool second);
    void btnExcelClick();
    // The selected row's category ("1" ... "6", " " none) and note.
    void setKategori(const QString& value);
    void notGir();
    void cariEkstre();
    void cariKart();
    void cariHareketler();
    void ayrintiliListe(const QString& Tip);
    void araClick(bool next);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showPage(bool list);
    QString currentKodu() const;
    void markChanged(const char* field, const QString& value);
    std::unique_ptr<DataSet> m_rows;
};

// Opens the list from the menu.
void sorcbakiyelstAc();

} // namespace vx
