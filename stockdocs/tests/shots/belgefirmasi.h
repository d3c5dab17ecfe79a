/*
 * Builds the sample firm of the shot pages in steps: tables first, then session settings, then
 * rows. The functions keep no state of their own; they work on the TempFirm or Database they are
 * given and on the global session(). The row filler writes into tables that the table functions
 * create, so one of those must have run before it. The waybill variant calls the plain one itself,
 * so a page calls just one of the two.
 */
#pragma once
// The firm of the stock-document screenshots: an account, three items, two depots, a sales
// invoice with three lines and a depot transfer with two.
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "stock/stokfistip.h"
#include "testing/testfirm.h"

#include <QDateTime>

#include <tuple>

namespace vxshots {

using namespace vx;

// The tables, the delivered screens and layouts of the form.
inline void belgeTablolari(vx::testing::TempFirm& firm)
{
    Database& db = firm.db();
    // STOKBARKOD and SERVIS are not in this list; the pages that need them create them on their
    // own.
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML",
                       "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "OKOD",
                       "KART", "KARTADRES", "STKFIS", "STOKHAR", "STOKHAR_SNO", "STOK", "STOKBIRIM", "STOKF",
                       "STOKRAF", "STOKLOT", "DEPO", "DOVIZ", "KUR", "PERS", "TEKPROJE", "TEKNIKT", "ARZ",
                       "KASAMASRAF", "SIPM", "SIPH", "TALEP", "CARIHAR", "KASAH", "KASAM", "BANKAH", "STKFISTIP",
                       "IRSM", "ODEMEPLNM", "ODEMEPLNH"});
    {
        const auto sysdef = vx::testing::openSysdef();
        // The revision tables are derived from the delivered schema of the same table, so their
        // columns follow it without a second list to maintain.
        for (const char* r : {"STKFIS", "STOKHAR"}) createTable(db, revisionSchema(readTableSchema(*sysdef, r)));
    }
    // The last argument is the text of a WHERE condition, so the codes inside it need their own
    // SQL quotes.
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0044','0046','0047','0048','0050','0051','0052','0057','0059')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_STKFIS','L_FATDET','L_DEPOTRANSDET')");
}

// The waybill's table with its revision copy, its screens and its layouts, on the form's firm.
inline void irsaliyeTablolari(vx::testing::TempFirm& firm, const QString& layouts = QStringLiteral("'L_IRSM','L_IRSDET'"))
{
    // This has to come first: it creates IRSM itself and the shared tables, and the lines below
    // only add to them.
    belgeTablolari(firm);
    Database& db = firm.db();
    {
        const auto sysdef = vx::testing::openSysdef();
        createTable(db, revisionSchema(readTableSchema(*sysdef, "IRSM")));
    }
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0054','0055','0056')");
    // The text goes into the IN list as it stands, so a caller passes quoted codes with commas
    // between them. The list page passes three codes and gets RKODU IN
    // ('L_IRSM','L_IRSDET','irs_irslistesi').
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN (" + layouts + ")");
}

// The session's decimals, currency and period (inside the session scope).
inline void belgeOturumu()
{
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().TutarOndalik = 2;
    session().MiktarOndalik = 2;
    session().FiyatOndalik = 2;
    // The period is the whole of 2026, so the November and December documents of the pages fall
    // inside it.
    session().DonemBaslangic = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    session().DonemBitis = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
}

// The rows of the firm.
inline void belgeKayitlari(Database& db)
{
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('STOK', 'KDV', '20')");
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('MERKEZ', 'Merkez Depo')");
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('SUBE1', 'Kadıköy Şube')");
    db.exec("INSERT INTO KART (KODU, FIRMA, VALOR) VALUES ('120.01', 'Öztürk Bilişim Ltd. Şti.', 30)");
    const char* items[][3] = {{"MDM-01", "ADSL Modem", "1450"}, {"KBL-05", "Ethernet Kablosu 5 m", "85"},
                              {"ADP-12", "Güç Adaptörü 12 V", "240"}};
    for (const auto& i : items)
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS) VALUES (:K, :C, 'ADET', 20, :F, 'TL')",
                {{"K", i[0]}, {"C", i[1]}, {"F", QString(i[2]).toDouble()}});
    db.exec("INSERT INTO KASAM (KASAKOD, KASAADI) VALUES ('MERKEZ', 'Merkez Kasa')");
    db.exec("INSERT INTO STOKRAF (RAFKODU) VALUES ('A-01')");
    for (const StokFisTipi& t : stokFisTipleri())
        db.exec("INSERT INTO STKFISTIP (FISNO, FISKOD) VALUES (:K, :F)", {{"K", t.kod}, {"F", t.fisTuru}});
    // Both slips and their lines share this date. The invoice falls due 30 days later, on 17
    // January 2027, in step with the VALOR of 30 on the account.
    const QDateTime tarih(QDate(2026, 12, 18), QTime(0, 0));
    db.exec("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO, TARIH, FVADE, KODU, DEPOKOD, GC, MD, KAPALI, OFISNO, AFIS, "
            "DOVKOD, FISKONTO, SISKONTO, FKDV, ACIKLAMA) VALUES (1, 'Satış', 'FT-000142', :T, :V, '120.01', 'MERKEZ', "
            "'C', 'M', 'H', 0, 0, 'TL', 5, 0, 20, 'Aralık ayı modem teslimatı')",
            {{"T", tarih}, {"V", tarih.addDays(30)}});
    // The transfer names two depots, MERKEZ and SUBE1, and has no account, currency or due date.
    db.exec("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO, TARIH, DEPOKOD, DEPOKODK, GC, MD, KAPALI, OFISNO, AFIS, "
            "ACIKLAMA) VALUES (2, 'Depo Transfer', 'DT-0007', :T, 'MERKEZ', 'SUBE1', 'C', 'M', 'H', 0, 0, "
            "'Şubeye aylık sevk')",
            {{"T", tarih}});
    // The order is REFNO, FISNO, item, quantity, price, discount. A REFNO starts with the number
    // of its slip: 11 to 13 belong to slip 1, 21 and 22 to slip 2.
    const std::tuple<double, double, const char*, double, double, double> lines[] = {
        {11, 1, "MDM-01", 10, 1450, 10}, {12, 1, "KBL-05", 25, 85, 0}, {13, 1, "ADP-12", 10, 240, 5},
        {21, 2, "MDM-01", 4, 0, 0},      {22, 2, "KBL-05", 20, 0, 0}};
    for (const auto& [ref, fis, kod, miktar, fiyat, isk] : lines)
        db.exec("INSERT INTO STOKHAR (REFNO, SIRANO, FISNO, REFNOK, FISTURU, GC, STOKKOD, MIKTAR, BIRIM, BCARPAN, FIYAT, "
                "DOVKOD, DOVKUR, KDV, KDVDAH, ISKONTO, TUTAR, TUTARTL, TARIH, DEPOKOD, RAFKODU, ACIKLAMA) VALUES (:R, :R, "
                ":F, 0, :TUR, 'C', :K, :M, 'ADET', 1, :P, 'TL', 1, 20, 'H', :I, :TU, :TU, :T, 'MERKEZ', 'A-01', '')",
                {{"R", ref}, {"F", fis}, {"TUR", fis == 1 ? "Satış" : "Depo Transfer"}, {"K", kod}, {"M", miktar},
                 {"P", fiyat}, {"I", isk}, {"TU", miktar * fiyat}, {"T", tarih}});

}

} // namespace vxshots
