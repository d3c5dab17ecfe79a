/*
 * Checks that u4TemaOku copies the colours of the theme row that the current user's KULLAN row
 * names into the session, and uses built-in colours where a theme or a single colour is absent.
 */
#include "core/session.h"
#include "core/u4tema.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

using namespace vx;

TEST(Tema, UsersThemeOrTheBuiltInColours)
{
    vx::testing::TempFirm firm;
    firm.createTables({"KULLAN", "PARTEMA"});
    vx::testing::SessionScope scope(firm.db(), "5");
    firm.db().exec("INSERT INTO PARTEMA (TEMAKOD, LISTEZEMIN, MENUZEMIN2) VALUES ('KOYU', 3355443, 255)");
    firm.db().exec("INSERT INTO KULLAN (KNO, TEMAKOD) VALUES ('5', 'KOYU')");
    // No PARTEMA row is called 'YOK', so user 6 exercises the fallback.
    firm.db().exec("INSERT INTO KULLAN (KNO, TEMAKOD) VALUES ('6', 'YOK')");
    u4TemaOku();
    EXPECT_EQ(session().TemaRenkleri.LISTEZEMIN, 3355443u);
    EXPECT_EQ(session().TemaRenkleri.MENUZEMIN2, 255u);
    EXPECT_EQ(session().TemaRenkleri.NOTNULLFIELD, 0xE0E2E2u); // a colour the theme leaves empty
    // The session still holds 3355443 and 255 here, so the next read has to overwrite them.
    scope.user("6");
    u4TemaOku();
    EXPECT_EQ(session().TemaRenkleri.LISTEZEMIN, 0xFFEBE7u);
    EXPECT_EQ(session().TemaRenkleri.MENUZEMIN2, 0x9E3A05u);
}
