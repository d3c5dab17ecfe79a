// The approval rows of the quality documents, their states, counts, revisions, stored files
// and folders, on the engine of the run.
#include "organiser/kysonay.h"
#include "organiser/tests/kysfixture.h"

#include "core/installsettings.h"
#include "core/session.h"
#include "core/u4kilit.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vx;

namespace {

class KysOnay : public vx::testing::KysTest {};

// Every step and take-back from each state: written or not, the state after it, and the
// sub-right that offers it.
TEST_F(KysOnay, EveryTransitionAndTakeBackWritesItsRowFromItsStateOnly)
{
    struct Case {
        QStringList yol; // steps before, from "DY"
        const char* adim;
        bool yazilir;
        const char* sonra;
        const char* altYetki;
    };
    const Case cases[] = {
        {{}, "DFB", true, "DFB", "M_KALITE_A0ONAYTALEP"},
        {{}, "DFO", false, "DY", ""},
        {{}, "V", false, "DY", ""},
        {{"DFB"}, "DFO", true, "DFO", "M_KALITE_A1DOKONAY"},
        {{"DFB"}, "DFR", true, "DFR", "M_KALITE_A1DOKONAY"},
        {{"DFB"}, "V", true, "DY", "M_KALITE_A1DOKONAY"},
        {{"DFB", "DFO"}, "DRI", true, "DRI", ""},
        {{"DFB", "DFO"}, "DAI", true, "DAI", ""},
        {{"DFB", "DFO"}, "V", true, "DFB", "M_KALITE_A1DOKONAY"},
        {{"DFB", "DFO"}, "DAA", false, "DFO", ""},
        {{"DFB", "DFR"}, "DFO", false, "DFR", ""},
        {{"DFB", "DFR"}, "V", true, "DFB", "M_KALITE_A1DOKONAY"},
        {{"DFB", "DFO", "DRI"}, "DRO", true, "DRO", "M_KALITE_A2REVONAY"},
        {{"DFB", "DFO", "DRI"}, "DRR", true, "DRR", "M_KALITE_A2REVONAY"},
        {{"DFB", "DFO", "DRI"}, "V", true, "DFO", "M_KALITE_A2REVONAY"},
        {{"DFB", "DFO", "DRI", "DRO"}, "V", true, "DRI", "M_KALITE_A2REVONAY"},
        {{"DFB", "DFO", "DRI", "DRR"}, "V", true, "DRI", "M_KALITE_A2REVONAY"},
        {{"DFB", "DFO", "DRI", "DRR"}, "DRE", false, "DRR", ""},
        {{"DFB", "DFO", "DAI"}, "DAO", true, "DAO", "M_KALITE_A3ARSONAY"},
        {{"DFB", "DFO", "DAI"}, "DAR", true, "DAR", "M_KALITE_A3ARSONAY"},
        {{"DFB", "DFO", "DAI", "DAO"}, "DAA", true, "DAA", "M_KALITE_B3_ONAY"},
        {{"DFB", "DFO", "DAI", "DAO"}, "V", true, "DAI", "M_KALITE_A3ARSONAY"},
        {{"DFB", "DFO", "DAI", "DAR"}, "V", true, "DAI", "M_KALITE_A3ARSONAY"},
        {{"DFB", "DFO", "DAI", "DAO", "DAA"}, "V", false, "DAA", ""},
        {{"DFB", "DFO", "DAI", "DAO", "DAA"}, "MS", true, "DAA", ""},
    };
    double no = 100;
    for (const Case& c : cases) {
        ++no;
        SCOPED_TRACE((c.yol.join(u'>') + " + " + c.adim).toStdString());
        belge(no, QStringList{"DY"} + c.yol);
        const QString once = durum(no);
        QString altYetki;
        EXPECT_EQ(kysGecisYetkisi(once, QLatin1String(c.adim), altYetki), c.yazilir);
        EXPECT_EQ(altYetki, QLatin1String(c.altYetki));
        const int satirlar = count("KAYITONAY");
        const KysAdimSonucu r = kysOnayAdimi(db(), no, once, QLatin1String(c.adim), QStringLiteral("not"));
        EXPECT_EQ(r.yazildi, c.yazilir);
        EXPECT_FALSE(r.durumDegisti);
        EXPECT_EQ(durum(no), QLatin1String(c.sonra));
        if (!c.yazilir) {
            EXPECT_EQ(count("KAYITONAY"), satirlar);
        }
    }
    EXPECT_EQ(count("YKILIT"), 0); // every lock let go
}

// A take-back writes "V" pointing at the state and the row before it again; the history
// keeps every step, newest last by DOKO.
TEST_F(KysOnay, ATakeBackKeepsEveryStepInTheHistory)
{
    belge(5, {"DY", "DFB"});
    const KysDurum dfb = kysDurumu(db(), 5);
    ASSERT_TRUE(kysOnayAdimi(db(), 5, "DFB", "V", "geri").yazildi);
    EXPECT_EQ(gecmis(5), (QStringList{"DY", "DFB", "V", "DY"}));
    EXPECT_EQ(rows("SELECT ONCEKIREFNO, XWHERE, DOKREFNO, OKUNDU, KNO, ONAYACIK FROM KAYITONAYKYSALL WHERE ONAYKOD='V'"),
              QStringList{QString::number(dfb.RefNo) + "|REFNO=5|5||7|Son İşlem Geri Alındı"});
    EXPECT_EQ(rows("SELECT ONAYKOD, ONAYACIK, ACIKLAMA FROM KAYITONAYKYSSD WHERE DOKREFNO=5"),
              QStringList{"DY|Yeni Dökümanlar|DY açıklama"});
    // A document without any row has no state and a step on it writes nothing.
    belge(6, {});
    EXPECT_FALSE(KysOnayKaydet(db(), 6, "DFB", "x"));
    EXPECT_EQ(count("KAYITONAY WHERE DOKREFNO=6"), 0);
}

// A message leaves the state; the unread mark goes when another user reads the history, not
// when its writer does. A comment is cut to 250 characters.
TEST_F(KysOnay, AMessageIsReadByAnotherUserNotByItsWriter)
{
    belge(5, {"DY", "DFB", "DFO"});
    ASSERT_TRUE(kysOnayAdimi(db(), 5, "DFO", "MS", QString(300, u'ş')).yazildi);
    EXPECT_EQ(durum(5), "DFO");
    auto okunmamis = [this] { return count("KAYITONAY WHERE ONAYKOD='MS' AND COALESCE(OKUNDU,'')<>'X'"); };
    EXPECT_EQ(value("SELECT ACIKLAMA FROM KAYITONAY WHERE ONAYKOD='MS'").toString().size(), 250);
    EXPECT_EQ(value("SELECT ONCEKIREFNO FROM KAYITONAY WHERE ONAYKOD='MS'").toInt(), -1);
    KysOkunduIsaretle(db(), 5);
    EXPECT_EQ(okunmamis(), 1);
    scope.user("8");
    KysOkunduIsaretle(db(), 5);
    EXPECT_EQ(okunmamis(), 0);
    EXPECT_EQ(value("SELECT OKUYAN FROM KAYITONAY WHERE ONAYKOD='MS'").toString(), "8");
}

// Two users act on one document at once: the lock of the one acting first refuses the other,
// and one who acts on the state he saw before the other's step writes nothing.
TEST_F(KysOnay, TwoUsersApprovingOneDocumentWriteOneStep)
{
    belge(5, {"DY", "DFB"});
    auto other = firm.connect();
    ASSERT_EQ(tryRecordLock(*other, "KYSBELGE", "5", "8", session().OturumTarihi), QString());
    dialogs.clear();
    const KysAdimSonucu kilitli = kysOnayAdimi(db(), 5, "DFB", "DFO", "onay");
    EXPECT_TRUE(kilitli.kilitli);
    EXPECT_FALSE(kilitli.yazildi);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().contains("8")) << dialogs.texts().first().toStdString();
    other->exec("DELETE FROM YKILIT");

    // The other user approved meanwhile on his connection; this one still sees "DFB".
    scope.user("8");
    ASSERT_TRUE(kysOnayAdimi(*other, 5, "DFB", "DFO", "onay").yazildi);
    scope.user("7");
    const KysAdimSonucu ikinci = kysOnayAdimi(db(), 5, "DFB", "DFR", "red");
    EXPECT_FALSE(ikinci.yazildi);
    EXPECT_TRUE(ikinci.durumDegisti);
    EXPECT_EQ(gecmis(5), (QStringList{"DY", "DFB", "DFO"}));
    EXPECT_EQ(value("SELECT KNO FROM KAYITONAY WHERE ONAYKOD='DFO'").toString(), "8");
}

// The revision's number and name: the part before the first "." takes the number.
TEST_F(KysOnay, TheNewRevisionTakesTheNextNumberIntoItsName)
{
    struct Case {
        const char *rev, *ad, *yeniRev, *yeniAd;
    };
    const Case cases[] = {
        {"1", "Prosedur.doc", "2", "Prosedur2.doc"},   {"3", "Talimat.v2.doc", "4", "Talimat4.v2.doc"},
        {"", "Form.xls", "1", "Form1.xls"},            {" 9 ", "Liste", "10", "Liste10"},
        {"A", "Prosedur.doc", "", ""},                 {"2b", "x.doc", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ad);
        QString rev, ad;
        kysYeniRevizyonAdi(QLatin1String(c.rev), QString::fromUtf8(c.ad), rev, ad);
        EXPECT_EQ(rev, QLatin1String(c.yeniRev));
        EXPECT_EQ(ad, QString::fromUtf8(c.yeniAd));
    }
}

// "DRE" writes the new revision in the same transaction: its row, its "DY", its "I" copy; the
// file of the old name is copied on disk in the folder of the document's folder.
TEST_F(KysOnay, ARevisionIsANewRowInDyWithItsFileCopied)
{
    QTemporaryDir kok;
    param("DOCPATH", kok.path());
    param("DOCFOLDKYSBELGE", "\\KYS\\");
    insert("KYSDIZIN", {{"REFNO", 3}, {"ID", 3}, {"PARENT_ID", 0}, {"SIRANO", 3}, {"DIZINADI", "Talimatlar"}});
    insert("KYSBELGE", {{"REFNO", 5}, {"DOKNO", "T-1"}, {"DOKADI", "Talimat.v2.doc"}, {"DKD", "H"}, {"REVNO", "3"},
                        {"MREFNO", 3}, {"YETKIKODU", "Y1"}, {"DOKGRUP", "G"}});
    for (const char* a : {"DY", "DFB", "DFO", "DRI", "DRO"}) KysOnayKaydet(db(), 5, a, QString());
    const QString klasor = kok.path() + "/KYSTalimatlar";
    ASSERT_TRUE(QDir().mkpath(klasor));
    {
        QFile f(klasor + "/Talimat.v2.doc");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("rev3");
    }
    EXPECT_EQ(kysBelgeKlasoru(db(), 3), klasor);
    const KysAdimSonucu r = kysOnayAdimi(db(), 5, "DRO", "DRE", "revize");
    ASSERT_TRUE(r.yazildi);
    ASSERT_GT(r.yeniRevizyon, 5);
    EXPECT_EQ(durum(5), "DRE");
    EXPECT_EQ(durum(r.yeniRevizyon), "DY");
    EXPECT_EQ(rows("SELECT DOKNO, DOKADI, REVNO, MREFNO, YETKIKODU, DOKGRUP, RECINSUSER, BLOBREFNO FROM KYSBELGE WHERE REFNO=:N",
                   {{"N", r.yeniRevizyon}}),
              QStringList{"T-1|Talimat4.v2.doc|4|3|Y1|G|7|NULL"});
    EXPECT_EQ(rows("SELECT LOGTIP, REFNO FROM KYSBELGE_LOG"), QStringList{"I|" + QString::number(r.yeniRevizyon)});
    QFile kopya(klasor + "/Talimat4.v2.doc");
    ASSERT_TRUE(kopya.open(QIODevice::ReadOnly));
    EXPECT_EQ(kopya.readAll(), "rev3");
    // A folder name that climbs out of the document folder is refused.
    insert("KYSDIZIN", {{"REFNO", 4}, {"ID", 4}, {"PARENT_ID", 0}, {"SIRANO", 4}, {"DIZINADI", "../../etc"}});
    EXPECT_EQ(kysBelgeKlasoru(db(), 4), QString());
}

// Tiles by state and by the user's authority: a document without rows counts only in
// "Tüm Dökümanlar", one of another authority code nowhere, a kind "E" document nowhere.
TEST_F(KysOnay, TheTilesCountByStateAndAuthority)
{
    belge(1, {"DY"}, "Y1");
    belge(2, {"DY", "DFB"});
    belge(3, {"DY", "DFB", "DFO"}, "Y1");
    belge(4, {"DY", "DFB", "DFO", "DRI"});
    belge(5, {"DY", "DFB", "DFO", "DAI", "DAO", "DAA"});
    belge(6, {}); // no approval row
    belge(7, {"DY", "DFB", "DFO"}, "Y2");
    belge(8, {"DY"}, QString(), "E");
    KysOnayKaydet(db(), 3, "MS", "mesaj"); // a message changes no state
    const QMap<QString, int> s = kysDurumSayilari(db(), u4YetkiFiltre(QStringLiteral("A")));
    struct Case {
        const char* tur;
        int adet;
    };
    const Case cases[] = {{"DYN", 1}, {"GUN", 2}, {"DAA", 1}, {"GEN", 6}, {"DFB", 1}, {"DFO", 1}, {"DFR", 0},
                          {"DRI", 1}, {"DRO", 0}, {"DAI", 0}, {"DAO", 0}, {"XYZ", 6}};
    for (const Case& c : cases) EXPECT_EQ(kysTurSayisi(s, QLatin1String(c.tur)), c.adet) << c.tur;
    // The administrator sees every code.
    scope.user("99");
    EXPECT_EQ(kysTurSayisi(kysDurumSayilari(db(), u4YetkiFiltre(QStringLiteral("A"))), "GUN"), 3);
    EXPECT_EQ(kysTurSayisi(kysDurumSayilari(db(), QString()), "DYN"), 1);
}

// A stored file: saved, replaced (one row left), written out under its name; a file gone or
// above the installation's limit is refused before anything is written.
TEST_F(KysOnay, AStoredFileIsReplacedAndWrittenOutAndALargeOneRefused)
{
    QTemporaryDir dir;
    auto dosya = [&dir](const QString& ad, const QByteArray& icerik) {
        QFile f(dir.filePath(ad));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(icerik);
        return f.fileName();
    };
    const double bir = kysDosyaSakla(db(), dosya("a.doc", "birinci"), 0);
    const double iki = kysDosyaSakla(db(), dosya("b.doc", QByteArray("ikinci\0x", 8)), bir);
    EXPECT_NE(bir, iki);
    EXPECT_EQ(rows("SELECT BLOBREFNO, FILESIZE FROM BELGEBLOB"), QStringList{QString::number(iki) + "|8"});
    const QString yol = kysDosyaYaz(db(), iki, "Rapor.doc", dir.filePath("acik"));
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ikinci\0x", 8));
    EXPECT_EQ(QFileInfo(yol).fileName(), "Rapor.doc");
    // A name from the data that names a folder is not written.
    EXPECT_EQ(kysDosyaYaz(db(), iki, "../disari.doc", dir.filePath("acik")), QString());

    InstallSettings::setPath(dir.filePath("vx5.conf"));
    InstallSettings::setStoredFileLimit(4);
    dialogs.clear();
    EXPECT_THROW(kysDosyaSakla(db(), dosya("c.doc", "beşten uzun"), iki), SilentAbort);
    EXPECT_THROW(kysDosyaSakla(db(), dir.filePath("yok.doc"), iki), SilentAbort);
    InstallSettings::setPath(QString());
    EXPECT_EQ(dialogs.texts(), (QStringList{"Dosya çok büyük: c.doc (en çok 4 bayt)", dir.filePath("yok.doc") + " dosyası bulunamadı"}));
    EXPECT_EQ(count("BELGEBLOB"), 1);
}

// Only what changed since loading is written: a folder another user added meanwhile stays.
TEST_F(KysOnay, SavingTheFoldersKeepsAFolderAnotherUserAdded)
{
    insert("KYSDIZIN", {{"REFNO", 1}, {"ID", 1}, {"PARENT_ID", 0}, {"SIRANO", 1}, {"DIZINADI", "Prosedürler"}});
    insert("KYSDIZIN", {{"REFNO", 2}, {"ID", 2}, {"PARENT_ID", 0}, {"SIRANO", 2}, {"DIZINADI", "Formlar"}});
    const QList<KysDizin> yuklenen = kysDizinleriOku(db(), "SIRANO");
    auto other = firm.connect();
    other->exec("INSERT INTO KYSDIZIN (REFNO, ID, PARENT_ID, SIRANO, DIZINADI) VALUES (3, 3, 0, 3, 'Başkası')");
    QList<KysDizin> guncel = yuklenen;
    guncel[0].SiraNo = 2;
    guncel[1].SiraNo = 1;
    guncel.removeAt(1);
    guncel << KysDizin{4, 4, 1, 4, "Alt"};
    kysDizinleriKaydet(db(), yuklenen, guncel);
    EXPECT_EQ(rows("SELECT REFNO, ID, PARENT_ID, SIRANO, DIZINADI FROM KYSDIZIN ORDER BY REFNO"),
              (QStringList{"1|1|0|2|Prosedürler", "3|3|0|3|Başkası", "4|4|1|4|Alt"}));
    // A folder is held when it or a sub-folder has documents.
    belge(9);
    db().exec("UPDATE KYSBELGE SET MREFNO=4");
    const QList<KysDizin> agac = kysDizinleriOku(db(), "SIRANO");
    EXPECT_TRUE(kysDizindeBelgeVar(db(), agac, 1));
    EXPECT_TRUE(kysDizindeBelgeVar(db(), agac, 4));
    EXPECT_FALSE(kysDizindeBelgeVar(db(), agac, 3));
}

} // namespace
