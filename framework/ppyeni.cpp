/*
 * Fills the main window's quick-new menu from one fixed table and opens the new record that is
 * picked. Each entry ties a module, whose insert right decides whether it shows, to a kind code
 * that travels from the menu action to ppYeniClick. Account kinds open the declared card form
 * directly, while the others go through a seam that another unit installs. Entries whose target is
 * not available stay in the menu but are disabled.
 */
#include "framework/ppyeni.h"

#include "framework/formregistry.h"
#include "core/u4yetki.h"
#include "framework/guarded.h"
#include "framework/menu.h"
#include "framework/treemenu.h"

#include <QMenu>

#include <algorithm>

namespace vx {

const std::vector<QuickNewItem>& quickNewItems()
{
    // The kind has to be unique among the entries with a module, since ppYeniClick takes the first
    // match; images may repeat.
    static const std::vector<QuickNewItem> items = {
        {QStringLiteral("M_CARI_KART"), QStringLiteral("Cari Kart"), 55, QStringLiteral("0"), false},
        {QStringLiteral("M_PZR_KART"), QStringLiteral("Aday Müşteri"), 56, QStringLiteral("1"), false},
        {QStringLiteral("M_PZR_YETKILIKISI"), QStringLiteral("Kişi Kartı"), 57, QStringLiteral("3"), false},
        {QStringLiteral("M_PZR_AKTBILGI"), QStringLiteral("Aktivite"), 62, QStringLiteral("6"), true},
        {QStringLiteral("M_SRV_SFISI"), QStringLiteral("Servis Fişi"), 60, QStringLiteral("15"), true},
        // an empty module: the separator that always shows
        {QString(), QString(), -1, QString(), false},
        {QStringLiteral("M_TEKLIF"), QStringLiteral("Satış Teklifi"), 75, QStringLiteral("20"), false},
        {QStringLiteral("M_SIP_ESKI"), QStringLiteral("Alınan Sipariş"), 49, QStringLiteral("40"), false},
        {QStringLiteral("M_IRS_SATIS"), QStringLiteral("Satış İrsaliyesi"), 58, QStringLiteral("50"), false},
        {QStringLiteral("M_FAT_SATIS"), QStringLiteral("Satış Faturası"), 59, QStringLiteral("60"), false},
        {QStringLiteral("M_STOK_KARTLARI"), QStringLiteral("Stok Kart"), 61, QStringLiteral("70"), false},
        {QStringLiteral("M_NUMARATORGIR"), QStringLiteral("Numaratör Bilgileri"), 61, QStringLiteral("80"), false},
        {QStringLiteral("M_ISEMRI_PROGRAM_GIRISI"), QStringLiteral(" İş Emri"), 60, QStringLiteral("85"), true},
    };
    return items;
}

Seam<void(const QString& Kind, QWidget* Owner)>& yeniKayitAcSeam()
{
    static Seam<void(const QString&, QWidget*)> s{"yeniKayitAc"};
    return s;
}

Seam<bool(const QString& Kind)>& quickNewKindBuiltSeam()
{
    static Seam<bool(const QString&)> s{"quickNewKindBuilt"};
    return s;
}

namespace {

// The account kinds open the card form; the rest open their module's new-record form.
bool opensAccountCard(const QString& Kind)
{
    // These kinds must match the ones given a kartTipi in ppYeniClick, or an entry would be
    // enabled by one route and opened by the other.
    return Kind == QLatin1String("0") || Kind == QLatin1String("1") || Kind == QLatin1String("3");
}

} // namespace

bool quickNewBuilt(const QString& Kind)
{
    if (opensAccountCard(Kind)) return declaredForm(QStringLiteral("Tfcarikart2")) != nullptr;
    // The per-kind test is optional: when it is not installed, an installed opener enables every
    // kind that is not an account card.
    if (quickNewKindBuiltSeam().installed()) return yeniKayitAcSeam().installed() && quickNewKindBuiltSeam()(Kind);
    return yeniKayitAcSeam().installed();
}

void ppYeniDoldur()
{
    if (!fmenu) return;
    QMenu* menu = fmenu->ppYeni;
    // Emptied first, so that filling the menu again does not double its entries.
    menu->clear();
    for (const QuickNewItem& item : quickNewItems()) {
        if (item.module.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        if (!u4AltYetkiKontrol(item.module, QStringLiteral("INS"), false)) continue;
        // Added only after the right check, so an entry the user may not insert takes its
        // separator with it.
        if (item.separatorBefore) menu->addSeparator();
        QAction* a = menu->addAction(menuIcon24(item.image, item.caption), item.caption);
        a->setToolTip(item.kind);
        a->setEnabled(quickNewBuilt(item.kind));
        const QString kind = item.kind;
        QObject::connect(a, &QAction::triggered, a, guarded([kind] { ppYeniClick(kind); }));
    }
}

void ppYeniClick(const QString& Kind)
{
    const auto& items = quickNewItems();
    const auto it = std::find_if(items.begin(), items.end(), [&](const QuickNewItem& i) {
        // The separator row has an empty kind, so without the module test an empty Kind would
        // match it.
        return !i.module.isEmpty() && i.kind == Kind;
    });
    if (it == items.end()) return;
    // The right is checked again here because the menu may have been filled earlier and this
    // function can also be called without it.
    if (!u4AltYetkiKontrol(it->module, QStringLiteral("INS"), true)) return;
    QString kartTipi;
    if (Kind == QLatin1String("0")) kartTipi = QStringLiteral("K");
    else if (Kind == QLatin1String("1")) kartTipi = QStringLiteral("P");
    else if (Kind == QLatin1String("3")) kartTipi = QStringLiteral("Y");
    // Kind "1" gives "P" and opens the card form with it; kind "6" leaves kartTipi empty and goes
    // on to the seam.
    if (!kartTipi.isEmpty()) {
        openDeclaredForm(QStringLiteral("Tfcarikart2"),
                         {.yeni = true, .owner = fmenu, .ek = {{QStringLiteral("kartTipi"), kartTipi}}});
        return;
    }
    yeniKayitAcSeam()(Kind, fmenu);
}

} // namespace vx
