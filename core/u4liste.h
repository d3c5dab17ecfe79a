#pragma once
#include "core/dataset/aggregate.h"
#include "core/seam.h"
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vx {

class Database;
class DataSet;

// One grid column as a list layout asks for it; the grid applies it.
struct GridColumnDef {
    QString caption{};     // SADI
    QString fieldName{};   // bound field
    QString source{};      // SAHA as stored: a field, a computed "X..." lookup, "(...) AS NAME"
    QString typeCode{};    // TIP
    int width = 0;         // pixels; 0: the grid's default
    bool totalled = false; // the footer (and group footers) sum the column
    Aggregate summary = Aggregate::Sum; // of a totalled column: its sum, count or average
    // Decimals of the total and its display format (",0", ",0.00"); none: no format.
    std::optional<int> totalDecimals{};
    QString totalFormat{};
    bool richText = false; // a rich-text cell (TIP "T", DevExpress builder)
    // Title font: the standard builder sets 9 pt bold in the theme's caption colour.
    int titleFontSize = 0; // 0: the grid's own font
    bool titleBold = false;
    std::optional<unsigned> titleColor{}; // COLORREF (0x00BBGGRR)
};

// A grid or view the builders fill: the columns they add and the view settings they make.
struct GridDef {
    QList<GridColumnDef> columns; // builders append after the columns already there

    // Standard builder: list background and title background (COLORREF) from the theme.
    std::optional<unsigned> color;
    std::optional<unsigned> fixedColor;

    // DevExpress builder: set when it configured the view. The view then edits its data
    // automatically, takes the data module's styles (content cxStyle1, group-by and filter box
    // cxStyle2, header cxStyle40, selection cxStyleSelection), hides the group-by box, shows the
    // row indicator and the group footers of expanded groups, and allows appending, deleting
    // (without a question), editing and inserting.
    bool viewOptions = false;
    bool footerVisible = false; // some column is totalled
};

// Standard data grid: the columns of the list layout RKodu go to Grid (when given), the header's
// title into Baslik (left as it is without a header row), the select list into SahaListesi (empty
// when the layout has no column rows). A code ending in "_LOG" lists the revision table: the base
// layout, four revision columns, lookups against the "_LOG" table. Tablo names the table the
// list reads when the code does not ("L_CARIHAR2" lists CARIHAR); its fields may be columns.
void u4ListeSahaYap(GridDef* Grid, const QString& RKodu, QString& Baslik, QString& SahaListesi,
    const QString& Tablo = {});
void u4ListeSahaYapBag(GridDef* Grid, const QString& RKodu, QString& Baslik, QString& SahaListesi,
    Database& Connection, const QString& Tablo = {});

// DevExpress views: columns go to View, else to BandedView. A layout without column rows gives one
// column per dictionary field of the table in each view given and an empty list.
void u4cxListeSahaYap(GridDef* View, GridDef* BandedView, const QString& RKodu, QString& Baslik,
    QString& SahaListesi, const QString& Tablo = {});
void u4cxListeSahaYapBag(GridDef* View, GridDef* BandedView, const QString& RKodu, QString& Baslik,
    QString& SahaListesi, Database& Connection, const QString& Tablo = {});

// The columns a list layout of a code may select: a dictionary field of its table (Tablo when
// given, else the code's own, the base table for a "_LOG" code), a computed lookup of the builders by its X name, or a column of the
// delivered layout of the same code. Anything else (a sub-select into another table, a second
// statement) is left out of a list and refused when a design is saved.
class ListColumnCheck {
public:
    ListColumnCheck(Database& db, const QString& RKodu, const QString& Tablo = {});
    bool allows(const QString& Saha) const;
    // The refusal of the first column not allowed: "Hatalı bilgi girdiniz" with the column, and
    // the silent abort. Nothing when every column passes.
    void refuseUnknown(const QStringList& Sahalar) const;

private:
    QStringList m_fields;    // upper case
    QStringList m_delivered; // trimmed
};

// Index of the first column bound to FieldName, or -1: u4GridKolonNo and u4cxBandKolonNo compare
// exactly, u4cxKolonNo without regard to case.
int u4GridKolonNo(const GridDef& Grid, const QString& FieldName);
int u4cxKolonNo(const GridDef& View, const QString& FieldName);
int u4cxBandKolonNo(const GridDef& BandedView, const QString& FieldName);
// Removes every column of the view, the last first.
void u4GridKolonTemizle(GridDef& View);

// The records of one level of a grid, for the incremental search. A record that has a detail level
// hands it out while it is expanded.
class GridAraVeri {
public:
    virtual ~GridAraVeri() = default;
    virtual int recordCount() const = 0;
    // The column bound to the field name at this level; -1 when none.
    virtual int columnOf(const QString& fieldName) const = 0;
    virtual int columnCount() const = 0;
    // A cell as the grid shows it; "" for null.
    virtual QString value(int record, int column) const = 0;
    // Yes for the focused record of the grid's focused view, when it is at this level.
    virtual bool isFocused(int record) const = 0;
    virtual void focus(int record) = 0;
    // Expands the record; its detail level, or none.
    virtual GridAraVeri* expand(int record)
    {
        (void)record;
        return nullptr;
    }
    virtual void collapse(int record) { (void)record; }
};

// Incremental search from the focused record to the end, then from the top back to it: a record
// matches when its cell of FieldName, trimmed and upper-cased, begins with the trimmed, upper-cased
// Text, or with AllColumns when any of its cells contains it. Next passes over the focused record
// itself. A match is focused (its master first). With no column bound to FieldName only AllColumns
// finds anything.
bool u4GridAra(GridAraVeri& Veri, const QString& Text, const QString& FieldName, bool AllColumns, bool Next);

// Copies the delivered designs (YRAPHARM) of a code and group into YRAPHAR with new numbers from
// the counter "RAPHARNO", all or none. Answers the rows copied.
int u4DizaynKopyala(const QString& RKodu, const QString& SecDiz);
int u4DizaynKopyalaBag(const QString& RKodu, const QString& SecDiz, Database& Connection);
// The same for a filter "RKODU='code' and SECDIZ='group'" (blank: every delivered row); any other
// filter is refused with an error.
int u4DizaynKopyala(const QString& Filter);
// Copies the delivered designs when YRAPHAR has no header row of the code and group.
bool u4DizaynHazirla(const QString& RKodu, const QString& SecDiz, Database& Connection);

// What the design list of the reporting subsystem is handed.
struct RaporListesiArgs {
    QString RKodu{};
    QString SecDiz{}; // "F" printed forms, "R" reports, "L" list layouts
    DataSet* DetayData = nullptr;
    DataSet* MasterData = nullptr;
    DataSet* CariData = nullptr;
    QString KeyField{};
    QString CariKod{};
    QWidget* Owner = nullptr;
    int CiktiTipi = 0; // 0 printed form, 1 Excel, 3 text file
    QString DosyaAdi{};
    QString EvrakNo{};
    double DigerNo = 0;
    bool TxtCikti = false;
    QString Baslik{}; // the chooser's title: the caption when not blank
};
// The design list "Rapor Listesi" of the reporting subsystem: shows the designs of the code and
// group modally and frees itself on every path.
Seam<void(const RaporListesiArgs&)>& rapharmMaslisSeam();
// Opens the design list for one document code, copying the delivered designs first when the firm
// has none. Does nothing while no design list is installed.
void rapharm_maslisAc(const QString& RKodu, const QString& SecDiz, DataSet* DetayData, DataSet* MasterData,
    DataSet* CariData, const QString& KeyField, const QString& CariKod, QWidget* Owner, int CiktiTipi,
    const QString& DosyaAdi, const QString& EvrakNo, double DigerNo, bool TxtCikti);

namespace detail {
// The select-list item of a layout column SAHA for the list of table T.
QString listeSahaIfadesi(const QString& saha, const QString& table, bool devExpress);
} // namespace detail

} // namespace vx
