#pragma once
#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/u4liste.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace vx {

class DataGrid;

// A read-only list of rows that hang on a card, in a grid on its own page: whole rows are
// selected, nothing is edited in place. Its columns come from a list layout or are fixed.
class SubList {
public:
    SubList(QWidget* page, const char* gridName);
    ~SubList();
    SubList(const SubList&) = delete;
    SubList& operator=(const SubList&) = delete;

    DataGrid* grid;
    std::unique_ptr<QueryDataSet> data;
    // Rows read by one statement; a list shorter than this knows its count without another.
    int ChunkSize = 200;

    void setColumns(const GridDef& columns);
    // The columns of a list layout ("L_TEKLIF" ...).
    // Tablo: the table the list reads when the code does not name it.
    void setLayout(const QString& RKodu, Database& db, const QString& Tablo = {});
    // Reads the rows of the statement again; none when the firm has no such table.
    void load(Database& db, const QString& table, const QString& sql, const Params& params);
    void clear();
    // A row is current (a double click on an empty list opens nothing).
    bool hasRow() const;
    QVariant value(const char* field) const;
    QString text(const char* field) const { return value(field).toString(); }
    // Double click or Enter on a row.
    void onOpen(std::function<void()> open);
    // Date-time fields whose name holds "SAAT" show their time, "hh:mm".
    void showTimes();
};

// A table of a card edited in memory and written with the card (sectors, product
// interests, card questions): its fields from the dictionary of the stored table.
class EditedList {
public:
    EditedList(QWidget* page, const char* gridName, const QString& table);
    ~EditedList();
    EditedList(const EditedList&) = delete;
    EditedList& operator=(const EditedList&) = delete;

    QString table;
    DataGrid* grid;
    DataSet data;

    // Fields from the dictionary and columns from the list layout, cells editable.
    void prepare(Database& db, const QString& RKodu);
    // Reads the card's stored rows into memory, first row current.
    void load(Database& db, const QString& kodu);
    // The code column's lookup in OKOD under a family: the "..." button and F6 list the
    // family's codes, a typed code must exist in it.
    void lookup(const QString& field, const QString& family, std::function<void()> chosen = {});
    // Writes the memory rows as the card's rows, inside the save's transaction: the stored
    // rows go, then each row is inserted. A row that cannot be written fails the save.
    void write(Database& db, const QString& kodu, const QStringList& columns,
               const std::function<bool(const DataSet&)>& keep = {});
    // "Satır iptal" and Ctrl+Delete: the question, then the current row goes from memory.
    void deleteRow();

private:
    bool m_loading = false;
};

} // namespace vx
