#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vx {

class Database;
class DataSet;

// The month names the BA/BS forms store in AY, months 1 to 12, without Turkish letters.
const QStringList& babsAylar();
// 1 to 12 for a month name of the list, 0 for any other text.
int babsAyNo(const QString& ay);

// The period of a form: "aylik" the month (its last day up to 23:59:59), any other type
// the whole year. False for a year below 1 or, monthly, a month that is no name of the list.
bool babsDonemTarihleri(int yil, const QString& ay, const QString& donemTipi, QDateTime& bastar, QDateTime& bittar);

// The document kinds a form of kind "BA" or "BS" counts: returns count with the other direction.
QStringList babsFisTurleri(const QString& tur);

// FORMBALIMIT as a number; a value that is no number raises with its text.
double babsLimit();

// The documents that count: of the kinds, numbered (EVRAKNO filled and beginning with the
// series as written), dated in the range (both days whole).
struct BabsBelgeSecimi {
    QStringList fisTurleri;
    QDate bas, bit;
    QString seriKodu;
};

// One counterparty of a form: what "Veri Al" writes into a line.
struct BabsSatiri {
    int siraNo = 0;
    QString kodu, unvan, ulke, vergiNo;
    int belgeSayisi = 0;
    double toplamBedel = 0; // whole currency units
};

struct BabsSonuc {
    QList<BabsSatiri> satirlar;
    double toplamSatisBedeli = 0, digerMalVeHizTop = 0, genelToplam = 0;
};

// Groups the counting documents by account (only accounts with a card, of the special code
// when one is given) in account-code order: above the limit (amount before VAT, strictly) a
// line numbered from 1, the rest into the other-goods total. One grouped statement.
BabsSonuc babsVeriAl(Database& db, const BabsBelgeSecimi& secim, const QString& ozelKod1, double limit);

// The stored lines of a form into the in-memory table (its fields from EBEYANNAMEH), by SIRANO.
void babsSatirlariOku(Database& db, double refno, DataSet& satirlar);
// Replaces the stored lines of a form with the in-memory ones, in their order: BEYANMREFNO
// (the form's number), SIRANO, UNVAN, ULKE, VERGIKNO, BELGESAYISI, TOPLAMBEDEL.
void babsSatirlariYaz(Database& db, double refno, const DataSet& satirlar);

// An amount in whole units, the fraction dropped; float noise below a millionth is not a fraction.
double babsTamKisim(double tutar);

// --- The letter ---------------------------------------------------------------------------

// One side of a reconciliation letter: taken only above the limit on the amount with VAT.
struct MutabakatTarafi {
    int adet = 0;
    double kdvHaric = 0, kdvDahil = 0;
};
struct MutabakatRakamlari {
    MutabakatTarafi satis, alis;
};
MutabakatRakamlari mutabakatHesapla(Database& db, const QString& kodu, const QDate& bas, const QDate& bit,
                                    const QString& seriKodu, double limit);

// --- The XML file -------------------------------------------------------------------------

// A party of the file: tax number, surname or title, name, citizen number, trade register
// number, e-mail, telephone.
struct BabsKisi {
    QString vergiNo, soyadi, adi, tcKimlikNo, ticSicilNo, eposta, tel;
};
struct BabsXmlSatiri {
    int siraNo = 0;
    QString unvan, ulke, vkno, tckimlikno;
    int belgeSayisi = 0;
    double malHizmetBedeli = 0;
};
struct BabsBeyan {
    QString vdkodu, donemTipi, ay, sifat;
    int yil = 0;
    BabsKisi mukellef, hsv, duzenleyen, gonderen, ymm;
    bool beyanimYok = false;
    QList<BabsXmlSatiri> satirlar;
    double toplamSatisBedeli = 0, digerMalHizBedelTop = 0, genelToplam = 0;
};

// The form's record and its lines (all of them, in their order) as the file states them.
BabsBeyan babsBeyanOku(const DataSet& baslik, const DataSet& satirlar);
// The file's bytes: the declaration, the elements in their order, ISO-8859-9.
QByteArray babsXml(const BabsBeyan& beyan);
// Text in ISO-8859-9: the Turkish letters at their code points, any other character the set
// lacks as a character reference "&#n;". Meant for serialised XML, whose markup is ASCII.
QByteArray iso88599(const QString& xml);

// The file of the day's form: the folder, then "dd.MM.yyyy" + kind + ".xml".
QString babsXmlDosyasi(const QString& klasor, const QDate& tarih, const QString& tur);
// Writes the file whole or not at all (an earlier one is replaced); a missing folder raises.
void babsXmlYaz(const QString& klasor, const QString& dosya, const QByteArray& xml);

} // namespace vx
