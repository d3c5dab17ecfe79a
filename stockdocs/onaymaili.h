#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace vx {

class Database;
class Query;

// A document whose approval is asked for or given by mail (an order, a quotation).
struct OnayMailiBelge {
    struct Satir {
        QString stokKod, cinsi, birim, dovKod;
        double miktar = 0, netFiyat = 0, netTutar = 0;
    };
    double no = 0;
    QString kodu, firma, tarih, evrakNo, aciklama, odemeSekli, dovKod;
    QString zenginAciklama; // the rich-text description, as stored
    double araTutar = 0;
    QList<Satir> satirlar;
};

// The sender of an approval mail: the EMAIL1 and ADSOYAD of the user's personnel card.
struct OnayMailiGonderen {
    QString adres, adSoyad;
};
OnayMailiGonderen onayMailiGonderen(Database& db);

// The EMAIL1 of the personnel cards of every user with the module right and the sub-right
// Alt = "E" in Modul, in user order, each once; empty addresses left out.
QStringList onayciAdresleri(Database& db, const QString& Modul, const QString& Alt);

// The addresses of a parameter, split at ";".
QStringList parametreAdresleri(const QString& ParKod);

// The document's own columns from a row that names them KODU, FIRMA, TARIH, EVRAKNO,
// ACIKLAMA, ODEMESEKLI, DOVKOD and ARATUTAR.
void onayMailiBaslik(const Query& q, OnayMailiBelge& b);
// The lines from rows of stock code, name, quantity, unit, net price, net amount, currency.
void onayMailiSatirlari(Query& q, OnayMailiBelge& b);
// Yes when the mail has a sender and recipients; otherwise the user is told why no mail
// goes for the document (Belge: "teklif", "sipariş"), Tur 0 a request, 1 a decision.
bool onayMailiGidebilir(const OnayMailiGonderen& g, const QStringList& Alicilar, int Tur, const QString& Belge);

// The subject: Onek, then " EvrNo:", the number, "  Müş.:" and " Açık.:" with the first
// 30 characters of the account name and of the description.
QString onayMailiKonusu(const QString& Onek, const OnayMailiBelge& b);
// The plain-text body with CR LF line ends: the document's fields, its lines in columns,
// the sub-total, the description's text and the sender's name.
QString onayMailiGovdesi(const OnayMailiBelge& b, const QString& AdSoyad);

// The mail handed to the composer with the account as its recipient record; TeklifNo or
// SipNo names the document; Gonderen is the sender's address (empty: the composer's own).
void onayMailiGonder(const OnayMailiBelge& b, const QStringList& Alicilar, const QString& Konu, const QString& Govde,
                     double TeklifNo, double SipNo, QWidget* Sahip, const QString& Gonderen = QString());

} // namespace vx
