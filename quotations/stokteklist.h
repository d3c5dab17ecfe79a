#pragma once
#include "framework/reportform.h"
#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/u4liste.h"

#include <QDateTime>
#include <QWidget>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QTabWidget;
class QToolButton;

namespace vx {

class DataGrid;
class Query;
class TaComboEdit;
class TaDateEdit;

// What the stock comparison lists: the lines of orders ("S") or quotations ("T") of one
// kind; one document, or the dates and the account range (a blank bound is left out, a
// blank upper account "ZZZZZZZZZZZZZZZ" once the lower one is given).
struct StokTeklistFiltre {
    QString Kaynak, Tur;
    double BelgeNo = 0;
    QDate Tarih1, Tarih2;
    QString Kod1, Kod2;
    // The columns to read (upper case); none: all of them.
    QStringList Alanlar;
};
struct StokTeklistSorgusu {
    QString sql;
    Params params;
};
// The columns of the line, of its header and of its stock card (a name once, the line's
// first; all of them or those the filter names), with the stock balance XSTOKBAKIYE and the
// reserved quantity XREZERVE of the line's stock read in one grouped pass each; ordered by
// the line's stock code, then its date.
StokTeklistSorgusu stokTeklistSorgusu(Database& db, const StokTeklistFiltre& f);

// "Stok Karşılaştırma Raporu": document lines beside the stock balance and reservations.
class Tfstokteklist : public ReportForm {
    Q_OBJECT
public:
    explicit Tfstokteklist(QWidget* parent = nullptr);
    ~Tfstokteklist() override;

    QString Kaynak, Tur;
    double BelgeNo = 0;

    QToolButton *tbListe, *tbRapor1, *tbRapor2, *tbCikis;
    QTabWidget* PageControl1;
    QWidget *tsSorgu, *tsListe;
    TaComboEdit *edtKod1, *edtKod2;
    TaDateEdit *edtTarih1, *edtTarih2;
    DataGrid* cxGrid1;
    QLabel* lblKayitSayisi;
    QComboBox* indfields;
    // The rows listed, in memory; the grid, the report and Excel read them.
    DataSet temp;

    void mastershow();
    void SorguAc();
    // The rows of an executed statement into temp, whose fields are set.
    void Data2Temp(Query& q);
    void indexkey_al();
    void tbListeClick();
    void tbCikisClick();
    void tbRapor1Click();
    void tbRapor2Click();
    void indfieldsSelect(int Index);
    bool listede() const;
    // The field of the grid's first column.
    QString ilkAlan() const;
    // What a listing reads: the keys, the layout's columns and the names the print design
    // mentions.
    QStringList okunanAlanlar() const;

private:
    void sayfalar(bool liste);
    // The rows of temp sorted by a field, ascending, text ignoring case.
    void sirala(const QString& Alan);
    GridDef m_sekil;
    // The listed rows in temp's order; temp's rows share their values.
    std::vector<DataSet::Row> m_satirlar;
};

// Opens the report (source, kind, document number; a number above 0 lists that document).
Tfstokteklist* stokteklistAc(const QString& Kaynak, const QString& Tur, double BelgeNo);

// Declares the report by its class name, and the menu's open routine.
void declareStokteklist();

} // namespace vx
