/*
 * Lists the order lines whose KSIPHNO names one given line. siphtakip4Ac sets SipHNo first, since
 * mastershow binds it in the query shared with the transfer window. Nothing is edited here; the
 * menu items open the order, the account card or the stock information.
 */
#include "orders/siphtakip4.h"

#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "framework/datagrid.h"
#include "framework/menu.h"
#include "orders/siphtakip.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace vx {

Tfsiphtakip4::Tfsiphtakip4(QWidget* parent)
    : SiphListeFormu(parent, "fsiphtakip4", QStringLiteral("L_SIPDET5"), QStringLiteral("Karşı Siparişler"))
{
    setWindowTitle(QStringLiteral("Karşı Siparişler"));
    static_cast<QVBoxLayout*>(layout())->addWidget(grid, 1);
    SipariBilgileri1 = menuOgesi("SipariBilgileri1", QStringLiteral("Sipariş Fişi"), QKeySequence(Qt::Key_F9),
                                 [this] { SipariBilgileri1Click(); });
    CariKart2 = menuOgesi("CariKart2", QStringLiteral("Cari Kart"), QKeySequence(Qt::Key_F5), [this] { CariKart2Click(); });
    StokKart1 = menuOgesi("StokKart1", QStringLiteral("Stok Bilgi"), QKeySequence(Qt::Key_F8), [this] { StokKart1Click(); });
}

Tfsiphtakip4::~Tfsiphtakip4()
{
    // The grid outlives m_liste, so it is detached before the member is destroyed.
    grid->setDataSet(nullptr);
}

void Tfsiphtakip4::mastershow()
{
    sutunlariKur();
    const SiphTakipSorgusu q =
        siphSatirlariSorgusu(QStringLiteral("H.KSIPHNO=:KSIPHNO"), {{QStringLiteral("KSIPHNO"), SipHNo}});
    // On a repeated call the next line frees the old data set, which the grid must not hold any
    // more.
    grid->setDataSet(nullptr);
    m_liste = std::make_unique<QueryDataSet>(&dbDeri().connection(), q.sql);
    m_liste->Parameters = q.params;
    // Done before Open, so that the date fields are in place when the rows are read.
    tarihAlanlari(*m_liste);
    m_liste->Open();
    u4AlanFormatla(*m_liste);
    for (const char* a : {"SIPNO", "SIPHNO", "SIRANO", "KSIPHNO"})
        if (Field* k = m_liste->FindField(QLatin1String(a))) k->DisplayFormat = QStringLiteral("0");
    grid->setDataSet(m_liste.get());
}

void Tfsiphtakip4::SipariBilgileri1Click()
{
    siparisFisiAc(satirDegeri("FISTURU"));
}

Tfsiphtakip4* siphtakip4Ac(const QString& SipHNo)
{
    auto* f = new Tfsiphtakip4;
    // Blank or non-numeric text becomes 0, and the query then looks for KSIPHNO 0.
    f->SipHNo = SipHNo.trimmed().toDouble();
    f->mastershow();
    if (fmenu) fmenu->addMdiChild(f)->resize(900, 480);
    else {
        f->resize(900, 480);
        f->show();
    }
    return f;
}

} // namespace vx
