/*
 * Shows the inbox of the local mail store as a list, proposes an account code for each sender and
 * files a chosen mail as a document of that account. mailoutlookAc creates the window and starts
 * MasterShow, which connects the store and fills tmpHeaders through Outlook_Refresh. Saving and
 * opening a mail both go back to the store with the row's MAILKEY, so they need the connection
 * that closing the window ends. The naming of filed mails is a free function, which the mail
 * centre's filing uses too.
 */
#include "messaging/mailoutlook.h"

#include "core/db/sqltext.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4dosya.h"
#include "framework/reportform.h"
#include "framework/datagrid.h"
#include "framework/dokyonet.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/menu.h"
#include "framework/u4dosyaui.h"
#include "messaging/docbilgi.h"
#include "core/fixedcolumns.h"
#include "messaging/composerparts.h"
#include "messaging/mailcenter.h"
#include "messaging/mailstore.h"
#include "messaging/mailtask.h"
#include "messaging/yerelposta.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <tuple>

namespace vx {

namespace {

// With "a@b" at is 1 and the answer is "b". Text without "@" comes back whole, and a trailing "@"
// gives an empty string.
QString alanAdi(const QString& adres)
{
    const qsizetype at = adres.indexOf(u'@');
    return at >= 0 ? adres.mid(at + 1) : adres;
}

} // namespace

QString epostaHesapKodu(Database& db, const QString& Adres, bool Yetkililer)
{
    const QString a = Adres.trimmed();
    if (a.isEmpty()) return QString();
    // The exact address first: a domain many accounts share proposes only the first of them.
    QString kod = AdresKodu(db, a);
    if (!kod.isEmpty()) return kod;
    const QString alan = alanAdi(a);
    // An empty domain would make the pattern "%%", which fits any filled EMAIL, and the first such
    // card would be proposed.
    if (alan.isEmpty()) return QString();
    const QString esc = QString::fromUtf16(detail::kLikeEscape);
    // likeLiteral escapes the wildcards of the domain, so the underscore in "my_firm" matches only
    // an underscore; esc tells the database about the escape character and has to follow each
    // LIKE.
    const Params p{{QStringLiteral("P"), u'%' + detail::likeLiteral(alan) + u'%'}};
    kod = db.scalar(QStringLiteral("SELECT KODU FROM KART WHERE EMAIL LIKE :P%1 OR EMAIL2 LIKE :P%1 ORDER BY KODU LIMIT 1").arg(esc),
                    p)
              .toString();
    // Contacts are asked only when no card fits. Both queries are ordered by code, so the same
    // address proposes the same account as long as the cards and contacts do not change.
    if (kod.isEmpty() && Yetkililer)
        kod = db.scalar(QStringLiteral("SELECT KARTKODU FROM KARTYETKILI WHERE EMAIL LIKE :P%1 ORDER BY KARTKODU LIMIT 1").arg(esc),
                        p)
                  .toString();
    return kod;
}

PostaDosyasi postaDosyasiHazirla(const QString& Baslik, const QString& No, const QStringList& AltKlasorler)
{
    PostaDosyasi d;
    QStringList parcalar{u4ParamOku(QStringLiteral("DOCPATH")).trimmed()};
    for (const QString& a : AltKlasorler) parcalar << a.trimmed();
    // cleanPath also folds doubled slashes, so an empty sub-folder name drops out: "D:\belge", ""
    // and "mail" give "D:/belge/mail".
    d.klasor = QDir::cleanPath(parcalar.join(u'/').replace(u'\\', u'/'));
    // The empty DOCPATH is tested before mkpath runs; without that test the joined path would
    // start with "/" and folders would be made at the root.
    if (parcalar.first().isEmpty() || !QDir().mkpath(d.klasor))
        throw std::runtime_error(QStringLiteral("Belge klasörü oluşturulamadı: %1").arg(d.klasor).toStdString());
    // A slash left in the title would be read as a folder when the path is built, so it becomes a
    // space.
    const QString kok = u4DosyaAdiDuzelt(Baslik.left(40).trimmed()).replace(u'/', u' ') +
                        session().OturumTarihi.date().toString(QStringLiteral("dd.MM.yyyy")) + No;
    d.ad = kok + QStringLiteral(".eml");
    // The body runs only while the name is taken. With the plain name and " (2)" in use, n = 2
    // gives a name that exists and n = 3 gives the free one.
    for (int n = 2; QFileInfo::exists(QDir(d.klasor).filePath(d.ad)); ++n)
        d.ad = kok + QStringLiteral(" (%1).eml").arg(n);
    d.yol = QDir(d.klasor).filePath(d.ad);
    return d;
}

TOutlookConnect::TOutlookConnect(QObject* parent) : QObject(parent) {}

TOutlookConnect::~TOutlookConnect()
{
    if (Connected()) SetConnected(false);
}

void TOutlookConnect::SetConnected(bool value)
{
    // Setting the present state again does nothing, so the callbacks run only on a real change.
    if (value == Connected()) return;
    if (value) {
        try {
            m_posta = std::make_unique<YerelPosta>();
        } catch (...) {
            m_posta.reset();
            throw std::runtime_error("Outlook registration failed");
        }
        // Called with the store already open, so the callback may use GetInbox; OnDisConnect in
        // turn runs after the store is gone.
        if (OnConnect) OnConnect(this);
    } else {
        m_posta.reset();
        if (OnDisConnect) OnDisConnect(this);
    }
}

// The reference points into m_posta and ends with the connection, so it must not be kept past
// SetConnected(false).
YerelPosta& TOutlookConnect::GetInbox()
{
    if (!m_posta) throw std::runtime_error("No connection to outlook");
    return *m_posta;
}

Tfmailoutlook::Tfmailoutlook(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fmailoutlook"));
    setWindowTitle(QStringLiteral("Outlook Mail"));
    // mailoutlookAc creates the window without keeping a pointer to it; closing is what frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    tmpHeaders.addField(QStringLiteral("MAILNO"), u'I');
    tmpHeaders.addField(QStringLiteral("SIL"), u'V', 1).Visible = false;
    tmpHeaders.addField(QStringLiteral("KODU"), u'V', 20);
    tmpHeaders.addField(QStringLiteral("KONU"), u'V', 255);
    tmpHeaders.addField(QStringLiteral("KIMDEN"), u'V', 255);
    tmpHeaders.addField(QStringLiteral("TARIH"), u'D');
    tmpHeaders.addField(QStringLiteral("BOYUT"), u'F');
    tmpHeaders.addField(QStringLiteral("MAILKEY"), u'V', 255).Visible = false;
    auto* bar = new BilgiGirisBar(this);
    addBarButtons(bar, this,
                  {ReportButton::own("btnYenile", QStringLiteral("&Yenile"), QStyle::SP_BrowserReload,
                                     [this] { Outlook_Refresh(); })
                       .into(&btnYenile),
                   ReportButton::own("btnCikis", QStringLiteral("Çı&kış"), QStyle::SP_DialogCloseButton,
                                     [this] { close(); })
                       .into(&btnCikis)});
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGridDef(fixedColumns({{"KODU", "C.Kodu", 90}, {"KONU", "Konu", 300}, {"KIMDEN", "Kimden", 200},
          {"TARIH", "Tarih", 130}, {"BOYUT", "Boyut", 70}}));
    // Cells can be edited, which is why mailkaydetClick commits the open editor before it reads
    // the row.
    DBGrid1->setEditable(true);
    DBGrid1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(this);
    QAction* kaydet = menu->addAction(QStringLiteral("Kaydet"));
    kaydet->setObjectName(QStringLiteral("mailkaydet"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(bar);
    lay->addWidget(DBGrid1, 1);
    resize(860, 480);
    connect(kaydet, &QAction::triggered, this, guarded([this] { mailkaydetClick(); }));
    connect(DBGrid1->view(), &QWidget::customContextMenuRequested, this,
            guarded([this, menu](const QPoint& p) { menu->popup(DBGrid1->view()->viewport()->mapToGlobal(p)); }));
    connect(DBGrid1, &DataGrid::activated, this, guarded([this] { mailAc(); }));
}

Tfmailoutlook::~Tfmailoutlook()
{
    // tmpHeaders is a member and is destroyed before the child widgets, which go with the QWidget
    // base; the grid has to let go of it first.
    DBGrid1->setDataSet(nullptr);
}

void Tfmailoutlook::MasterShow()
{
    setListColour(*this);
    OutlookConnect1 = std::make_unique<TOutlookConnect>();
    OutlookConnect1->SetConnected(true);
    OutlookConnect1->GetInbox();
    Outlook_Refresh();
}

QString Tfmailoutlook::AdresKodu(const QString& Adres)
{
    return epostaHesapKodu(dbDeri().connection(), Adres, true);
}

void Tfmailoutlook::Outlook_Refresh()
{
    YerelPosta& p = OutlookConnect1 ? OutlookConnect1->GetInbox() : throw std::runtime_error("No connection to outlook");
    // The grid is detached while the rows are rebuilt and attached again once the set is complete.
    DBGrid1->setDataSet(nullptr);
    tmpHeaders.Close();
    tmpHeaders.Open();
    {
        auto s = tmpHeaders.suspendEvents();
        int i = 0;
        for (const YerelPosta::Ozet& o : p.icerik(YerelPosta::Tur::Gelen)) {
            tmpHeaders.Append();
            // MAILNO is a running number from 1, given anew at each refresh; MAILKEY is what
            // identifies the mail in the store.
            tmpHeaders.FieldByName(QStringLiteral("MAILNO")).setValue(++i);
            tmpHeaders.FieldByName(QStringLiteral("SIL")).setValue(QStringLiteral("H"));
            tmpHeaders.FieldByName(QStringLiteral("KODU")).setValue(AdresKodu(o.kimden));
            tmpHeaders.FieldByName(QStringLiteral("KONU")).setValue(o.konu.left(255));
            tmpHeaders.FieldByName(QStringLiteral("KIMDEN")).setValue(o.kimden.left(255));
            tmpHeaders.FieldByName(QStringLiteral("TARIH")).setValue(o.tarih);
            tmpHeaders.FieldByName(QStringLiteral("BOYUT")).setValue(double(p.ham(YerelPosta::Tur::Gelen, o.id).size()));
            tmpHeaders.FieldByName(QStringLiteral("MAILKEY")).setValue(o.id);
            tmpHeaders.Post();
        }
    }
    DBGrid1->setDataSet(&tmpHeaders);
    tmpHeaders.First();
}

void Tfmailoutlook::mailkaydetClick()
{
    if (!tmpHeaders.Active() || tmpHeaders.IsEmpty()) return;
    // A code still being typed must reach the dataset before KODU is read below.
    DBGrid1->commitEditor();
    if (tmpHeaders.State() == DataSetState::Edit) tmpHeaders.Post();
    // A code given when the window was opened goes before the one proposed for the row.
    const QString kod = CariKod.trimmed().isEmpty() ? tmpHeaders.FieldByName(QStringLiteral("KODU")).asString() : CariKod;
    const DocBilgi b = docbilgiAc(kod, tmpHeaders.FieldByName(QStringLiteral("KONU")).asString(), this);
    if (!b.Kabul) return;
    const QString altKlasor = u4ParamOku(QStringLiteral("DOCFOLDMAIL")).trimmed();
    const PostaDosyasi d =
        postaDosyasiHazirla(b.Konu, tmpHeaders.FieldByName(QStringLiteral("MAILNO")).asString(), {altKlasor});
    // The mail is found by its id in the store, not by its place in a list that may be stale.
    if (!OutlookConnect1->GetInbox().dosyayaKaydet(YerelPosta::Tur::Gelen,
                                                   tmpHeaders.FieldByName(QStringLiteral("MAILKEY")).asString(), d.yol))
        throw std::runtime_error(QStringLiteral("Dosya kaydedilemedi: %1").arg(d.yol).toStdString());
    const QVariantList link{b.Kodu};
    QString stored;
    DokBelgeEkle(d.yol, QString(), b.Konu, QStringLiteral("KODU"), QStringLiteral("KODU"), nullptr, &link, altKlasor, false,
                 false, true, true, stored);
}

void Tfmailoutlook::mailAc()
{
    if (!tmpHeaders.Active() || tmpHeaders.IsEmpty()) return;
    const QString temp = session().MailTempKlasoru;
    QDir().mkpath(temp);
    const QString ad = QStringLiteral("tmp_") + session().OturumTarihi.date().toString(QStringLiteral("dd.MM.yyyy")) +
                       tmpHeaders.FieldByName(QStringLiteral("MAILNO")).asString() + QStringLiteral(".eml");
    if (OutlookConnect1->GetInbox().dosyayaKaydet(YerelPosta::Tur::Gelen,
                                                  tmpHeaders.FieldByName(QStringLiteral("MAILKEY")).asString(),
                                                  QDir(temp).filePath(ad)))
        u4DosyaAc(temp, ad, this);
}

void Tfmailoutlook::closeEvent(QCloseEvent* e)
{
    if (OutlookConnect1) OutlookConnect1->SetConnected(false);
    QWidget::closeEvent(e);
}

void mailoutlookAc(const QString& CariKod, TfMailCenter* Merkez)
{
    auto* f = new Tfmailoutlook;
    f->CariKod = CariKod;
    f->Merkez = Merkez;
    if (auto* menu = qobject_cast<Tfmenu*>(static_cast<QWidget*>(fmenu))) {
        if (QMdiSubWindow* sub = menu->addMdiChild(f)) sub->resize(880, 500);
    } else {
        f->show();
    }
    // Started after the window is placed, and through guarded as the window's own handlers are.
    guarded([f] { f->MasterShow(); })();
}

} // namespace vx
