#pragma once
#include "core/db/database.h"
#include "core/seam.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class QWidget;

namespace vx {

class DataSet;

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

// The options whose list holds the records whose `field` is `value`, bound; the list stays
// shown.
inline FormOptions byField(const QString& field, const QVariant& value, FormOptions rest = {})
{
    rest.filtre = field + QStringLiteral("=:") + field;
    rest.parametreler = {{field, value}};
    return rest;
}

// The options that show the one record whose `field` is `value`, bound, with the list hidden;
// `rest` gives the others.
inline FormOptions oneRecord(const QString& field, const QVariant& value, FormOptions rest = {})
{
    rest = byField(field, value, std::move(rest));
    rest.liste = QStringLiteral("1");
    return rest;
}

// A declared form by its class name with options, for code below the form registry; the
// registry installs it when the first form is declared. Without it nothing opens.
Seam<QWidget*(const QString& formClass, const FormOptions& options)>& formOpenerSeam();

// An opened form as an object, for code below the widgets that looks for what the form
// implements; the registry installs it with the opener.
Seam<QObject*(QWidget* form)>& formObjectSeam();
// What an opened form implements; nullptr for no form or another kind.
template <class I>
I* formInterface(QWidget* form)
{
    return form ? dynamic_cast<I*>(formObjectSeam()(form)) : nullptr;
}

// A caller's dataset as an `ek` value, for a form that works on the caller's own rows; and
// the dataset of the entry `name` (nullptr without one).
QVariant datasetOption(DataSet& data);
DataSet* optionDataset(const FormOptions& options, const QString& name);

} // namespace vx
