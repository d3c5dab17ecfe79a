#pragma once
#include "fieldteams/freecondition.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vx {

class Database;

// The sample-size formula for a finite population: n = N·t²pq / (d²(N−1) + t²pq), made whole.
struct AnketDegerleri {
    double p = 0, q = 0, t = 0, d = 0;
};
// Empty (and the reason in `hata`) when the denominator is 0.
std::optional<double> anketOrneklem(double N, const AnketDegerleri& v, QString* hata = nullptr);
// The lines one technician gets of his c: c·r rounded half to even, at least 3, at most c.
int anketTeknisyenAdedi(int c, double r);
// The first and the last day of the month before `ay` (1..12) of `yil`; invalid dates for a
// year that gives none.
std::pair<QDate, QDate> anketDonemTarihleri(int yil, int ay);
// The survey-age limit: `oturum` minus n "Gün", "Hafta", "Ay" (the default) or "Yıl".
QDate anketYasSiniri(const QDate& oturum, int n, const QString& birim);

struct AnketKriter {
    bool yetkiliServisModu = false;
    QString kno, formNo, ysKodu;
    int yil = 0;
    QString ayAdi;
    QDate tarih1, tarih2;
    QStringList durumlar; // the checked ISLAH codes
    // Ranges: customer, district, city, special codes 1..3, system, product, brand, model.
    QString kodu1, kodu2, semt1, semt2, sehir1, sehir2, ozel11, ozel12, ozel21, ozel22, ozel31, ozel32;
    QString sistem1, sistem2, urun1, urun2, marka1, marka2, model1, model2;
    FreeCondition serbest1, serbest2;
    bool hicAnketYapilmamis = false;
    int periyot = 0;
    QString periyotBirimi = QStringLiteral("Ay");
    QString anketFormu; // the form of the survey-age condition; blank for any
};

// The project name: year + " " + month, in authorised-service mode + " / " + service code.
QString anketProjeAdi(const AnketKriter& k);

// Customers matching the criteria (N).
int anketEslesenSayisi(Database& db, const AnketKriter& k);

// Creates or rebuilds the project; the checks come first, each with its message (then
// SilentAbort). `ustuneYaz` answers the overwrite question before anything is written. The
// header, the lines and the selection are one transaction under a lock on ANKETPRJM.
// Returns the project number, 0 when the user said no.
double anketProjeOlustur(Database& db, const AnketKriter& k, const std::function<bool(const QString&)>& ustuneYaz);

// Deletes the project's answer lines, sheets, lines and header in one transaction.
void anketProjeIptal(Database& db, double projeNo);

// Draws a replacement for `kodu` among the unselected lines whose customer has no black-list
// entry younger than six months; with `karaListe` the customer's entry is renewed. One
// transaction; returns the replacement, empty when there is none.
QString anketMusteriDegistir(Database& db, double projeNo, const QString& kodu,
                             const std::function<bool()>& karaListeyeEkle);

// Lines whose customer is gone from KART, of every project.
void anketKayipMusterileriSil(Database& db);

// Black list: an entry for the customer (first 20 characters) at the server's time; deleting
// removes every entry of the customer.
void anketKaraListeEkle(Database& db, const QString& kodu);
void anketKaraListeSil(Database& db, const QString& kodu);

} // namespace vx
