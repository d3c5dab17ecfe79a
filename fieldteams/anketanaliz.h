#pragma once
// The survey statistics: the report card of a scope built from the answered survey sheets, each
// figure one statement over the sheets.
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace vx {

class Database;
using Params = std::vector<std::pair<QString, QVariant>>;

enum class AnketKapsam { Turkiye, Bolge, Sehir, ServisSorumlusu, YetkiliServis, Teknisyen };

struct AnketAnalizSorusu {
    int SiraNo = 0;
    QString Soru;
    bool Goster = true; // the question's row in the report
    bool Trend = false; // its trend chart
};

struct AnketAnalizKriter {
    AnketKapsam Kapsam = AnketKapsam::Turkiye;
    QString Deger;       // the region, city, manager, service or technician
    bool Karne = true;   // "Karne": one month; "Rapor": a range of months
    QDate Donem1, Donem2; // any day of the start and end months
    QString FormNo;
    QList<AnketAnalizSorusu> Sorular;
};

// The survey period (the chosen months) and the service period (the month before each),
// as [from, to) instants; invalid when the months cannot be worked out.
struct AnketAnalizDonemi {
    QDateTime Anket1, Anket2, Servis1, Servis2;
};
AnketAnalizDonemi anketAnalizDonemi(const QDate& Donem1, const QDate& Donem2);

struct AnketGenelBilgi {
    bool Var = false; // a service met the scope
    QString KODU, FIRMA, SEHIR, TEMSILCI, BOLGEKOD, TEKN, TEKNADI;
    int ARZCNT = 0, ARZGCNT = 0, ARZSCNT = 0, ARZCCNT = 0, ARZRCNT = 0, ANKETCNT = 0;
};
struct AnketTrendSatiri {
    int Yil = 0, Ay = 0; // the survey month
    QString YILAY;       // the service month, "yyyy-MM"
    double PUANORT = 0;
    int ADET = 0;
    double AGIRLIKLIORT = 0;
};
struct AnketTeknisyenPuani {
    QString YSKODU, TEKN, ADSOYAD;
    double PUANORT = 0;
    int ANKETCNT = 0, SERVISCNT = 0;
};
struct AnketSoruPuani {
    int SIRANO = 0;
    QString SORU;
    double PUANORT = 0;
};

struct AnketAnalizi {
    AnketAnalizDonemi Donem;
    int KarneAdet = 0;
    AnketGenelBilgi Genel;
    QList<AnketTrendSatiri> Trend;
    QList<AnketTeknisyenPuani> Teknisyenler;
    QList<AnketSoruPuani> Sorular;
    QHash<int, QList<AnketTrendSatiri>> SoruTrendleri; // by question number, for the ticked ones
};

// The running weighted average of the trend rows, in their order.
void anketAgirlikliOrtalama(QList<AnketTrendSatiri>& Satirlar);

// Checks the scope, the period and the form in order ("Uyarı" and a silent stop), then builds
// every set. In "Karne" mode a scope without enough sheets is refused with "Belirtilen
// şartlara uygun kayıt bulunamadı.".
// `gozlem`, when given, hears of each block after it ran: its statements as sent, with their
// values, and the time the block took, reading its rows included.
struct AnketAnalizBlogu {
    QString Ad;
    QList<std::pair<QString, Params>> Cumleler;
    double Ms = 0;
};
using AnketAnalizGozlem = std::function<void(const AnketAnalizBlogu&)>;
AnketAnalizi anketAnaliziYap(Database& db, const AnketAnalizKriter& k, const AnketAnalizGozlem& gozlem = {});

// The heading, the mail subject and the file name (the scope's value made a plain name) of a scope.
QString anketAnalizBasligi(AnketKapsam k);
QString anketKarneKonusu(AnketKapsam k);
QString anketKarneDosyaAdi(AnketKapsam k, const QString& Deger);

} // namespace vx
