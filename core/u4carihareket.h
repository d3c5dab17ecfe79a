#pragma once
#include <QDateTime>
#include <QHash>
#include <QVariant>
#include <QString>

namespace vx {

class Database;

// Account (CARIHAR) and bank (BANKAH) movements that documents post as part of their own
// save. Every routine joins the caller's transaction (outside one it raises), never
// commits, and writes its rows through the dictionary's insert generator.

// One account movement. CREFNO 0 draws the next number of counter "CREFNO"; a blank
// DOVKOD is written as DOVKOD1; the description is cut to 255 characters.
struct CariHareket {
    double CREFNO = 0;
    QDateTime HTARIH;
    QString KODU;
    QString BA;
    double TUTAR = 0;
    double TUTARTL = 0;
    QString DOVKOD;
    QString ICINSI;
    double FISNO = 0;
    QString OZELKOD;
    QString CEVRAK;
    QString CACIKLAMA;
    QDateTime CVADE;
    QString KA;
    double PRJNO = 0;
    QString KASAKOD;
    double BREFNO = 0;
    double KREFNO = 0; // the credit-card slip that writes the row; 0 leaves it out
    QString MASKOD;    // blank leaves it out
};
// Writes the row and returns its CREFNO.
double u4CariHareketEkle(Database& db, CariHareket h);

// One bank movement. BREFNO 0 draws the next number of counter "BREFNO"; a blank DOVKOD is
// written as DOVKOD1.
struct BankaHareket {
    double BREFNO = 0;
    double KHBREFNO = 0;
    QDateTime TARIH;
    QString BKODU;
    QString KHBKODU;
    QString HESTUR;
    double TUTAR = 0;
    double TUTARTL = 0;
    QString DOVKOD;
    QString ISLEMTUR;
    QString ACIKLAMA;
    QString EVRAK;
    QString KA;
    QString BA;
    QString OZELKOD;
    double KKREFNO = 0; // the credit-card slip that writes the row; 0 leaves it out
    double PRJNO = 0;   // 0 leaves it out
};
// Writes the row and returns its BREFNO.
double u4BankaHareketEkle(Database& db, BankaHareket h);

// A payment through the bank: the bank movement and the account movement that carries its
// BREFNO (cari.BREFNO is set here). Returns the BREFNO.
double u4BankaCiftiEkle(Database& db, const BankaHareket& banka, CariHareket cari);
// Removes both rows of a bank pair; 0 removes nothing.
void u4BankaCiftiSil(Database& db, double BRefNo);

// One row of a movement table through the dictionary's insert generator: the values by
// column name, the other columns left out. An unknown table or column raises.
void insertValues(Database& db, const QString& table, const QHash<QString, QVariant>& values);

// The six trade kinds that post an account row: "Alış", "Satış", "İade alınan",
// "İade verilen", "Konsinye giriş", "Konsinye çıkış" (compared trimmed).
bool u4TicariFisTuru(const QString& FisTuru);

// What the account row of a trade document reads of its header.
struct BelgeCariBasligi {
    double FISNO = 0;
    QDateTime TARIH;
    QDateTime FVADE;
    QString KODU;
    QString FISTURU;
    QString GC;
    QString DOVKOD;
    QString OZELKOD;
    QString EVRAKNO;
    QString ACIKLAMA;
    QString KASAKOD;
    double GENTOP = 0;  // local amount
    double GENTOPC = 0; // amount in the document's currency
};
// The account row of a document ("F", the account owes when the goods left: GC "C"), or
// with Odeme the row of its payment on the spot ("N", the other side, "(Kapalı Fatura - "
// before the kind) under the number OdemeRefNo. No row (0) for a blank account or a kind
// that is not a trade kind; else the row's CREFNO.
CariHareket belgeCariHareketi(const BelgeCariBasligi& b, bool Odeme = false, double OdemeRefNo = 0);
double u4BelgeCariHareketEkle(Database& db, const BelgeCariBasligi& b);

} // namespace vx
