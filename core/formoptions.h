#pragma once
#include "core/db/database.h"
#include "core/seam.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

class QWidget;

namespace vx {

// What an open routine is asked for.
struct FormOptions {
    bool sorgu = false;       // the query-filter screen first; cancelled: no form
    bool yeni = false;        // YeniKayitModu
    QString filtre{};         // SabitFiltre
    Params parametreler{};    // the values filtre names (":NAME"), bound
    QString liste{};          // ListeGizle
    QString kod{};            // a typed code for the return field of a new record; an order's or quotation's account
    QWidget* owner = nullptr; // the main window when none
    // A document's opener: its kind, its entry screen when the kind has several, and one
    // document by number shown alone.
    QString tur{};
    QString ekran{};
    double no = 0;
    // What only one form reads, by name (a card's kind, a list option of its own).
    QVariantMap ek{};
};

// The options that show the one record whose `field` is `value`, bound, with the list hidden;
// `rest` gives the others.
inline FormOptions oneRecord(const QString& field, const QVariant& value, FormOptions rest = {})
{
    rest.filtre = field + QStringLiteral("=:") + field;
    rest.parametreler = {{field, value}};
    rest.liste = QStringLiteral("1");
    return rest;
}

// A declared form by its class name with options, for code below the form registry; the
// registry installs it when the first form is declared. Without it nothing opens.
Seam<QWidget*(const QString& formClass, const FormOptions& options)>& formOpenerSeam();

} // namespace vx
