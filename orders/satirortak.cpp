/*
 * Shared helpers for the line grids of order forms: refusing a save, checking codes, and moving a
 * line up or down. satirReddet throws through kayitKontrolleri, which adds its closing message and
 * passes the refusal on. satirTasiDugmeleri and satirTusu only turn clicks and keys into -1 or +1
 * for the caller's Tasi, and refnoIleTasi does the exchange itself on a dataset it is given.
 */
#include "orders/satirortak.h"

#include "core/dataset/dataset.h"
#include "core/dmderi.h"
#include "core/u4dosya.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/u4ekranyap.h"
#include "framework/datasetmodel.h"
#include "framework/guarded.h"
#include "framework/mastdet2.h"
#include "stockdocs/belgeortak.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

void satirReddet(const QString& Mesaj)
{
    u4Uyari(Mesaj);
    Abort();
}

void kayitKontrolleri(const std::function<void()>& Kontroller)
{
    try {
        Kontroller();
    } catch (const SilentAbort&) {
        // Only a silent abort gets the added message; other exceptions pass through unchanged. The
        // rethrow keeps the save stopped.
        u4Uyari(QStringLiteral("Kayıt işlemi tamamlanamadı"));
        throw;
    }
}

bool kodMevcut(const QString& Tablo, const QString& Alan, const QString& Kod, const QString& Kosul,
               const QString& KosulDegeri)
{
    QString sonuc;
    // An answer of 0 means missing; any other counts as present.
    u4KodKontrol(Tablo, Alan, Kosul, KosulDegeri, QString(), QStringLiteral("0"), Kod, sonuc);
    return sonuc != QLatin1String("0");
}

QString guvenliDosyaAdi(const QString& Ad)
{
    return safeBaseName(u4DosyaAdiDuzelt(Ad));
}

void refnoIleTasi(DataSet& d, int Yon)
{
    if (!d.Active() || d.IsEmpty()) return;
    // An unfinished edit is posted first, or the values copied below would miss it.
    if (d.State() != DataSetState::Browse) d.Post();
    const int r = d.RecNo();
    const int hedef = r + (Yon < 0 ? -1 : 1);
    if (hedef < 1 || hedef > d.RecordCount()) return;
    auto sessiz = d.suspendEvents();
    const int refno = d.FieldByName(QStringLiteral("REFNO")).index();
    DataSet::Row bu(d.fieldCount()), obur(d.fieldCount());
    for (int i = 0; i < d.fieldCount(); ++i)
        if (d.field(i).isData()) {
            bu[i] = d.rowValue(r - 1, i);
            obur[i] = d.rowValue(hedef - 1, i);
        }
    // In REFNO order again: the lines change places and keep the numbers of their places.
    std::swap(bu[refno], obur[refno]);
    const auto yaz = [&d](int satir, const DataSet::Row& v) {
        d.setRecNo(satir);
        d.Edit();
        for (int i = 0; i < d.fieldCount(); ++i)
            if (d.field(i).isData()) d.field(i).setValue(v[i]);
        d.Post();
    };
    // With A (REFNO 1) in row 1 moved down past B (REFNO 2), row 2 gets A with REFNO 2 and row 1
    // gets B with REFNO 1. Both rows were copied beforehand, so the first write cannot spoil the
    // second.
    yaz(hedef, bu);
    yaz(r, obur);
    d.setRecNo(hedef);
}

void satirTasiDugmeleri(Tfmastdet2i& Form, QToolButton*& Yukari, QToolButton*& Asagi, const std::function<void(int)>& Tasi)
{
    Yukari = belgeAracDugmesi(Form.Panel2, "sbYukari", "Bir satır yukarı (Ctrl+Yukarı)");
    Asagi = belgeAracDugmesi(Form.Panel2, "sbAsagi", "Bir satır aşağı (Ctrl+Aşağı)");
    Yukari->setText(QStringLiteral("▲"));
    Asagi->setText(QStringLiteral("▼"));
    for (QToolButton* b : {Yukari, Asagi}) b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (auto* serit = qobject_cast<QVBoxLayout*>(Form.Panel2->layout())) {
        serit->insertWidget(1, Yukari);
        serit->insertWidget(2, Asagi);
    }
    // Tasi is captured by value, since the clicks come after this function has returned.
    QObject::connect(Yukari, &QToolButton::clicked, &Form, guarded([Tasi] { Tasi(-1); }));
    QObject::connect(Asagi, &QToolButton::clicked, &Form, guarded([Tasi] { Tasi(1); }));
}

void tamSayiKutulari(TfBaseFormDBM& Form, std::initializer_list<const char*> Alanlar)
{
    for (const char* a : Alanlar)
        if (auto* e = qobject_cast<DBNumberEdit*>(u4EkranKontrolBul(Form.GirisPaneli, QLatin1String(a)))) e->setDecimals(0);
}

bool satirTusu(Tfmastdet2i& Form, QKeyEvent* e, const std::function<void(int)>& Tasi)
{
    DataGrid* grid = Form.cxGrid1;
    if (!grid->model()->Editable) return false;
    if ((e->modifiers() & Qt::ControlModifier) && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
        // Text still in the cell editor goes into the line before the line moves.
        grid->commitEditor();
        Tasi(e->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    return false;
}

} // namespace vx
