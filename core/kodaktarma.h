#pragma once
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

// The kinds in order: the fixed ones ("Kullanıcı Kodu" for user "99" only), an empty row,
// then every OKOD code list as group + " -> " + list, by group and then list.
QList<KodTuru> kodDegistirmeListesi(Database& db, const QString& kullanici);

} // namespace vx
