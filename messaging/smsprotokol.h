#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vx {

// The SMS gateway as the program speaks to it: through the QuobitSMS library, whose
// settings (QuobitSMS.conf, QUOBITSMS_GATEWAY) name the gateway and its time-out.

// SMSUSER + "-" + the trimmed dealer code; the hyphen stays when the code is empty.
QString smsKullaniciAdi(const QString& SMSUSER, const QString& BayiKodu);
// Every blank removed and one leading "0" dropped.
QString smsNumaraTemizle(const QString& Numara);
// A line break typed as CR LF becomes one blank: CR to blank, LF removed.
QString smsMetin(const QString& Metin);
// 12 digits ddMMyyyyHHmm.
QString smsGonderimZamani(const QDateTime& Zaman);
// Length, capacity and parts of a text: up to 160 one part, 306 two, 459 three; longer: 1/160.
struct SmsSayac {
    int Uzunluk = 0, Kapasite = 160, Parca = 1;
    QString metin() const; // "161 / 306 (2 mesaj)"
};
SmsSayac smsSayac(int Uzunluk);

// The answer of one gateway call: its text and whether the gateway answered at all.
struct SmsCevap {
    QString Metin;
    bool Cevaplandi = false;
};

// The gateway calls; each creates a library object for its one request.
SmsCevap smsKrediSorgula(const QString& Kullanici, const QString& Sifre);
SmsCevap smsMetinGonder(const QString& Kullanici, const QString& Sifre, const QString& Metin,
                        const QStringList& Numaralar, const QString& Originator, const QString& SDate);
SmsCevap smsRaporSorgula(const QString& Kullanici, const QString& Sifre, const QDate& Ilk, const QDate& Son);

// What a send reply means.
struct SmsGonderimSonucu {
    bool Kabul = false; // "ID:" and a message id
    QString MesajNo;
    QString Uyari;      // the warning to show, empty when none
};
SmsGonderimSonucu smsGonderimCevabi(const SmsCevap& Cevap);

// A line of the delivery report: id, the last ten characters of the number field, state.
struct SmsRaporSatiri {
    QString MesajNo, Numara, Durum;
};
SmsRaporSatiri smsRaporSatiri(const QString& Satir);
// The state of the first line matching the message id and number; empty when none does.
QString smsRaporDurumu(const QStringList& Satirlar, const QString& MesajNo, const QString& Numara);

// The state text of a "QUOBIT" state code.
QString smsDurumMetni(const QString& Durum);

} // namespace vx
