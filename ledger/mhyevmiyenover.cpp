/*
 * Gives journal numbers to the vouchers of a date range through a small dialog. FormShow reads the
 * highest number in use and proposes the next one; ToolButton2Click checks the typed first number,
 * asks for confirmation and calls yevmiyeNoVer. That function takes a row lock, lists the
 * vouchers, tests the wanted numbers and writes them in one transaction, in this order, so that
 * the test still holds when the numbers are written.
 */
#include "ledger/mhyevmiyenover.h"

#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/gradientbar.h"
#include "framework/menu.h"
#include "framework/unboundedits.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QToolButton>

#include <vector>

namespace vx {

SonYevmiye sonYevmiyeOku(Database& db)
{
    SonYevmiye s;
    s.Tarih = defterYilBasi();
    // While no voucher is numbered MAX gives NULL, which equals nothing, so the defaults stay:
    // number 0 and the start of the year.
    Query q(db, QStringLiteral("SELECT YEVMIYENO, TARIH FROM MHFISM WHERE YEVMIYENO = (SELECT MAX(YEVMIYENO) FROM MHFISM) "
                               "ORDER BY TARIH DESC"));
    q.exec();
    if (q.next()) {
        s.No = q.value(0).toDouble();
        const QDate t = q.value(1).toDateTime().date();
        if (t.isValid()) s.Tarih = t;
    }
    return s;
}

YevmiyeNoSonucu yevmiyeNoVer(Database& db, const QDate& bas, const QDate& bit, double ilk)
{
    Transaction t(db);
    // Voucher writes take this row first: no voucher is saved while the numbers are checked and given.
    Query kilit(db, QStringLiteral("UPDATE NOLAR SET FLAGNO=FLAGNO WHERE FLAG=:FLAG"));
    kilit.bind(QStringLiteral("FLAG"), QStringLiteral("MHFISMFISNO"));
    kilit.exec();

    std::vector<QVariant> fisler;
    Query q(db, QStringLiteral("SELECT FISNO FROM MHFISM WHERE TARIH >= :BAS AND TARIH < :BIT ORDER BY TARIH, FISNO"));
    q.bind(QStringLiteral("BAS"), defterBas(bas)).bind(QStringLiteral("BIT"), defterBitis(bit));
    q.exec();
    while (q.next()) fisler.push_back(q.value(0));

    // From 101 with 3 vouchers the run ends at 103. Without vouchers it ends at 100, below its
    // start, and only the test on the first number is left.
    const double son = ilk + double(fisler.size()) - 1;
    // Vouchers in the range may hold later numbers of the run, since they are about to be
    // renumbered; an undated voucher counts as outside. The first number is refused wherever it
    // stands, so repeating a finished run with the same start gives Mevcut.
    Query c(db, QStringLiteral("SELECT COUNT(*) FROM MHFISM WHERE YEVMIYENO = :ILK OR (YEVMIYENO >= :ILK AND "
                               "YEVMIYENO <= :SON AND (TARIH IS NULL OR TARIH < :BAS OR TARIH >= :BIT))"));
    c.bind(QStringLiteral("ILK"), ilk).bind(QStringLiteral("SON"), son);
    c.bind(QStringLiteral("BAS"), defterBas(bas)).bind(QStringLiteral("BIT"), defterBitis(bit));
    c.exec();
    if (c.next() && c.value(0).toLongLong() > 0) return YevmiyeNoSonucu::Mevcut;

    Query u(db, QStringLiteral("UPDATE MHFISM SET YEVMIYENO=:NO WHERE FISNO=:FISNO"));
    double no = ilk;
    for (const QVariant& fisno : fisler) {
        u.bind(QStringLiteral("NO"), no).bind(QStringLiteral("FISNO"), fisno);
        u.exec();
        no += 1;
    }
    t.commit();
    return YevmiyeNoSonucu::Tamam;
}

TfmhYevmiyeNo_Ver::TfmhYevmiyeNo_Ver(QWidget* parent)
    : TfmhDefterSorgu(QStringLiteral("TfmhYevmiyeNo_Ver"), QStringLiteral("Yevmiye Madde Numarası"), parent)
{
    BitBtn1->setObjectName(QStringLiteral("ToolButton2"));
    BitBtn1->setText(QStringLiteral("     Tamam     "));
    BitBtn2->setObjectName(QStringLiteral("ToolButton4"));
    aDateEdit3 = new TaDateEdit(this, "aDateEdit3");
    aDateEdit3->setReadOnly(true);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // Limits typing only: setText is not validated and the field can be left empty, so
    // ToolButton2Click checks again.
    Edit2->setValidator(new QIntValidator(1, 2000000000, Edit2));
    satir(QStringLiteral("Son Yevmiye Tarihi"), aDateEdit3);
    satir(QStringLiteral("Son Yevmiye No"), Edit1);
    satir(QStringLiteral("İlk Yevmiye No"), Edit2);
}

void TfmhYevmiyeNo_Ver::FormShow()
{
    TfmhDefterSorgu::FormShow();
    const SonYevmiye s = sonYevmiyeOku(dbDeri().connection());
    aDateEdit3->setDate(s.Tarih);
    // Through qint64, because QString::number on a double would turn 1234567 into 1.23457e+06.
    Edit1->setText(QString::number(qint64(s.No)));
    Edit2->setText(QString::number(qint64(s.No) + 1));
}

void TfmhYevmiyeNo_Ver::ToolButton2Click()
{
    QDate bas, bit;
    tarihler(bas, bit);
    bool ok = false;
    const qint64 ilk = Edit2->text().trimmed().toLongLong(&ok);
    if (!ok || ilk < 1) {
        u4Uyari(QStringLiteral("İlk yevmiye no 1 veya daha büyük bir sayı olmalıdır"));
        Abort();
    }
    if (u4Mesaj(QStringLiteral("Devam edecek misiniz?"), QStringLiteral("Dikkat"), 1) != mrYes) return;
    if (yevmiyeNoVer(dbDeri().connection(), bas, bit, double(ilk)) == YevmiyeNoSonucu::Mevcut) {
        // A refusal has changed no number and leaves the dialog open for another first number.
        u4Uyari(QStringLiteral("Yevmiye no mevcuttur"));
        return;
    }
    u4Mesaj(QStringLiteral("Yevmiye numaralama işlemi tamamlanmıştır"), QStringLiteral("Bilgi"), 2);
}

void TfmhYevmiyeNo_Ver::ToolButton4Click()
{
    reject();
}

void mhYevmiyeNo_VerAc()
{
    TfmhYevmiyeNo_Ver f(fmenu);
    dialogHost().modal(QStringLiteral("TfmhYevmiyeNo_Ver"), [&f] { return f.exec(); });
}

} // namespace vx
