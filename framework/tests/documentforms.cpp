/*
 * Fills a firm's database with what the payment plan form reads: the table names to create, then
 * list layout rows in YRAPHARM and screen items for screen 9002. The tables must exist before
 * planDesign runs, since it only inserts and updates rows.
 */
#include "framework/tests/documentforms.h"

namespace vxtest {

QStringList DocumentFormTest::planTables()
{
    return {"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "ODEMEPLNM", "ODEMEPLNH",
            "YITML", "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN"};
}

void DocumentFormTest::listColumn(int no, const char* code, const char* kind, const char* title, const char* type,
                                  const char* field, int width)
{
    exec("INSERT INTO YRAPHARM (RAPHARNO, PRJKOD, RKODU, RAPNO, SECTIP, SECDIZ, DEFRAP, SADI, TIP, SAHA, BOY) "
         "VALUES (:N, 'Vortanix5', :C, '01', :K, 'L', 'E', :S, :T, :F, :B)",
         {{"N", no}, {"C", code}, {"K", kind}, {"S", QString::fromUtf8(title)}, {"T", type}, {"F", field}, {"B", width}});
}

void DocumentFormTest::planDesign()
{
    // The M row carries the list's title and no field; the two C rows share its code and are the
    // columns.
    listColumn(3, "L_ODEMEPLNM", "M", "Ödeme Planları", "", "", 0);
    listColumn(4, "L_ODEMEPLNM", "C", "Fiş No", "F", "ODMFISNO", 80);
    listColumn(5, "L_ODEMEPLNM", "C", "Açıklama", "V", "ACIKLAMA", 200);
    screenItem("9002", "0000", "", 0, "", "", "'Ödeme Planı', 'ODEMEPLNM', 20, 20, 600, 400");
    screenItem("9002", "0001", "dbedit", 1, "ODMFISNO", "E", "NULL, NULL, 90, 10, 120, 21");
    screenItem("9002", "0002", "dbedit", 2, "ACIKLAMA", "", "NULL, NULL, 90, 40, 200, 21");
    // This must follow the inserts, as an update that matches no row changes nothing.
    exec("UPDATE YITML SET XNULL = 'E' WHERE XOBJ = '9002' AND XITMGET = 'ACIKLAMA'");
}

} // namespace vxtest
