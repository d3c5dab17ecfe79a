#pragma once
#include <QChar>
#include <QString>
#include <QStringList>

namespace vx {

// Amounts and numbers in Turkish words, as printed on invoices, receipts and cheques.
// The words of one number are written together without blanks ("BİNİKİYÜZELLİ").
// A negative amount is written by its absolute value. u4SayiYaziyla gives groups beyond
// "KATRİLYON" no name.

// The words of one group of three digits (0..999); 0 gives an empty text.
void u4UcHaneYazi(int Sayi, QString& Sonuc);
QString u4UcHaneYazi(int Sayi);

// Currency keys: "Tl", "Ytl", "Euro", "Dolar", "Manat", "Sterlin" (exact spelling); any
// other key has empty names. With kuruş the currency name is written even without ParaAdiEkle.
// Kuruş that round to 100 are one more lira. An amount of 10^18 or more, NaN or an infinity
// raises std::domain_error with a Turkish message.
void u4TutarYaziyla(QString& Sonuc, double Tutar, bool ParaAdiEkle, const QString& ParaKodu);
QString u4TutarYaziyla(double Tutar, bool ParaAdiEkle, const QString& ParaKodu);

void u4TutarYaziylaYtl(QString& Sonuc, double Tutar, bool ParaAdiEkle);
void u4TutarYaziylaTl(QString& Sonuc, double Tutar, bool ParaAdiEkle);
void u4TutarYaziylaEuro(QString& Sonuc, double Tutar, bool ParaAdiEkle);
void u4TutarYaziylaManat(QString& Sonuc, double Tutar, bool ParaAdiEkle);
void u4TutarYaziylaDolar(QString& Sonuc, double Tutar, bool ParaAdiEkle);
void u4TutarYaziylaSterlin(QString& Sonuc, double Tutar, bool ParaAdiEkle);

// A whole number given as digit text, without currency. Unlike u4TutarYaziyla, a thousands
// group of 1 is "BİRBİN" except in a number of exactly four digits (21000 → "YİRMİBİRBİN").
void u4SayiYaziyla(const QString& Rakamlar, QString& Sonuc);
QString u4SayiYaziyla(const QString& Rakamlar);

// Whole part plus the rounded fraction, ties to even: exact halves go toward zero (2.5 → 2).
double u4TamYuvarla(double X);
// X + 1e-12 rounded to Basamak decimals, ties to even: exact halves of amounts round up
// (1.005 → 1.01 at 2 places). At more places than a double resolves, X + 1e-12 itself.
double u4Yuvarla(int Basamak, double X);

// Replaces every occurrence, left to right; inserted text is not searched again. Case-sensitive.
void u4Degistir(const QString& S, const QString& Eski, const QString& Yeni, QString& Sonuc);
QString u4Degistir(const QString& S, const QString& Eski, const QString& Yeni);
// The same in every line of a memo's text (its lines, or the whole text split at line feeds);
// an occurrence never spans two lines.
void u4MemoDegistir(const QString& Eski, const QString& Yeni, QStringList& Memo);
void u4MemoDegistir(const QString& Eski, const QString& Yeni, QString& MemoText);

// Trim(Sol) + blanks + Trim(Sag), exactly Genislik characters; empty when not even one
// blank fits. For the line printer.
void u4IkiYanaYasla(int Genislik, const QString& Sol, const QString& Sag, QString& Sonuc);
QString u4IkiYanaYasla(int Genislik, const QString& Sol, const QString& Sag);

// Adet copies of Ch; empty for Adet <= 0.
void u4KarakterTekrar(QChar Ch, int Adet, QString& Sonuc);
QString u4KarakterTekrar(QChar Ch, int Adet);

} // namespace vx
