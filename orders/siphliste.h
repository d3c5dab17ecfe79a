#pragma once
#include "framework/reportform.h"

#include <QKeySequence>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QToolButton;

namespace vx {

class BilgiGirisBar;
class DataGrid;
class DataSet;
struct GridDef;

// The order-line lists opened from the order operations (the operations list, the transfer
// window, the counter orders): a tool bar with "Rapor", "Excel", "Liste Dizaynı" and
// "Çıkış", a grid whose columns come from one list layout, and a pop-up menu whose order,
// account and stock commands read the current row.
class SiphListeFormu : public ReportForm {
    Q_OBJECT
public:
    // Shows the list in the main window (or alone), `genislik` wide, at the top.
    void pencereyeAl(int genislik);
    // Layout: the list layout of the grid; DizaynBasligi: the designer's title.
    SiphListeFormu(QWidget* parent, const char* ad, const QString& Layout, const QString& DizaynBasligi);
    ~SiphListeFormu() override;

    BilgiGirisBar* ToolBar1;
    QToolButton *tbtnrapor, *ToolButton7, *ToolButton5, *ToolButton8; // Rapor, Excel, Liste Dizaynı, Çıkış
    DataGrid* grid;
    QMenu* ppMenu;

    // "Rapor": the grid as a list under this title (the window caption when empty).
    QString RaporBasligi;

    void tbtnraporClick();
    void ToolButton7Click(); // Excel
    void ToolButton5Click(); // Liste Dizaynı
    void ToolButton8Click(); // Çıkış

    // "Sipariş Fişi": the row's order alone, as an order of kind Tur.
    void siparisFisiAc(const QString& Tur);
    // "Cari Kart": the row's account card.
    void CariKart2Click();
    // "Stok Bilgi": the stock status of the row's item.
    void StokKart1Click();

    // The grid's dataset and its current row's value (empty without a row).
    DataSet* liste() const;
    QString satirDegeri(const char* alan) const;

protected:
    // Builds the grid's columns from the layout.
    void sutunlariKur();
    // The form's own touches to the layout's columns.
    virtual void sutunSekli(GridDef&) {}
    // A pop-up item; its shortcut works over the whole window while it is shown.
    QAction* menuOgesi(const char* ad, const QString& baslik, const QKeySequence& kisayol, std::function<void()> is);
    // The line's dates as dates on either engine (SQLite hands a statement's dates over as
    // text); call before the set opens.
    static void tarihAlanlari(DataSet& d);
    // Hides an item together with its shortcut.
    static void ogeGoster(QAction* a, bool goster);
    void closeEvent(QCloseEvent* e) override;
    // The window is about to close (the transfer window reloads the list that opened it).
    virtual void kapaniyor() {}

    QString m_layout, m_dizaynBasligi;
};

} // namespace vx
