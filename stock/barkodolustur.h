#pragma once
#include <QList>
#include <QString>

namespace vx {

class Database;

// The check digit of a text of digits: weights 1, 3, 1, 3 ... from the first character;
// for twelve digits this is the EAN-13 check digit. A character that is no digit throws.
QString BarkodKontrolHanesi(const QString& Kod);

// A listed row of the barcode list: the card, its unit and its barcode (empty: none).
struct BarkodListeSatiri {
    QString StokKod;
    QString Birim;
    QString Barkod;
};

// The generation parameters as typed; numbers are whole (a fraction is cut off).
struct BarkodParametreleri {
    QString BaslangicNo = QStringLiteral("1");
    QString ArtisMiktari = QStringLiteral("1");
    QString BasamakSayisi = QStringLiteral("13");
    QString BasinaEkle{};
    QString SonunaEkle{};
    bool KontrolHanesi = true;
    bool SilerekAktar = false; // "2.Silerek Aktar"; else "1.Yenileri Aktar"
};

// The whole-number value of a typed number: the part before its decimal separator; 0
// when it is none.
qlonglong tamSayi(const QString& text);

// Numbers barcodes for the listed cards in list order and stores them in one transaction:
// with "2.Silerek Aktar" every listed barcode is deleted first and each listed card is
// numbered once; else only the rows without a barcode. A code already stored is passed
// over (the number moves on by the step); a code that cannot be made (a letter under the
// check digit, too long for the column) or that another user stores meanwhile leaves its
// card without a barcode in this run. Parameters below 1, or more than 13 digits, are
// refused with their message before anything is written. Answers the codes stored.
int barkodOlustur(Database& db, const QList<BarkodListeSatiri>& Liste, const BarkodParametreleri& P);

} // namespace vx
