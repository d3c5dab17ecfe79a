#pragma once
#include "accounts/sublist.h"

#include <QString>

class QToolButton;
class QWidget;

namespace vx {

class DataSet;
class Database;

// The tasks of a meeting or of a corrective action on a page of its form: ISTAKIP rows
// whose link column (TREFNO, DOFREFNO) holds the record's number, with "Ekle", "Sil" and a
// double click that opens a task. The task form reloads the list through its caller when
// it closes.
class LinkedTasks {
public:
    // `owner` is the form handed to the task form (its hand-back).
    LinkedTasks(QWidget* page, QWidget* owner, const QString& linkColumn, const char* gridName);

    QToolButton *btnEkle, *btnSil;
    SubList list;

    // Columns from the list layout "L_ISTAKIP2".
    void prepare(Database& db);
    // The tasks of the record; none for 0.
    void load(Database& db, double refno);
    // A new task for the record.
    void add(double refno);
    // "Kayıt silinecek?", then the current task goes; the list reloads.
    void remove(Database& db, double refno);
    // The current task in the task form, when its number is above 0.
    void open(double refno);

private:
    QWidget* m_owner;
    QString m_link;
};

// A record number as the conditions write it.
QString refnoText(double refno);

// The current record of `from` as the one row of the memory set `to`, its lookup values
// included: a report moves the cursor of what it prints, which must not post or drop the
// record being edited.
void copyCurrentRecord(const DataSet& from, DataSet& to);

// "Ekle" and "Sil" above the rest of a page, named after `prefix`; answers the area under them.
QWidget* pageWithButtons(QWidget* page, const QString& prefix, QToolButton*& add, QToolButton*& del);

// Keeps `pages` under the screen's controls of `panel` (all but `pages` and `skip`), filling
// the rest of it, now and whenever the panel is resized.
void keepUnderControls(QWidget* panel, QWidget* pages, QWidget* skip);

} // namespace vx
