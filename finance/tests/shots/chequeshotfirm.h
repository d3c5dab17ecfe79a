#pragma once
// The scratch firm of the cheque screenshots: the cheque, account, bank and cash tables with
// the slip's screens and layouts, two accounts and a bank account, the session in December 2026.
#include "finance/registerforms.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

namespace vx::testing {

struct ChequeShotFirm {
    TempFirm firm;
    SessionScope scope;
    ScriptedDialogHost dialogs;

    // `screens` and `layouts`: the delivered rows to copy, as conditions on XOBJ and RKODU.
    ChequeShotFirm(const char* screens, const char* layouts) : scope(prepare(firm, screens, layouts), QStringLiteral("99"), QDate(2026, 12, 19))
    {
        scope.period(QDate(2026, 1, 1), QDate(2027, 12, 31));
        const char* const currencies[] = {"TL", "USD", "EUR", "GBP"};
        for (int i = 0; i < 4; ++i) session().DovizKodlari[i] = QLatin1String(currencies[i]);
        session().TutarOndalik = 2;
        registerFinanceForms();
    }

private:
    static Database& prepare(TempFirm& f, const char* screens, const char* layouts)
    {
        f.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "PARL", "OKOD", "KART",
                        "DOVIZ", "KUR", "KASAH", "KASAM", "TEKPROJE", "KASAMASRAF", "BANKA", "BANKAH", "CARIHAR", "CEKB",
                        "CEKM", "CEKH", "SERVIS"});
        Database& db = f.db();
        copyDeliveredRows(db, "YITML", screens);
        copyDeliveredRows(db, "YRAPHARM", layouts);
        const auto sysdef = openSysdef();
        createTable(db, revisionSchema(readTableSchema(*sysdef, "CEKB")));
        db.exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120.001', 'Demir Çelik San. Ltd. Şti.', 'K'), "
                "('320.014', 'Ostim Makine A.Ş.', 'K')");
        db.exec("INSERT INTO BANKA (BKODU, BADI, BK, DOVKOD, HESAPNO) VALUES ('GARANTI-TL', 'Garanti Bankası Ostim Şb.', "
                "'B', 'TL', 'TR12 0006 2000 1234 0006 2986 57')");
        return db;
    }
};

} // namespace vx::testing
