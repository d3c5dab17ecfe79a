/*
 * Shows reminders kept in the table UYARI in two ways: a small window on top of the others that
 * marks one reminder as read, and a card for entering, editing and deleting them. The pop-up
 * writes straight to the database, while the card works on the live record `uyari` beside the list
 * `qry`. Callers pass the number, defaults and owner through the two opening functions. New
 * records then take those defaults, the before-post and before-delete checks can stop a write, and
 * closing the card tells the owner to reload its lists.
 */
#include "organiser/animsatici.h"

#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/reportform.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "organiser/animsaticisahibi.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

// --- The pop-up --------------------------------------------------------------------

Tfanimsatici_msg::Tfanimsatici_msg(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fanimsatici_msg"));
    // The window frees itself once closed, so a caller must not use the pointer from
    // animsatici_msgAc after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Uyarı"));
    resize(420, 210);
    setListColour(*this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    ToolBar1 = new BilgiGirisBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(ToolBar1, this,
                  {ReportButton::own("btnOkundu", QStringLiteral("Okundu"), QStyle::SP_FileIcon, [this] { btnOkunduClick(); })
                       .textOnly(QSize(90, 36))
                       .into(&btnOkundu),
                   ReportButton::own("btnCikis", QStringLiteral("       Çıkış       "), QStyle::SP_FileIcon, [this] { close(); })
                       .textOnly(QSize(90, 36))
                       .into(&btnCikis)});
    lay->addWidget(ToolBar1);
    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Centring is set as a default of the document, so it also applies to the text that
    // animsatici_msgAc puts in later.
    Memo1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    Memo1->setFrameShape(QFrame::NoFrame);
    QFont f = Memo1->font();
    f.setPointSize(f.pointSize() + 2);
    Memo1->setFont(f);
    setListRowsColour(*Memo1);
    lay->addWidget(Memo1, 1);
}

void Tfanimsatici_msg::btnOkunduClick()
{
    // The write comes before the refresh below, so that the reloaded list already sees OKUNDU as
    // 'E'.
    dbDeri().connection().exec(QStringLiteral("update UYARI set OKUNDU='E' WHERE REFNO=:REFNO"),
                               {{QStringLiteral("REFNO"), RefNo}});
    // An open work centre shows its list of today's reminders again.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* merkez = dynamic_cast<WorkdayReminderOwner*>(w)) {
            // The overload without arguments raises no pop-ups, so marking one reminder as read
            // does not bring others up. The loop stops at the first owner found.
            merkez->uyari_refresh();
            break;
        }
    close();
}

// Opens the pop-up without waiting for an answer and returns it at once. RefNo must be the
// reminder's REFNO, because the Okundu button updates by it.
Tfanimsatici_msg* animsatici_msgAc(const QString& Mesaj, int Offset, double RefNo)
{
    auto* f = new Tfanimsatici_msg;
    f->RefNo = RefNo;
    f->setWindowTitle(QStringLiteral("Uyarı ") + Mesaj);
    f->Memo1->setPlainText(Mesaj);
    // This size serves only when there is no primary screen. Its centre is (511, 383); less half
    // of 420 x 210 that gives (301, 278), and an Offset of 20 moves the window to (321, 298).
    // Different offsets keep several pop-ups from covering each other exactly.
    QRect masaustu(0, 0, 1024, 768);
    if (QScreen* s = QGuiApplication::primaryScreen()) masaustu = s->availableGeometry();
    const QPoint orta = masaustu.center() - QPoint(f->width() / 2, f->height() / 2);
    f->move(orta + QPoint(Offset, Offset));
    f->show();
    return f;
}

// --- The entry card ----------------------------------------------------------------

const FormDeclaration& Tfanimsatici_m::declaration()
{
    // Built on the first call and kept, so the reference stays valid for the constructor and for
    // declareAnimsatici.
    static const FormDeclaration d{.formClass = QStringLiteral("Tfanimsatici_m"),
                                   .table = QStringLiteral("UYARI"),
                                   .module = QStringLiteral("M_ANIMSATICI"),
                                   .screen = QStringLiteral("0121"),
                                   .caption = QStringLiteral("Anımsatıcı"),
                                   .menuCodes = {QStringLiteral("3008")}};
    return d;
}

Tfanimsatici_m::Tfanimsatici_m(QWidget* parent)
    : TfKodKarti(parent, declaration()), uyari(nullptr, QStringLiteral("UYARI"))
{
    useLiveMaster(uyari);
}

QString Tfanimsatici_m::text(const char* field) const
{
    return uyari.FieldByName(QLatin1String(field)).asString();
}

void Tfanimsatici_m::set(const char* field, const QVariant& v)
{
    uyari.FieldByName(QLatin1String(field)).setValue(v);
}

// Prepares the live table and its number formats before the base shows the form. The search for
// RefNo comes after that, since it needs `qry` to be open.
void Tfanimsatici_m::MasterShow()
{
    kartTablosuHazirla(uyari);
    for (const char* f : {"REFNO", "REFFNO", "BTAKIPHNO", "EREFNO", "FISNO", "SKREFNO"})
        if (Field* x = uyari.FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
    TForm1::MasterShow();
    // One reminder by number: shown alone when the list has it, else the list stays.
    if (RefNo > 0 && !YeniKayitModu && qry && qry->Active() && qry->Locate(QStringLiteral("REFNO"), RefNo)) {
        // Locate has already moved the list to the wanted record, so the card page shows it.
        // Hiding the other page keeps the user on this one reminder.
        SayfaDegistir(TabSheet1, true);
        PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), false);
    }
}

void Tfanimsatici_m::qryAfterOpen()
{
    TfKodKarti::qryAfterOpen();
    // Only the time of day of the times counts; numbers are whole.
    for (const char* f : {"SAAT", "SAAT2"})
        if (Field* x = qry->FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("HH:mm");
    for (const char* f : {"REFNO", "REFFNO", "SKREFNO"})
        if (Field* x = qry->FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
}

// Runs the base first, so the values set here win over its own. Empty defaults are skipped and
// leave the base's values in place.
void Tfanimsatici_m::dSetNewRecord()
{
    TfKodKarti::dSetNewRecord();
    // One reading of the server's clock fills both SAAT and SAAT2, so a new reminder starts with
    // equal times.
    const QDateTime simdi = u4SunucuTarihSaat();
    set("KNO", session().KullaniciKodu);
    set("SAAT", simdi);
    set("SAAT2", simdi);
    if (!VarsayilanAciklama.trimmed().isEmpty()) set("ACIKLAMA", VarsayilanAciklama);
    if (!VarsayilanGrup.trimmed().isEmpty()) set("GRUP", VarsayilanGrup);
    if (VarsayilanTarih.isValid()) set("TARIH", VarsayilanTarih);
    if (SkRefNo > 0) set("SKREFNO", SkRefNo);
    set("REFNO", u4NumaraAl(QStringLiteral("REFNO_U"), QStringLiteral("UYARI"), QStringLiteral("REFNO")));
}

void Tfanimsatici_m::dSetBeforePost()
{
    TfKodKarti::dSetBeforePost();
    // A date that fails the period check stops the post; the same check guards deletion.
    if (!u4DonemKontrol(uyari.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
    if (text("GRUP").trimmed() == QLatin1String("Takvim")) {
        u4Uyari(QStringLiteral("Takvim grubunu takvim bölümünden giriniz"));
        Abort();
    }
    // The value is compared untrimmed, so an empty OKUNDU is refused as well as any letter other
    // than H or E.
    const QString okundu = text("OKUNDU");
    if (okundu != QLatin1String("H") && okundu != QLatin1String("E")) {
        u4Uyari(QStringLiteral("Eksik bilgi girdiniz"));
        Abort();
    }
}

void Tfanimsatici_m::dSetBeforeDelete()
{
    TfKodKarti::dSetBeforeDelete();
    // The literal is UTF-16 because "ı" does not exist in Latin-1; a QLatin1String here would not
    // match the stored group.
    if (text("GRUP").trimmed() == QStringLiteral("Bakım")) {
        u4Uyari(QStringLiteral("Bakım uyarı iptalini bakım anlaşmasından bakım kapatarak yapınız"));
        Abort();
    }
    if (!u4DonemKontrol(uyari.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
}

// If the base refuses to close, the result is false and no list is refreshed. Otherwise the form
// closes even when the owner's refresh throws.
bool Tfanimsatici_m::FormClose()
{
    if (!TfKodKarti::FormClose()) return false;
    try {
        // With no owner both casts give null and nothing is called. An owner that implements both
        // interfaces gets only uyari_refresh_m.
        QWidget* sahip = Sahip.data();
        if (auto* w = dynamic_cast<WorkdayReminderOwner*>(sahip)) w->uyari_refresh_m();
        else if (auto* t = dynamic_cast<TicketReminderOwner*>(sahip)) t->ticket_refresh();
    } catch (...) {
        // The caller's lists are a convenience: the reminders are saved whatever they do.
    }
    return true;
}

Tfanimsatici_m* animsatici_2Ac(bool YeniKayit, const QString& Aciklama, QWidget* Sahip, double SkRefNo,
                               const QString& Grup, const QDateTime& Tarih, double RefNo)
{
    FormOptions o{.yeni = YeniKayit, .owner = Sahip};
    // A positive SkRefNo takes precedence: with 57 the list is limited to SKREFNO 57, whoever the
    // user is. Without it the list is limited to the user's own KNO, except for user code 99, who
    // gets neither filter.
    if (SkRefNo > 0) o = byField(QStringLiteral("SKREFNO"), qRound64(SkRefNo), o);
    else if (session().KullaniciKodu != QLatin1String("99")) o = byField(QStringLiteral("KNO"), session().KullaniciKodu, o);
    // These members must be set before the form's own steps read them: MasterShow uses RefNo, and
    // dSetNewRecord uses the defaults and SkRefNo.
    return openForm<Tfanimsatici_m>(o, [&](Tfanimsatici_m& f) {
        f.Sahip = Sahip;
        f.VarsayilanAciklama = Aciklama;
        f.VarsayilanGrup = Grup;
        f.VarsayilanTarih = Tarih;
        f.SkRefNo = SkRefNo;
        f.RefNo = RefNo;
    });
}

void declareAnimsatici()
{
    // The menu opens the list for the session date, the main window as caller.
    declareForm(DeclaredForm{Tfanimsatici_m::declaration(),
                             [](const FormOptions& o) -> QWidget* {
                                 const QVariantMap& e = o.ek;
                                 // Extras that are absent turn into an empty text or 0, which
                                 // later count as not given. The date is tested with contains
                                 // instead, so that a missing one becomes the session date.
                                 return animsatici_2Ac(o.yeni, e.value(QStringLiteral("Aciklama")).toString(), o.owner,
                                                       e.value(QStringLiteral("SikayetNo")).toDouble(),
                                                       e.value(QStringLiteral("Grup")).toString(),
                                                       e.contains(QStringLiteral("Tarih"))
                                                           ? e.value(QStringLiteral("Tarih")).toDateTime()
                                                           : session().OturumTarihi,
                                                       o.no);
                             },
                             {}});
}

} // namespace vx
