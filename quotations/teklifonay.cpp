// The quotation form's document number, revisions and approval steps.
#include "quotations/teklif.h"

#include "core/params.h"
#include "core/session.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4teklifrevizyon.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"
#include "orders/ortakbelge.h"
#include "stockdocs/belgeortak.h"
#include "stockdocs/fathesap.h"

#include <QBoxLayout>
#include <QFrame>
#include <QScopedValueRollback>
#include <QToolButton>

namespace vx {

namespace {

// These texts are stored in ONAYKODU and compared as they stand, so changing one breaks the match
// with saved quotations. The steps lead from kYeniKayit to kOnayBekliyor, and from there to
// kOnaylandi or kOnaylanmadi.
const QString kYeniKayit = QStringLiteral("Yeni Kayıt");
const QString kOnayBekliyor = QStringLiteral("Onay Bekliyor");
const QString kOnaylandi = QStringLiteral("Onaylandı");
const QString kOnaylanmadi = QStringLiteral("Onaylanmadı");

} // namespace

// --- Document number ---------------------------------------------------------------------

void Tfteklif::teklifEVRAKNOChange()
{
    // The rule writes EVRAKNO itself at the end; while the flag is up, a nested call returns at
    // once instead of numbering again.
    if (m_evrakYaziliyor) return;
    QScopedValueRollback ic(m_evrakYaziliyor, true);
    Field& f = teklif.FieldByName(QStringLiteral("EVRAKNO"));
    const QString metin = f.asString().trimmed();
    // A trailing dash is the user's request for a number: "AB-" with a generated "000123" becomes
    // "AB-000123", while a lone "-" is dropped and leaves "000123".
    if (!metin.endsWith(u'-')) return;
    // A field that is already full has no room for digits, so the rule leaves before a number is
    // generated. A Size of 0 means no length limit here.
    if (f.Size > 0 && metin.size() >= f.Size) return;
    const QString onEk = metin == QLatin1String("-") ? QString() : metin;
    const QString no = u4MaskeliEvrakNo(QStringLiteral("TEKEVRFMT"), QStringLiteral("TEKLIF"), QStringLiteral("EVRAKNO"));
    QString yeni = onEk + no;
    if (f.Size > 0) yeni = yeni.left(f.Size);
    f.setValue(yeni);
}

// --- Revisions ---------------------------------------------------------------------------

bool Tfteklif::RevizyonOlustur(bool Sor)
{
    if (!teklif.Active() || teklif.IsEmpty() || !kaydedilmis()) return false;
    if (Sor
        && u4Mesaj(QStringLiteral("Yeni revizyon oluşturmak istediğinize emin misiniz?"), QStringLiteral("Uyarı"), 1)
               != mrYes)
        return false;
    // No history kept, nothing to do.
    if (!teklifRevizyonTutulur(*Baglanti)) return false;
    // The note is asked before the locked write starts, so the lock is not held while the dialog
    // waits for the user. Giving up the note ends the whole command.
    QString not_;
    if (!askRevisionNote(not_)) return false;
    const double no = fisNo();
    // Two results are needed: kilitliGuncelle tells whether the write went through, yazildi
    // whether teklifRevizyonYaz reported a revision. The form is reloaded only when both are true.
    bool yazildi = false;
    if (!kilitliGuncelle([&] { yazildi = teklifRevizyonYaz(*Baglanti, no, not_); })) return false;
    if (!yazildi) return false;
    if (Sor) u4Mesaj(QStringLiteral("İşlem tamamlanmıştır"), QStringLiteral("Bilgi"), 2);
    yenile();
    return true;
}

bool Tfteklif::acik() const
{
    // Closing the form closes its quotation.
    return teklif.Active();
}

bool Tfteklif::duzenleniyor() const
{
    return kayitDuzenleniyor(teklif);
}

double Tfteklif::fisNo() const
{
    // 0 stands for "no open quotation"; yenile relies on it to skip the load.
    return teklif.Active() ? teklif.FieldByName(QStringLiteral("FISNO")).asFloat() : 0;
}

void Tfteklif::yenile()
{
    const double no = fisNo();
    if (no > 0) cycle().load({no});
    PanelleriYenile();
    OnayDugmeleriAyarla();
}

bool Tfteklif::kilitliGuncelle(const std::function<void()>& Yaz)
{
    // Not while another user edits the quotation: the lock says who, and that user's
    // save would overwrite what is written here.
    QString hata;
    // Only Yazilamadi is reported here. Any result other than Yazildi returns false, and callers
    // must then stop, since their follow-up steps assume the write was made.
    const KilitliYazim y = kilitliYaz(*Baglanti, QStringLiteral("TEKLIF"), teklif, QStringLiteral("FISNO"), Yaz, &hata);
    if (y == KilitliYazim::Yazilamadi) u4Uyari(QStringLiteral("İşlem sırasında bir hata oluştu\r\n") + hata);
    return y == KilitliYazim::Yazildi;
}

// --- Approval ----------------------------------------------------------------------------

void Tfteklif::onayDugmeleriniKur()
{
    // The cast gives null when the toolbar has no box layout; the buttons are then still created
    // and connected, but not inserted.
    auto* l = qobject_cast<QBoxLayout*>(ToolBar1->layout());
    OnayBosluk = new QWidget(ToolBar1);
    OnayBosluk->setObjectName(QStringLiteral("OnayBosluk"));
    auto* ayrac = new QFrame(ToolBar1);
    ayrac->setObjectName(QStringLiteral("OnayAyrac"));
    ayrac->setFrameShape(QFrame::VLine);
    ayrac->setFrameShadow(QFrame::Sunken);
    OnayAyrac = ayrac;
    tbOnayTalep = belgeAracDugmesi(ToolBar1, "tbOnayTalep", "Onay Talebi ");
    tbOnay2 = belgeAracDugmesi(ToolBar1, "tbOnay2", "Onayla");
    tbRed2 = belgeAracDugmesi(ToolBar1, "tbRed2", "Reddet");
    for (QWidget* w : {OnayBosluk, OnayAyrac, static_cast<QWidget*>(tbOnayTalep), static_cast<QWidget*>(tbOnay2),
                       static_cast<QWidget*>(tbRed2)}) {
        // Inserting at count - 1 keeps the toolbar's last item last and the new widgets in list
        // order: with 5 items the first goes to index 4, the next to 5.
        if (l) l->insertWidget(l->count() - 1, w);
        w->hide();
    }
    OnayBosluk->show();
    connect(tbOnayTalep, &QToolButton::clicked, this, guarded([this] { tbOnayTalepClick(); }));
    connect(tbOnay2, &QToolButton::clicked, this, guarded([this] { tbOnay2Click(); }));
    connect(tbRed2, &QToolButton::clicked, this, guarded([this] { tbRed2Click(); }));
}

void Tfteklif::resizeEvent(QResizeEvent* e)
{
    Tfmastdet2i::resizeEvent(e);
    // A resize may arrive before onayDugmeleriniKur has made the spacer. It takes the width beyond
    // 880: a form 1000 wide gives 120, one 800 wide gives 0.
    if (OnayBosluk) OnayBosluk->setFixedWidth(std::max(0, width() - 880));
}

void Tfteklif::OnayDugmeleriAyarla()
{
    if (!tbOnayTalep) return;
    const bool kayit = onEntryPage() && teklif.Active() && !teklif.IsEmpty();
    const QString durum = kayit ? bas("ONAYKODU") : QString();
    // A request makes sense only for a new record, and not when VarsayilanOnay already is the
    // approved state.
    tbOnayTalep->setVisible(kayit && VarsayilanOnay != kOnaylandi && durum == kYeniKayit);
    const bool karar = kayit && durum == kOnayBekliyor && OnayYetkisi;
    tbOnay2->setVisible(karar);
    tbRed2->setVisible(karar);
    // isHidden reads the button's own setting; isVisible would also be false while the form itself
    // is not yet shown, and the separator would go missing.
    OnayAyrac->setVisible(!tbOnayTalep->isHidden() || karar);
}

void Tfteklif::onayAdimi(const QString& Gerekli, const QString& Hata, const QString& Yeni, int Mail,
                         const QString& Mesaj)
{
    if (!teklif.Active() || teklif.IsEmpty() || !kaydedilmis()) return;
    // The step is allowed from exactly one state. In any other the user gets Hata and nothing is
    // written, so a quotation can't be approved twice from here.
    if (bas("ONAYKODU") != Gerekli) {
        u4Uyari(Hata);
        return;
    }
    const double no = fisNo();
    // The new state goes straight to the table, not through the dataset. A failed or refused write
    // returns before the mail and the closing message.
    if (!kilitliGuncelle([&] {
            Baglanti->exec(QStringLiteral("UPDATE TEKLIF SET ONAYKODU=:ONAYKODU WHERE FISNO=:FISNO"),
                           {{QStringLiteral("ONAYKODU"), Yeni}, {QStringLiteral("FISNO"), no}});
        }))
        return;
    // Reloading comes first because the dataset still holds the old ONAYKODU, which
    // OnayDugmeleriAyarla reads to choose the buttons.
    cycle().load({no});
    OnayMailiGonder(no, Mail);
    OnayDugmeleriAyarla();
    u4Mesaj(Mesaj, QStringLiteral("Bilgi"), 2);
}

void Tfteklif::tbOnayTalepClick()
{
    onayAdimi(kYeniKayit, QStringLiteral("Onay durum yeni kayıt değil"), kOnayBekliyor, 0,
              QStringLiteral("Teklif onay bekliyor"));
}

void Tfteklif::tbOnay2Click()
{
    onayAdimi(kOnayBekliyor, QStringLiteral("Onay bekliyor konumunda değil"), kOnaylandi, 1,
              QStringLiteral("Teklif onaylanmıştır"));
}

void Tfteklif::tbRed2Click()
{
    onayAdimi(kOnayBekliyor, QStringLiteral("Onay bekliyor konumunda değil"), kOnaylanmadi, 1,
              QStringLiteral("Teklif rededilmiştir"));
}

void Tfteklif::OnayMailiGonder(double FisNo, int Tur)
{
    // The entries are positional, so their order must match the struct. Both queries bind :FISNO,
    // and the left joins keep a quotation or line whose account or stock card is missing.
    onayMailiYolla(
        this, *Baglanti, FisNo, Tur,
        {"TEKONAYMAIL2", "M_TEKLIF", "TEKLIF_ONY1", "TEKONAYMAILADR2",
         QStringLiteral("select T.KODU,K.FIRMA,T.TARIH,T.EVRAKNO,T.ACIKLAMA,T.ODEMESEKLI,T.DOVKOD,T.ONAYKODU,"
                        "T.ARATUTAR,T.TEKLIFACIK from TEKLIF T left join KART K on K.KODU=T.KODU "
                        "where T.FISNO=:FISNO"),
         "FISNO", "ONAYKODU", "TEKLIFACIK", kOnayBekliyor, kOnaylandi,
         QStringLiteral("select H.STOKKOD,S.CINSI,H.MIKTAR,H.BIRIM,H.NETFIYATD,H.NETTUTARD,H.DOVKOD from "
                        "TEKHAR H left join STOK S on S.STOKKOD=H.STOKKOD where H.FISNO=:FISNO order by H.REFNO"),
         "teklif", true, true});
}

bool Tfteklif::onay_kont()
{
    // Only a rejected quotation is stopped; new, waiting and approved ones all pass.
    if (bas("ONAYKODU") != kOnaylanmadi) return true;
    u4Uyari(QStringLiteral("Teklif onaylanmamış"));
    return false;
}

} // namespace vx
