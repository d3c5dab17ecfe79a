// Saves pictures of the statement template list and editor over a scratch firm:
// ledger_malitablo_shots OUTDIR.
#include "core/db/database.h"
#include "framework/vxapplication.h"
#include "ledger/mhmalitablo.h"
#include "ledger/mhmalitabloform.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"

#include <QEventLoop>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

using namespace vx;
using testing::shoot;

int main(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "NOLAR", "YRAPHAR", "YRAPHARM", "PARL", "MHMALIM", "MHMALIH"});
    Database& db = firm.db();
    testing::copyDeliveredRows(db, "YRAPHARM", "RKODU = 'L_MHMALIM'");
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));

    TfmhMalitabloListesi liste;
    liste.FisTuru = QStringLiteral("GL");
    shoot(&liste, out + "/ledger-malitablo-list.png", QSize(720, 380));

    // A balance sheet with a few lines on each side.
    const double no = mhMaliTabloBaslikEkle("BL", "BİLANÇO TABLOSU", "AYRINTILI BİLANÇO TABLOSU RAPORU");
    struct L {
        const char *yan, *tur, *kod, *ack, *hesap, *gos;
    };
    const L lines[] = {
        {"Aktif", "Açıklama", "", "AKTİF (VARLIKLAR)", "", "1.Sütun"},
        {"Aktif", "Grup", "1", "I- DÖNEN VARLIKLAR", "", "3.Sütun"},
        {"Aktif", "Grup", "1.1", " A HAZIR DEĞERLER", "", "2.Sütun"},
        {"Aktif", "Hesap", "1.1.01", "   01. KASA", "100", "1.Sütun"},
        {"Aktif", "Hesap", "1.1.02", "   02. ALINAN ÇEKLER", "101", "1.Sütun"},
        {"Aktif", "Hesap", "1.1.03", "   03. BANKALAR", "102", "1.Sütun"},
        {"Aktif", "Ara Toplam", "", "DÖNEN VARLIKLAR TOPLAMI", "", "2.Sütun"},
        {"Pasif", "Grup", "1", "I- KISA VADELİ YABANCI KAYNAKLAR", "", "3.Sütun"},
        {"Pasif", "Grup", "1.1", " A MALİ BORÇLAR", "", "2.Sütun"},
        {"Pasif", "Hesap", "1.1.01", "   01. BANKA KREDİLERİ", "300", "1.Sütun"},
    };
    int sira[2] = {0, 0};
    for (const L& l : lines) {
        const bool pasif = QString::fromUtf8(l.yan) == QLatin1String("Pasif");
        mhMaliTabloSatirEkle(++sira[pasif ? 1 : 0], QString::fromUtf8(l.tur), QString::fromUtf8(l.kod), no,
                             QString::fromUtf8(l.ack), QString::fromUtf8(l.hesap), QString(), "Eklenecek", "Borç",
                             "Bakiye", QString::fromUtf8(l.gos), QString(), QString::fromUtf8(l.yan));
    }
    TfmhMaliTablo editor;
    editor.FisTuru = QStringLiteral("BL");
    editor.FisNo = no;
    editor.Yukle();
    editor.turaUyarla();
    shoot(&editor, out + "/ledger-malitablo-editor.png", QSize(1180, 560));
    return 0;
}
