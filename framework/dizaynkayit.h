#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace vx {

class Database;

// The kinds of item the screen designer places (the "Eleman Ekle" menu tags 1..12).
enum class DizaynTuru {
    Diger = 0,  // a kind the designer does not handle (a button): position and user lists only
    Etiket = 1, // label
    Metin = 2,  // data-aware edit
    VeriEtiket = 3, // data-aware text
    Tarih = 4,  // date edit
    Sayi = 5,   // calculator edit
    Secimli = 6, // lookup edit
    Liste = 7,  // combo box
    Saat = 8,   // time edit
    Isaret = 9, // check box
    Genis = 10, // memo
    Resim = 11, // picture
    Bolumlu = 12, // track bar
};

// One item of the design surface, as the designer reads it back from its control.
struct DizaynElemani {
    DizaynTuru tur = DizaynTuru::Diger;
    QString altTur; // XITMTIP of a plain edit: "V", or the builder's "P", "EEE", "WWW"
    int left = 0, top = 0, width = 0, height = 0; // on the surface (builder offsets included)
    QString alan;   // bound field
    QString baslik; // label caption
    QString sorguDosya, sorguFiltre, sorguSiralama, sorguAnahtar;
    int etiket = 0; // tag bits: 1 key, 2 read-only, 4 required
    QStringList listeElemanlari, listeDegerleri;
    QString yardim; // help keyword: visible users + "~" + change users
    int sira = 0;   // tab order
};

// The form row: the designer's caption, position and size (less the property list) and table.
struct DizaynFormu {
    QString baslik;
    QString tablo;
    int left = 0, top = 0, width = 0, height = 0;
};

// Kinds bound to a field of the screen's table.
bool dizaynBagli(DizaynTuru t);

// The help keyword split at its first "~": visible users (all of it without "~") and
// change users (empty without "~").
void dizaynKullanicilari(const QString& yardim, QString& gorebilen, QString& duzeltebilen);

// A lookup filter is one condition over the lookup table's columns, :NAME parameters and
// literals: comparisons, IS [NOT] NULL, [NOT] LIKE, [NOT] IN (...), [NOT] BETWEEN, joined by
// AND / OR / NOT and parentheses. Sub-queries, ";", comments, quoted names, functions and
// unknown names are refused. A blank filter is accepted.
bool sorguFiltreGecerli(const QString& filtre, const QStringList& kolonlar);

// What of the design would reach SQL but is not in the dictionary: fields of the screen
// table, lookup tables (or "XCOLOR"), their order, key and filter. Empty when all is sound.
QString dizaynHatasi(Database& db, const QString& tablo, const QList<DizaynElemani>& elemanlar);

// Replaces the firm's design of the screen in YITMLKD, in one transaction: the form row and
// the items numbered "0001" upwards in list order. A field the dictionary marks required is
// saved as required. When the check refuses, shows "Hatalı bilgi girdiniz" and writes nothing
// (false). Database errors roll the whole save back and raise.
bool ekranDizaynKaydet(Database& db, const QString& ekranKodu, const DizaynFormu& form,
                       const QList<DizaynElemani>& elemanlar);

} // namespace vx
