#pragma once
#include <QString>

namespace vx {

class Database;

// Sheets of a question form are reshaped to its questions, in the caller's transaction:
// lines of removed questions go, an empty line comes for every active question a sheet lacks.
void soruformSayfalariniYenile(Database& db, const QString& formNo);

// Sheets that use the form.
int soruformAnketSayisi(Database& db, const QString& formNo);
// Sheets of the form where the question is answered (ACIKM or ACIKLAMA not blank).
int soruDoldurulmaSayisi(Database& db, const QString& formNo, int siraNo);

QString soruformKullanimMesaji(int adet); // "Bu soru formu n adet ankette kullanılmış." ...
QString soruDoldurulmaMesaji(int adet);   // "Bu soru n adet ankette doldurulmuş." ...

// The form and its questions under a new code, in one transaction. False (nothing written)
// when a form with the new code exists already.
bool soruformKopyala(Database& db, const QString& kaynak, const QString& yeniKod);

// Lines a saved sheet has in the database.
int anketSatirSayisi(Database& db, double anketNo);

} // namespace vx
