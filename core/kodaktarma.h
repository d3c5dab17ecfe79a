#pragma once
#include "core/seam.h"

#include <QList>
#include <QString>

namespace vx {

class Database;

// One kind of code that "Kod Değiştirme" offers; a blank table marks the separator row.
struct KodTuru {
    QString baslik;
    QString dosya;
    QString alan;
    QString kosul;
};

// What the code-change dialog is given.
struct KodDegistirmeTalebi {
    QString baslik, dosya, alan, kosul;
    bool semt = false;         // asks for a city code too
    bool yetkili = false;      // contact persons
    bool adres = false;        // addresses
    bool yetkiliServis = false;
};

// The code-change dialog of the technical service; its default does nothing.
Seam<void(const KodDegistirmeTalebi&)>& TfkodaktarSeam();

// The kinds in order: the fixed ones ("Kullanıcı Kodu" for user "99" only), an empty row,
// then every OKOD code list as group + " -> " + list, by group and then list.
QList<KodTuru> kodDegistirmeListesi(Database& db, const QString& kullanici);

} // namespace vx
