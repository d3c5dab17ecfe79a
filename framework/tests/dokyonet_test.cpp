/*
 * Runs the document store against a temporary firm database and a temporary folder tree, and
 * compares both the BELGE rows and the files on disk. SetUp leaves one source file, one posted
 * master record and a DOCPATH parameter; store() copies through DokBelgeEkle, and row() hands a
 * recorded row to DokBelgeAc or DokKlasorYolu. Dialog answers are queued on the host before the
 * call that asks, and opened files land in a URL recorder instead of a viewer. The later tests
 * drive the panel, the list form, the record editor and the folder picker over the same kind of
 * rows and folders.
 */
#include "fixture.h"

#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "framework/belge.h"
#include "framework/dokyonet.h"
#include "framework/guarded.h"
#include "framework/menu.h"
#include "framework/u4dirlist.h"
#include "testing/sessionscope.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

using namespace vx;

namespace {

// The session's user and the key of its KULLAN row; the per-user cases expect it as a folder name,
// as in Teklif/SATIS/5.
const QString kUser = QStringLiteral("5");

// A file that cannot be opened gives a marker text instead of empty bytes, so a missing file and
// an empty one compare differently.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

// Must return void, because a fatal assertion returns from the function it stands in. It leaves
// only this helper, so the calling test runs on after a failed open.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Picks a path in the folder picker the next time it opens (an empty one cancels).
void pickInFolderPicker(vx::testing::ScriptedDialogHost& host, const QString& path, QString* root = nullptr)
{
    // The handler runs later, when the dialog opens: path is captured by value, but whatever root
    // points to must still exist then.
    host.onModal("Tfu4DirList", [path, root] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Tfu4DirList*>(w)) {
                // Read before anything is selected, so the test sees the folder the caller gave
                // the picker to start from.
                if (root) *root = d->model->rootPath();
                if (path.isEmpty()) return int(QDialog::Rejected);
                d->selectPath(path);
                // The dialog's own button handler sets the result, so a selection it refuses is
                // not passed on as accepted.
                d->ToolButton3Click();
                return d->result();
            }
        // Reached when no picker is found among the open windows; the caller then sees a cancel.
        return int(QDialog::Rejected);
    });
}

class DocumentTest : public vxtest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        firm = std::make_unique<vx::testing::TempFirm>();
        firm->createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "PARL", "KULLAN", "BELGE", "NOLAR", "TEKLIF",
                            "YRAPHAR", "YRAPHARM", "YITML", "YITMLKD", "YKILIT", "LOGBILGI", "YETKI", "YETKIH"});
        scope = std::make_unique<vx::testing::SessionScope>(firm->db(), kUser);
        // The group becomes a folder name too: with the group switch on, the user's quotations go
        // below SATIS.
        db().exec("INSERT INTO KULLAN (KNO, GRUPKOD) VALUES (:K, 'SATIS')", {{"K", kUser}});
        root = tmp.path() + "/docs";
        parameter("DOCPATH", root);
        // The source lies beside the document root, not in it, so a stored copy cannot be mistaken
        // for the original. Its content "yeni" also tells it from the "eski" files that tests put
        // in the way.
        source = tmp.path() + "/in/rapor.pdf";
        writeFile(source, "yeni");
        // The handler is registered for the whole process and points at a member of this fixture,
        // so TearDown has to unregister it before the fixture goes.
        QDesktopServices::setUrlHandler("file", &opened, "open");
        master.addField("AFIS", u'F');
        master.addField("KODU", u'V', 20);
        master.addField("TEKLIFNO", u'F');
        master.Open();
        master.Append();
        master.FindField("AFIS")->setValue(1234);
        master.FindField("KODU")->setValue("C1");
        master.FindField("TEKLIFNO")->setValue(77);
        // The record has to be posted: storing a document for one still being inserted is refused,
        // as the "unsaved record" case shows.
        master.Post();
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler("file");
        // The session was built on the firm's database, so it has to end before the firm is
        // released.
        scope.reset();
        firm.reset();
        FrameworkTest::TearDown();
    }
    Database& db() { return firm->db(); }
    // Deleting first lets the same call set a parameter for the first time or replace it half-way
    // through a test.
    void parameter(const QString& code, const QString& value)
    {
        db().exec("DELETE FROM PARL WHERE PARKOD = :K", {{"K", code}});
        db().exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', :K, :D)", {{"K", code}, {"D", value}});
    }
    // Returns the path where the file went, empty when the store was refused or cancelled. An
    // empty newName keeps the source's name, ask brings up the folder picker, and fixed names a
    // sub-folder without asking.
    QString store(const QString& belge, const QString& masterFields, bool ask = false, const QString& fixed = QString(),
                  const QString& newName = QString())
    {
        QString stored;
        DokBelgeEkle(source, newName, "Başlık", belge, masterFields, &master, nullptr, fixed, ask, true, true, true, stored);
        return stored;
    }
    // Gives one string per row in DOCNO order, with the columns joined by a bar, so a test can
    // compare the whole table in one step. An empty folder shows as a trailing bar, as in
    // "rapor.pdf|".
    QStringList rows(const QString& columns = "DOCNAME, DOCSPECFOLD")
    {
        Query q(db(), "SELECT " + columns + " FROM BELGE ORDER BY DOCNO");
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.columnCount(); ++i) r << q.value(i).toString();
            out << r.join('|');
        }
        return out;
    }
    // The BELGE row of that DOCNO, as the document screens hold it.
    std::unique_ptr<QueryDataSet> row(const QString& where)
    {
        // The condition goes into the SQL as it stands. One that matches nothing still gives an
        // open set, only without rows, which the DOCNO = 99 check uses.
        auto q = std::make_unique<QueryDataSet>(&db(), "SELECT * FROM BELGE WHERE " + where);
        q->Open();
        return q;
    }
    // Writes the row only; a test that needs the file makes it with writeFile. An afis of 1234
    // ties the row to the fixture's master record, while the default 0 does not.
    void addRow(int docno, const QString& name, const QString& ownFolder, const QString& path = QString(), int afis = 0)
    {
        db().exec("INSERT INTO BELGE (DOCNO, DOCNAME, DOCSPECFOLD, DOCPATH, AFIS) VALUES (:N, :A, :S, :P, :F)",
                  {{"N", docno}, {"A", name}, {"S", ownFolder}, {"P", path}, {"F", afis}});
    }

    // Holds the document root and the folders beside it that stand for places outside the tree; it
    // removes them when the fixture is destroyed.
    QTemporaryDir tmp;
    QString root, source;
    DataSet master;
    vxtest::UrlRecorder opened;
    std::unique_ptr<vx::testing::TempFirm> firm;
    std::unique_ptr<vx::testing::SessionScope> scope;
};

// Only the part below the kind folder is written to the row. For the quotation case the file goes
// to Teklif/SATIS/5 but DOCSPECFOLD holds SATIS/5, because Teklif comes from the parameter again
// when the folder is worked out from the row.
TEST_F(DocumentTest, KindFoldersAndUserAndGroupSubfolders)
{
    // The backslash in the parameter has to come out as a folder level: the first case expects
    // Servis/Fisler.
    parameter("DOCFOLDARZ", "Servis\\Fisler");
    parameter("DOCFOLDTEKLIF", "Teklif");
    parameter("DOCFOLDFIYTALEP", "FT");
    struct Case {
        const char* name;
        const char* belge;
        const char* master;
        QStringList params; // parameters set to "E"
        QString folder;     // below DOCPATH
        QString ownFolder;       // DOCSPECFOLD written
    };
    const QList<Case> cases = {
        {"service slip", "AFIS;KODU", "AFIS;KODU", {}, "Servis/Fisler", ""},
        {"account: no kind folder", "KODU", "KODU", {}, "", ""},
        {"quotation per group and user", "TEKLIFNO", "TEKLIFNO", {"TEKPATHUSER", "TEKPATHGRUP"}, "Teklif/SATIS/5", "SATIS/5"},
        {"price request per user", "FIYATTALEPNO", "AFIS", {"FTAPATHUSER"}, "FT/5", "5"},
        {"price request, rule off", "FIYATTALEPNO", "AFIS", {}, "FT", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every switch is written for each case, so one turned on earlier does not carry over;
        // "price request, rule off" depends on that.
        for (const char* p : {"TEKPATHUSER", "TEKPATHGRUP", "FTAPATHUSER"}) parameter(p, c.params.contains(p) ? "E" : "H");
        db().exec("DELETE FROM BELGE");
        // With an empty folder the joined path has a double slash, which cleanPath removes to
        // match the returned path.
        const QString expected = QDir::cleanPath(root + "/" + c.folder + "/rapor.pdf");
        EXPECT_EQ(store(c.belge, c.master), expected);
        EXPECT_EQ(readAll(expected), "yeni");
        EXPECT_EQ(rows(), QStringList{"rapor.pdf|" + c.ownFolder});
        // The folder of the recorded row is where the file went.
        EXPECT_EQ(DokKlasorYolu(*row("1=1")), QFileInfo(expected).absolutePath());
        // A name already in place brings up a question, so each case leaves its folder without the
        // file.
        QFile::remove(expected);
    }
    // None of the cases may have asked or reported anything.
    EXPECT_TRUE(host->shown().isEmpty());
}

// Link fields are paired by position, the first column with the first master field and so on.
TEST_F(DocumentTest, LinkValuesOfTheMasterAreWritten)
{
    EXPECT_FALSE(store("AFIS;KODU", "AFIS;KODU").isEmpty());
    EXPECT_EQ(rows("AFIS, KODU, DOCTITLE, DOCNO"), QStringList{"1234|C1|Başlık|1"});
    QString stored;
    const QVariantList values{QVariant(5), QVariant("C9")};
    // With a value list there is no master to read: 5 goes to SIPNO and C9 to KODU by position,
    // and X;Y only has to match the number of columns.
    DokBelgeEkle(source, "b.pdf", "", "SIPNO;KODU", "X;Y", nullptr, &values, QString(), false, true, true, true, stored);
    EXPECT_EQ(rows("SIPNO, KODU, DOCNAME").last(), "5|C9|b.pdf");
}

// What is recorded is the choice relative to the kind folder: root/ARZ/Ahmet/2024 becomes
// Ahmet/2024.
TEST_F(DocumentTest, TheChosenSubfolderMustLieUnderTheKindFolder)
{
    parameter("DOCFOLDARZ", "ARZ");
    QDir().mkpath(root + "/ARZ/Ahmet/2024");
    QString shownRoot;
    pickInFolderPicker(*host, root + "/ARZ/Ahmet/2024", &shownRoot);
    EXPECT_EQ(store("AFIS", "AFIS", true), root + "/ARZ/Ahmet/2024/rapor.pdf");
    EXPECT_EQ(shownRoot, root + "/ARZ");
    EXPECT_EQ(rows(), QStringList{"rapor.pdf|Ahmet/2024"});

    // An empty path makes the picker cancel, and a cancelled choice stores nothing.
    pickInFolderPicker(*host, QString());
    EXPECT_TRUE(store("AFIS", "AFIS", true).isEmpty());
    // This folder is the parent of the document root, so the choice lies above the kind folder and
    // the message names it.
    pickInFolderPicker(*host, tmp.path());
    EXPECT_TRUE(store("AFIS", "AFIS", true).isEmpty());
    EXPECT_EQ(host->lastText(), "Döküman yolu belgelerin saklanacağı alanın dışında: " + tmp.path());
    // Two levels up from root/ARZ is the temporary folder, so the file would land in its etc
    // folder, which is looked at below.
    EXPECT_TRUE(store("AFIS", "AFIS", false, "..\\..\\etc").isEmpty());
    // Still only the row of the first, accepted choice.
    EXPECT_EQ(rows().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/etc/rapor.pdf"));
}

TEST_F(DocumentTest, ANameThatExistsIsNumberedOrOverwritten)
{
    writeFile(root + "/rapor.pdf", "eski");
    // With rapor.pdf and rapor1.pdf both taken, numbering has to go on to rapor2.pdf.
    writeFile(root + "/rapor1.pdf", "eski1");
    host->answer(mrYes);
    EXPECT_EQ(store("KODU", "KODU"), root + "/rapor2.pdf");
    EXPECT_EQ(host->lastText(), "Dosya farklı isimle kopyalansınmı?\r\n\r\n(Hayır ise üzerine yazılır)");
    EXPECT_EQ(readAll(root + "/rapor.pdf"), "eski");
    // Answering no replaces the file's content but still adds a row of its own, so two rows remain
    // at the end.
    host->answer(mrNo);
    EXPECT_EQ(store("KODU", "KODU"), root + "/rapor.pdf");
    EXPECT_EQ(readAll(root + "/rapor.pdf"), "yeni");
    EXPECT_EQ(rows(), (QStringList{"rapor2.pdf|", "rapor.pdf|"}));
}

// Each case breaks one condition and expects its message, no row and no stored file; the loop then
// restores the fixture for the next one.
TEST_F(DocumentTest, RefusalsStoreNothing)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QString belge, masterFields;
        QString message;
    };
    // The "unknown column" text splits at the semicolon into two names, as many as its master
    // fields, so it passes the count check and is refused by the column check. A DOCPATH of one
    // blank counts as not set.
    const QList<Case> cases = {
        {"unsaved record", [this] { master.Append(); }, "AFIS", "AFIS", "Önce kaydetmelisiniz"},
        {"missing DOCPATH", [this] { parameter("DOCPATH", " "); }, "AFIS", "AFIS",
         "Parametrelerdeki belgelerin saklanacağı alan belirtilmemiş"},
        {"counts differ", [] {}, "AFIS;KODU", "AFIS", "Döküman yönetimi için tanımlanan alan adetleri birbirine eşit değil"},
        {"unknown column", [] {}, "AFIS;KODU) VALUES (1) --", "AFIS;KODU",
         "BELGE tablosunda böyle bir alan yok: KODU) VALUES (1) --"},
        {"missing file", [this] { QFile::remove(source); }, "AFIS", "AFIS", "Dosya bulunamadı ve kayıt işlenemedi."},
        // The target is a folder: the copy fails, so no row may point at it.
        {"failed copy", [this] { QDir().mkpath(root + "/rapor.pdf/x"); host->answer(mrNo); }, "KODU", "KODU",
         "Dosya kopyalanamadı: " + root + "/rapor.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        host->clear();
        EXPECT_TRUE(store(c.belge, c.masterFields).isEmpty());
        EXPECT_EQ(host->lastText(), c.message);
        EXPECT_TRUE(rows().isEmpty());
        // Tests for a file rather than for existence, because in the last case a folder of that
        // name is there on purpose.
        EXPECT_FALSE(QFileInfo(root + "/rapor.pdf").isFile());
        // Only the first case leaves an insert open; cancelling it brings back the posted record
        // that the others need.
        if (master.State() == DataSetState::Insert) master.Cancel();
        parameter("DOCPATH", root);
        writeFile(source, "yeni");
    }
}

// Rows 1 and 8 open. Each of the others must give exactly one message and add no URL, although the
// files for rows 2 to 6 exist, so a missing file cannot be the reason there.
TEST_F(DocumentTest, StoredNamesThatLeaveTheDocumentFolderAreNotOpened)
{
    parameter("DOCFOLDARZ", "ARZ");
    writeFile(root + "/ARZ/servis/foto.jpg", "jpg");
    writeFile(root + "/ARZ/calistir.sh", "#!/bin/sh\n");
    writeFile(root + "/ARZ/kisayol.desktop", "[Desktop Entry]\n");
    writeFile(tmp.path() + "/gizli.txt", "gizli");
    writeFile(tmp.path() + "/elsewhere/kendi.txt", "kendi");
    // The AFIS value makes this a service slip, so its folder servis is looked up below root/ARZ.
    addRow(1, "foto.jpg", "servis", "", 7);
    // Rows 2 and 3 both lead from root/ARZ two levels up to the same gizli.txt, once through the
    // file name and once through the folder.
    addRow(2, "../../gizli.txt", "", "", 7);
    addRow(3, "gizli.txt", "..\\..", "", 7);
    // Rows 4 and 5 lie directly in the kind folder, so it is the type of file that is refused, not
    // the place.
    addRow(4, "calistir.sh", "", "", 7);
    addRow(5, "kisayol.desktop", "", "", 7);
    addRow(6, "kendi.txt", "", tmp.path() + "\\elsewhere", 7); // its own folder, outside the tree
    // The drive prefix must not simply be dropped: ARZ/servis does hold a foto.jpg.
    addRow(7, "foto.jpg", "C:\\servis", "", 7);
    writeFile(root + "/kendi/kendi.txt", "kendi");
    addRow(8, "kendi.txt", "", root + "\\kendi", 7); // its own folder inside the tree wins
    const char* const refusedKinds[] = {"paket.deb", "sayfa.html", "betik.php", "uyg.hta", "kayit.reg", "konsol.msc",
                                        "baslat.jnlp"};
    // The rows are numbered from 21 up: the seven kinds take 21 to 27 and the name with a line
    // break takes 28. The loop over refused rows below starts at 21 for that reason.
    int docno = 20;
    for (const char* k : refusedKinds) {
        writeFile(root + "/ARZ/" + k, "x");
        addRow(++docno, k, "", "", 7);
    }
    writeFile(root + "/ARZ/iki\nsatir.txt", "x");
    addRow(++docno, "iki\nsatir.txt", "", "", 7);

    DokBelgeAc(*row("DOCNO = 1"));
    DokBelgeAc(*row("DOCNO = 8"));
    // Fatal, because the next lines index into the list.
    ASSERT_EQ(opened.urls.size(), 2);
    EXPECT_EQ(opened.urls[0].toLocalFile(), root + "/ARZ/servis/foto.jpg");
    EXPECT_EQ(opened.urls[1].toLocalFile(), root + "/kendi/kendi.txt");
    EXPECT_TRUE(host->shown().isEmpty());

    QList<int> refused{2, 3, 4, 5, 6, 7};
    for (int n = 21; n <= docno; ++n) refused << n;
    for (int n : refused) {
        SCOPED_TRACE(n);
        // Cleared for each row, so the count of one belongs to this row alone.
        host->clear();
        DokBelgeAc(*row(QStringLiteral("DOCNO = %1").arg(n)));
        EXPECT_EQ(host->shown().size(), 1);
    }
    EXPECT_EQ(opened.urls.size(), 2);
    host->clear();
    // The message repeats the folder as stored, with its backslashes.
    DokBelgeAc(*row("DOCNO = 3"));
    EXPECT_EQ(host->lastText(), "Döküman yolu belgelerin saklanacağı alanın dışında: ..\\..");
    host->clear();
    EXPECT_EQ(DokKlasorYolu(*row("DOCNO = 6")), QString());
    EXPECT_EQ(host->lastText(), "Döküman yolu belgelerin saklanacağı alanın dışında: " + tmp.path() + "\\elsewhere");
    EXPECT_EQ(DokKlasorYolu(*row("DOCNO = 99")), QString());
}

// A row whose own folder is another user's home: the list neither opens nor deletes its file,
// and a copy into a new sub-folder does not follow a link out of the tree.
TEST_F(DocumentTest, NothingOutsideTheDocumentTreeIsOpenedDeletedOrWritten)
{
    const QString home = tmp.path() + "/home/ayse";
    writeFile(home + "/.bashrc", "gizli");
    addRow(1, ".bashrc", "", home);
    // Made after the row was added, since the clicks below act on what the list already holds.
    Tfbelge list;
    host->clear();
    // Two yes answers are ready, but only the question about the list entry is asked. The texts
    // below show it followed by one refusal for the delete and one for the opening, and the row
    // stays as well.
    host->answer(mrYes);
    host->answer(mrYes);
    list.SilClick();
    list.AcClick();
    EXPECT_EQ(readAll(home + "/.bashrc"), "gizli");
    EXPECT_EQ(rows(), QStringList{".bashrc|"});
    EXPECT_TRUE(opened.urls.isEmpty());
    const QString refusal = "Döküman yolu belgelerin saklanacağı alanın dışında: " + home;
    EXPECT_EQ(host->texts(), (QStringList{"Bu dosyayı listeden silmek istediğinize emin misiniz", refusal, refusal}));

    ASSERT_TRUE(QDir().mkpath(root));
    // By its name the link lies inside the tree, but it leads to the home folder. The root has to
    // exist before the link can be made in it.
    ASSERT_TRUE(QFile::link(home, root + "/disari"));
    // Neither sub-folder exists yet, so only the link above them shows that they would be made in
    // the home folder.
    for (const char* fixed : {"disari/yeni", "disari/yeni/daha"}) {
        SCOPED_TRACE(fixed);
        host->clear();
        EXPECT_EQ(store("", "", false, fixed), QString());
        EXPECT_EQ(host->shown().size(), 1);
    }
    // The refusal has to come before any folder is created, not just before the copy.
    EXPECT_FALSE(QFileInfo::exists(home + "/yeni"));
    host->clear();
    EXPECT_EQ(store("", "", false, QString(), "iki\nsatir.pdf"), QString());
    EXPECT_EQ(host->lastText(), "Dosya adı geçersiz: iki\nsatir.pdf");
    EXPECT_EQ(rows(), QStringList{".bashrc|"});
}

TEST_F(DocumentTest, PanelListsTheRecordsDocumentsAndDeletesRowsOnly)
{
    // Ties quotation 77 to account C1. That is why listing by KODU alone also finds teklif.pdf,
    // whose row holds only a TEKLIFNO.
    db().exec("INSERT INTO TEKLIF (FISNO, KODU) VALUES (77, 'C1')");
    addRow(1, "fis.pdf", "", "", 1234);
    addRow(2, "baska.pdf", "", "", 99);
    db().exec("INSERT INTO BELGE (DOCNO, DOCNAME, KODU) VALUES (3, 'cari.pdf', 'C1')");
    db().exec("INSERT INTO BELGE (DOCNO, DOCNAME, TEKLIFNO) VALUES (4, 'teklif.pdf', 77)");
    writeFile(root + "/fis.pdf", "pdf");
    // The delivered list layout of the panel.
    const auto sys = vx::testing::openSysdef();
    Query layout(*sys, "SELECT * FROM YRAPHARM WHERE RKODU = 'L_BELGE'");
    layout.exec();
    const QStringList firmColumns = db().columnNames("YRAPHARM");
    while (layout.next()) {
        QStringList cols, marks;
        Params values;
        for (int i = 0; i < layout.columnCount(); ++i) {
            // Only columns that the firm's table also has are copied, compared in upper case.
            if (!firmColumns.contains(layout.columnName(i).toUpper())) continue;
            cols << layout.columnName(i);
            marks << ":P" + QString::number(cols.size());
            // Named after the number of columns kept so far, not after i, so markers and values
            // stay paired when a column is skipped.
            values.push_back({"P" + QString::number(cols.size()), layout.value(i)});
        }
        db().exec("INSERT INTO YRAPHARM (" + cols.join(',') + ") VALUES (" + marks.join(',') + ")", values);
    }

    TDokYonet panel;
    panel.DokMasterDataSet = &master;
    // Reads the names through the panel's query, one for each grid row, so the order compared is
    // the one shown.
    const auto listed = [&panel] {
        QStringList names;
        for (int r = 0; r < panel.gridModel->rowCount(); ++r) names << panel.query().rowValue(r, *panel.query().FindField("DOCNAME")).toString();
        return names;
    };
    panel.DokBelgeDataSetFields = "AFIS;KODU";
    panel.DokMasterDataSetFields = "AFIS;KODU";
    panel.Yenile();
    // The row of fis.pdf has the AFIS value but no KODU, and cari.pdf the reverse. So not every
    // pair has to match, and a match on KODU alone is not enough here.
    EXPECT_EQ(listed(), QStringList{"fis.pdf"});
    EXPECT_EQ(panel.gridModel->headerData(1, Qt::Horizontal).toString(), "Açıklama");

    panel.DokBelgeDataSetFields = "KODU";
    panel.DokMasterDataSetFields = "KODU";
    panel.Yenile();
    EXPECT_EQ(listed(), (QStringList{"cari.pdf", "teklif.pdf"}));

    panel.DokBelgeDataSetFields = "AFIS;KODU";
    panel.DokMasterDataSetFields = "AFIS";
    panel.Yenile();
    EXPECT_EQ(host->lastText(), "Döküman yönetimi için tanımlanan alan adetleri birbirine eşit değil");
    // The two documents listed before must not stay on view after the links are refused.
    EXPECT_EQ(panel.gridModel->rowCount(), 0);
    panel.DokBelgeDataSetFields = panel.DokMasterDataSetFields = "";
    panel.Yenile();
    EXPECT_EQ(host->lastText(), "Döküman yönetiminde alanlar tanımlı değil");

    panel.DokBelgeDataSetFields = panel.DokMasterDataSetFields = "AFIS";
    panel.Yenile();
    // One answer is enough: the panel asks only about the list entry and leaves the file on disk,
    // unlike the list form in the next test.
    host->answer(mrYes);
    panel.SilClick();
    EXPECT_EQ(host->lastText(), "Bu dosyayı listeden silmek istediğinize emin misiniz");
    EXPECT_EQ(panel.gridModel->rowCount(), 0);
    EXPECT_EQ(rows("DOCNO"), (QStringList{"2", "3", "4"}));
    EXPECT_TRUE(QFileInfo::exists(root + "/fis.pdf"));
}

TEST_F(DocumentTest, DocumentListMakesNewDocumentsFromTemplatesAndDeletes)
{
    const QString templates = tmp.path() + "/sablon";
    parameter("SABLONPATH", templates);
    writeFile(templates + "/MASTER.xlsx", "xlsx");
    writeFile(templates + "/master.doc", "doc");
    // The template is found by its base name in either case, and .XLS is also met by an .xlsx
    // file.
    EXPECT_EQ(belgeSablonu(".XLS"), templates + "/MASTER.xlsx");
    EXPECT_EQ(belgeSablonu(".DOC"), templates + "/master.doc");

    Tfbelge list;
    EXPECT_EQ(list.windowTitle(), "Döküman Yönetimi");
    list.YeniBelgeClick(".XLS");
    const QStringList made = rows("DOCNAME, DOCSPECFOLD, DOCNO");
    ASSERT_EQ(made.size(), 1);
    // The new document's name is generated, so it is read back from its row for the checks on the
    // file and the opened URL.
    const QString name = made.first().section('|', 0, 0);
    // The ending comes from the template that was found, not from the .XLS that was asked for.
    EXPECT_TRUE(name.endsWith(".xlsx"));
    EXPECT_EQ(readAll(root + "/" + name), "xlsx");
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toLocalFile(), root + "/" + name);
    EXPECT_EQ(list.gridModel->rowCount(), 1);

    // The row goes first, the file only when the user also wants that.
    host->answer(mrYes);
    // Answers the second question, whether the file itself should go too.
    host->answer(mrYes);
    list.SilClick();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root + "/" + name));
    EXPECT_EQ(host->texts(), (QStringList{"Bu dosyayı listeden silmek istediğinize emin misiniz",
                                          "Dosyayı bilgisayarınızdan kaldırmak istediğinize emin misiniz"}));

    // A file already gone is reported after its row was deleted.
    addRow(50, "yok.pdf", "");
    // The row was inserted directly into the table, so the list has to be read again before
    // SilClick can act on it.
    list.Yenile();
    host->clear();
    host->answer(mrYes);
    host->answer(mrYes);
    list.SilClick();
    EXPECT_TRUE(rows().isEmpty());
    // A yes to both questions still ends in this message because no file was ever written for the
    // row.
    EXPECT_EQ(host->lastText(), "Dosya bulunamadı veya dosya şu an kullanımda\r\n\r\nSilme işlemi başarısız");
}

TEST_F(DocumentTest, RecordEditorOpensOnTheDocumentAndRefusesNamesLeavingTheFolder)
{
    addRow(1, "a.pdf", "");
    addRow(2, "b.pdf", "eski", "", 1234);
    TDokYonet panel;
    panel.DokMasterDataSet = &master;
    panel.DokBelgeDataSetFields = panel.DokMasterDataSetFields = "AFIS";
    panel.Yenile();
    panel.YonetimClick();
    TfBelgeF* f = nullptr;
    // The click hands back no pointer, so the editor is looked up among the open windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<TfBelgeF*>(w)) f = b;
    ASSERT_NE(f, nullptr);
    // Deletes the editor at the end of the test, before the panel that was declared earlier.
    const std::unique_ptr<QWidget> owned(f);
    // Only row 2 has AFIS 1234, so it is the panel's current document and the one the editor is
    // limited to.
    EXPECT_EQ(f->SabitFiltre, "DOCNO='2'");
    EXPECT_EQ(f->ListeGizle, "1");
    ASSERT_EQ(f->qry->RecordCount(), 1);
    EXPECT_EQ(f->qry->FieldByName("DOCNAME").asString(), "b.pdf");

    runGuarded([f] { f->DBGrid1DblClick(); });
    ASSERT_EQ(f->dSet.State(), DataSetState::Edit);
    f->dSet.FieldByName("DOCSPECFOLD").setValue("..\\..\\etc");
    runGuarded([f] { f->btnpostClick(); });
    EXPECT_EQ(host->texts().value(0), "Döküman yolu belgelerin saklanacağı alanın dışında: ..\\..\\etc");
    // Index 1 is the second row in DOCNO order, document 2; the refused folder has not reached the
    // table.
    EXPECT_EQ(rows().value(1), "b.pdf|eski");

    host->clear();
    // The record is still being edited after the refusal, so a new folder can be entered without
    // another double click. It is stored with a forward slash.
    f->dSet.FieldByName("DOCSPECFOLD").setValue("yeni\\alt");
    runGuarded([f] { f->btnpostClick(); });
    EXPECT_TRUE(host->shown().isEmpty()) << host->lastText().toStdString();
    EXPECT_EQ(rows().value(1), "b.pdf|yeni/alt");
}

// By default a folder is accepted; with DosyaSecilebilir set, a folder is refused and only the
// file inside it closes the dialog as accepted.
TEST_F(DocumentTest, FolderPickerWantsAFolderOrAFile)
{
    writeFile(root + "/a/dosya.txt", "x");
    Tfu4DirList d;
    d.setRoot(root);
    ASSERT_TRUE(d.selectPath(root + "/a"));
    d.ToolButton3Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(host->shown().isEmpty());

    Tfu4DirList files;
    files.DosyaSecilebilir = true;
    files.setRoot(root);
    ASSERT_TRUE(files.selectPath(root + "/a"));
    files.ToolButton3Click();
    EXPECT_EQ(host->lastText(), "Dosya seçmelisiniz");
    EXPECT_NE(files.result(), QDialog::Accepted);
    ASSERT_TRUE(files.selectPath(root + "/a/dosya.txt"));
    files.ToolButton3Click();
    EXPECT_EQ(files.result(), QDialog::Accepted);

    // With nothing selected, the button reports that a folder is needed.
    Tfu4DirList none;
    none.setRoot(root);
    none.ToolButton3Click();
    EXPECT_EQ(host->lastText(), "Klasör seçmelisiniz");

    // Starts with an old value to show that a cancel empties the caller's path instead of leaving
    // it.
    QString path = "eski";
    host->onModal("Tfu4DirList", [] { return int(QDialog::Rejected); });
    u4DirListAc("", root, false, path);
    EXPECT_TRUE(path.isEmpty());
}

} // namespace
