#pragma once
#include "core/dataset/dataset.h"
#include "core/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vx {

struct GridDef;

// Sales waybills made from the materials of closed service slips, one per customer, and the
// slips marked with the waybill's number (ARZ.IREFNO).

// Which slips are offered: the customer and the visit dates (an invalid date sets no bound;
// both dates count whole).
struct ServisFisSecimi {
    QString Kodu;
    QDate Tarih1, Tarih2;
};

// The condition of a slip that may be billed: closed (its state none of ARTKOD, BEKKOD,
// BITKOD; a slip without a state is not offered), no waybill yet, the customer and the
// dates; its values appended to `p`. Columns of ARZ under `alias` (may be empty).
QString uygunServisFisiKosulu(const ServisFisSecimi& s, Params& p, const QString& alias = QString());
// The list of those slips with the customer's address and phone and the item's brand and
// product code.
QString uygunServisFisleriSQL(const ServisFisSecimi& s, Params& p);
// The materials of one slip (:AFIS) with the item's name and the list layout's computed columns.
QString servisFisiMalzemeleriSQL(const GridDef& sekil);
// The sales waybills of a customer (blank: all) and of a date range, with the account's name.
QString satisIrsaliyeleriSQL(const QString& Kodu, const QDate& Tarih1, const QDate& Tarih2, Params& p);
// The slips of one waybill (:FISNO) with the account's name, the item's columns and
// XARZTUTARTL, the slip's materials at the item's list price.
QString irsaliyeServisFisleriSQL();

// One run: the slips chosen, the waybill's date and depot.
struct ServisIrsaliyeIstegi {
    ServisFisSecimi Secim;
    QDate IrsaliyeTarihi;
    QString Depo;
};

// What a run did: the waybills written (the last one's number), the memo's lines, the
// customers refused with their messages, the stock warnings to show after it.
struct ServisIrsaliyeSonucu {
    int Adet = 0;
    double SonFisNo = 0;
    QStringList Gunluk;
    QStringList Hatalar;
    QStringList StokUyarilari;
};

// The run over the customers that have slips to bill. Each customer's header, lines and slip
// marks are one transaction of their own: a refusal or an error leaves none of them and the
// run goes on with the next customer. A slip another run has marked meanwhile rolls its
// customer back. Asks nothing; nothing is shown.
class ServisIrsaliyeAktarimi {
public:
    explicit ServisIrsaliyeAktarimi(Database& db);

    // The merged lines of the customer in hand (fields of STOKHAR) and the slips that gave
    // them (CAFIS, one row per material row).
    DataSet gstokhar;
    DataSet girsm;

    ServisIrsaliyeSonucu calistir(const ServisIrsaliyeIstegi& istek);
    // The merged lines of one customer's slips (the first step of a customer): the slips in
    // `girsm`, the waybill's total back.
    double malzemeleriTopla(const ServisFisSecimi& secim, const QDate& tarih, const QString& depo);

private:
    double yaz(const QString& kodu, const ServisIrsaliyeIstegi& istek, double toplam, QStringList& uyarilar);
    Database& m_db;
};

} // namespace vx
