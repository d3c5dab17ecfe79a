#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <vector>

namespace vx {

class DataSet;
class Query;

// What the documents with lines kept in a memory table share while their header edits.

// The memory table is in edit or insert.
bool duzenleniyor(const DataSet& d);
// While it lives the memory table's controls hear nothing; they get one reset after.
class KontrollerKapali {
public:
    explicit KontrollerKapali(DataSet& d);
    ~KontrollerKapali();
    KontrollerKapali(const KontrollerKapali&) = delete;
    KontrollerKapali& operator=(const KontrollerKapali&) = delete;

private:
    DataSet& m_d;
};
// Posts a pending line of the memory table.
void bekleyenSatiriKaydet(DataSet& d);
// The same while `yukleniyor` is set: the memory table's own rules wait.
void bekleyenSatiriKaydet(DataSet& d, bool& yukleniyor);
// Empties the memory table and fills it with the rows read, every field by its name, then goes to the first row. The
// caller silences its line rules while it runs.
void bellekTablosunuDoldur(DataSet& d, Query& kayitlar);
// The rows of the memory table, each data field by its name.
std::vector<QVariantMap> bellekSatirlari(const DataSet& d);
// A refusal of the save: the warning, then the silent abort.
[[noreturn]] void reddet(const QString& text);
// A count typed into a line ("12", "12,0", blank): the whole number, 0 for none.
int tamSayi(const QVariant& v);
// A code of a code list (`tablo`'s `alan` within `kosul`, its parameter `kosulDegeri`): true
// when it is there; a missing one offers its new record (u4KodKontrol).
bool kodListede(const QString& tablo, const QString& alan, const QString& kosul, const QString& kosulDegeri,
                const QString& kod);

} // namespace vx
