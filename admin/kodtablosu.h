#pragma once
#include "framework/baseformdbm.h"

#include <QPair>
#include <QString>

#include <functional>

namespace vx {

class Database;

// Change lock of the shared code lists (OKOD codes, districts, cities): parameter
// OKODCHNGE "H" refuses with its message and a silent abort; any other value allows.
void ortakKodKilidi();
// Yes when Table has a row whose Field equals Value; a table this firm does not have yet
// counts as empty.
bool hareketVar(Database& db, const QString& Table, const QString& Field, const QString& Value);
// "a;b" split at the first ";" (the second part empty without one).
QPair<QString, QString> ikiParca(const QString& text);

// The thin single-table code form: it keeps the code to prefill and hands the saved key
// back to whoever asked for the new record (a lookup edit).
class TfKodTablosu : public TfBaseFormDBM {
    Q_OBJECT
public:
    using TfBaseFormDBM::TfBaseFormDBM;
    QString Kod;                                   // prefill
    QString DonusAlani;                            // the key field handed back
    std::function<void(const QString&)> KodDondur; // receives the saved code

protected:
    Database& vt();
    void dSetAfterPost() override;
    // The entry page on a new record (started here unless new-record mode did) with the
    // fields written.
    void onDegerYaz(const QList<QPair<QString, QString>>& fields);
};

// The open routine's common steps: the query-filter screen when asked (cancel: none), the
// form, its modes and the prefill. MasterShow is the caller's.
template <class F>
F* kodFormuOlustur(bool sorgu, bool yeni, const QString& filtre, const QString& liste, const QString& kod,
                   const QString& table, const QString& baslik);
bool kodSorgusu(bool sorgu, const QString& table, const QString& baslik, QString& where, QString& top);
QWidget* kodFormSahibi();

} // namespace vx

#include "framework/formopen.h"

template <class F>
F* vx::kodFormuOlustur(bool sorgu, bool yeni, const QString& filtre, const QString& liste, const QString& kod,
                       const QString& table, const QString& baslik)
{
    QString where, top;
    if (!kodSorgusu(sorgu, table, baslik, where, top)) return nullptr;
    F* f = openMdiForm<F>(kodFormSahibi());
    f->YeniKayitModu = yeni;
    f->SabitFiltre = filtre;
    f->ListeGizle = liste;
    f->SorguModu = sorgu;
    if (sorgu) {
        f->SorguFiltre = where;
        f->SorguTop = top;
    }
    f->Kod = kod;
    return f;
}
