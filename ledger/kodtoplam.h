#pragma once
#include "core/db/database.h"

#include <QDate>
#include <QString>

#include <vector>

namespace vx {

struct CodeTree;

// Debit and credit in local currency and the number of lines.
struct KodTutar {
    double borc = 0, alacak = 0;
    int adet = 0;
    void ekle(const KodTutar& t)
    {
        borc += t.borc;
        alacak += t.alacak;
        adet += t.adet;
    }
    double bakiye() const { return borc - alacak; }
};

// A row of a level view with its level's sums: a main code over every code whose main code
// it is, an intermediate code over its direct children, a posting code its own lines. A code
// without a mark has no sums.
struct KodSatiri {
    QString kod, ad, ust, anaKod;
    bool ana = false, ara = false, alt = false;
    KodTutar toplam;
};

// The codes asked for: when either bound holds text both bound as typed (a blank one is the
// empty text); the dates both included; special vouchers ("55") counted or not.
struct KodSorgusu {
    QString kod1, kod2;
    QDate tarih1, tarih2;
    bool ozelFisler = false;
    // Codes that carry lines but are missing from the tree (the integration's placeholder
    // "XXX") are listed too, after the tree's rows, as posting codes with kTanimsizKod as name.
    bool tanimsizlar = false;
};

inline const QString kTanimsizKod = QStringLiteral("Hesap planında tanımlı değil");

// The view's rows of the range in code order, the lines of the dates read once grouped by
// code and rolled up by the level marks.
std::vector<KodSatiri> kodToplamlari(Database& db, const CodeTree& tree, const KodSorgusu& s);

// A date range as two bound values: from the first day's start to the start of the day after
// the last, so the last day counts whole (TARIH >= :TARIH1 and TARIH < :TARIH2).
Params tarihAraligi(const QDate& ilk, const QDate& son);

// 1 January and 31 December of the working date's year.
QDate calismaYiliBasi();
QDate calismaYiliSonu();

// Zero to the cent.
bool sifirTutar(double v);

} // namespace vx
