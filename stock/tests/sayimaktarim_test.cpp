// Stock counts: the printed lists, the Excel export, the hand terminal (a scripted terminal and
// the serial driver against a pseudo-terminal pair) and the text-file import.
#include "stock/tests/sayimfixture.h"

#include "framework/formregistry.h"
#include "framework/xlsxdump.h"
#include <QApplication>
#include "framework/tests/xlsxread.h"
#include "reporting/tests/pdftext.h"
#include "stock/sayimdosya.h"
#include "stock/u4pdl.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <fcntl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace vxtest_sayim;

namespace {

// What the scripted terminal answers and what it was asked.
struct Senaryo {
    // Sent back by PDX_Get_Data, cut to one byte less than the caller's buffer so that a closing
    // zero remains.
    QString durum;
    QStringList alanlar; // the header field first
    // Makes PDX_Remot_Set_Comm throw after the call is logged, so a failed connection still shows
    // in cagrilar.
    bool baglantiHatasi = false;
    int online = 1;
    int veri = 1;
    int durAlan = -1; // the call of PDX_Get_Field (from 0, the header's included) that returns 0
    // The calls in order with their arguments. For reads the buffer size is logged too, which lets
    // a test tell a header read (33) from a record field read (127).
    QStringList cagrilar;
};

// Plays back a Senaryo. The scenario is held by reference, so its call log outlives the terminal
// object, while m_alan belongs to the object, so every new connection starts again at the header
// field.
class SahteTerminal : public PdlTerminal {
public:
    explicit SahteTerminal(Senaryo& s) : m_s(s) {}
    int PDX_Remot_Set_Comm(const QString& Port, int Baud, int DataBits, int StopBits, int Flag) override
    {
        m_s.cagrilar << QStringLiteral("Set_Comm %1 %2 %3 %4 %5").arg(Port).arg(Baud).arg(DataBits).arg(StopBits).arg(Flag);
        if (m_s.baglantiHatasi) throw std::runtime_error("no port");
        return 1;
    }
    int PDX_Remot_Online() override
    {
        m_s.cagrilar << "Online";
        return m_s.online;
    }
    int PDX_Get_Data(const QString& Komut, QByteArray& Buffer) override
    {
        m_s.cagrilar << "Get_Data " + Komut + " " + QString::number(Buffer.size());
        const QByteArray d = m_s.durum.toLatin1();
        Buffer.fill('\0');
        for (int i = 0; i < d.size() && i < Buffer.size() - 1; ++i) Buffer[i] = d[i];
        return m_s.veri;
    }
    int PDX_Upload(const QString& DosyaNo) override
    {
        m_s.cagrilar << "Upload " + DosyaNo;
        return 1;
    }
    int PDX_Get_Field(QByteArray& Buffer) override
    {
        // The position advances on every call, including one that returns 0, so durAlan and the
        // index into alanlar count the same thing.
        const int n = m_alan++;
        m_s.cagrilar << QStringLiteral("Get_Field %1").arg(Buffer.size());
        // value() gives an empty text past the end of the list. Only the field's own bytes are
        // written and the buffer is not zeroed here, unlike in PDX_Get_Data, so an empty field
        // reads as empty only if the caller passes a cleared buffer.
        const QByteArray d = m_s.alanlar.value(n).toLatin1();
        for (int i = 0; i < d.size() && i < Buffer.size() - 1; ++i) Buffer[i] = d[i];
        // The field is copied even when 0 is returned, so the call that stops the reading still
        // delivers its text.
        return n == m_s.durAlan || n >= m_s.alanlar.size() ? 0 : 1;
    }
    int PDX_Upload_Finish() override
    {
        m_s.cagrilar << "Upload_Finish";
        return 1;
    }
    int PDX_Upload_Deletedata(const QString& DosyaNo) override
    {
        m_s.cagrilar << "Upload_Deletedata " + DosyaNo;
        return 1;
    }
    int PDX_Remot_Offline() override
    {
        m_s.cagrilar << "Offline";
        return 1;
    }

private:
    Senaryo& m_s;
    int m_alan = 0;
};

// A status text whose file 1 has the record and field counts at positions 26 and 32.
QString durumMetni(const QString& kayit, const QString& alan)
{
    // 25 dashes put kayit at position 26. It must have five characters: "00003" fills 26 to 30,
    // the dash takes 31 and alan starts at 32.
    return QString(25, u'-') + kayit + u'-' + alan + QStringLiteral("----");
}

// Gives each test its own general folder, port settings and four-field record definition. The
// helpers terminal() and ilerleme() return scoped replacements that must be kept in a local
// variable for as long as the replacement is needed.
class SayimAktarimTest : public SayimTest {
protected:
    SayimAktarimTest()
    {
        session().GenelKlasor = dir.filePath("S_GENEL");
        QDir().mkpath(session().GenelKlasor);
        param("PDL_PORT", "/dev/pdl0");
        param("PDL_BOUD", "19200");
        // Four fields per record, matching the "04" the tests put into the status text. A scripted
        // field list therefore has one header and then groups of four, with "" for an empty shelf
        // or serial number.
        param("PDL_CSVFLDSAYIM", "STOKKOD:$30,RAFKODU:$20,MIKTAR:&,SERINO:$30");
    }
    auto terminal()
    {
        // Each request builds a fresh SahteTerminal over the same senaryo, so a test may change
        // the scenario between connections without installing the seam again.
        return pdlTerminalSeam().scoped([this] { return std::unique_ptr<PdlTerminal>(new SahteTerminal(senaryo)); });
    }
    auto ilerleme(int iptalde = -1)
    {
        // The outer function receives the total once and returns the step callback. A step
        // returning false cancels the reading, so ilerleme(5) stops after the fifth field, and the
        // default -1 lets it run through.
        return pdlIlerlemeSeam().scoped([this, iptalde](int toplam) -> PdlIlerleme {
            ilerlemeToplam = toplam;
            return [this, iptalde](int yapilan, int) { return yapilan != iptalde; };
        });
    }
    // A saved count of D1 on its entry page in edit mode.
    Tfsayim* sayim()
    {
        Tfsayim* f = yeniSayim();
        return f;
    }
    QString dosya(const QString& ad, const QByteArray& icerik)
    {
        // The name may contain a folder, but that folder must exist already; S_GENEL does, made by
        // the constructor. The file is closed when f goes out of scope, so the content is on disk
        // before the caller uses the path.
        const QString p = dir.filePath(ad);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(icerik);
        return p;
    }
    QTemporaryDir dir;
    Senaryo senaryo;
    // Stays -1 as long as no progress callback has been requested.
    int ilerlemeToplam = -1;
};

} // namespace

TEST_F(SayimAktarimTest, TheTerminalIsReadFieldByFieldIntoTheCount)
{
    // Puts 4 of S1 on shelf A, which becomes the stock figure the counted quantity is compared
    // with below.
    har(1, "S1", "G", 4, "A");
    senaryo.durum = durumMetni("00003", "04");
    // One header, three records of four fields, and "fazla" as a surplus. The status announces 3 x
    // 4 = 12 fields, so the surplus one must not be asked for.
    senaryo.alanlar = {"HDR", "S1", "A", "2", "", "S1", "A", "3", "", "S2", "", "2.5", "", "fazla"};
    auto t = terminal();
    auto p = ilerleme();
    Tfsayim* f = sayim();
    dialogs.clear();
    f->Pdldosyasaktar1->trigger();
    EXPECT_EQ(senaryo.cagrilar.mid(0, 4),
              (QStringList{"Set_Comm /dev/pdl0 19200 8 1 0", "Online", "Get_Data RX 256", "Upload 1"}));
    // The header field, then exactly 3 x 4 fields, then the end of the sending.
    EXPECT_EQ(senaryo.cagrilar.mid(4, 1), QStringList{"Get_Field 33"});
    EXPECT_EQ(senaryo.cagrilar.mid(5).count("Get_Field 127"), 12);
    // Index 17 is the 4 opening calls, the header read and the 12 field reads.
    EXPECT_EQ(senaryo.cagrilar.mid(17), (QStringList{"Upload_Finish", "Offline"}));
    EXPECT_EQ(ilerlemeToplam, 12);
    EXPECT_EQ(dialogs.texts(), (QStringList{"Pdl veri alımı tamamlandı...", "\"S1\" Belirtilen stok kodunun \"A\" rafında sayım girişi yapılmış"}));
    // The two S1 records on shelf A merge into one line, 2 + 3 = 5 counted against 4 in stock,
    // difference 1; the merge is what raised the warning above. S2 has no stock, so its difference
    // is the full 2.5.
    EXPECT_EQ(satirlar(*f), (QStringList{"S1|A|5|4|1", "S2||2.5|0|2.5"}));
    QFile kayit(QDir(session().GenelKlasor).filePath("sayimpdl.txt"));
    ASSERT_TRUE(kayit.open(QIODevice::ReadOnly));
    // The saved text keeps the records as they were read, before merging, so S1 appears twice. The
    // last semicolon precedes the empty serial number.
    EXPECT_EQ(kayit.readAll(), "S1;A;2;\r\nS1;A;3;\r\nS2;;2.5;\r\n");
}

TEST_F(SayimAktarimTest, AReadingThatStopsKeepsTheRecordsCompleted)
{
    // Call 0 is the header, 1 to 4 are the first record and 5 to 8 the second. Stopping at 6
    // leaves one complete record. Stopping at 4 or 8 hits a record's last field, whose text was
    // still delivered, so that record counts as well.
    const struct {
        int durAlan;
        int satir;
    } cases[] = {{6, 1}, {8, 2}, {4, 1}, {1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.durAlan);
        senaryo = {};
        senaryo.durum = durumMetni("00003", "04");
        senaryo.alanlar = {"HDR", "S1", "A", "1", "", "S2", "", "1", "", "S4", "", "1", ""};
        senaryo.durAlan = c.durAlan;
        auto t = terminal();
        QStringList satirlar;
        dialogs.clear();
        ASSERT_TRUE(PdlVeriAl(satirlar));
        EXPECT_EQ(satirlar.size(), c.satir);
        // The header is read with another buffer size and is not counted here, so the calls 1 to
        // durAlan make exactly durAlan reads.
        EXPECT_EQ(senaryo.cagrilar.count("Get_Field 127"), c.durAlan);
        // The end of the sending is reported to the terminal even when the reading broke off.
        EXPECT_EQ(senaryo.cagrilar.count("Upload_Finish"), 1);
    }
    // A record count of 0 reads no field.
    senaryo = {};
    senaryo.durum = durumMetni("00000", "04");
    auto t = terminal();
    // The old entry shows that the result list is replaced and not appended to.
    QStringList satirlar{"eski"};
    ASSERT_TRUE(PdlVeriAl(satirlar));
    EXPECT_TRUE(satirlar.isEmpty());
    EXPECT_EQ(senaryo.cagrilar.count("Get_Field 127"), 0);
}

TEST_F(SayimAktarimTest, FailingConnectionsAndCancelledReadingsAddNothing)
{
    // A port that cannot be opened ends the attempt at once. A terminal that is not online only
    // gives a message and the reading goes on, hence the second message in the next two rows.
    // Status texts "-" and "x" are too short to reach position 26, so the record count is an empty
    // text that fails as a number.
    const struct {
        bool hata;
        int online;
        int veri;
        const char* durum;
        QStringList mesajlar;
        bool sonuc;
    } cases[] = {
        {true, 1, 1, "", {"Bağlantı hatası. Port Adresi:/dev/pdl0"}, false},
        {false, 0, 0, "", {"Bağlantı hatası", "Data okuma hatası"}, false},
        {false, 0, 1, "-", {"Bağlantı hatası", "'' geçerli bir tamsayı değil"}, false},
        {false, 1, 1, "x", {"'' geçerli bir tamsayı değil"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mesajlar.join('/').toStdString());
        senaryo = {};
        senaryo.baglantiHatasi = c.hata;
        senaryo.online = c.online;
        senaryo.veri = c.veri;
        senaryo.durum = QString::fromUtf8(c.durum);
        auto t = terminal();
        dialogs.clear();
        QStringList satirlar;
        EXPECT_EQ(PdlVeriAl(satirlar), c.sonuc);
        EXPECT_EQ(dialogs.texts(), c.mesajlar);
    }

    // Cancelled in the progress window: no line, the file as it was.
    senaryo = {};
    senaryo.durum = durumMetni("00002", "04");
    // Two records make eight fields and the cancel comes after the fifth. The first record is
    // complete by then but must still be dropped, unlike when the terminal itself stops sending.
    senaryo.alanlar = {"HDR", "S1", "A", "1", "", "S2", "", "1", ""};
    auto t = terminal();
    auto p = ilerleme(5);
    const QString eski = QDir(session().GenelKlasor).filePath("sayimpdl.txt");
    dosya("S_GENEL/sayimpdl.txt", "S9;;1;\r\n");
    Tfsayim* f = sayim();
    dialogs.clear();
    f->Pdldosyasaktar1->trigger();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_TRUE(f->sayim.satirlar.IsEmpty());
    QFile k(eski);
    ASSERT_TRUE(k.open(QIODevice::ReadOnly));
    // The earlier file survives, so a cancelled reading must not touch sayimpdl.txt.
    EXPECT_EQ(k.readAll(), "S9;;1;\r\n");
    EXPECT_EQ(senaryo.cagrilar.count("Get_Field 127"), 5);
}

TEST_F(SayimAktarimTest, ErasingTheTerminalAsksFirst)
{
    // Erasing also reads the status first, as the Get_Data call in the log below shows, so the
    // scenario needs a status text.
    senaryo.durum = durumMetni("00002", "04");
    auto t = terminal();
    Tfsayim* f = sayim();
    dialogs.clear();
    dialogs.answer(mrNo);
    f->PdlDosyaSil1->trigger();
    // Opening the port would already have been logged, so an empty log proves that the question
    // comes before any contact with the terminal.
    EXPECT_TRUE(senaryo.cagrilar.isEmpty());
    EXPECT_EQ(dialogs.lastCaption(), "Dikkat");
    dialogs.clear();
    dialogs.answer(mrYes);
    f->PdlDosyaSil1->trigger();
    EXPECT_EQ(senaryo.cagrilar, (QStringList{"Set_Comm /dev/pdl0 19200 8 1 0", "Online", "Get_Data RX 256",
                                             "Upload_Deletedata 1", "Offline"}));
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Pdl kayıtları silenecek. Devam edecek misiniz?", "Pdl veri silme işlemi tamamlandı..."}));
}

TEST_F(SayimAktarimTest, TheSerialDriverTalksToATerminalOnAPseudoTerminal)
{
    const QString socat = QStandardPaths::findExecutable("socat");
    ASSERT_FALSE(socat.isEmpty()) << "socat is needed (scripts/deps.sh)";
    const QString a = dir.filePath("pdl-a"), b = dir.filePath("pdl-b");
    QProcess pair;
    // Creates two connected pseudo-terminals, reachable under the link names a and b. Raw mode
    // without echo keeps the terminal layer from altering line ends or sending a request back to
    // its writer.
    pair.start(socat, {"-d", "-d", "pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b});
    ASSERT_TRUE(pair.waitForStarted());
    // A started process does not mean that the links exist yet, so they are awaited for up to 100
    // x 20 ms, about two seconds.
    for (int i = 0; i < 100 && !(QFile::exists(a) && QFile::exists(b)); ++i) QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(a) && QFile::exists(b));

    // The peer: answers each request line as the protocol says.
    const QStringList alanlar{"HDR", "S1", "A", "2", "", "S2", "", "1", ""};
    // Shared by both threads, hence atomic. The peer sets it on OFFLINE, and the test sets it
    // after the reading in case the driver gave up earlier.
    std::atomic<bool> bitti{false};
    // Filled by the peer thread without a lock, so it may be read only after peer.join().
    QStringList istekler;
    std::thread peer([&] {
        const int fd = ::open(b.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        if (fd < 0) return;
        int alan = 0;
        QByteArray gelen;
        char buf[256];
        while (!bitti) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) {
                QThread::msleep(5);
                continue;
            }
            // A read may return part of a line or several lines at once. The bytes are collected
            // in gelen and only complete lines are taken out; the rest waits for the next read.
            gelen.append(buf, n);
            qsizetype lf;
            while ((lf = gelen.indexOf('\n')) >= 0) {
                QByteArray istek = gelen.left(lf).trimmed();
                gelen.remove(0, lf + 1);
                istekler << QString::fromLatin1(istek);
                QByteArray cevap = "OK";
                // The status announces two records of four fields, which with the header makes the
                // nine entries of alanlar. Each FIELD request takes the next one, and END would
                // follow once they are used up.
                if (istek == "GET RX") cevap = "DATA " + durumMetni("00002", "04").toLatin1();
                else if (istek == "FIELD") cevap = alan < alanlar.size() ? "FIELD " + alanlar[alan++].toLatin1() : "END";
                cevap += "\r\n";
                (void)::write(fd, cevap.constData(), size_t(cevap.size()));
                // Set after the answer is written, so the driver still gets its reply to OFFLINE
                // before the loop ends.
                if (istek == "OFFLINE") bitti = true;
            }
        }
        ::close(fd);
    });
    // Replaces the port set by the constructor. No terminal() is installed in this test, so
    // PdlVeriAl uses the real serial driver.
    param("PDL_PORT", a);
    QStringList satirlar;
    dialogs.clear();
    const bool ok = PdlVeriAl(satirlar);
    bitti = true;
    peer.join();
    pair.terminate();
    pair.waitForFinished();
    EXPECT_TRUE(ok) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(satirlar, (QStringList{"S1;A;2;", "S2;;1;"}));
    EXPECT_EQ(istekler.mid(0, 4), (QStringList{"ONLINE", "GET RX", "UPLOAD 1", "FIELD"}));
    // One header and 2 x 4 record fields.
    EXPECT_EQ(istekler.count("FIELD"), 9);
    EXPECT_EQ(istekler.mid(istekler.size() - 2), (QStringList{"FINISH", "OFFLINE"}));

    // A port that is not there.
    param("PDL_PORT", dir.filePath("yok"));
    dialogs.clear();
    EXPECT_FALSE(PdlVeriAl(satirlar));
    EXPECT_EQ(dialogs.texts(), QStringList{"Bağlantı hatası. Port Adresi:" + dir.filePath("yok")});
}

TEST_F(SayimAktarimTest, TextFilesWithAndWithoutAShelfField)
{
    har(1, "S1", "G", 4, "A");
    insert("STOKBARKOD", {{"STBARKOD", "8690001"}, {"STOKKOD", "S1"}});
    Tfsayim* f = sayim();
    QString secilen;
    // secilen is captured by reference, so assigning it before a trigger decides which file the
    // next import gets. An empty name stands for a cancelled selection.
    auto sec = sayimDosyaSecSeam().scoped([&](QWidget*, const QString& klasor) {
        EXPECT_EQ(klasor, dir.path());
        return secilen;
    });
    param("SAYIM_PATH", dir.path());

    // No shelf declared: every record on the empty shelf; 0 or an empty quantity counts 1.
    param("PDL_CSVFLDSAYIM", "STOKKOD:$30,SERINO:$30,MIKTAR:&,EVRAKNO:$15,KODU:$20,SIRANO:%");
    // S1 comes with quantity 0 and then with none, each counting 1, so the line shows 2. The comma
    // in "2,5" is read as a decimal separator and the blank last line adds no record. The 4 in
    // stock are on shelf A, so the empty shelf compares with 0.
    secilen = dosya("sayim1.txt", "S1;;0;E1;K;1\r\nS1;;;E1;K;2\r\nS2;;2,5;E1;K;3\r\n\r\n");
    dialogs.clear();
    f->xtdosyasaktar1->trigger();
    EXPECT_EQ(satirlar(*f), (QStringList{"S1||2|0|2", "S2||2.5|0|2.5"}));
    EXPECT_EQ(dialogs.texts(), QStringList{"\"S1\" Belirtilen stok kodunun \"\" rafında sayım girişi yapılmış"});

    // A shelf and a barcode: the barcode decides the item, one not found is taken as the code.
    param("PDL_CSVFLDSAYIM", "STBARKOD:$50,RAFKODU:$20,MIKTAR:&");
    secilen = dosya("sayim2.txt", "8690001;A;3\nNOCODE;A;1\n");
    dialogs.clear();
    f->xtdosyasaktar1->trigger();
    // The same form is used throughout, so the first two lines come from the previous import.
    // Barcode 8690001 leads to S1, 3 counted against 4 in stock on shelf A, giving -1. The unknown
    // code is reported but its line is still added.
    EXPECT_EQ(satirlar(*f).mid(2), (QStringList{"S1|A|3|4|-1", "NOCODE|A|1|0|1"}));
    EXPECT_EQ(dialogs.texts(), QStringList{"\"NOCODE\" stok kodu bulunamadı"});

    // Twenty records of one item and shelf: one line and nineteen warnings.
    param("PDL_CSVFLDSAYIM", "STOKKOD:$30,RAFKODU:$20,MIKTAR:&");
    QByteArray yirmi;
    for (int i = 0; i < 20; ++i) yirmi += "S4;B;1\n";
    secilen = dosya("sayim3.txt", yirmi);
    dialogs.clear();
    f->xtdosyasaktar1->trigger();
    EXPECT_EQ(satirlar(*f).last(), "S4|B|20|0|20");
    EXPECT_EQ(dialogs.texts().size(), 19);

    secilen = dir.filePath("yok.txt");
    dialogs.clear();
    f->xtdosyasaktar1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Dosya bulunamadı"});
    // A cancelled selection ends silently, in contrast to a chosen file that does not exist.
    secilen.clear();
    dialogs.clear();
    f->xtdosyasaktar1->trigger();
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // An empty setting takes the form's own definition.
    param("PDL_CSVFLDSAYIM", "");
    EXPECT_EQ(sayimAlanTanimi(), "STOKKOD:$30,SERINO:$30,MIKTAR:&,EVRAKNO:$15,KODU:$20,SIRANO:%");
}

TEST_F(SayimAktarimTest, TheFieldNotationIsParsedAndBadItemsRefused)
{
    QList<PdlAlan> a;
    // Names are accepted in lower case and returned in upper case, and a blank after the comma is
    // ignored.
    ASSERT_TRUE(pdlAlanTanimiOku("stokkod:$30, MIKTAR:&,SIRANO:%", a));
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[0].Ad, "STOKKOD");
    EXPECT_EQ(a[0].Tur, u'$');
    EXPECT_EQ(a[0].Boy, 30);
    EXPECT_EQ(a[1].Tur, u'&');
    EXPECT_EQ(a[2].Tur, u'%');
    // In order: no type, a text type without length, an unknown type, no name, an empty item
    // between commas, and a length of zero.
    for (const char* bad : {"STOKKOD", "STOKKOD:$", "STOKKOD:#", ":&", "A:&,,B:%", "A:$0"}) {
        SCOPED_TRACE(bad);
        QString hatali;
        EXPECT_FALSE(pdlAlanTanimiOku(bad, a, &hatali));
        // Tested for null and not for empty, because the refused item can itself be an empty text,
        // as in "A:&,,B:%".
        EXPECT_FALSE(hatali.isNull());
    }
    // Two values for three declared fields: KOD is cut to its length of 4, and the missing EK
    // comes back empty without the record being refused. The closing line end does not produce a
    // second record.
    const auto k = pdlKayitlari("ABCDEFGHIJ;2\r\n", {{"KOD", u'$', 4}, {"MIKTAR", u'&', 0}, {"EK", u'$', 5}}, ";");
    ASSERT_EQ(k.size(), 1);
    EXPECT_EQ(k[0].value("KOD"), "ABCD");
    EXPECT_EQ(k[0].value("EK"), "");
}

// --- Reports --------------------------------------------------------------------------------

TEST_F(SayimAktarimTest, TheThreeListsPrint)
{
    // Leaves stocks of 3 for S2, 4 for S3 and 1 - 1 = 0 for S4. S2 is counted at D2 only and S1 at
    // D1 only, so each of the three lists has to pick different items.
    har(1, "S2", "G", 3);
    har(2, "S3", "G", 4);
    har(3, "S4", "G", 1);
    har(4, "S4", "C", 1);
    sayimKaydet(8, "D2", {{"S2", "", 3, 0}});
    Tfsayim* f = yeniSayim("D1");
    ekle(*f, "S1", "A", 6);
    f->btnpost->click();
    ASSERT_EQ(f->SAYIMM.State(), DataSetState::Browse);

    const QString pdf = dir.filePath("liste.pdf");
    QStringList raporlar;
    // All three reports print into the same PDF, so its lines must be read back after each
    // trigger, before the next report replaces them.
    auto yaz = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) { raporlar << r.DizaynKodu; });

    f->Saylmayanlar1->trigger();
    QStringList l = vx::testing::pdfLines(pdf);
    EXPECT_TRUE(l.value(0).startsWith("Depo Sayılmayan Ürünler Raporu " + QDate::currentDate().toString("dd.MM.yyyy"))) << l.join('\n').toStdString();
    EXPECT_TRUE(l.contains("Sayfa 1 / 1"));
    EXPECT_TRUE(l.contains("Stok Kodu Stok Adı"));
    EXPECT_TRUE(l.contains("S3 Ürün S3"));
    EXPECT_TRUE(l.contains("S4 Ürün S4"));
    EXPECT_FALSE(l.join('\n').contains("S2 Ürün S2")) << "counted at another depot";
    EXPECT_TRUE(l.contains("Listelenen kayıt : 2"));

    f->Bakiyelisaylmayanlarraporu1->trigger();
    l = vx::testing::pdfLines(pdf);
    EXPECT_EQ(l.mid(0, 2), (QStringList{"Bakiyeli Sayılmayanlar Raporu", "Sayfa 1 / 1"})) << l.join('\n').toStdString();
    // S2 appears here although D2 has counted it, unlike in the first list. S4 is left out because
    // its balance is 0, which gives two rows.
    EXPECT_TRUE(l.contains("S2 Ürün S2 3,00"));
    EXPECT_TRUE(l.contains("S3 Ürün S3 4,00"));
    EXPECT_TRUE(l.contains("Satır sayısı: 2"));

    f->SaymRaporu1->trigger();
    l = vx::testing::pdfLines(pdf);
    EXPECT_TRUE(l.value(0).startsWith("Depo Sayım Listesi " + QDate::currentDate().toString("dd.MM.yyyy"))) << l.join('\n').toStdString();
    EXPECT_TRUE(l.contains("Stok Kodu Stok Adı Depo Miktarı Sayım Fark"));
    EXPECT_TRUE(l.contains("S1 Ürün S1 0,00 6,00 6,00"));
    EXPECT_TRUE(l.contains("Listelenen kayıt : 1"));
    // The design codes follow the order of the triggers above, not their numbering.
    EXPECT_EQ(raporlar, (QStringList{"sayim3", "sayim1", "sayim2"}));
}

TEST_F(SayimAktarimTest, TheLinesGoToExcel)
{
    Tfsayim* f = yeniSayim("D1");
    ekle(*f, "S1", "A", 6);
    ekle(*f, "S2", "", 2);
    const QString xlsx = dir.filePath("sayim.xlsx");
    // Runs while the save dialog is open. The dialog is looked up by name under the form's window
    // and then among the top-level windows. If neither search finds it, the handler rejects, no
    // workbook is written and the readXlsx check below fails.
    dialogs.onModal("SaveDialog1", [&] {
        auto* d = f->window()->findChild<QFileDialog*>("SaveDialog1");
        if (!d) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if ((d = qobject_cast<QFileDialog*>(w))) break;
        }
        if (!d) return int(QDialog::Rejected);
        d->selectFile(xlsx);
        return int(QDialog::Accepted);
    });
    // Replaces the step that opens the finished workbook, so that the test starts no outside
    // program.
    auto ac = xlsxOpenSeam().scoped([](const QString&) {});
    f->SaymRaporuExcel1->trigger();
    const auto x = vx::testing::readXlsx(xlsx);
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(QStringList({x.text("A1"), x.text("B1"), x.text("C1"), x.text("D1")}),
              QStringList({"Stok Kod", "Stok Adı", "Raf Kodu", "Sayılan"}));
    // Row 1 holds the headings, so the lines start at row 2 in the order they were entered.
    EXPECT_EQ(QStringList({x.text("A2"), x.text("C2"), x.text("D2")}), QStringList({"S1", "A", "6"}));
    EXPECT_EQ(x.text("A3"), "S2");
}

TEST_F(SayimAktarimTest, MenuCode0914OpensTheCountForm)
{
    const DeclaredForm* d = formOfMenuCode("0914");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->declaration.formClass, "Tfsayim");
    EXPECT_EQ(d->declaration.screen, "0058");
    QWidget* w = d->open({});
    // Checks the class of the window really created, since the declaration above only carries the
    // class name as text.
    ASSERT_TRUE(qobject_cast<Tfsayim*>(w));
}
